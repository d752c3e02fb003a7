/*
 * Checks the wrapper that runs a routine to its end, nested routines included, and pauses only
 * where an optional time gate grants access. Small routines write their progress into a log, and
 * the stepping helper adds a "|" at each pause, so a single log shows both the work done and where
 * the steps were cut. Manual clocks make the gates predictable where timing is compared. The later
 * cases cover errors, an empty routine, and who owns the wrapped routine.
 */
#include "utility/RoutineCompletion.h"
#include "utility/DelayedAccess.h"
#include "utility/Errors.h"
#include "utility/IClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kovrel::ManualClock;
using Kovrel::NextFrame;
using Kovrel::Routine;
using Kovrel::Extensions::ExtensionsIEnumerator::Complete;
using Kovrel::Utilities::DelayedAccess;

using Log = std::vector<std::string>;

Routine WaitsThenEnds(Log& log, const Kovrel::IClock& clock) {
    co_yield Kovrel::WaitForSeconds(5.0, clock);
    log.push_back("after wait");
}

Routine YieldsTwice(Log& log, std::string name) {
    log.push_back(name + " 0");
    co_yield NextFrame{};
    log.push_back(name + " 1");
    co_yield 1;
    log.push_back(name + " end");
}

Routine YieldsOnce(Log& log, std::string name) {
    log.push_back(name + " 0");
    co_yield 42;
    log.push_back(name + " end");
}

Routine NestsTwiceThenOnce(Log& log) {
    co_yield YieldsTwice(log, "B");
    co_yield NextFrame{};
    log.push_back("A end");
}

Routine NestsOnce(Log& log) {
    co_yield YieldsOnce(log, "B");
    log.push_back("A end");
}

Routine TwoValues(Log& log) {
    co_yield 1;
    log.push_back("first");
    co_yield 2;
    log.push_back("second");
}

enum class Gate { None, AlwaysGrants, NeverGrants };

// Steps a completion until it ends, writing "|" into the log at each pause.
int StepsOf(Routine& completion, Log& log) {
    int steps = 0;
    for (;;) {
        ++steps;
        if (!completion.Step()) return steps;
        log.push_back("|");
        // A completion that never ends comes back with 101 steps and fails the comparison instead
        // of hanging the run.
        if (steps > 100) return steps;
    }
}

// With a gate that grants every time, a value yielded in a nested routine pauses once, and the end
// of that nested routine pauses once more before its parent goes on. That is why NestsOnce takes
// three steps though it yields only one value.
TEST(Complete, PausesExactlyWhereTheGateGrantsAccess) {
    struct Case {
        std::string name;
        std::function<Routine(Log&, const Kovrel::IClock&)> make;
        Gate gate;
        int steps;
        Log log;
    };
    const std::vector<Case> cases = {
        {"a wait is dropped", WaitsThenEnds, Gate::None, 1, {"after wait"}},
        {"nested, no gate",
         [](Log& l, const Kovrel::IClock&) { return NestsTwiceThenOnce(l); },
         Gate::None,
         1,
         {"B 0", "B 1", "B end", "A end"}},
        {"two values, gate every time",
         [](Log& l, const Kovrel::IClock&) { return TwoValues(l); },
         Gate::AlwaysGrants,
         3,
         {"|", "first", "|", "second"}},
        {"nested once, gate every time",
         [](Log& l, const Kovrel::IClock&) { return NestsOnce(l); },
         Gate::AlwaysGrants,
         3,
         {"B 0", "|", "B end", "|", "A end"}},
        {"nested, gate never grants",
         [](Log& l, const Kovrel::IClock&) { return NestsTwiceThenOnce(l); },
         Gate::NeverGrants,
         1,
         {"B 0", "B 1", "B end", "A end"}},
    };
    for (const Case& c : cases) {
        // The clock stands still in these cases, so a delay of zero is always over, while a full
        // second counted from the gate's creation never passes.
        ManualClock clock;
        Log log;
        std::shared_ptr<DelayedAccess> gate;
        if (c.gate == Gate::AlwaysGrants)
            gate = std::make_shared<DelayedAccess>(0.0f, DelayedAccess::AccessMoment::Delayed, &clock);
        else if (c.gate == Gate::NeverGrants)
            gate = std::make_shared<DelayedAccess>(1.0f, DelayedAccess::AccessMoment::ThisMoment, &clock);
        Routine completion = Complete(c.make(log, clock), gate);
        // Wrapping alone must run nothing; the routine's body starts with the first step.
        EXPECT_TRUE(log.empty()) << c.name;
        EXPECT_EQ(StepsOf(completion, log), c.steps) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_FALSE(completion.Step()) << c.name;
    }
}

