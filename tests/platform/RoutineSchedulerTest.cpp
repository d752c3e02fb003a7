/*
 * Checks when the routine scheduler runs, pauses, stops and drops coroutines. Small routines write
 * their progress to a shared log, and the tests compare that log after Start and after each Step,
 * which stands for one frame. Guards held inside the routines log their release and so show when a
 * coroutine is destroyed. The later tests add waits on a clock, parallel runs and running to
 * completion, where pauses are dropped.
 */
#include "platform/RoutineScheduler.h"
#include "platform/SpaceClock.h"
#include "tests/platform/LogCapture.h"
#include "tests/utility/ReleaseGuard.h"
#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kovrel::NextFrame;
using Kovrel::Routine;
using Platform::RoutineHandle;
using Platform::RoutineScheduler;
using Platform::SpaceClock;

using Log = std::vector<std::string>;
using Guard = PindlewoodTests::ReleaseGuard;

// Logs one numbered line before each pause and "end" on the resume after the last one: with 2
// steps that is a0, a1, a end, spread over Start and two frames. The name is taken by value so
// that the coroutine keeps its own copy across pauses; the log must outlive the routine.
Routine Counts(Log& log, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.push_back(name + std::to_string(i));
        co_yield NextFrame{};
    }
    log.push_back(name + " end");
}

// The loop has no end, so the guard is released only when the coroutine itself is destroyed.
Routine HoldsAGuard(Log& log, std::string name) {
    Guard guard(log, name);
    for (;;)
        co_yield NextFrame{};
}

TEST(RoutineScheduler, TheFirstStepRunsInsideStartAndTheRestOncePerFrame) {
    RoutineScheduler scheduler;
    Log log;
    RoutineHandle handle = scheduler.Start(Counts(log, "a", 2));
    EXPECT_EQ(log, (Log{"a0"}));
    EXPECT_TRUE(scheduler.IsRunning(handle));
    scheduler.Step();
    EXPECT_EQ(log, (Log{"a0", "a1"}));
    scheduler.Step();
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(scheduler.Count(), 0u);

    // A routine that ends within its first step is never kept.
    RoutineHandle quick = scheduler.Start(Counts(log, "q", 0));
    // The handle counts as set although its routine has already ended; whether it still runs is a
    // separate question for IsRunning.
    EXPECT_TRUE(quick);
    EXPECT_FALSE(scheduler.IsRunning(quick));
    EXPECT_EQ(log.back(), "q end");
    EXPECT_THROW(scheduler.Start(Routine()), Kovrel::NullReferenceError);
}

Routine StartsAnother(Log& log, RoutineScheduler& scheduler) {
    co_yield NextFrame{};
    log.push_back("outer before");
    scheduler.Start(Counts(log, "inner", 2));
    log.push_back("outer after");
    co_yield NextFrame{};
    log.push_back("outer 1");
    co_yield NextFrame{};
}

TEST(RoutineScheduler, ARoutineStartedDuringAFrameStepsFirstInsideStartAndThenFromTheNextFrame) {
    RoutineScheduler scheduler;
    Log log;
    scheduler.Start(Counts(log, "first", 3));
    scheduler.Start(StartsAnother(log, scheduler));
    scheduler.Start(Counts(log, "last", 3));
    log.clear();
    scheduler.Step();
    // The inner routine takes its first step in the middle of the outer one and is not stepped
    // again in this frame, although it is now in the scheduler's list.
    EXPECT_EQ(log, (Log{"first1", "outer before", "inner0", "outer after", "last1"}));
    log.clear();
    scheduler.Step();
    // In start order; the inner routine was started after the others.
    EXPECT_EQ(log, (Log{"first2", "outer 1", "last2", "inner1"}));
}

// Takes the handle by reference because it is assigned only when Start returns. The first pause
// makes sure that has happened before the handle is used.
Routine StopsItself(Log& log, RoutineScheduler& scheduler, RoutineHandle& self) {
    Guard guard(log, "self");
    co_yield NextFrame{};
    // A running coroutine cannot be destroyed under its own feet: the stop takes effect at the
    // next pause, where the guard is released and the last line is not reached.
    scheduler.Stop(self);
    log.push_back("goes on to its pause");
    co_yield NextFrame{};
    log.push_back("never");
}

