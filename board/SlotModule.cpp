/*
 * Ties a content to the slot or slots it occupies through weak references, and answers questions
 * of place and membership from those that still lock. The base builds its queries on the virtual
 * Slots, so each module defines by that list what counts as its slots. The single module swaps one
 * reference, the multiple one expands a centre through its owner's shape, and the temporary one is
 * fixed at construction.
 */
#include "board/SlotModule.h"

#include "board/BigShape.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"
#include "serialization/EngineErrorLog.h"
#include "utility/Errors.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::Vector2;
using SlotList = std::vector<std::shared_ptr<Slot>>;

bool SlotModule::Has(const std::shared_ptr<Core::Slot>& slot) const {
    auto all = Slots();
    return std::find(all.begin(), all.end(), slot) != all.end();
}

std::shared_ptr<Slot> SlotModule::Slot() const {
    auto all = Slots();
    return all.empty() ? nullptr : all.front();
}

void SlotModule::AddContent(const std::shared_ptr<SlotContent>& content) const {
    // Slots returns a separate list of strong references, so the loop stays valid if adding the
    // content changes the module's own references.
    for (auto& slot : Slots())
        slot->AddContent(content);
}

// The single module.

GridPoint SingleSlotModule::Center() const {
    auto slot = Slot();
    if (!slot)
        throw Kovrel::NullReferenceError("slot");
    return slot->coordinate;
}

Vector2 SingleSlotModule::Position() const {
    auto slot = Slot();
    return slot ? slot->Position() : Vector2();
}

SlotList SingleSlotModule::Slots() const {
    auto slot = Slot();
    // A slot may still lock although it is no longer alive. The list is then empty, while HasSlot,
    // Slot and Has go on reporting that slot.
    if (slot && slot->IsAlive())
        return {slot};
    return {};
}

// Without the null test an empty module would claim to have a null slot, since both sides would
// compare equal.
bool SingleSlotModule::Has(const std::shared_ptr<Core::Slot>& slot) const { return slot && Slot() == slot; }

void SingleSlotModule::Remove(const std::shared_ptr<Core::Slot>& slot) {
    if (slot && Slot() == slot)
        slotRef.reset();
}

// The multiple module.

GridPoint MultipleSlotModule::Center() const {
    auto slot = Slot();
    return slot ? slot->coordinate : GridPoint::Null();
}

Vector2 MultipleSlotModule::Position() const {
    auto slot = Slot();
    return slot ? slot->Position() : Vector2();
}

SlotList MultipleSlotModule::Slots() const {
    SlotList live;
    for (auto& weak : slots)
        if (auto slot = weak.lock())
            live.push_back(std::move(slot));
    return live;
}

// When the centre slot has expired, the next surviving slot stands in for it, and Center and
// Position follow that one.
std::shared_ptr<Slot> MultipleSlotModule::Slot() const {
    for (auto& weak : slots)
        if (auto slot = weak.lock())
            return slot;
    return nullptr;
}

void MultipleSlotModule::SetCenterSlot(const std::shared_ptr<Core::Slot>& slot) {
    slots.clear();
    if (!slot)
        return;
    slots.push_back(slot);
    auto owner = std::dynamic_pointer_cast<SlotContent>(Owner());
    // Casting a null pointer gives null, so an owner that is no SlotContent leaves by the same
    // return as one that is not big, with the centre alone in the list.
    auto* big = dynamic_cast<IBigSlotContent*>(owner.get());
    if (!big)
        return;
    auto context = owner->Context();
    auto map = context ? context->GetArgument<Core::Slots>() : nullptr;
    auto shape = big->GetBigShape();
    if (!map || !shape)
        return;
    for (GridPoint offset : shape->GetCoords()) {
        auto covered = map->Get(slot->coordinate + offset);
        // Has filters out a zero offset, which names the centre, and repeated offsets. With the
        // centre (4,4) and offsets (0,0), (1,0) and (0,1), the list becomes (4,4), (5,4), (4,5),
        // and LinkContent is called for the last two but not for the centre.
        if (!covered || Has(covered))
            continue;
        // Listed before linking, so the module already knows the slot while LinkContent runs.
        slots.push_back(covered);
        covered->LinkContent(owner);
    }
}

void MultipleSlotModule::Remove(const std::shared_ptr<Core::Slot>& slot) {
    std::erase_if(slots, [&](const std::weak_ptr<Core::Slot>& weak) {
        auto held = weak.lock();
        // Expired entries are swept out along with the named slot.
        return !held || held == slot;
    });
}

// The slot's own module.

GridPoint TempSlotModule::Center() const {
    auto slot = slotRef.lock();
    if (!slot)
        throw Kovrel::NullReferenceError("slot");
    return slot->coordinate;
}

Vector2 TempSlotModule::Position() const {
    auto slot = slotRef.lock();
    return slot ? slot->Position() : Vector2();
}

SlotList TempSlotModule::Slots() const {
    if (auto slot = slotRef.lock())
        return {slot};
    return {};
}

void TempSlotModule::SetCenterSlot(const std::shared_ptr<Core::Slot>&) {
    Kovrel::Serialization::EngineErrorLog::Write("It is not supported!");
}

void TempSlotModule::Remove(const std::shared_ptr<Core::Slot>&) {
    Kovrel::Serialization::EngineErrorLog::Write("It is not supported!");
}

} // namespace KMatchThree::Core
