/*
 * Takes an ingredient off the board in two ways: a hit runs Destroying, while the reaction calls
 * Collect, which also scores and reports. Both end in the virtual Collecting, so a subclass that
 * overrides it changes both departures.
 */
#include "board/Ingredient.h"

#include "board/Field.h"
#include "board/HitContext.h"
#include "board/IngredientTarget.h"
#include "board/LevelContentAnimator.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/SpaceContext.h"

#include <utility>

namespace KMatchThree::Core {

bool Ingredient::IsCollected() const {
    auto slot = slotModule ? slotModule->Slot() : nullptr;
    return slot && slot->HasContent<IngredientTarget>();
}

bool Ingredient::CanBeHit(const std::shared_ptr<HitContext>&) const {
    return IsCollected();
}

Kovrel::Routine Ingredient::Destroying() {
    // The static coroutine takes the pointer by value, so its frame keeps the ingredient alive
    // across the waits, even after the slot lets go of it.
    return DestroyingOf(SharedAs<Ingredient>());
}

Kovrel::Routine Ingredient::DestroyingOf(std::shared_ptr<Ingredient> self) {
    auto collecting = self->Collecting();
    co_yield std::move(collecting);
}

Kovrel::Routine Ingredient::Collecting() {
    return CollectingOf(SharedAs<Ingredient>());
}

Kovrel::Routine Ingredient::CollectingOf(std::shared_ptr<Ingredient> self) {
    if (self->lcAnimator) {
        auto leaving = self->lcAnimator->PlayClipAndWait("Destroying");
        co_yield std::move(leaving);
    }
    // Comes after the clip, so the slot stays occupied until the animation has ended.
    self->BreakParent();
}

void Ingredient::Collect() {
    if (const int points = scoreReward(); points > 0) {
        if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->score)
            levelGameplay->score->AddScore(points);
        ShowScoreEffect(points, colorInfo());
    }
    auto context = Context();
    // Read before Collecting starts, because Collecting gives up the slot that the hit record
    // needs.
    auto slot = slotModule ? slotModule->Slot() : nullptr;
    if (context && slot) {
        // The collection goals count it from this event, as they count a destroyed content.
        auto hit = HitContext::Create(*context, slot, HitReason::Reaction);
        if (events) events->onStartDestroying.Raise(SharedAs<SlotContent>(), hit);
    }
    // With a field the leaving plays over later frames; without one it has finished when Collect
    // returns.
    if (auto owner = field())
        owner->Scheduler().Start(Collecting());
    else
        Collecting().RunToEnd();
}

} // namespace KMatchThree::Core
