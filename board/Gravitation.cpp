/*
 * Replaces the falling directions of the field's slots with those of a design table. SetupVariable
 * stores the table and OnAddToSpace applies it, so the design has to be applied before the
 * extension joins the field, as the field's build does.
 */
#include "board/Gravitation.h"

#include "board/EachSlotGravitationVariable.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "platform/SpaceContext.h"
#include "utility/KDebug.h"

namespace KMatchThree::Core {

using Platform::SideFlags;

Kovrel::Routine Gravitation::GetVariblesTypes() const {
    co_yield LevelSlotExtension::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<EachSlotGravitationVariable>();
}

void Gravitation::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelSlotExtension::SetupVariable(variable);
    if (auto table = std::dynamic_pointer_cast<EachSlotGravitationVariable>(variable))
        info = std::move(table);
}

void Gravitation::OnAddToSpace(Platform::PlaySpace& space) {
    LevelSlotExtension::OnAddToSpace(space);
    auto context = Context();
    auto map = context ? context->GetArgument<Slots>() : nullptr;
    if (!map)
        return;
    if (!info) {
        // Emptying every falling map would stop the whole board; a design without a table is
        // taken to mean the default directions.
        Kovrel::KDebug::Log::Plain("Gravitation without a direction table: the default directions are kept.");
        return;
    }
    for (auto& [coordinate, slot] : map->all) {
        // Cleared before the lookup, so a slot missing from the table is left with no direction at
        // all.
        slot->falling.Clear();
        const SideFlags* entry = info->directions.Find(coordinate);
        if (!entry)
            continue;
        // An entry may combine sides: one with both bottom and left set adds two directions. Each
        // starts with an empty target, which CalculateFallingSlot then works out.
        for (SideFlags side : Platform::Sides::Straight())
            if (Platform::Sides::Has(*entry, side))
                slot->falling.Add(side, {});
        slot->CalculateFallingSlot();
    }
}

} // namespace KMatchThree::Core
