/*
 * Runs the task as one coroutine and the hint timer as a second one on the field's scheduler. The
 * two meet in shared members: waitMove says that the wait is still open, waitNumber says which
 * wait it is, and runningExternal holds back a hint that is due. A successful move clears waitMove
 * through an event listener, and the main loop polls it. A shown hint is taken away from a third
 * place, the start-of-task event subscribed to in OnCreate.
 */
#include "level/WaitTask.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/Reactions.h"
#include "level/GravityTask.h"
#include "level/LevelCompleteTask.h"
#include "level/LevelFailedTask.h"
#include "level/MatchingTask.h"
#include "platform/PageSwitcher.h"
#include "platform/SpaceClock.h"

namespace KMatchThree::Core {

using Kovrel::Routine;

namespace {

// Marks a stretch in which external tasks run; cleared however the stretch ends.
struct RunningExternal {
    // Refers to a member of the task, so the task must outlive this guard; the coroutine's self
    // pointer sees to that.
    bool& flag;
    explicit RunningExternal(bool& flag) : flag(flag) { flag = true; }
    ~RunningExternal() { flag = false; }
    RunningExternal(const RunningExternal&) = delete;
    RunningExternal& operator=(const RunningExternal&) = delete;
};

} // namespace

WaitTask::~WaitTask() {
    if (startTaskToken && events)
        events->onStartTask.Remove(*startTaskToken);
}

void WaitTask::OnCreate() {
    LevelGameplay::InternalTask::OnCreate();
    // The token doubles as the mark of an earlier subscription; without this test a reused task
    // would handle each start twice.
    if (!events || startTaskToken)
        return;
    // Weak, because a strong pointer held by the event would keep the task alive, and the
    // destructor that removes the handler would not run.
    std::weak_ptr<WaitTask> weak = std::static_pointer_cast<WaitTask>(shared_from_this());
    startTaskToken = events->onStartTask.Add([weak](const std::shared_ptr<LevelGameplayTask>& task) {
        if (auto self = weak.lock())
            self->OnStartTask(task);
    });
}

void WaitTask::OnStartTask(const std::shared_ptr<LevelGameplayTask>& task) {
    // The task's own start leaves the hint state alone. Later starts find hintTriggered cleared
    // and do not hide again.
    if (task.get() == this || !hintTriggered)
        return;
    hintTriggered = false;
    if (auto owner = gameplay())
        owner->HideHint();
}

Routine WaitTask::Logic() { return LogicOf(std::static_pointer_cast<WaitTask>(shared_from_this())); }

Routine WaitTask::LogicOf(std::shared_ptr<WaitTask> self) {
    auto owner = self->gameplay();
    if (!owner)
        co_return;
    // An empty routine means there is nothing to run now, so each caller tests the result before
    // yielding it.
    auto runExternal = [&]() -> Routine { return owner->DoExternalTasks(); };

    while (Platform::PageSwitcher::Current().IsAnimating())
        co_yield Kovrel::NextFrame{};

    // Goals are tested before failure: when they are complete and AllowToMove() is false in the
    // same turn, LevelCompleteTask is chosen.
    if (!owner->IsLevelComplete()) {
        if (owner->AreGoalsComplete()) {
            if (self->events)
                self->events->onAllGoalsAreReached.Raise();
            owner->NextTask<LevelCompleteTask>();
            co_return;
        }
        if (owner->IsGoalFailed() || !owner->AllowToMove()) {
            owner->SetFailReason(FailReason::Context);
            owner->NextTask<LevelFailedTask>();
            co_return;
        }
        if (auto external = runExternal()) {
            // The guard spans the yield, so the flag is reset even if the coroutine is destroyed
            // while suspended here.
            RunningExternal running(self->runningExternal);
            co_yield std::move(external);
        }
        // The external tasks may have led to a queued task; it takes over and no wait is opened.
        if (owner->GetNextTask())
            co_return;

        if (owner->IsThereAnyPotentialTurns()) {
            // Both values are set before the hint timer starts, because the timer compares them.
            // In wait 2, a timer left from wait 1 sees 2 against its own 1 and ends, although
            // waitMove is true again.
            self->waitMove = true;
            const int wait = ++self->waitNumber;
            if (self->events)
                self->events->onStartWaitingNextMove.Raise();
            if (auto board = self->field())
                Reactions::Get(*board)->Fill(Reaction::Type::Move);
            if (owner->hintDelay > 0)
                if (auto board = self->field())
                    board->Scheduler().Start(ShowHintOf(self, wait));
            // Declared outside the if, so that the subscription lasts through the whole loop
            // below.
            Kovrel::ScopedHandler<> listener;
            if (self->events) {
                std::weak_ptr<WaitTask> weak = self;
                listener = {self->events, self->events->onMoveSuccess, [weak] {
                                if (auto task = weak.lock())
                                    task->waitMove = false;
                            }};
            }
            owner->SetState(LevelGameplay::State::WaitTurn, true);
            // A queued task ends the wait just as a successful move does.
            while (self->waitMove && !owner->GetNextTask()) {
                if (auto external = runExternal()) {
                    // The WaitTurn state is lifted while external tasks run and put back once they
                    // are done.
                    owner->SetState(LevelGameplay::State::WaitTurn, false);
                    {
                        RunningExternal running(self->runningExternal);
                        co_yield std::move(external);
                    }
                    owner->SetState(LevelGameplay::State::WaitTurn, true);
                } else {
                    co_yield Kovrel::NextFrame{};
                }
            }
            owner->SetState(LevelGameplay::State::WaitTurn, false);
            listener.Remove();
            // The wait is over either way: its hint timer ends with it.
            self->waitMove = false;
            // A task queued during the wait keeps its place; MatchingTask is added when there is
            // none.
            if (!owner->GetNextTask())
                owner->NewTask<MatchingTask>();
            co_return;
        }

        // Reached when no potential turn is left. The feedback is awaited before GravityTask is
        // queued, and skipped if the field is gone.
        if (owner->Shuffle(false)) {
            if (auto board = self->field()) {
                auto feedback = board->Feedback(owner->shuffleText.GetText());
                co_yield std::move(feedback);
            }
            owner->NextTask<GravityTask>();
        } else {
            owner->SetFailReason(FailReason::Shuffle);
            if (self->events)
                self->events->onShuffleIsNotPossible.Raise();
            owner->NextTask<LevelFailedTask>();
        }
        co_return;
    }

    // After completion: external tasks every frame until an internal task is queued.
    while (!owner->GetNextTask()) {
        if (auto external = runExternal()) {
            RunningExternal running(self->runningExternal);
            co_yield std::move(external);
        } else {
            co_yield Kovrel::NextFrame{};
        }
    }
}

// Joins the current wait by its number. Before any wait has begun waitMove is false, so the timer
// ends without a hint.
Routine WaitTask::ShowHintBase() {
    return ShowHintOf(std::static_pointer_cast<WaitTask>(shared_from_this()), waitNumber);
}

Routine WaitTask::ShowHintOf(std::shared_ptr<WaitTask> self, int wait) {
    auto owner = self->gameplay();
    if (!owner || owner->hintDelay <= 0)
        co_return;
    auto* clock = owner->Clock();
    if (!clock)
        co_return;
    auto waiting = [&] { return self->waitMove && self->waitNumber == wait; };
    // The deadline is on the gameplay's clock, not in frames: at time 12 with a hintDelay of 5,
    // the loop ends in the first step that reads 17 or more. If that clock stands still, the hint
    // is put off as well.
    const double showTime = clock->Time() + owner->hintDelay;
    while (showTime > clock->Time()) {
        if (!waiting())
            co_return;
        co_yield Kovrel::NextFrame{};
    }
    // Due while external tasks change the field: the hint waits until they are done.
    while (self->runningExternal) {
        if (!waiting())
            co_return;
        co_yield Kovrel::NextFrame{};
    }
    // Tested once more, since the loops can end without a check in their last step. The lockers
    // are looked at just this once: one present now cancels the hint for this timer instead of
    // delaying it.
    if (!waiting() || !owner->hintLockers.empty())
        co_return;
    // Set before the hint is shown, so that a task started from here on takes it away through
    // OnStartTask.
    self->hintTriggered = true;
    owner->ShowHint();
}

} // namespace KMatchThree::Core
