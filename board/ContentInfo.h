#pragma once

#include "board/ContentInfoVariable.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A content design: which prototype of the content storage "LevelContent" a level places, and the
// design variables that configure the copies of it. Slot descriptions hold the designs of slot
// contents, the level record and the level script those of extensions. The variables are made
// from the kinds the prototype declares, on first need, and write their keys into the design's
// own block, so the prototype decides which keys a design has. The prototype belongs to the
// storage and is never changed through a design.
namespace KMatchThree::Core {

class LevelContent;

class ContentInfo final : public Kovrel::Serialization::ISerializable {
public:
    using Variable = std::shared_ptr<ContentInfoVariable>;

    // No prototype and no variables.
    ContentInfo() = default;
    // A design of the prototype; its variables are made when first asked for.
    explicit ContentInfo(std::shared_ptr<LevelContent> reference);
    // A design of the prototype with these variables.
    ContentInfo(std::shared_ptr<LevelContent> reference, std::vector<Variable> variables);

    std::shared_ptr<LevelContent> Reference;
    // The prototype's base kind; none without a prototype.
    const Kovrel::Utilities::TypeInfo* BaseType = nullptr;

    // The prototype's ID; none without a prototype.
    std::optional<std::string> ID() const;

    // The variables in the order the prototype declares their kinds, made with their defaults on
    // the first call; later calls give the same objects. A design without a prototype has none.
    const std::vector<Variable>& Variables();
    // The first variable of kind T, or none.
    template <class T> std::shared_ptr<T> GetVariable() {
        for (auto& variable : Variables())
            if (auto typed = std::dynamic_pointer_cast<T>(variable))
                return typed;
        return nullptr;
    }

    // "ID", then the keys of every variable made so far, in order.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // "ID" names the prototype; a design whose prototype is missing (or dead) has no base kind
    // and no variables. Otherwise its variables read their keys from this block; keys of no
    // variable of the prototype are ignored.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::optional<std::vector<Variable>> variables;
};

} // namespace KMatchThree::Core
