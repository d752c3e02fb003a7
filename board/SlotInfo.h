#pragma once

#include "board/ContentInfo.h"
#include "board/ItemColorInfo.h"
#include "serialization/ISerializable.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"
#include "utility/TypeCatalog.h"

#include <functional>
#include <memory>
#include <vector>

// The stored design of one cell of a level's field: its coordinate and the content designs placed
// in it, grouped by base content kind. The groups sit in content order (blocks, chips, slot
// modifiers, chip generators), so walking a description visits a slot's contents in the order the
// slot itself keeps them. The field fills its slots from these; the initial colour bake reads
// and sets the colours of their current designs.
namespace KMatchThree::Core {

class SlotContent;

class SlotInfo final : public Kovrel::Serialization::ISerializable {
public:
    using Design = std::shared_ptr<ContentInfo>;
    using Filter = std::function<bool(const Design&)>;

    // The designs of one base kind.
    class ContentInfoContainer {
    public:
        explicit ContentInfoContainer(const Kovrel::Utilities::TypeInfo* baseType) : BaseType(baseType) {}
        virtual ~ContentInfoContainer() = default;

        const Kovrel::Utilities::TypeInfo* BaseType;

        // Takes a design whose prototype has the container's base kind; others are ignored.
        virtual void Add(const Design& info) = 0;
        virtual void Remove(const Design& info) = 0;
        virtual void Remove(const Filter& filter) = 0;
        virtual std::vector<Design> GetEnumerator() const = 0;

    protected:
        bool Fits(const Design& info) const;
    };

    // A kind whose contents are unique in a slot: a later design replaces the held one.
    class SingleContentContainer final : public ContentInfoContainer {
    public:
        using ContentInfoContainer::ContentInfoContainer;

        Design content;

        void Add(const Design& info) override;
        void Remove(const Design& info) override;
        void Remove(const Filter& filter) override;
        std::vector<Design> GetEnumerator() const override;
    };

    // A kind whose contents share a slot: the designs in the order they came.
    class MultipleContentContainer final : public ContentInfoContainer {
    public:
        using ContentInfoContainer::ContentInfoContainer;

        std::vector<Design> content;

        // Appends a design once; the same design object again changes nothing.
        void Add(const Design& info) override;
        // Removes the first occurrence.
        void Remove(const Design& info) override;
        // Removes every design the filter accepts.
        void Remove(const Filter& filter) override;
        std::vector<Design> GetEnumerator() const override;
    };

    SlotInfo();
    explicit SlotInfo(Platform::GridPoint coordinate);

    // The base kinds of slot content in content order: every slot content class that carries a
    // content order of its own, sorted by it (ties in discovery order).
    static const std::vector<const Kovrel::Utilities::TypeInfo*>& ContentBaseTypes();

    Platform::GridPoint coordinate;
    // One entry per base kind, in content order; no container until a design of the kind comes.
    Kovrel::OrderedMap<const Kovrel::Utilities::TypeInfo*, std::shared_ptr<ContentInfoContainer>> content;

    // Adds a design of a slot content prototype to the container of its base kind, creating the
    // container (single for a unique content, multiple otherwise) with the kind's first design.
    void AddContent(const Design& info);
    // Wraps the prototype in a new design and adds it.
    void AddContent(const std::shared_ptr<SlotContent>& slotContent);
    void RemoveContent(const Design& info);
    void RemoveContent(const Filter& filter);

    // Every design: containers in content order, each in its own order.
    std::vector<Design> Content() const;
    // The first design whose prototype is a T.
    template <class T> Design GetContent() const;
    // Among the designs of the content's base kind, the first whose prototype has the content's ID.
    Design GetContent(const SlotContent& slotContent) const;
    Design GetContent(const Filter& filter) const;
    bool HasContent() const;
    // Whether any design's ID is the content's ID.
    bool HasContent(const SlotContent& slotContent) const;
    bool HasBaseContent(const SlotContent& slotContent) const;
    template <class T> bool HasBaseContent() const { return HasBaseContent(&Kovrel::Utilities::TypeOf<T>()); }
    // Whether the container of the kind exists and holds a design.
    bool HasBaseContent(const Kovrel::Utilities::TypeInfo* baseType) const;

    // The first design, which the field makes the slot's current content.
    Design GetCurrentContent() const;
    // The colour of the current design when its prototype is coloured and it has a colour
    // variable; ItemColorInfo::None otherwise.
    ItemColorInfo GetCurrentColor() const;
    // Sets the colour variable of the current design, when it has one.
    void SetCurrentColor(const ItemColorInfo& colorInfo);
    void SetCurrentColorID(int colorID);

    // "coordinate", then "content": the designs of Content().
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // Starts from empty containers; designs whose prototype is missing are dropped.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    void ResetContent();
    const ContentInfoContainer* Container(const Kovrel::Utilities::TypeInfo* baseType) const;
};

template <class T> SlotInfo::Design SlotInfo::GetContent() const {
    for (auto& design : Content())
        if (std::dynamic_pointer_cast<T>(design->Reference))
            return design;
    return nullptr;
}

} // namespace KMatchThree::Core
