/*
 * Checks how a routine advances from one Step call to the next: what costs a frame, how a yielded
 * routine runs inside its parent, and what happens on errors and destruction. The routines at hand
 * write their progress into a log owned by the test, and the tests compare that log and the result
 * of Step, which is true while the routine is paused and false once it has ended. Time moves only
 * when a test advances its manual clock. Guards stored in the routines log their release and so
 * show when a frame is unwound or destroyed.
 */
#include "utility/Routine.h"
#include "tests/utility/ReleaseGuard.h"
#include "utility/Errors.h"
#include "utility/IClock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kovrel::ManualClock;
using Kovrel::NextFrame;
using Kovrel::Routine;
using Kovrel::WaitForSeconds;
using Kovrel::WaitUntil;
using Kovrel::WaitWhile;

using Log = std::vector<std::string>;
using Guard = PindlewoodTests::ReleaseGuard;

// The name is taken by value because the routine's frame outlives the call that makes it. The log
// is held by reference and must outlive the routine.
Routine Pauses(Log& log, std::string name, int pauses) {
    for (int i = 0; i < pauses; ++i) {
        log.push_back(name + " " + std::to_string(i));
        co_yield NextFrame{};
    }
    log.push_back(name + " end");
}

Routine NoWaits(Log& log, int depth) {
    log.push_back("in " + std::to_string(depth));
    // Yielding a routine is no pause by itself; at depth 0 nothing is yielded, so the whole chain
    // can unwind without giving up a frame.
    if (depth > 0) co_yield NoWaits(log, depth - 1);
    log.push_back("out " + std::to_string(depth));
}

// Counts the steps a routine takes until it ends.
int StepsToEnd(Routine& routine, int limit = 100) {
    int steps = 0;
    // The limit keeps a routine that never ends from hanging the test. The step that finds the end
    // is counted too.
    while (steps < limit) {
        ++steps;
        if (!routine.Step()) break;
    }
    return steps;
}

TEST(Routine, MakingOneRunsNothing) {
    Log log;
    Routine routine = Pauses(log, "a", 1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(routine.IsDone());
    EXPECT_TRUE(routine.Step());
    EXPECT_EQ(log, (Log{"a 0"}));
    EXPECT_FALSE(routine.Step());
    EXPECT_TRUE(routine.IsDone());
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(log, (Log{"a 0", "a end"}));

    // A default-made routine holds nothing: it counts as done, and stepping it is harmless and
    // returns false.
    Routine missing;
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.IsDone());
    EXPECT_FALSE(missing.Step());
}

TEST(Routine, AChainWithoutWaitsEndsWithinOneStep) {
    Log log;
    Routine routine = NoWaits(log, 3);
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(log, (Log{"in 3", "in 2", "in 1", "in 0", "out 0", "out 1", "out 2", "out 3"}));
}

Routine Parent(Log& log) {
    log.push_back("parent starts");
    co_yield Pauses(log, "child", 2);
    log.push_back("parent goes on");
    // A null pointer costs one frame, as NextFrame does, so "parent ends" needs a fourth step.
    co_yield nullptr;
    log.push_back("parent ends");
}

TEST(Routine, ANestedRoutineRunsInlineAndItsParentGoesOnInTheStepItEnds) {
    Log log;
    Routine routine = Parent(log);
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(log, (Log{"parent starts", "child 0"}));
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(log.back(), "child 1");
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(log, (Log{"parent starts", "child 0", "child 1", "child end", "parent goes on"}));
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(log.back(), "parent ends");
}

Routine WaitsSeconds(Log& log, const Kovrel::IClock& clock, double seconds) {
    co_yield WaitForSeconds(seconds, clock);
    log.push_back("waited");
}

Routine NestsAWait(Log& log, const Kovrel::IClock& clock) {
    co_yield WaitsSeconds(log, clock, 1.0);
    log.push_back("parent after wait");
}

