/*
 * Drives a match-three level's turn loop frame by frame and checks which tasks run, in what order,
 * and when they do so. A `TurnBoard` holds the field, the space and the gameplay; a test sets up
 * goals, limits, tickets or reactions on it, starts it, steps frames, and then compares `trace`,
 * the list of task names, with an expected list. Where order inside a task matters, coroutines and
 * event handlers push strings into a local log. The life callbacks and the debug overlay are
 * shared by the whole process, so the tests that set them put them back at their end.
 */
#include "board/MatchingPool.h"
#include "board/Reaction.h"
#include "board/Reactions.h"
#include "level/GravityTask.h"
#include "level/LevelCompleteTask.h"
#include "level/LevelFailedTask.h"
#include "level/LevelLives.h"
#include "level/MatchingTask.h"
#include "level/ReactionTask.h"
#include "level/WaitTask.h"
#include "platform/DebugOverlay.h"
#include "platform/EngineTime.h"
#include "platform/LabelTemplate.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "tests/level/TurnFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TurnTests {
namespace {

using KMatchThree::Core::ExternalTask;
using KMatchThree::Core::GravityTask;
using KMatchThree::Core::LevelCompleteTask;
using KMatchThree::Core::LevelFailedTask;
using KMatchThree::Core::LevelLives;
using KMatchThree::Core::MatchingPool;
using KMatchThree::Core::MatchingTask;
using KMatchThree::Core::Reaction;
using KMatchThree::Core::Reactions;
using KMatchThree::Core::Reactor;
using KMatchThree::Core::ReactionTask;
using KMatchThree::Core::WaitTask;
using Strings = std::vector<std::string>;
using State = LevelGameplay::State;

// The names that the tasks' `ToString` gives and that `trace` collects, shortened so that an
// expected run reads as one line.
const char* const G = "GravityTask";
const char* const M = "MatchingTask";
const char* const R = "ReactionTask";
const char* const W = "WaitTask";

// A reaction whose runs end with the results of `runs` in turn (none: no result yielded), each
// after one frame.
class ScriptedReaction final : public Reaction {
public:
    // Decides the order between reactions of one phase: in the tests below the one with priority 1
    // runs before the one with priority 2, whichever was added first.
    int priority = 0;
    Type type = Type::Match;
    // One entry for each run. An entry with no value, or a run past the end of the list, ends the
    // routine without yielding a result.
    std::vector<std::optional<Reactor::Result>> runs;
    // Serves both as a count and as the index of the next run; it rises when the routine is made,
    // not when the routine ends.
    int reacted = 0;
    std::vector<std::string>* log = nullptr;
    std::string name;

