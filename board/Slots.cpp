/*
 * Keeps the board's slots by coordinate, rebuilds what is derived from them and drives the body
 * that draws them. Bake is the central step, and it has to run again after `all` or `hidden`
 * changes, because links, falling targets, edge and drawing otherwise keep describing the former
 * board. Showing and hiding use the body found by the latest bake.
 */
#include "board/Slots.h"

#include "board/ISlotsBody.h"
#include "board/Slot.h"
#include "platform/BoundsTracker.h"
#include "platform/EntityBody.h"
#include "platform/PlaySpace.h"
#include "platform/SideFlags.h"
#include "utility/TypeCatalog.h"

#include <algorithm>

namespace KMatchThree::Core {

using Platform::GridPoint;
using Platform::SideFlags;

std::shared_ptr<Slot> Slots::Get(GridPoint coordinate) const {
    const auto* found = all.Find(coordinate);
    return found ? *found : nullptr;
}

// The bake has to come first, because StartShow does nothing until slotsBody is set.
void Slots::FirstBake() {
    Bake();
    StartShow();
}

void Slots::Bake() {
    for (auto& [coordinate, slot] : all)
        slot->nearSlot.Clear();
    // The later loops walk `all` alone, so stale links of hidden slots must be dropped here. Their
    // sides stay as keys with empty references.
    for (auto& [coordinate, slot] : hidden) {
        Kovrel::OrderedMap<SideFlags, std::weak_ptr<Slot>> near;
        for (auto& entry : slot->nearSlot)
            near.Add(entry.first, {});
        slot->nearSlot = std::move(near);
        Kovrel::OrderedMap<SideFlags, std::weak_ptr<Slot>> falling;
        for (auto& entry : slot->falling)
            falling.Add(entry.first, {});
        slot->falling = std::move(falling);
    }
    for (auto& [coordinate, slot] : all) {
        // A side with no slot still gets an entry, holding an empty reference, so every slot on
        // the board starts with the same keys.
        for (SideFlags side : Platform::Sides::All())
            slot->nearSlot.Add(side, Get(coordinate + Platform::Sides::Offset(side)));
        slot->nearSlot.Add(SideFlags::Null, {});
    }
    // Raised once all slots are linked and before any target is computed: a listener can cut both
    // ends of a link, no later link step restores it, and CalculateFallingSlot works on the
    // result.
    onBaked.Raise();
    auto self = SharedAs<Slots>();
    for (auto& slot : all.Values()) {
        slot->SetSlots(self);
        slot->CalculateFallingSlot();
    }

    slotsBody = std::dynamic_pointer_cast<ISlotsBody>(Body());
    if (slotsBody) {
        std::vector<GridPoint> coordinates = all.Keys();
        slotsBody->Rebuild(std::move(coordinates));
    }

    if (all.Empty()) {
        edge = Platform::Rect(0, 0, 3.5f, 3.5f);
        return;
    }
    Platform::BoundsTracker bounds;
    for (auto& [coordinate, slot] : all)
        bounds.Add(slot->GetRect());
    edge = bounds.Bounds();
}

void Slots::Select(const std::shared_ptr<Slot>& slot) {
    if (!slot || std::find(selection.begin(), selection.end(), slot) != selection.end())
        return;
    // The hook runs before the slot is listed, so a hook that reads the selection does not find it
    // yet.
    slot->OnSelect();
    selection.push_back(slot);
}

void Slots::Unselect(const std::shared_ptr<Slot>& slot) {
    if (!slot)
        return;
    auto found = std::find(selection.begin(), selection.end(), slot);
    if (found == selection.end())
        return;
    slot->OnUnselect();
    // The unselect hook may have changed the selection; remove the slot wherever it now is.
    if (auto again = std::find(selection.begin(), selection.end(), slot); again != selection.end())
        selection.erase(again);
}

void Slots::Unselect(std::ptrdiff_t index) {
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(selection.size()))
        return;
    // Passes a copy of the pointer, because a reference into the selection would change its
    // meaning or dangle once the entry is erased.
    Unselect(std::shared_ptr<Slot>(selection[static_cast<std::size_t>(index)]));
}

void Slots::ClearSelection() {
    // The list is taken away before the hooks run, so they see an empty selection, and a slot that
    // a hook selects stays selected. The clear is needed because a moved-from vector has no
    // guaranteed content.
    auto selected = std::move(selection);
    selection.clear();
    for (auto& slot : selected)
        slot->OnUnselect();
}

const Kovrel::Utilities::TypeInfo& Slots::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<Slots>();
}

void Slots::OnEnable() {
    LevelContent::OnEnable();
    // Has no effect when the map is enabled before its first bake, which is why FirstBake starts
    // the show itself.
    StartShow();
}

void Slots::StartShow() {
    if (!slotsBody)
        return;
    if (auto space = Space())
        space->Scheduler().Start(slotsBody->Show());
}

Kovrel::Routine Slots::HidingAndKill() { return HidingAndKillOf(SharedAs<Slots>()); }

// Static with the pointer taken by value, so the coroutine's own frame keeps the map alive across
// the wait until Kill; a member coroutine would hold a bare this.
Kovrel::Routine Slots::HidingAndKillOf(std::shared_ptr<Slots> self) {
    if (auto body = self->slotsBody)
        co_yield body->Hide();
    else
        co_yield Kovrel::NextFrame{};
    self->Kill();
}

std::shared_ptr<Platform::EntityBody> Slots::CreateBodyComponent() const {
    // The slot body belongs to the field presentation, which registers it by this name.
    if (auto type = Kovrel::Utilities::TypeCatalog::Application().FindByFullName("KMatchThree.Core.SlotsBody"))
        if (auto body = std::dynamic_pointer_cast<Platform::EntityBody>(type->CreateInstance()))
            return body;
    return LevelContent::CreateBodyComponent();
}

} // namespace KMatchThree::Core
