/*
 * Steps two clocks by hand and checks the scaled and unscaled time they gather. Time moves when
 * Advance is called, so exact values can be expected without waiting. SpaceClock is made anew for
 * its test, while EngineTime is one shared object and is reset before and after use.
 */
#include "platform/SpaceClock.h"
#include "platform/EngineTime.h"
#include "utility/Errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Platform::EngineTime;
using Platform::SpaceClock;

TEST(SpaceClock, AdvancesOnlyWhenAFrameIsSteppedByTheScaledCappedStep) {
    SpaceClock clock;
    EXPECT_EQ(clock.Time(), 0.0);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);
    clock.SetScale(2.0f);
    clock.Advance(0.25f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(clock.Now(), 0.5);
    EXPECT_DOUBLE_EQ(clock.Unscaled().Now(), 0.25);

    // A hitch counts as at most a third of a second of play, scaled after the cap.
    clock.Advance(2.0f);
    // The step of 2 seconds is cut to 1/3 and then doubled by the scale. Unscaled time takes the
    // full 2, hence 0.25 + 2 = 2.25 below.
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 2.0f);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 2.25);

    clock.SetScale(0.0f);
    clock.Advance(0.1f);
    EXPECT_EQ(clock.DeltaTime(), 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(clock.Advance(-0.1f), Kovrel::OutOfRangeError);
    // Comparisons with NaN are false, so a check for negative values alone would let it through
    // and spoil the sums.
    EXPECT_THROW(clock.Advance(nan), Kovrel::OutOfRangeError);
    EXPECT_THROW(clock.SetScale(-1.0f), Kovrel::OutOfRangeError);
    EXPECT_THROW(clock.SetScale(nan), Kovrel::OutOfRangeError);
    EXPECT_THROW(clock.SetMaxDeltaTime(0.0f), Kovrel::OutOfRangeError);
    // The refused scales left the last good one in place.
    EXPECT_EQ(clock.Scale(), 0.0f);
}

TEST(EngineTime, CountsFramesAndKeepsScaledAndUnscaledTime) {
    EngineTime& time = EngineTime::Current();
    time.Reset();
    time.SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i)
        time.Advance(EngineTime::FixedFrame);
    EXPECT_EQ(time.FrameCount(), 60);
    EXPECT_NEAR(time.UnscaledTime(), 1.0, 1e-6);
    EXPECT_NEAR(time.Scaled().Now(), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(time.DeltaTime(), EngineTime::FixedFrame * 0.5f);
    // The scale goes back to 1 as well, so later tests do not run at half speed.
    time.Reset();
    EXPECT_EQ(time.FrameCount(), 0);
    EXPECT_EQ(time.Time(), 0.0);
    EXPECT_EQ(time.TimeScale(), 1.0f);
}

} // namespace
