#pragma once

#include "board/Chip.h"
#include "board/ChipGenerator.h"
#include "board/SlotContent.h"
#include "platform/Rect.h"
#include "platform/SideFlags.h"
#include "utility/Event.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"
#include "utility/TypeCatalog.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// One cell of a level's field: its coordinate, its neighbours on all eight sides, the slot
// contents it holds grouped by base kind in content order (blocks, chips, slot modifiers, chip
// generators), and the slots into which a chip in it falls. The field build creates and registers
// slots; the slot map's bake links neighbours and computes falling targets; the rule sets, bombs,
// boosters and reactions ask a slot for its current content and colour, hit it and select it.
// Contents enter and leave through AddContent, LinkContent and RemoveContent, which raise their
// events at once.
//
// Links between slots are weak (the slot map holds the slots); the slot holds its contents, and
// a content's module refers back to its slots weakly.
namespace KMatchThree::Core {

class Slots;
class TempSlotModule;

class Slot : public LevelContent {
public:
    using ContentList = std::vector<std::shared_ptr<SlotContent>>;

    // The side of one slot in world units.
    static constexpr float Offset = 0.7f;

    Slot() = default;
    // A slot of the coordinate, placed at the centre of its cell.
    explicit Slot(Platform::GridPoint coordinate);

    // The centre of the cell of a coordinate in the field root's space.
    static Platform::Vector2 CellCenter(Platform::GridPoint coordinate);
    // The base kinds in content order, the same for every slot of the process.
    static const std::vector<const Kovrel::Utilities::TypeInfo*>& BaseContentTypeOrder();

    Platform::GridPoint coordinate;
    // The contents, one list per base kind, in content order; walks follow it.
    Kovrel::OrderedMap<const Kovrel::Utilities::TypeInfo*, ContentList> content;
    // The neighbour on each side (filled by the slot map's bake) and, for the falling directions,
    // the target slot (none where a chip cannot fall). Walks follow the insertion order.
    Kovrel::OrderedMap<Platform::SideFlags, std::weak_ptr<Slot>> nearSlot;
    Kovrel::OrderedMap<Platform::SideFlags, std::weak_ptr<Slot>> falling;
    bool isSelected = false;

    Kovrel::Event<const std::shared_ptr<SlotContent>&> onAddContent;
    Kovrel::Event<const std::shared_ptr<SlotContent>&> onRemoveContent;
    Kovrel::Event<> onCalculateFallingSlot;

    // The slot map that baked this slot; none before the first bake.
    std::shared_ptr<Slots> slots() const { return slotsRef.lock(); }
    void SetSlots(const std::shared_ptr<Slots>& value) { slotsRef = value; }

    // Neighbours: the one on a side, none where there is none; walls cut links with Set.
    std::shared_ptr<Slot> operator[](Platform::SideFlags side) const;
    void Set(Platform::SideFlags side, const std::shared_ptr<Slot>& slot);

    // Falling: the targets of the falling directions, in key order, that exist and are active,
    // while this slot is active (alive, enabled, without a block).
    std::vector<std::shared_ptr<Slot>> GetFallingSlots() const;
    bool IsActive() const;
    // Recomputes the falling targets: a chip falls through holes and, where the gameplay says
    // so, through gaps in the board, never across an obstacle, and never from a slot whose direct
    // neighbour in that direction is missing.
    void CalculateFallingSlot();
    // True with the blocking type while the slot's first block is alive.
    bool IsBlocked(Block::BlockingType& blockingType) const;
    bool IsBlocked() const;

    // The first content of the first non-empty list: a block before a chip before a modifier
    // before a generator.
    std::shared_ptr<SlotContent> GetCurrentContent() const;
    // The colour of the first coloured content; None without one.
    ItemColorInfo GetCurrentColor() const;
    // Every content, list by list, as a snapshot (callers may change the slot while they walk it).
    ContentList GetAllContent() const;
    // The contents of the list keyed by C itself (C is a base kind) that are a C; none when the
    // slot has no such list.
    template <class C> std::optional<std::vector<std::shared_ptr<C>>> GetAllContent() const;
    // The list of the base kind C itself is there and not empty.
    template <class C> bool HasBaseContent() const;
    // The first content of the list of C's base kind when it is a C; a C further down the list is
    // not found (HasContent looks at the whole list).
    template <class C> std::shared_ptr<C> GetContent() const;
    template <class C> bool HasContent() const;
    // Holds a chip or a block.
    bool IsFilled() const;