Routine TakesTime(Log& log, ManualClock& clock, int items) {
    for (int i = 1; i <= items; ++i) {
        clock.Advance(0.010);
        log.push_back(std::to_string(i));
        co_yield NextFrame{};
    }
}

// Each delay counts from the last grant. Item 1 passes at 10 ms, so the next grant is due at 35 ms
// and falls on item 4 at 40 ms, then 65 ms falls on item 7 and 95 ms on item 10. The fifth step
// only finds the end.
TEST(Complete, AGateSlicesTheWorkByTheTimeItTakes) {
    ManualClock clock;
    Log log;
    auto gate = std::make_shared<DelayedAccess>(0.025f, DelayedAccess::AccessMoment::Delayed, &clock);
    Routine completion = Complete(TakesTime(log, clock, 10), gate);
    EXPECT_EQ(StepsOf(completion, log), 5);
    // The first asking passes at once; then one pause per 25 ms of work.
    EXPECT_EQ(log, (Log{"1", "|", "2", "3", "4", "|", "5", "6", "7", "|", "8", "9", "10", "|"}));
}

Routine Fails() {
    co_yield NextFrame{};
    throw std::runtime_error("load failed");
}

Routine YieldsAFailure(Log& log) {
    co_yield Fails();
    log.push_back("never");
}

TEST(Complete, AnErrorLeavesTheStepAndEndsTheCompletion) {
    Log log;
    Routine completion = Complete(YieldsAFailure(log));
    // Without a gate the frame wait inside Fails is passed in the same step, so the first step
    // already reaches the throw.
    EXPECT_THROW(completion.Step(), std::runtime_error);
    EXPECT_TRUE(completion.IsDone());
    EXPECT_FALSE(completion.Step());
    EXPECT_TRUE(log.empty());
}

// Wrapping an empty routine is accepted; the error waits until the completion is stepped, and
// after it the completion counts as ended.
TEST(Complete, AMissingRoutineFailsAtTheFirstStep) {
    Routine completion = Complete(Routine());
    EXPECT_THROW(completion.Step(), Kovrel::NullReferenceError);
    EXPECT_FALSE(completion.Step());
}

struct Ticket {
    explicit Ticket(bool& held) : held(held) { held = true; }
    // Runs when the routine's frame is destroyed, which makes the frame's lifetime visible through
    // the flag.
    ~Ticket() { held = false; }
    bool& held;
};

Routine HoldsATicket(bool& held) {
    Ticket ticket(held);
    for (;;)
        co_yield NextFrame{};
}

TEST(Complete, TheOwnedRoutineGoesWithTheCompletionTheBorrowedOneStays) {
    bool held = false;
    auto gate = std::make_shared<DelayedAccess>(0.0f);
    {
        // HoldsATicket never ends, so it needs a gate that grants; without one the first step
        // would not return.
        Routine completion = Complete(HoldsATicket(held), gate);
        completion.Step();
        EXPECT_TRUE(held);
    }
    EXPECT_FALSE(held);

    Log log;
    Routine kept = TwoValues(log);
    {
        // A named routine is only borrowed, so it must outlive the completion. It stays paused at
        // its first yield when this completion goes, and the next one carries it to the end.
        Routine completion = Complete(kept, gate);
        completion.Step();
    }
    EXPECT_FALSE(kept.IsDone());
    Routine rest = Complete(kept);
    rest.Step();
    EXPECT_TRUE(kept.IsDone());
    EXPECT_EQ(log, (Log{"first", "second"}));
}

} // namespace