    int GetPriority() const override { return priority; }
    Type GetReactionType() const override { return type; }
    // The old value of the counter goes to `Run`, so two routines made one after the other read
    // entries 0 and 1.
    Kovrel::Routine React() override { return Run(this, reacted++); }

private:
    // Static with a plain pointer, so the coroutine does not own the reaction: the reaction has to
    // outlive every routine it has handed out.
    static Kovrel::Routine Run(ScriptedReaction* self, int run) {
        co_yield Kovrel::NextFrame{};
        // Logged after the frame has passed, so a name in the log means that the run was resumed
        // and not merely created.
        if (self->log)
            self->log->push_back(self->name);
        // The index is checked before the entry is read, and the entry before it is dereferenced.
        // With `runs` of {GravityToRepeate, CompleteToContinue}, run 0 yields the first, run 1 the
        // second and run 2 nothing.
        if (run < static_cast<int>(self->runs.size()) && self->runs[static_cast<std::size_t>(run)])
            co_yield *self->runs[static_cast<std::size_t>(run)];
    }
};

// An internal task that counts its creations and carries a mark between runs.
class CountedTask final : public LevelGameplay::InternalTask {
public:
    int created = 0;
    int mark = 0;
    // The base version runs first, so the task is set up as any internal task before it is
    // counted.
    void OnCreate() override {
        LevelGameplay::InternalTask::OnCreate();
        ++created;
    }
    // Ends at once; only the object's identity and its fields are of interest.
    Kovrel::Routine Logic() override { co_return; }
};

bool Waiting(const TurnBoard& board) { return board.gameplay->IsWaitingForPlayerTurn(); }

// A pass in which tickets were held is followed by gravity and another pass, and only a pass
// without tickets lets the loop go on to reactions and the wait. With tickets {2, 1}, passes one
// and two are each followed by G, pass three has none, so the trace is G M G M G M R W.
TEST(TurnLoop, ThePassesDecideWhichTasksFollow) {
    struct Case {
        std::vector<int> tickets;
        Strings trace;
    };
    const std::vector<Case> cases = {
        {{}, {G, M, R, W}},
        {{1}, {G, M, G, M, R, W}},
        {{2, 1}, {G, M, G, M, G, M, R, W}},
    };
    for (auto& c : cases) {
        TurnBoard board;
        board.gameplay->tickets = c.tickets;
        Strings log;
        // Subscribed before `Start`, because the event is raised while the board starts. The log
        // must hold exactly one "start" in the end.
        board.events().onLevelStart += [&] {
            log.push_back("start");
            // Dropped: the loop begins with an empty queue.
            board.gameplay->NewTask<ReactionTask>();
        };
        board.Start();
        ASSERT_TRUE(board.RunUntil([&] { return Waiting(board); }));
        EXPECT_EQ(board.trace, c.trace);
        EXPECT_EQ(log, Strings{"start"});
        EXPECT_TRUE(board.gameplay->IsPlaying());
        EXPECT_EQ(board.gameplay->GetCurrentTask()->ToString(), W);
        // The processor runs once.
        board.gameplay->Start();
        // Three more frames give a second processor the time to add to the trace, which must stay
        // as it was.
        board.Frames(3);
        EXPECT_EQ(board.trace, c.trace);
    }
}

// Covers the reuse of task objects: which calls hand back an existing task and which make a new
// one.
TEST(TurnLoop, AKindAskedForWhileItRunsIsTheSameObjectRunAgainAfterwards) {
    TurnBoard board;
    board.Start();
    ASSERT_TRUE(board.RunUntil([&] { return Waiting(board); }));
    auto running = std::dynamic_pointer_cast<WaitTask>(board.gameplay->GetCurrentTask());
    ASSERT_TRUE(running);
    // The wait is still the current task here, and the request queues that same object to run once
    // more after it ends.
    auto again = board.gameplay->NextTask<WaitTask>();
    EXPECT_EQ(again, running);
    // Queued again, so a second request makes a new one.
    EXPECT_NE(board.gameplay->EmitTask<WaitTask>(), running);
    board.Frame();
    // One more W only: `EmitTask` hands out a task without queueing it, so the object from the
    // second request never enters the trace.
    EXPECT_EQ(board.trace, (Strings{G, M, R, W, W}));
    EXPECT_EQ(board.gameplay->GetCurrentTask(), running);

    // A reused task is handed out as it was left, and is created only once.
    auto first = board.gameplay->EmitTask<CountedTask>();
    first->mark = 7;
    // Put among the finished tasks by hand, which is where `EmitTask` looks for one to reuse; the
    // mark of 7 shows that nothing resets its fields.
    board.gameplay->completeTasks.push_back(first);
    auto reused = board.gameplay->EmitTask<CountedTask>();
    EXPECT_EQ(reused, first);
    EXPECT_EQ(reused->mark, 7);
    EXPECT_EQ(reused->created, 1);
    EXPECT_EQ(reused->gameplay(), board.gameplay);
}

// Each case scripts two reactions and checks the tasks that follow and the order of the runs. In
// the last case "a" asks for gravity and a repeat, so after G and M it runs again as its second
// run, continues, and only then does "b" run: "a", "a", "b".
TEST(TurnLoop, EachReactorResultDecidesWhatFollows) {
    using Result = Reactor::Result;
    struct Case {
        std::string name;
        std::vector<std::optional<Result>> first;
        std::vector<std::optional<Result>> second;
        Strings trace;
        Strings runs;
    };
    const std::vector<Case> cases = {
        {"no result goes on", {std::nullopt}, {}, {G, M, R, W}, {"a"}},
        {"continue runs the next", {Result::CompleteToContinue}, {Result::CompleteToContinue}, {G, M, R, W}, {"a", "b"}},
        {"gravity first", {Result::CompleteToGravity}, {std::nullopt}, {G, M, R, G, M, R, W}, {"a", "b"}},
        {"repeat after the fall",
         {Result::GravityToRepeate, Result::CompleteToContinue},
         {std::nullopt},
         {G, M, R, G, M, R, W},
         {"a", "a", "b"}},
    };
    for (auto& c : cases) {
        TurnBoard board;
        Strings runs;
        auto first = std::make_shared<ScriptedReaction>();
        first->name = "a";
        first->priority = 1;
        first->runs = c.first;
        first->log = &runs;
        auto second = std::make_shared<ScriptedReaction>();
        second->name = "b";
        second->priority = 2;
        second->runs = c.second;
        second->log = &runs;
        // An empty script for the second reaction means that the case wants "a" alone: as a
        // Gravity reaction, "b" is not among those filled in for Match.
        if (c.second.empty())
            second->type = Reaction::Type::Gravity;
        // Added in the reverse of their priorities, so the expected "a" before "b" can come only
        // from sorting by priority and not from the order of adding.
        board.field->AddContent(second);
        board.field->AddContent(first);
        Reactions::Get(*board.field)->Fill(Reaction::Type::Match);
        board.Start();
        ASSERT_TRUE(board.RunUntil([&] { return Waiting(board); })) << c.name;
        EXPECT_EQ(board.trace, c.trace) << c.name;
        EXPECT_EQ(runs, c.runs) << c.name;
        // By the time the player is awaited, each reactor has been used up, including one that was
        // kept for a repeat.
        EXPECT_TRUE(Reactions::Get(*board.field)->reactors.empty()) << c.name;
    }
}

// The end of the level is decided when the loop reaches its first wait. The table fixes the
// precedence: reached goals win over a used-up limit, a level without a goal completes when its
// moves run out, and a level with an unreached goal fails on a failed goal, on no moves, or on a
// field that no shuffle can help.
TEST(TurnLoop, TheEndChecksCompleteOrFailTheLevel) {
    struct Case {
        std::string name;
        std::optional<bool> goalComplete; // none: no goal
        bool goalFailed;
        std::optional<int> moves;         // none: no limitation
        bool potentialTurns;
        std::string end;                  // "complete", "failed" or "wait"
    };
    const std::vector<Case> cases = {
        {"goals before the limit", true, false, 0, true, "complete"},
        {"no goal and no move left", std::nullopt, false, 0, true, "complete"},
        {"no goal and moves left", std::nullopt, false, 3, true, "wait"},
        {"no goal and no limit", std::nullopt, false, std::nullopt, true, "wait"},
        {"a goal failed", false, true, 3, true, "failed"},
        {"moves used up", false, false, 0, true, "failed"},
        {"no shuffle gives a move", false, false, 3, false, "failed"},
    };
    int unlocked = 0;
    int burnt = 0;
    // The callbacks count by reference into the two locals, which are set to zero for each case
    // below.
    LevelLives::Install([&] { ++unlocked; }, [&] { ++burnt; });
    for (auto& c : cases) {
        unlocked = burnt = 0;
        TurnBoard board;
        if (c.goalComplete) {
            auto goal = std::make_shared<StubGoal>();
            goal->complete = *c.goalComplete;
            goal->failed = c.goalFailed;
            board.field->AddContent(goal);
        }
        if (c.moves) {
            auto limitation = std::make_shared<StubLimitation>();
            limitation->moves = *c.moves;
            board.space->Add(limitation);
        }
        // Stands in for the search for a possible move; false leads to the "no shuffle" event
        // ahead of the failure.
        board.gameplay->potentialTurns = [&] { return c.potentialTurns; };
        Strings log;
        auto& events = board.events();
        events.onAllGoalsAreReached += [&] { log.push_back("goals"); };
        events.onLevelComplete += [&] { log.push_back("complete"); };
        events.onLevelFailed += [&] { log.push_back("failed"); };
        events.onLevelEnd += [&] { log.push_back("end"); };
        events.onShuffleIsNotPossible += [&] { log.push_back("no shuffle"); };
        board.Start();
        // No tickets are set, so the loop reaches its first wait quickly, and five frames are
        // enough for the end task after it.
        board.Frames(5);
        auto& gameplay = *board.gameplay;
        if (c.end == "complete") {
            EXPECT_EQ(log, (Strings{"goals", "complete", "end"})) << c.name;
            EXPECT_TRUE(gameplay.IsLevelComplete()) << c.name;
            EXPECT_TRUE(gameplay.HasState(State::GoalsComplete)) << c.name;
            // Completion goes back to a wait, so the loop lives on after the level is won, whereas
            // a failure below ends with no current task.
            EXPECT_EQ(board.trace, (Strings{G, M, R, W, "LevelCompleteTask", W})) << c.name;
            EXPECT_EQ(unlocked, 1) << c.name;
        } else if (c.end == "failed") {
            // Only the case without potential turns announces the failed shuffle, and it does so
            // before the level fails.
            Strings expected = c.potentialTurns ? Strings{"failed", "end"} : Strings{"no shuffle", "failed", "end"};
            EXPECT_EQ(log, expected) << c.name;
            EXPECT_TRUE(gameplay.IsLevelFailed()) << c.name;
            EXPECT_EQ(board.trace, (Strings{G, M, R, W, "LevelFailedTask"})) << c.name;
            EXPECT_EQ(burnt, 1) << c.name;
            EXPECT_EQ(gameplay.GetCurrentTask(), nullptr) << c.name;
        } else {
            EXPECT_TRUE(log.empty()) << c.name;
            EXPECT_TRUE(Waiting(board)) << c.name;
        }
        EXPECT_FALSE(gameplay.IsLevelComplete() && gameplay.IsLevelFailed()) << c.name;
    }
    // The installed lambdas refer to locals of this test, so they must be replaced before it
    // returns. The loop above uses only EXPECT checks, since a failing ASSERT would return early
    // and skip this line.
    LevelLives::Install(nullptr, nullptr);
}

// The text reaches the screen through a label found by its ID, which therefore has to exist before
// the level fails.
TEST(TurnLoop, TheFailureTextComesFromTheFirstReasonGivenAndShows) {
    auto label = Platform::SceneObject::Create("Reason");
    auto text = std::make_shared<Platform::LabelTemplate>();
    text->SetID("LevelFailed.Reason");
    text->SetFormat("{value}");
    label->AddComponent(text);

    TurnBoard board;
    // Added first and without a failure or a reason, so the text has to come from the goal after
    // it.
    auto silent = std::make_shared<StubGoal>();
    auto told = std::make_shared<StubGoal>();
    told->failed = true;
    told->reason = "Out of luck";
    board.field->AddContent(silent);
    board.field->AddContent(told);
    board.Start();
    board.Frames(2);
    EXPECT_TRUE(board.gameplay->IsLevelFailed());
    EXPECT_EQ(board.gameplay->FailReasonText(), "Out of luck");
    EXPECT_EQ(text->GetValue("value"), std::optional<std::string>("Out of luck"));

    // Setting a reason again, after the level has already failed, replaces the text on the label.
    board.gameplay->shuffleFailReason = Platform::LocalizedString::Plain("No layout has a move");
    board.gameplay->SetFailReason(KMatchThree::Core::FailReason::Shuffle);
    EXPECT_EQ(text->GetValue("value"), std::optional<std::string>("No layout has a move"));
    label->Destroy();
}

// Runs the end tasks by hand on a board that was never started, so nothing but these calls can
// raise the events. The first completion sets the state, and both the repeated completion and the
// later failure then do nothing.
TEST(TurnLoop, CompletionAndFailureActOnce) {
    TurnBoard board;
    Strings log;
    board.events().onLevelComplete += [&] { log.push_back("complete"); };
    board.events().onLevelFailed += [&] { log.push_back("failed"); };
    auto complete = board.gameplay->EmitTask<LevelCompleteTask>();
    auto failed = board.gameplay->EmitTask<LevelFailedTask>();
    complete->Logic().RunToEnd();
    complete->Logic().RunToEnd();
    failed->Logic().RunToEnd();
    EXPECT_EQ(log, Strings{"complete"});
    EXPECT_FALSE(board.gameplay->IsLevelFailed());
    // One wait queued by the first run only.
    EXPECT_EQ(board.gameplay->internalTasks.size(), 1u);
}

// An owner of an external task on the space's scheduler: notes the frame at which it got access
// and holds the field for `frames` frames.
Kovrel::Routine Owner(std::shared_ptr<ExternalTask> task, TurnBoard* board, Strings* log, std::string name,
                      int frames) {
    // Lives in the coroutine's frame, so the task is finished when the routine ends and also when
    // the routine is destroyed halfway, as the test of a given-up task relies on.
    ExternalTask::Hold hold(task);
    co_yield task->WaitAccess();
    // Notes the current task as well, so the log shows that access came during a wait and not
    // during a pass.
    log->push_back(name + "@" + std::to_string(Platform::EngineTime::Current().FrameCount()) + " " +
                   board->gameplay->GetCurrentTask()->ToString());
    // With `frames` at 0 the loop is skipped and the hold ends in the same step in which access
    // was given.
    for (int i = 0; i < frames; ++i)
        co_yield Kovrel::NextFrame{};
}

// External tasks are served in the order in which they were asked for, each after the one before
// has finished, and the gameplay's own passes come first.
TEST(TurnLoop, ExternalTasksRunOneAtATimeOnlyInsideAWait) {
    TurnBoard board;
    // One ticket held for four frames keeps the first pass open, so both requests arrive while no
    // wait is running.
    board.gameplay->tickets = {1};
    board.gameplay->ticketFrames = 4;
    Strings log;
    board.Start();
    // Asked for while the first pass holds its ticket.
    board.space->Scheduler().Start(Owner(board.gameplay->NewExternalTask(), &board, &log, "a", 0));
    board.space->Scheduler().Start(Owner(board.gameplay->NewExternalTask(), &board, &log, "b", 2));
    board.Frames(20);
    // The first pass ends four frames after the start; one frame between the end of one task and
    // the next.
    EXPECT_EQ(log, (Strings{"a@8 WaitTask", "b@10 WaitTask"}));
    EXPECT_TRUE(Waiting(board));
    EXPECT_TRUE(board.gameplay->externalTasks.empty());

    // While waiting, and after completion every frame.
    board.gameplay->SetState(State::LevelComplete, true);
    board.gameplay->NextTask<WaitTask>();
    board.Frame();
    board.space->Scheduler().Start(Owner(board.gameplay->NewExternalTask(), &board, &log, "c", 0));
    board.space->Scheduler().Start(Owner(board.gameplay->NewExternalTask(), &board, &log, "d", 0));
    board.Frames(6);
    EXPECT_EQ(log.size(), 4u);
    // Only the names are compared, because what counts here is that "c" still comes before "d" and
    // that both get their turn.
    EXPECT_EQ(log[2].substr(0, 2), "c@");
    EXPECT_EQ(log[3].substr(0, 2), "d@");
}

TEST(TurnLoop, NoExternalTaskStartsAfterAFailureAndOneGivenUpEndsUnstarted) {
    TurnBoard board;
    auto goal = std::make_shared<StubGoal>();
    goal->failed = true;
    board.field->AddContent(goal);
    board.Start();
    board.Frames(2);
    ASSERT_TRUE(board.gameplay->IsLevelFailed());
    // Asked for after the failure, when no wait will run again; it stays in its initial state
    // however many frames pass.
    auto late = board.gameplay->NewExternalTask();
    board.Frames(10);
    EXPECT_EQ(late->state, ExternalTask::State::None);

    TurnBoard other;
    other.gameplay->tickets = {1};
    other.gameplay->ticketFrames = 3;
    other.Start();
    auto givenUp = other.gameplay->NewExternalTask();
    Strings log;
    {
        auto owner = Owner(givenUp, &other, &log, "gone", 0);
        // Stepped by hand and not given to a scheduler, so that the end of this block destroys the
        // routine while it waits for access, and its `Hold` with it.
        owner.Step();
    }
    // Giving up marks the task complete straight away, though it never had access. Once the loop
    // has come to its wait, the task is back in its initial state, and the empty log shows that
    // its owner was never resumed.
    EXPECT_EQ(givenUp->state, ExternalTask::State::Complete);
    ASSERT_TRUE(other.RunUntil([&] { return Waiting(other); }));
    EXPECT_EQ(givenUp->state, ExternalTask::State::None);
    EXPECT_TRUE(log.empty());
}

// A bomb set off by the player: it queues the pass, waits for it to open and holds a ticket.
Kovrel::Routine PlayerBomb(std::shared_ptr<LevelGameplay> gameplay, bool byTask, std::string* seen) {
    auto pool = MatchingPool::Get(*gameplay->Context());
    // Queues the pass before waiting for the pool; while the loop waits for the player, no other
    // pass is due that would open it.
    gameplay->NextTask<MatchingTask>();
    if (byTask)
        co_yield gameplay->WaitForTask<MatchingTask>();
    co_yield pool->WaitOpen();
    // A local of the coroutine, so the ticket is held over the next frame and released when the
    // routine ends.
    auto ticket = pool->Use();
    *seen = gameplay->GetCurrentTask()->ToString();
    co_yield Kovrel::NextFrame{};
}

// A waiter must be resumed while the pass is still open, even if nobody else holds a ticket. The
// cases vary the scheduler that runs the waiter, whether it first waits for the task, and whether
// the field gets extra updates between frames.
TEST(TurnLoop, AWaiterOfAPassThatTakesNoTicketGetsItsStep) {
    struct Case {
        std::string name;
        bool onSpace;
        bool byTask;
        bool forced;
    };
    const std::vector<Case> cases = {
        {"field, open", false, false, false},
        {"field, by task", false, true, false},
        {"field, forced", false, false, true},
        {"space, open", true, false, false},
        {"space, by task, forced", true, true, true},
    };
    for (auto& c : cases) {
        TurnBoard board;
        board.Start();
        ASSERT_TRUE(board.RunUntil([&] { return Waiting(board); })) << c.name;
        std::string seen;
        auto& scheduler = c.onSpace ? board.space->Scheduler() : board.field->Scheduler();
        scheduler.Start(PlayerBomb(board.gameplay, c.byTask, &seen));
        // Stops as soon as the bomb has its ticket; after four frames without one, the check on
        // `seen` fails.
        for (int frame = 0; frame < 4 && seen.empty(); ++frame) {
            // Five extra updates before each frame check that the pass does not close early
            // because the field was stepped more often than the space.
            if (c.forced)
                for (int step = 0; step < 5; ++step)
                    board.field->ForceUpdate();
            board.Frame();
        }
        EXPECT_EQ(seen, M) << c.name;
        // The ticket made the pass dirty: the holes are refilled before the next wait.
        ASSERT_TRUE(board.RunUntil([&] { return Waiting(board) && board.trace.size() > 4; })) << c.name;
        // Three entries of M match the three passes counted below: the one at the start, the
        // bomb's, and the one after the holes were filled.
        EXPECT_EQ(board.trace, (Strings{G, M, R, W, M, G, M, R, W})) << c.name;
        EXPECT_EQ(board.gameplay->passes, 3) << c.name;
    }
}

TEST(TurnLoop, HintsFollowTheDelayTheMoveAndTheLocks) {
    // One second of hint delay is sixteen frames.
    struct Case {
        std::string name;
        float delay;
        std::function<void(TurnBoard&, int frame)> act;
        int framesShown; // -1: never
    };
    // Returns an action that makes the player's move just before the given frame is stepped.
    auto moveAt = [](int when) {
        return [when](TurnBoard& board, int frame) {
            if (frame == when)
                board.gameplay->OnNextTurn();
        };
    };
    const std::vector<Case> cases = {
        {"shown at the delay", 1, [](TurnBoard&, int) {}, 16},
        {"no hints", 0, [](TurnBoard&, int) {}, -1},
        // The move's wait shows no hint; the next wait has its own full delay.
        {"a move in time", 1, moveAt(10), 26},
        {"a locker at the time", 1,
         [](TurnBoard& board, int frame) {
             if (frame == 12)
                 board.gameplay->hintLockers.push_back(&board);
         },
         -1},
        // The wait ends by a queued task and starts again: only the new wait's timer counts.
        {"a wait ended by a task", 1,
         [](TurnBoard& board, int frame) {
             if (frame == 8)
                 board.gameplay->NextTask<GravityTask>();
         },
         24},
        // Ended by a pass that takes frames: no hint while the turn loop works.
        {"a wait ended by a long pass", 1,
         [](TurnBoard& board, int frame) {
             if (frame != 8)
                 return;
             // The first entry belongs to the pass already played at the start, the second to the
             // pass queued here. Its ticket lasts 20 frames from frame 8, and a new full delay of
             // 16 would end at about frame 44, beyond the 40 that are stepped.
             board.gameplay->tickets = {0, 1};
             board.gameplay->ticketFrames = 20;
             board.gameplay->NextTask<MatchingTask>();
         },
         -1},
        // Due while an external task holds the field: shown once it is done.
        {"due during an external task", 1,
         [](TurnBoard& board, int frame) {
             if (frame == 10)
                 board.space->Scheduler().Start(
                     [](std::shared_ptr<ExternalTask> task) -> Kovrel::Routine {
                         // The task comes in as a parameter, which the coroutine's frame keeps. A
                         // capture would live in the temporary lambda and be gone by the time the
                         // routine is resumed.
                         ExternalTask::Hold hold(task);
                         co_yield task->WaitAccess();
                         for (int i = 0; i < 10; ++i)
                             co_yield Kovrel::NextFrame{};
                     }(board.gameplay->NewExternalTask()));
         },
         22},
    };
    for (auto& c : cases) {
        TurnBoard board;
        board.gameplay->hintDelay = c.delay;
        board.Start();
        // Without tickets the loop gets to its wait inside `Start`, so frame 1 below is the first
        // frame of the delay. A move before frame 10 thus gives 10 + 16 = 26, and a task queued
        // before frame 8 gives 24.
        ASSERT_TRUE(Waiting(board)) << c.name;
        int shownAt = -1;
        for (int frame = 1; frame <= 40; ++frame) {
            c.act(board, frame);
            board.Frame();
            // Keeps the first frame only; -1 stays if no hint came in the 40 frames.
            if (shownAt < 0 && board.gameplay->hintsShown > 0)
                shownAt = frame;
        }
        EXPECT_EQ(shownAt, c.framesShown) << c.name;
        EXPECT_LE(board.gameplay->hintsShown, 1) << c.name;
    }
}

// Once shown, a hint stays until the wait is left, and it is hidden exactly once.
TEST(TurnLoop, AShownHintGoesWithTheNextTask) {
    TurnBoard board;
    board.gameplay->hintDelay = 1;
    board.Start();
    board.Frames(16);
    ASSERT_EQ(board.gameplay->hintsShown, 1);
    EXPECT_EQ(board.gameplay->hintsHidden, 0);
    board.gameplay->OnNextTurn();
    board.Frame();
    EXPECT_EQ(board.gameplay->hintsHidden, 1);
    EXPECT_EQ(board.gameplay->Turns(), 1);
}

// The move is announced while the limit still stands at 2, and the turn event sees 1, so the move
// is taken off between the two. Both calls count a turn, yet each event is logged once.
TEST(TurnLoop, ATurnIsCountedAnnouncedAndLimited) {
    TurnBoard board;
    auto limitation = std::make_shared<StubLimitation>();
    limitation->moves = 2;
    board.space->Add(limitation);
    Strings log;
    board.events().onMoveSuccess += [&] { log.push_back("move " + std::to_string(limitation->moves)); };
    board.gameplay->onNextTurn += [&] { log.push_back("turn " + std::to_string(limitation->moves)); };
    board.gameplay->OnNextTurn();
    board.gameplay->NextTurn();
    EXPECT_EQ(log, (Strings{"move 2", "turn 1"}));
    EXPECT_EQ(board.gameplay->Turns(), 2);
}

TEST(TurnLoop, TheDebugPanelFollowsTheLoopOnlyWhenSwitchedOn) {
    using Platform::DebugOverlay;
    // Gives "none" for an entry that does not exist, which tells it apart from one with an empty
    // text.
    auto entry = [](const std::string& name) {
        const auto* item = DebugOverlay::Find("Gameplay", name);
        return item ? item->text : std::string("none");
    };
    {
        // Played first, while the overlay is off, and in a block of its own so that this board is
        // gone before the next one writes its entries.
        TurnBoard quiet;
        quiet.Start();
        quiet.Frame();
        EXPECT_EQ(entry("Current Task"), "none");
    }
    DebugOverlay::SetActive(true);
    {
        TurnBoard board;
        board.Start();
        board.score->AddScore(120);
        board.gameplay->NewExternalTask();
        board.gameplay->NewExternalTask();
        board.Frame();
        EXPECT_EQ(entry("Current Task"), W);
        // Read before the wait took the first one.
        EXPECT_EQ(entry("External Tasks"), "2");
        EXPECT_EQ(entry("Score"), "120 (True, True, False)");
    }
    // The overlay is shared by the process: left on, it would collect entries from the boards of
    // later tests.
    DebugOverlay::SetActive(false);
    DebugOverlay::Clear();
}

} // namespace
} // namespace TurnTests