    // Puts a content (which has joined the field) into the slot: a unique content evicts the
    // contents of its kind here (they only lose this slot), the content leaves its other slots,
    // its module is centred here, then OnChangeSlot and onAddContent.
    void AddContent(const std::shared_ptr<SlotContent>& slotContent);
    // Appends a content to its list without anything else (big contents' covered slots).
    void LinkContent(const std::shared_ptr<SlotContent>& slotContent);
    // Takes a content out; onRemoveContent is raised even when the slot did not hold it.
    void RemoveContent(const std::shared_ptr<SlotContent>& slotContent);

    // Hits the current block alone, else every modifier and then the chip; the points summed.
    int Hit(const std::shared_ptr<HitContext>& context);
    // Hit, then the points go to the score and show at the slot in its colour from before the hit.
    void HitAndScore(const std::shared_ptr<HitContext>& context);

    // Whether the field's interaction layer (when it has one) holds the slot; false off a field.
    bool IsInteractable() const;
    // Touches find enabled slots; the mode is not used.
    bool IsAvaliableForClick(int mode) const;
    void OnSelect();
    void OnUnselect();
    // The slot's own module over itself, made at the first call.
    std::shared_ptr<TempSlotModule> GetTempModule();
    // The cell's square, changed in turn by every slot-rectangle modifier among the contents.
    Platform::Rect GetRect() const;

    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    Kovrel::Routine Hiding() override;
    Kovrel::Routine HidingAndKill() override;
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The base kind that queries for C use: the kind C derives from, or else the base kind of the
    // first prototype of the storage that is a C (kept once found); SlotContent without either.
    template <class C> static const Kovrel::Utilities::TypeInfo* GetBaseType();
    static const Kovrel::Utilities::TypeInfo* StorageBaseType(
        const std::function<bool(const SlotContent&)>& isC);
    template <class C> static const Kovrel::Utilities::TypeInfo* Registered();

    const ContentList* ListOf(const Kovrel::Utilities::TypeInfo* kind) const;
    ContentList& ListFor(const Kovrel::Utilities::TypeInfo& kind);
    void ResetContentMap();

    static Kovrel::Routine HidingOf(std::shared_ptr<Slot> self);
    static Kovrel::Routine HidingAndKillOf(std::shared_ptr<Slot> self);

    std::weak_ptr<Slots> slotsRef;
    std::shared_ptr<TempSlotModule> slotModule;
};

template <class C> const Kovrel::Utilities::TypeInfo* Slot::Registered() {
    // Found once: a registered type stays in the catalogue. Not found yet is asked again.
    static const Kovrel::Utilities::TypeInfo* cached = nullptr;
    if (!cached)
        cached = Kovrel::Utilities::TypeCatalog::Application().Find<C>();
    return cached;
}

template <class C> const Kovrel::Utilities::TypeInfo* Slot::GetBaseType() {
    if constexpr (std::is_base_of_v<Block, C>)
        return &Kovrel::Utilities::TypeOf<Block>();
    else if constexpr (std::is_base_of_v<Chip, C>)
        return &Kovrel::Utilities::TypeOf<Chip>();
    else if constexpr (std::is_base_of_v<SlotModifier, C>)
        return &Kovrel::Utilities::TypeOf<SlotModifier>();
    else if constexpr (std::is_base_of_v<ChipGenerator, C>)
        return &Kovrel::Utilities::TypeOf<ChipGenerator>();
    else {
        static const Kovrel::Utilities::TypeInfo* cached = nullptr;
        if (cached)
            return cached;
        const auto* found = StorageBaseType([](const SlotContent& prototype) {
            return dynamic_cast<const C*>(&prototype) != nullptr;
        });
        if (found) {
            cached = found;
            return found;
        }
        return &Kovrel::Utilities::TypeOf<SlotContent>();
    }
}

template <class C> std::optional<std::vector<std::shared_ptr<C>>> Slot::GetAllContent() const {
    const ContentList* list = ListOf(Registered<C>());
    if (!list)
        return std::nullopt;
    std::vector<std::shared_ptr<C>> found;
    for (auto& item : *list)
        if (auto typed = std::dynamic_pointer_cast<C>(item))
            found.push_back(std::move(typed));
    return found;
}

template <class C> bool Slot::HasBaseContent() const {
    const ContentList* list = ListOf(Registered<C>());
    return list && !list->empty();
}

template <class C> std::shared_ptr<C> Slot::GetContent() const {
    const ContentList* list = ListOf(GetBaseType<C>());
    if (!list || list->empty())
        return nullptr;
    return std::dynamic_pointer_cast<C>(list->front());
}

template <class C> bool Slot::HasContent() const {
    const ContentList* list = ListOf(GetBaseType<C>());
    if (!list)
        return false;
    for (auto& item : *list)
        if (std::dynamic_pointer_cast<C>(item))
            return true;
    return false;
}

} // namespace KMatchThree::Core