TEST(RoutineScheduler, StoppingDestroysTheRoutineAndReleasesItsGuards) {
    Log log;
    {
        // Declared after the log and in a block of its own, so that its destructor runs while the
        // log still exists and can be checked afterwards.
        RoutineScheduler scheduler;
        RoutineHandle a = scheduler.Start(HoldsAGuard(log, "a"));
        scheduler.Start(HoldsAGuard(log, "b"));
        scheduler.Start(HoldsAGuard(log, "c"));
        scheduler.Step();
        scheduler.Stop(a);
        EXPECT_EQ(log, (Log{"released a"}));
        EXPECT_FALSE(scheduler.IsRunning(a));
        // Stopping a routine that is already gone, or an empty handle, changes nothing: b and c
        // remain.
        scheduler.Stop(a);
        scheduler.Stop(RoutineHandle());
        EXPECT_EQ(scheduler.Count(), 2u);

        RoutineHandle self;
        self = scheduler.Start(StopsItself(log, scheduler, self));
        scheduler.Step();
        EXPECT_EQ(log, (Log{"released a", "goes on to its pause", "released self"}));
        EXPECT_FALSE(scheduler.IsRunning(self));
        log.clear();
    }
    // Destroying the scheduler destroys what still runs, in start order.
    EXPECT_EQ(log, (Log{"released b", "released c"}));

    RoutineScheduler scheduler;
    scheduler.Start(HoldsAGuard(log, "d"));
    scheduler.Start(HoldsAGuard(log, "e"));
    scheduler.StopAll();
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_EQ(log, (Log{"released b", "released c", "released d", "released e"}));
}

Routine StepsItsScheduler(Log& log, RoutineScheduler& scheduler) {
    co_yield NextFrame{};
    log.push_back("forcing");
    scheduler.Step();
    log.push_back("forced");
}

TEST(RoutineScheduler, ARoutineThatStepsItsOwnSchedulerStepsTheOthers) {
    RoutineScheduler scheduler;
    Log log;
    scheduler.Start(StepsItsScheduler(log, scheduler));
    scheduler.Start(Counts(log, "other", 3));
    log.clear();
    scheduler.Step();
    // The nested Step skips the routine that is calling it and steps the other one (other1); then
    // the outer Step goes on down its list and reaches the same routine again (other2). So that
    // routine advances twice in one frame.
    EXPECT_EQ(log, (Log{"forcing", "other1", "forced", "other2"}));
    // The forcing routine has ended; the other one still has its end line to come.
    EXPECT_EQ(scheduler.Count(), 1u);
}

Routine FailsLater(Log& log) {
    Guard guard(log, "failing");
    co_yield NextFrame{};
    throw std::runtime_error("node failed");
}

TEST(RoutineScheduler, AFailingRoutineIsLoggedAndDroppedWhileTheOthersGoOn) {
    PindlewoodTests::LogCapture logger;
    RoutineScheduler scheduler;
    std::vector<std::string> log;
    RoutineHandle failing = scheduler.Start(FailsLater(log));
    scheduler.Start(Counts(log, "other", 2));
    scheduler.Step();

    EXPECT_FALSE(scheduler.IsRunning(failing));
    // The exception unwinds the coroutine and releases its guard before the next routine is
    // stepped, and that routine still gets its turn in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"other0", "released failing", "other1"}));
    EXPECT_EQ(logger.Kinds(),
              (std::vector<Kovrel::KDebug::MessageKind>{Kovrel::KDebug::MessageKind::Exception}));
    EXPECT_EQ(logger.Texts().at(0).find("node failed") != std::string::npos, true);
}

// The frame is a reference so that the value at the end of the wait is recorded; a copy would
// still hold the 0 from Start.
Routine WaitsOnTheClock(std::optional<int>& endedAt, const int& frame, const SpaceClock& clock,
                        double seconds) {
    co_yield Kovrel::WaitForSeconds(seconds, clock);
    endedAt = frame;
}