TEST(Routine, SecondsWaitEndsInTheFirstStepAtWhichItsTimeHasPassed) {
    struct Case {
        double seconds;
        double frame;
        int steps; // the step in which the routine goes on, counting the one that yields the wait
    };
    for (const Case& c : {Case{1.0, 0.25, 5}, Case{0.3, 0.25, 3}, Case{0.0, 0.25, 2}, Case{-1.0, 0.25, 2},
                          Case{1.0, 1.0 / 60.0, 61}}) {
        ManualClock clock;
        Log log;
        Routine routine = WaitsSeconds(log, clock, c.seconds);
        int steps = 0;
        // The clock moves only after each step, so the wait is yielded at time zero.
        for (bool running = true; running; clock.Advance(c.frame)) {
            running = routine.Step();
            ++steps;
            ASSERT_LT(steps, 1000);
        }
        EXPECT_EQ(steps, c.steps) << c.seconds << " s in frames of " << c.frame;
        EXPECT_EQ(log, (Log{"waited"}));
    }
}

TEST(Routine, ANestedRoutinesWaitHoldsItsParentBack) {
    ManualClock clock;
    Log log;
    Routine routine = NestsAWait(log, clock);
    EXPECT_TRUE(routine.Step());
    clock.Advance(0.5);
    EXPECT_TRUE(routine.Step());
    EXPECT_TRUE(log.empty());
    // The clock now reaches the full second: the child ends and the parent runs on to its own end
    // within this one step.
    clock.Advance(0.5);
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ(log, (Log{"waited", "parent after wait"}));
}

Routine WaitsOnConditions(Log& log, const bool& open) {
    // The lambda refers to the caller's flag, not to a copy, so a change made between two steps is
    // seen at the next one. The flag must live as long as the routine waits.
    co_yield WaitUntil([&] { return open; });
    log.push_back("until passed");
    co_yield WaitWhile([&] { return !open; });
    log.push_back("while passed");
}

TEST(Routine, ConditionsAreTestedAtOnceAndThenEveryStep) {
    Log log;
    bool open = false;
    Routine waiting = WaitsOnConditions(log, open);
    EXPECT_TRUE(waiting.Step());
    EXPECT_TRUE(waiting.Step());
    EXPECT_TRUE(log.empty());
    open = true;
    // Both conditions hold now: the first is passed in this step, the second costs no frame.
    EXPECT_FALSE(waiting.Step());
    EXPECT_EQ(log, (Log{"until passed", "while passed"}));

    Log early;
    bool alreadyOpen = true;
    Routine passing = WaitsOnConditions(early, alreadyOpen);
    EXPECT_FALSE(passing.Step());
}

enum class Result { CompleteToContinue, CompleteToGravity };

Routine YieldsResults() {
    co_yield Result::CompleteToGravity;
    co_yield std::string("text");
    co_yield Result::CompleteToContinue;
    co_yield NextFrame{};
}

// Steps 1 to 3 stop at the three values, step 4 at the plain frame wait and step 5 finds the end.
// Asking for a type other than the one last yielded gives null, as after "text".
TEST(Routine, YieldedValuesCostOneFrameAndStayReadable) {
    Routine routine = YieldsResults();
    EXPECT_FALSE(routine.LastValue().has_value());
    ASSERT_TRUE(routine.Step());
    ASSERT_NE(routine.LastValueAs<Result>(), nullptr);
    EXPECT_EQ(*routine.LastValueAs<Result>(), Result::CompleteToGravity);
    ASSERT_TRUE(routine.Step());
    EXPECT_EQ(routine.LastValueAs<Result>(), nullptr);
    EXPECT_EQ(*routine.LastValueAs<std::string>(), "text");
    ASSERT_TRUE(routine.Step());
    ASSERT_TRUE(routine.Step());
    EXPECT_FALSE(routine.Step());
    // The last value stays after pauses and after the end, for a driver that reads it then.
    EXPECT_EQ(*routine.LastValueAs<Result>(), Result::CompleteToContinue);
}

Routine ReadsItsChild(Log& log) {
    Routine child = YieldsResults();
    // The child stays a local variable and is yielded by name, so it still exists when its last
    // value is read below. Its four pauses and the step that ends it make the five steps expected
    // of the parent.
    co_yield child;
    log.push_back(*child.LastValueAs<Result>() == Result::CompleteToContinue ? "continue" : "other");
}

TEST(Routine, ARoutineYieldedInPlaceStaysReadableByItsParent) {
    Log log;
    Routine routine = ReadsItsChild(log);
    EXPECT_EQ(StepsToEnd(routine), 5);
    EXPECT_EQ(log, (Log{"continue"}));
}

Routine Throws(Log& log) {
    Guard guard(log, "thrower");
    co_yield NextFrame{};
    throw std::runtime_error("broken");
}

