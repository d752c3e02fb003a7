/*
 * Carries out the losing end of a level in one pass without waiting; a level already won or lost
 * is left untouched.
 */
#include "level/LevelFailedTask.h"

#include "board/LevelContentAnimator.h"
#include "board/LevelEvents.h"
#include "level/LevelLives.h"

namespace KMatchThree::Core {

Kovrel::Routine LevelFailedTask::Logic() {
    return LogicOf(std::static_pointer_cast<LevelFailedTask>(shared_from_this()));
}

Kovrel::Routine LevelFailedTask::LogicOf(std::shared_ptr<LevelFailedTask> self) {
    auto owner = self->gameplay();
    if (!owner || owner->IsLevelComplete() || owner->IsLevelFailed())
        co_return;
    LevelLives::BurnLife();
    // Handlers of the events below run with the failed state already set.
    owner->SetState(LevelGameplay::State::LevelFailed, true);
    if (self->events) {
        self->events->onLevelFailed.Raise();
        self->events->onLevelEnd.Raise();
    }
    if (owner->lcAnimator)
        owner->lcAnimator->PlaySound("Failed");
}

} // namespace KMatchThree::Core