TEST(RoutineScheduler, ASecondsWaitOnAScaledClockEndsOnTheFrameItsTimeHasPassed) {
    struct Case {
        float scale;
        float frame;
        double seconds;
        int endFrame;
    };
    // Scale 0.5 in frames of 0.25 s: 0.125 s of game time per frame, so 0.5 s take four frames.
    for (const Case& c : {Case{0.5f, 0.25f, 0.5, 4}, Case{1.0f, 1.0f / 60.0f, 1.0, 60},
                          Case{15.0f, 1.0f / 60.0f, 1.0, 4}, Case{1.0f, 1.0f / 60.0f, 0.0, 1}}) {
        // Declared before the scheduler, so the clock outlives the routine that waits on it.
        SpaceClock clock;
        clock.SetScale(c.scale);
        RoutineScheduler scheduler;
        std::optional<int> endedAt;
        int frame = 0;
        scheduler.Start(WaitsOnTheClock(endedAt, frame, clock, c.seconds));
        // The limit ends the loop if the wait never does; endedAt then stays empty and the
        // comparison fails.
        while (!endedAt && frame < 1000) {
            ++frame;
            // The clock moves before the scheduler steps, so a frame's time counts in that frame.
            // At scale 15, a frame of 1/60 s adds 0.25 s and a wait of 1 s ends on frame 4. A wait
            // of 0 s still pauses once and ends on frame 1.
            clock.Advance(c.frame);
            scheduler.Step();
        }
        EXPECT_EQ(endedAt, c.endFrame) << "scale " << c.scale << ", " << c.seconds << " s";
    }
}

TEST(RoutineScheduler, AParallelRunStepsItsRoutinesInListOrderAndEndsWithTheLast) {
    RoutineScheduler scheduler;
    Log log;
    std::vector<Routine> flights;
    flights.push_back(Counts(log, "a", 1));
    flights.push_back(Counts(log, "b", 3));
    // An empty routine in the list is passed over; started directly, it would throw.
    flights.push_back(Routine());
    flights.push_back(Counts(log, "c", 2));
    RoutineHandle handle = scheduler.Start(RoutineScheduler::Parallel(std::move(flights)));
    EXPECT_EQ(log, (Log{"a0", "b0", "c0"}));
    scheduler.Step();
    EXPECT_EQ(log, (Log{"a0", "b0", "c0", "a end", "b1", "c1"}));
    scheduler.Step();
    // Routines a and c have ended, but b has one more resume to go and keeps the whole run alive.
    EXPECT_TRUE(scheduler.IsRunning(handle));
    scheduler.Step();
    EXPECT_FALSE(scheduler.IsRunning(handle));
    EXPECT_EQ(log, (Log{"a0", "b0", "c0", "a end", "b1", "c1", "b2", "c end", "b end"}));

    // Without waits the whole run ends in the step that starts it.
    std::vector<Routine> instant;
    instant.push_back(Counts(log, "x", 0));
    instant.push_back(Counts(log, "y", 0));
    EXPECT_FALSE(scheduler.IsRunning(scheduler.Start(RoutineScheduler::Parallel(std::move(instant)))));
}

// The clock is not advanced in the test that uses this, so under ordinary stepping the wait would
// not end.
Routine WaitsLong(Log& log, const SpaceClock& clock) {
    co_yield Kovrel::WaitForSeconds(100.0, clock);
    log.push_back("long wait over");
}

Routine WaitsInParallel(Log& log, const SpaceClock& clock) {
    std::vector<Routine> waits;
    waits.push_back(WaitsLong(log, clock));
    waits.push_back(Counts(log, "p", 2));
    co_yield RoutineScheduler::Parallel(std::move(waits));
    // The condition cannot become true, so "done" is reached only if the wait is dropped.
    co_yield Kovrel::WaitUntil([] { return false; });
    log.push_back("done");
}

TEST(RoutineScheduler, RunToCompletionEndsInsideStartDroppingWaitsAlsoInParallelRuns) {
    RoutineScheduler scheduler;
    SpaceClock clock;
    Log log;
    RoutineHandle handle =
        scheduler.Start(WaitsInParallel(log, clock), RoutineScheduler::StartOption::RunToCompletion);
    EXPECT_FALSE(scheduler.IsRunning(handle));
    // No Step was called: the waits were dropped, the parallel routines finished in list order,
    // and the outer routine went on to its end, all inside Start.
    EXPECT_EQ(log, (Log{"long wait over", "p0", "p1", "p end", "done"}));
}

} // namespace