Routine CatchesItsChild(Log& log) {
    try {
        // The child's error comes out of this yield, so an ordinary try block around it can catch
        // it.
        co_yield Throws(log);
    } catch (const std::runtime_error& e) {
        log.push_back(std::string("caught ") + e.what());
    }
    log.push_back("parent goes on");
}

Routine PassesItOn(Log& log) {
    Guard guard(log, "parent");
    co_yield Throws(log);
    log.push_back("never");
}

TEST(Routine, AnErrorIsRaisedInTheParentAndThenLeavesStep) {
    Log caught;
    Routine catching = CatchesItsChild(caught);
    EXPECT_TRUE(catching.Step());
    EXPECT_FALSE(catching.Step());
    // The child's guard is released before the handler runs, because its frame unwinds first.
    EXPECT_EQ(caught, (Log{"released thrower", "caught broken", "parent goes on"}));

    Log passed;
    Routine passing = PassesItOn(passed);
    EXPECT_TRUE(passing.Step());
    EXPECT_THROW(passing.Step(), std::runtime_error);
    // Both guards unwound with the error, innermost first, and the routine is over.
    EXPECT_EQ(passed, (Log{"released thrower", "released parent"}));
    EXPECT_TRUE(passing.IsDone());
    EXPECT_FALSE(passing.Step());
}

Routine Forever() {
    for (;;)
        co_yield NextFrame{};
}

// Each level keeps its guard in its own frame while it waits for the level below. Depth 2 gives g2
// holding g1 holding g0, which waits on a routine that never ends.
Routine HoldsAGuard(Log& log, std::string name, int depth) {
    Guard guard(log, name + std::to_string(depth));
    if (depth > 0)
        co_yield HoldsAGuard(log, name, depth - 1);
    else
        co_yield Forever();
}

TEST(Routine, DestroyingAPausedRoutineReleasesItsGuardsInnermostFirst) {
    Log log;
    {
        Routine routine = HoldsAGuard(log, "g", 2);
        EXPECT_TRUE(routine.Step());
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Log{"released g0", "released g1", "released g2"}));

    Log moved;
    Routine first = HoldsAGuard(moved, "m", 0);
    first.Step();
    // Assigning over a paused routine destroys the old one at once. The new one has not been
    // stepped, so its guard does not exist yet and only m0 is logged.
    first = HoldsAGuard(moved, "n", 0);
    EXPECT_EQ(moved, (Log{"released m0"}));
}

// Neither wait can end on its own in the test below: the clock is never advanced and the flag
// stays false. Reaching "done" thus shows that they were dropped.
Routine WaitsLong(Log& log, const Kovrel::IClock& clock, const bool& never) {
    co_yield WaitForSeconds(1000.0, clock);
    co_yield WaitUntil([&] { return never; });
    co_yield Pauses(log, "child", 2);
    co_yield 7;
    log.push_back("done");
}

TEST(Routine, RunToEndDropsWaitsAndValues) {
    ManualClock clock;
    Log log;
    bool never = false;
    Routine routine = WaitsLong(log, clock, never);
    routine.RunToEnd();
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(log, (Log{"child 0", "child 1", "child end", "done"}));

    // A routine left waiting inside a nested one by frame steps finishes that one first.
    Log partly;
    Routine stepped = Parent(partly);
    stepped.Step();
    // The first step left the routine paused after "child 0", so this goes on inside the child and
    // does not start it again.
    stepped.RunToEnd();
    EXPECT_EQ(partly,
              (Log{"parent starts", "child 0", "child 1", "child end", "parent goes on", "parent ends"}));
}

// The pointer is taken by reference because it is set only after the routine has been made; a copy
// in the frame would stay null. The co_return is what makes this function a coroutine.
Routine StepsItself(Routine*& self) {
    self->Step();
    co_return;
}

TEST(Routine, SteppingARoutineFromInsideItselfIsAnError) {
    Routine* self = nullptr;
    Routine routine = StepsItself(self);
    self = &routine;
    EXPECT_THROW(routine.Step(), Kovrel::InvalidOperationError);
}

Routine YieldsAWaitWithoutCondition() {
    co_yield WaitUntil(nullptr);
}

TEST(Routine, AWaitWithoutConditionIsANullReference) {
    // The body does not run here, so the error appears in Step.
    Routine routine = YieldsAWaitWithoutCondition();
    EXPECT_THROW(routine.Step(), Kovrel::NullReferenceError);
}

} // namespace
