/*
 * Drives the life system with a clock and frames that move by hand, then compares the stored lives
 * module with what is expected. Tables cover the catch-up at the start and Normalize on a detached
 * copy. The remaining tests follow the recovery routine step by step, the bounds of the shown
 * times, the label values and the timer texts. Scheduler, engine time and label values are shared
 * by the whole process, so tests clear what they use before they start.
 */
#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "platform/EngineTime.h"
#include "platform/FrameLoop.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelValues.h"
#include "platform/ServiceIntegration.h"
#include "platform/TimeSource.h"
#include "tests/meta/MetaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using Kovrel::DateTime;
using Kovrel::TimeSpan;
using Kovrel::Features::LifeSystem;
using Kovrel::Features::LifeSystemData;

// A fixed date well away from the default DateTime, which stands for "no time" here. Offsets of
// minutes to either side of it can't be mistaken for that.
const DateTime T0 = DateTime::FromDate(2031, 3, 14, Kovrel::DateTimeKind::Utc);

TimeSpan Minutes(double minutes) { return TimeSpan::FromMinutes(minutes); }

// A life system with the usual settings on a manual UTC clock that stands at T0.
class LifeSystemTest : public MetaTests::MetaTest {
public:
    // Also called by hand for the cases of the first table. The scheduler is reset before a new
    // system goes in, so that a recovery routine of the previous case can't go on beside the new
    // one.
    void SetUp() override {
        MetaTest::SetUp();
        Platform::GlobalScheduler::Reset();
        Platform::EngineTime::Current().Reset();
        clock = std::make_shared<Platform::ManualTimeSource>(T0);
        system = std::make_shared<LifeSystem>();
        system->active = true;
        system->SetTimeSource(clock);
        Platform::ServiceIntegration::Install({system});
    }
    void TearDown() override {
        Platform::GlobalScheduler::Reset();
        MetaTest::TearDown();
    }
    static std::shared_ptr<LifeSystemData> Lives() { return LifeSystem::data(); }
    // The device's clock moves on while frames of a second pass.
    void Pass(TimeSpan span) {
        // The clock moves before the frame, so a routine woken by this step already reads the
        // later time. The frame lasts one second however long the span is.
        clock->Advance(span);
        Platform::FrameLoop::Step(1.0f);
    }

    std::shared_ptr<Platform::ManualTimeSource> clock;
    std::shared_ptr<LifeSystem> system;
};

// A lives module as it was stored: the count, the lock, and the times as offsets from T0.
struct Stored {
    // A count of -1 is a module that was never filled; the first-run case expects Initialize to
    // turn it into a full 5.
    int count = -1;
    bool lock = false;
    // Minutes from T0, negative for the past. No value is stored as the default DateTime.
    std::optional<double> lastBurn = std::nullopt;
    std::optional<double> infiniteEnd = std::nullopt;
};

struct Expected {
    int count = 0;
    bool lock = false;
    // Minutes from T0; none: zero.
    std::optional<double> lastBurn = std::nullopt;
    // Whether the recovery routine is still running once the case is over, not merely whether
    // lives are missing.
    bool recovering = false;
    bool hasLife = true;
};

struct Case {
    std::string name;
    Stored stored;
    TimeSpan period;
    // What happens after the start, with the test fixture at hand.
    std::function<void(LifeSystemTest&, LifeSystem&)> then;
    Expected expected;
};

