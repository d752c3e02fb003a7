#include "utility/DelayedAccess.h"
#include "utility/Errors.h"
#include "utility/IClock.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using Kovrel::ManualClock;
using Kovrel::Utilities::DelayedAccess;
using Moment = DelayedAccess::AccessMoment;

TEST(DelayedAccess, TheMomentDecidesTheFirstAccess) {
    struct Ask {
        double at;
        bool granted;
    };
    struct Case {
        Moment moment;
        std::vector<Ask> asks;
    };
    const std::vector<Case> cases = {
        // Passes at once, then closes for a whole interval from each grant.
        {Moment::Delayed,
         {{10.0, true}, {10.0, false}, {10.999, false}, {11.0, true}, {11.5, false}, {12.5, true}}},
        // The interval starts at construction.
        {Moment::ThisMoment, {{10.0, false}, {10.999, false}, {11.0, true}, {11.0, false}, {12.0, true}}},
    };
    for (const Case& c : cases) {
        ManualClock clock(10.0);
        DelayedAccess gate(1.0f, c.moment, &clock);
        for (const Ask& ask : c.asks) {
            clock.Set(ask.at);
            EXPECT_EQ(gate.GetAccess(), ask.granted) << static_cast<int>(c.moment) << " at " << ask.at;
        }
    }
}

TEST(DelayedAccess, UnsyncStartsAfterARandomPartOfTheInterval) {
    const auto& main = Kovrel::KRandom::main();
    const std::int64_t saved = main->Last();
    main->SetLast(123456);
    Kovrel::KRandom probe(main->SeedValue(), 123456);
    const double part = std::round(static_cast<double>(probe.Range(0.0f, 2.0f)) * 1000.0) / 1000.0;

    ManualClock clock(5.0);
    DelayedAccess gate(2.0f, Moment::Unsync, &clock);
    main->SetLast(saved);
    EXPECT_DOUBLE_EQ(gate.NextTime(), 5.0 + part);
    ASSERT_GT(part, 0.001);
    clock.Set(5.0 + part - 0.001);
    EXPECT_FALSE(gate.GetAccess());
    clock.Set(5.0 + part);
    EXPECT_TRUE(gate.GetAccess());
    EXPECT_DOUBLE_EQ(gate.NextTime(), 7.0 + part);
}

TEST(DelayedAccess, TheIntervalIsKeptInWholeMilliseconds) {
    struct Case {
        float delay;
        std::int64_t milliseconds;
    };
    for (const Case& c :
         {Case{0.0004f, 0}, Case{0.0005f, 1}, Case{0.025f, 25}, Case{0.0015f, 2}, Case{-0.0005f, -1}})
        EXPECT_EQ(DelayedAccess(c.delay).IntervalMilliseconds(), c.milliseconds) << c.delay;

    ManualClock clock;
    DelayedAccess open(0.0004f, Moment::ThisMoment, &clock);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(open.GetAccess());
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f})
        EXPECT_THROW(DelayedAccess{bad}, Kovrel::OutOfRangeError) << bad;
}

TEST(DelayedAccess, AGateWithoutItsOwnClockFollowsTheMonotonicClock) {
    // Gates made deep inside game code read the process's monotonic clock, never the date, so only
    // that clock's own progress opens them; tests put a stepped clock in its place.
    ManualClock monotonic(100.0);
    Kovrel::MonotonicClockOverride stepped(monotonic);
    DelayedAccess gate(0.025f);
    EXPECT_TRUE(gate.GetAccess());
    EXPECT_FALSE(gate.GetAccess());
    monotonic.Advance(0.024);
    EXPECT_FALSE(gate.GetAccess());
    monotonic.Advance(0.001);
    EXPECT_TRUE(gate.GetAccess());
    EXPECT_DOUBLE_EQ(gate.NextTime(), monotonic.Now() + 0.025);
}

// Real time passes while a frame's work runs; a clock that moves a millisecond at every reading
// stands for it.
class RunningClock final : public Kovrel::IClock {
public:
    double Now() const override { return now += 0.001; }

private:
    mutable double now = 0.0;
};

TEST(DelayedAccess, ALoopOfWorkWithinOneFrameMeetsTheGate) {
    RunningClock clock;
    DelayedAccess gate(0.025f, Moment::ThisMoment, &clock);
    int asks = 1;
    while (!gate.GetAccess() && asks < 1000)
        ++asks;
    EXPECT_EQ(asks, 25);
}

} // namespace
