/*
 * Carries out the winning end of a level in one pass without waiting, and does nothing on a second
 * one.
 */
#include "level/LevelCompleteTask.h"

#include "board/LevelEvents.h"
#include "level/LevelLives.h"
#include "level/WaitTask.h"

namespace KMatchThree::Core {

Kovrel::Routine LevelCompleteTask::Logic() {
    return LogicOf(std::static_pointer_cast<LevelCompleteTask>(shared_from_this()));
}

Kovrel::Routine LevelCompleteTask::LogicOf(std::shared_ptr<LevelCompleteTask> self) {
    auto owner = self->gameplay();
    if (!owner || owner->IsLevelComplete())
        co_return;
    LevelLives::UnlockLife();
    // Set before the events are raised, so their handlers already find the level complete.
    owner->SetState(LevelGameplay::State::LevelComplete, true);
    if (self->events) {
        self->events->onLevelComplete.Raise();
        self->events->onLevelEnd.Raise();
    }
    owner->NextTask<WaitTask>();
}

} // namespace KMatchThree::Core
