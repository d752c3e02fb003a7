/*
 * Lets a target stretch its slot's rectangle and collect the ingredients that stand on targets.
 * Entering the space emits the reaction; each run then gathers the ingredients first, collects
 * them, and polls once a frame until none is left in a slot, before it hands the turn to gravity.
 */
#include "board/IngredientTarget.h"

#include "board/Field.h"
#include "board/Ingredient.h"
#include "board/Reactions.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/SpaceContext.h"

#include <algorithm>
#include <vector>

namespace KMatchThree::Core {

void IngredientTarget::OnAddToSpace(Platform::PlaySpace& space) {
    SlotModifier::OnAddToSpace(space);
    if (auto owner = field()) Reactions::Get(*owner)->Emit<IngredientTargetReaction>();
}

Platform::Rect IngredientTarget::ModifySlotRect(Platform::Rect rect) const {
    // For a target at y 2 the limit is 1.475: a lower edge of 1.5 drops to 1.475, while one of 1.4
    // stays.
    const float bottom = std::min(rect.yMin(), Position().y - 0.525f);
    return Platform::Rect::MinMax(rect.xMin(), bottom, rect.xMax(), rect.yMax());
}

Kovrel::Routine IngredientTarget::IngredientTargetReaction::React() {
    return ReactOf(SharedAs<IngredientTargetReaction>());
}

Kovrel::Routine
IngredientTarget::IngredientTargetReaction::ReactOf(std::shared_ptr<IngredientTargetReaction> self) {
    auto context = self->Context();
    if (!context) co_return;
    auto targets = context->GetMembers<IngredientTarget>();
    if (targets.empty()) {
        self->Kill();
        co_return;
    }
    std::vector<std::shared_ptr<Ingredient>> collected;
    // Gathering is kept apart from collecting, so the checks see the board before any ingredient
    // starts to leave.
    for (auto& target : targets) {
        auto slot = target->slotModule ? target->slotModule->Slot() : nullptr;
        auto ingredient = slot ? slot->GetContent<Ingredient>() : nullptr;
        // Two targets in one slot still collect its ingredient once.
        if (!ingredient || !ingredient->IsCollected() || ingredient->destroying() ||
            std::find(collected.begin(), collected.end(), ingredient) != collected.end())
            continue;
        collected.push_back(ingredient);
    }
    // Nothing to collect ends the run without asking for gravity, and the reaction lives on for
    // later runs.
    if (collected.empty()) co_return;
    for (auto& ingredient : collected)
        ingredient->Collect();
    // The turn goes on once every one has left its slot (a ladybird: once it has taken off).
    while (true) {
        // A dead ingredient counts as gone too, otherwise one killed while leaving could hold the
        // turn for good.
        std::erase_if(collected, [](const std::shared_ptr<Ingredient>& ingredient) {
            return !ingredient->IsAlive() || !ingredient->slotModule || !ingredient->slotModule->HasSlot();
        });
        if (collected.empty()) break;
        co_yield Kovrel::NextFrame{};
    }
    co_yield Reactor::Result::CompleteToGravity;
}

} // namespace KMatchThree::Core