TEST_F(LifeSystemTest, LivesComeBackOnePeriodAfterAnother) {
    // The catch-up counts whole periods: with a start at -50 and a period of 20, two periods have
    // passed, so 2 lives become 4 and the start moves to -50 + 40 = -10. The 10 minutes left over
    // still count, which is why the fifth life is due after 10 more. A start 45 minutes ahead is
    // further off than one period, so it is replaced by the current time.
    const Case cases[] = {
        {"first run: full, nothing recovers", {}, Minutes(20), nullptr, {5, false, std::nullopt, false}},
        {"a lock left at quit is burnt at the start and recovers from then",
         {5, true}, Minutes(20), nullptr, {4, false, 0, true}},
        {"... and the life is back a period later",
         {5, true}, Minutes(20), [](LifeSystemTest& test, LifeSystem&) { test.Pass(Minutes(20)); },
         {5, false, std::nullopt, false}},
        {"2.5 periods with 3 missing: 2 lives at once, the start moved on by two periods",
         {2, false, -50}, Minutes(20), nullptr, {4, false, -10, true}},
        {"... and the third half a period later",
         {2, false, -50}, Minutes(20), [](LifeSystemTest& test, LifeSystem&) { test.Pass(Minutes(10)); },
         {5, false, std::nullopt, false}},
        {"nothing comes back before the period is over",
         {3, false, 0}, Minutes(20), [](LifeSystemTest& test, LifeSystem&) { test.Pass(Minutes(19.9)); },
         {3, false, 0, true}},
        {"burning under infinite lives only unlocks",
         {0, true, 0, 5}, Minutes(20), [](LifeSystemTest&, LifeSystem& system) { system.BurnLife(); },
         {0, false, 0, true}},
        {"burning without a lock changes nothing",
         {3, false, 0}, Minutes(20), [](LifeSystemTest&, LifeSystem& system) { system.BurnLife(); },
         {3, false, 0, true}},
        {"no life, no infinite lives: nothing to burn, no life to play",
         {0, true, 0, -1}, Minutes(20), [](LifeSystemTest&, LifeSystem& system) { system.BurnLife(); },
         {0, true, 0, true, false}},
        {"a life added past the maximum stays",
         {5}, Minutes(20), [](LifeSystemTest&, LifeSystem& system) { system.AddLife(3); },
         {8, false, std::nullopt, false}},
        {"the refill sets the maximum back",
         {5}, Minutes(20),
         [](LifeSystemTest&, LifeSystem& system) {
             // 5 + 3 - 2 leaves 6, still above the maximum, so the refill has to lower the count
             // here rather than raise it.
             system.AddLife(3);
             system.AddLife(-2);
             system.SetFull();
         },
         {5, false, std::nullopt, false}},
        {"a period of 0: every missing life at once", {1, false, -1}, TimeSpan{}, nullptr,
         {5, false, std::nullopt, false}},
        {"a start more than a period ahead (clock set back) starts again now",
         {3, false, 45}, Minutes(20), nullptr, {3, false, 0, true}},
        {"... so the next life is a period away, not free",
         {3, false, 45}, Minutes(20), [](LifeSystemTest& test, LifeSystem&) { test.Pass(Minutes(20)); },
         {4, false, 20, true}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases need a fresh module, system and scheduler. The test framework has already run
        // SetUp before the test body, so the first case runs it twice in a row.
        SetUp();
        auto lives = Lives();
        // The module and the period must be in place before Initialize, because the burn of a
        // leftover lock and the catch-up work from them.
        lives->count = test.stored.count;
        lives->lifeLock = test.stored.lock;
        lives->lastBurn = test.stored.lastBurn ? T0 + Minutes(*test.stored.lastBurn) : DateTime{};
        lives->infiniteLifeEnd = test.stored.infiniteEnd ? T0 + Minutes(*test.stored.infiniteEnd) : DateTime{};
        system->lifeRecoveryTimeSpan = test.period;
        system->Initialize();
        if (test.then)
            test.then(*this, *system);
        // Fetched again, so that the checks look at the module now in use and not at a pointer
        // from before the start.
        lives = Lives();
        EXPECT_EQ(lives->count, test.expected.count);
        EXPECT_EQ(lives->lifeLock, test.expected.lock);
        EXPECT_EQ(lives->lastBurn, test.expected.lastBurn ? T0 + Minutes(*test.expected.lastBurn) : DateTime{});
        EXPECT_EQ(system->IsRecoveryRunning(), test.expected.recovering);
        EXPECT_EQ(system->HasLife(), test.expected.hasLife);
        TearDown();
    }
    // The loop ended with a TearDown, and the framework runs one more after the test body; this
    // gives that one a fixture to take down.
    SetUp();
}

TEST_F(LifeSystemTest, NormalizeCatchesACopyUpAndNeverTakesLives) {
    struct NormalizeCase {
        std::string name;
        int count;
        std::optional<double> lastBurn;
        // The moment handed to Normalize, in minutes from T0. The fixture's clock stays at T0
        // throughout.
        double at;
        TimeSpan period;
        int count2;
        std::optional<double> lastBurn2;
    };
    // From 0 to 50 are two whole periods of 20, so 2 lives become 4 and the start moves to 40. 500
    // minutes hold 25 periods, but just 2 lives are missing, so the count stops at 5 and the start
    // is cleared. A time 10 minutes before the start is within one period and changes nothing; 30
    // minutes before is beyond it, and the start moves back to -30.
    const NormalizeCase cases[] = {
        {"a copy without a start starts at the time", 3, std::nullopt, 7, Minutes(20), 3, 7},
        {"2.5 periods on", 2, 0, 50, Minutes(20), 4, 40},
        {"more periods than missing lives fill it", 3, 0, 500, Minutes(20), 5, std::nullopt},
        {"a time before the start gives none", 3, 0, -10, Minutes(20), 3, 0},
        {"a time more than a period before restarts there", 3, 0, -30, Minutes(20), 3, -30},
        {"a period of 0 fills it", 1, 0, 1, TimeSpan{}, 5, std::nullopt},
        {"full stays full", 5, 3, 100, Minutes(20), 5, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        system->lifeRecoveryTimeSpan = test.period;
        // A new copy for each case, with the time passed in, so this loop needs no new fixture
        // between cases.
        LifeSystemData copy;
        copy.count = test.count;
        if (test.lastBurn)
            copy.lastBurn = T0 + Minutes(*test.lastBurn);
        system->Normalize(copy, T0 + Minutes(test.at));
        EXPECT_EQ(copy.count, test.count2);
        EXPECT_EQ(copy.lastBurn, test.lastBurn2 ? T0 + Minutes(*test.lastBurn2) : DateTime{});
    }
}

TEST_F(LifeSystemTest, ShownTimesAndProgressStayInTheirBoundsWhileInfiniteTimeKeepsItsSign) {
    auto lives = Lives();
    lives->count = 2;
    lives->lastBurn = T0 + Minutes(-5);
    EXPECT_TRUE(system->IsRecovering());
    // 5 of 20 minutes have passed: 15 are left and the progress is 5 / 20 = 0.25.
    EXPECT_EQ(system->GetRecoveringTime(), Minutes(15));
    EXPECT_FLOAT_EQ(system->GetRecoveringProgress(), 0.25f);
    // A refresh after the period ended, before the routine caught up.
    clock->Advance(Minutes(16));
    // 21 minutes after the start the plain difference would be -1 minute; it is held at zero, and
    // the progress at 1.
    EXPECT_EQ(system->GetRecoveringTime(), TimeSpan{});
    EXPECT_EQ(LifeSystem::TimeSpanToString(system->GetRecoveringTime()), "00:01");
    EXPECT_FLOAT_EQ(system->GetRecoveringProgress(), 1);
    // A clock set back.
    clock->Set(T0 + Minutes(-30));
    // The clock now stands 25 minutes before the start, which would give 45 minutes to wait. The
    // shown time is capped at one period.
    EXPECT_EQ(system->GetRecoveringTime(), Minutes(20));
    EXPECT_FLOAT_EQ(system->GetRecoveringProgress(), 0);
    system->lifeRecoveryTimeSpan = TimeSpan{};
    // A period of zero has no fraction to work out; the expected answer is a plain 0, not the
    // result of a division by zero.
    EXPECT_FLOAT_EQ(system->GetRecoveringProgress(), 0);

    clock->Set(T0);
    lives->infiniteLifeEnd = T0 + Minutes(-2);
    // Not held at zero, unlike the recovering time: an end two minutes ago reads as minus two
    // minutes.
    EXPECT_EQ(system->GetInfiniteLifeTime(), TimeSpan{-Minutes(2).ticks});
    EXPECT_FALSE(system->HasInfiniteLife());
    // Infinite lives start from now when they had ended, and add up while they run.
    system->AddInfiniteLife(Minutes(10));
    system->AddInfiniteLife(Minutes(5));
    system->AddInfiniteLife(TimeSpan{});
    // 10 + 5 counted from now. Counting from the old end at -2 would have given 13, and the empty
    // span adds nothing.
    EXPECT_EQ(system->GetInfiniteLifeTime(), Minutes(15));
    EXPECT_TRUE(KMatchThree::Meta::PlayerData::isDirty);

    // Without a time nothing is known and nothing is added.
    clock->Forget();
    EXPECT_EQ(system->GetRecoveringTime(), TimeSpan{});
    EXPECT_EQ(system->GetInfiniteLifeTime(), TimeSpan{});
    system->AddInfiniteLife(Minutes(10));
    clock->Set(T0);
    // Still 15 and not 25: the minutes added while the clock had no time are dropped, not kept for
    // later.
    EXPECT_EQ(system->GetInfiniteLifeTime(), Minutes(15));
}

TEST_F(LifeSystemTest, TheRecoveryWaitsForATimeAndRereadsTheModuleEveryStep) {
    clock->Forget();
    auto lives = Lives();
    lives->count = 3;
    system->Initialize();
    EXPECT_TRUE(system->IsRecoveryRunning());
    Platform::FrameLoop::Step(1.0f);
    // The routine is running but must not write a start while the time is unknown. The first step
    // with a time sets it, as checked next.
    EXPECT_EQ(Lives()->lastBurn, DateTime{});
    clock->Set(T0);
    Platform::FrameLoop::Step(1.0f);
    EXPECT_EQ(Lives()->lastBurn, T0);
    // A life spent meanwhile, as a level start and fail would: the routine goes on from the module.
    Lives()->count = 2;
    Pass(Minutes(20));
    EXPECT_EQ(Lives()->count, 3);
    // The start moves on by one period instead of being cleared, because 3 of 5 lives still leave
    // some missing.
    EXPECT_EQ(Lives()->lastBurn, T0 + Minutes(20));
    // A refill ends it.
    system->SetFull();
    // The frames give the routine the chance to wake, find the module full and end.
    Platform::FrameLoop::Step(1.0f);
    Platform::FrameLoop::Step(1.0f);
    EXPECT_FALSE(system->IsRecoveryRunning());
    EXPECT_EQ(Lives()->count, 5);
}

TEST_F(LifeSystemTest, LabelValuesOnlyWithAnActiveLifeSystem) {
    // Label values outlive a test, so old ones are removed first; otherwise a leftover could pass
    // for a fresh value.
    Platform::LabelValues::Remove("Lives");
    Platform::LabelValues::Remove("LiveSlots");
    Lives()->count = 4;
    LifeSystem::AddReferences();
    EXPECT_EQ(Platform::LabelValues::Get("Lives"), "4");
    EXPECT_EQ(Platform::LabelValues::Get("LiveSlots"), "5");
    Platform::LabelValues::Remove("Lives");
    Platform::LabelValues::Remove("LiveSlots");
    system->active = false;
    // The system is still installed; the flag alone makes it count as absent.
    EXPECT_FALSE(LifeSystem::Active());
    LifeSystem::AddReferences();
    EXPECT_FALSE(Platform::LabelValues::Has("Lives"));
}

TEST(LifeSystemText, TimerTexts) {
    struct TextCase {
        TimeSpan span;
        std::string text;
    };
    // Fractions of a second are cut off, so 59.9 gives 00:59. A seconds part of 0 is shown as 01,
    // so exactly 4 minutes read 04:01, and zero or negative spans end at 00:01. Hours appear once
    // there are some and don't roll over into days: 25 hours stay 25.
    const TextCase cases[] = {
        {TimeSpan::FromSeconds(3600 + 5 * 60 + 3), "1:05:03"},
        {TimeSpan::FromSeconds(19 * 60 + 59), "19:59"},
        {TimeSpan::FromMinutes(4), "04:01"},
        {TimeSpan::FromMinutes(59), "59:01"},
        {TimeSpan::FromSeconds(25 * 3600 + 30), "25:00:30"},
        {TimeSpan{}, "00:01"},
        {TimeSpan::FromSeconds(-90), "00:01"},
        {TimeSpan::FromSeconds(59.9), "00:59"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(LifeSystem::TimeSpanToString(test.span), test.text) << test.text;
}

} // namespace
