/*
 * Pins the numeric edge rules of KMath with tables of inputs and expected results: rounding,
 * saturating conversions, clamping, wrapping, interpolation and the choice between equal values.
 * Where results are compared exactly, a change in the last bit of the arithmetic fails the test.
 * The tolerance of EXPECT_NEAR is kept for sines and cosines whose argument is first converted to
 * radians.
 */
#include "utility/KMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

namespace KMath = Kovrel::KMath;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(KMath, RoundingTakesHalvesToEven) {
    struct Case {
        float value;
        int rounded;
    };
    // Adding 0.5 and cutting would turn 0.49999997 into 1, because the float sum rounds up to 1.0;
    // the expected 0 rules that method out.
    for (const Case& c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
                          Case{-1.5f, -2}, Case{-2.5f, -2}, Case{0.49999997f, 0}, Case{2.5000002f, 3},
                          Case{-2.4999998f, -2}, Case{16777216.0f, 16777216}})
        EXPECT_EQ(KMath::RoundToInt(c.value), c.rounded) << c.value;

    struct MultipleCase {
        float value;
        int f;
        int rounded;
    };
    // The count of multiples is what gets rounded: 17.5 / 5 = 3.5 goes to 4, giving 20, and -7.5 /
    // 5 = -1.5 goes to -2, giving -10. A multiple of 0 gives 0.
    for (const MultipleCase& c :
         {MultipleCase{7.0f, 5, 5}, MultipleCase{12.5f, 5, 10}, MultipleCase{17.5f, 5, 20},
          MultipleCase{-7.5f, 5, -10}, MultipleCase{3.0f, 0, 0}})
        EXPECT_EQ(KMath::RoundToInt(c.value, c.f), c.rounded) << c.value << " by " << c.f;
}

// Outside the 32-bit range a conversion saturates; a value that is not a number gives 0.
TEST(KMath, FloatToIntegerConversionsAreDefinedEverywhere) {
    struct Case {
        float value;
        int floor, ceil, round;
    };
    // 2147483648 is the first float above INT_MAX, so it saturates, while -2147483648 is INT_MIN
    // itself and converts exactly.
    for (const Case& c :
         {Case{2.7f, 2, 3, 3}, Case{-2.7f, -3, -2, -3}, Case{-0.0f, 0, 0, 0}, Case{NaN, 0, 0, 0},
          Case{Inf, INT_MAX, INT_MAX, INT_MAX}, Case{-Inf, INT_MIN, INT_MIN, INT_MIN},
          Case{3e9f, INT_MAX, INT_MAX, INT_MAX}, Case{-3e9f, INT_MIN, INT_MIN, INT_MIN},
          Case{2147483648.0f, INT_MAX, INT_MAX, INT_MAX}, Case{-2147483648.0f, INT_MIN, INT_MIN, INT_MIN}}) {
        EXPECT_EQ(KMath::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(KMath::CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(KMath::RoundToInt(c.value), c.round) << c.value;
    }
    // 3e9 / 5 is 600000000, which fits an int, but multiplying back by 5 does not.
    EXPECT_EQ(KMath::RoundToInt(3e9f, 5), INT_MAX); // the multiple itself saturates too
    EXPECT_EQ(KMath::RoundToInt(NaN, 5), 0);
    // The positive counterpart of INT_MIN is one above INT_MAX, so the result stops at INT_MAX.
    EXPECT_EQ(KMath::Abs(INT_MIN), INT_MAX);
    EXPECT_EQ(KMath::Abs(-3), 3);
}

TEST(KMath, ClampsTakeBoundsInEitherOrder) {
    struct Case {
        float value;
        float clamped;
    };
    // The values are whole numbers so that the same table can serve the int overload after a cast.
    for (const Case& c : {Case{5, 5}, Case{15, 10}, Case{-1, 0}, Case{0, 0}, Case{10, 10}}) {
        EXPECT_EQ(KMath::Clamp(c.value, 10.0f, 0.0f), c.clamped) << c.value;
        EXPECT_EQ(KMath::Clamp(c.value, 0.0f, 10.0f), c.clamped) << c.value;
        EXPECT_EQ(KMath::Clamp(static_cast<int>(c.value), 10, 0), static_cast<int>(c.clamped)) << c.value;
    }
    EXPECT_EQ(KMath::ClampMin(3, 5), 5);
    EXPECT_EQ(KMath::ClampMin(7.0f, 5.0f), 7.0f);
    EXPECT_EQ(KMath::ClampMax(7, 5), 5);
    EXPECT_EQ(KMath::ClampMax(3.0f, 5.0f), 3.0f);
    EXPECT_EQ(KMath::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(KMath::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(KMath::Clamp01(0.25f), 0.25f);
}

TEST(KMath, RepeatKeepsTheSignOfTheLength) {
    struct FloatCase {
        float value, length, repeated;
    };
    // The result is the value minus length times the floor of value / length. For 1 and -3 the
    // floor is -1, so the result is 1 - 3 = -2.
    for (const FloatCase& c :
         {FloatCase{-1, 3, 2}, FloatCase{7.5f, 2.5f, 0}, FloatCase{1, -3, -2}, FloatCase{7, 3, 1},
          FloatCase{-7, -3, -1}, FloatCase{0, 3, 0}, FloatCase{-0.5f, 2, 1.5f}})
        EXPECT_EQ(KMath::Repeat(c.value, c.length), c.repeated) << c.value << " by " << c.length;

    struct IntCase {
        int value, length, repeated;
    };
    // These rows reach the limits of int: the quotient of INT_MIN by -1 does not fit, and INT_MAX
    // by INT_MIN gives 2147483647 - 2147483648 = -1. A length of 0 gives 0 instead of a division
    // by zero.
    for (const IntCase& c : {IntCase{-1, 3, 2}, IntCase{1, -3, -2}, IntCase{7, 3, 1}, IntCase{-7, -3, -1},
                             IntCase{6, 3, 0}, IntCase{-6, 3, 0}, IntCase{7, 0, 0}, IntCase{0, 0, 0},
                             IntCase{123456789, 10, 9}, IntCase{INT_MAX, 3, 1}, IntCase{INT_MIN, 7, 5},
                             IntCase{INT_MIN, -1, 0}, IntCase{INT_MAX, INT_MIN, -1}})
        EXPECT_EQ(KMath::Repeat(c.value, c.length), c.repeated) << c.value << " by " << c.length;
}

TEST(KMath, StepsSignsAndInterpolation) {
    EXPECT_EQ(KMath::MoveTowards(0, 10, 3), 3);
    // A step longer than the remaining distance stops at the target instead of passing it.
    EXPECT_EQ(KMath::MoveTowards(0, 10, 30), 10);
    EXPECT_EQ(KMath::MoveTowards(5, 5, 0), 5);
    EXPECT_EQ(KMath::MoveTowards(10, 0, 4), 6);

    EXPECT_EQ(KMath::Sign(0.0f), 0);
    EXPECT_EQ(KMath::Sign(-0.001f), -1);
    EXPECT_EQ(KMath::Sign(2.0f), 1);
    EXPECT_EQ(KMath::Sign(NaN), 0);

    EXPECT_EQ(KMath::Lerp(2, 4, 0.5f), 3);
    // The factor is not clamped to 1: 2 + (4 - 2) * 1.5 = 5.
    EXPECT_EQ(KMath::Lerp(2, 4, 1.5f), 5);
    EXPECT_EQ(KMath::Abs(-2.5f), 2.5f);
    EXPECT_EQ(KMath::Sqrt(9), 3);
    EXPECT_EQ(KMath::Floor(-1.5f), -2);
    EXPECT_EQ(KMath::Ceil(-1.5f), -1);
}

TEST(KMath, Trigonometry) {
    // The expected values use this rounded literal on purpose; a factor with more digits of pi
    // could differ in the last bits and fail the exact comparison.
    EXPECT_EQ(KMath::DegToRad(1), 0.01745329f);
    EXPECT_EQ(KMath::DegToRad(180), 180 * 0.01745329f);
    // Here 0.5 reaches the peak of the sine, whereas SinRad below takes the same 0.5 as radians.
    EXPECT_NEAR(KMath::SinNatural(0.5f), 1.0f, 1e-6f);
    EXPECT_NEAR(KMath::SinDeg(90), 1.0f, 1e-6f);
    EXPECT_NEAR(KMath::CosDeg(180), -1.0f, 1e-6f);
    EXPECT_NEAR(KMath::CosDeg(90), 0.0f, 1e-6f);
    EXPECT_EQ(KMath::SinRad(0.5f), static_cast<float>(std::sin(0.5)));
    EXPECT_EQ(KMath::CosRad(0.5f), static_cast<float>(std::cos(0.5)));
}

// Compares by weight only, so ties can be told apart by name.
struct Weighed {
    int weight;
    char name;
    bool operator<(const Weighed& other) const { return weight < other.weight; }
};

TEST(KMath, MaxAndMinTies) {
    Weighed a{1, 'a'}, b{1, 'b'}, c{1, 'c'}, d{1, 'd'}, heavy{5, 'h'};
    // Between equals the two-argument forms return the second argument, while the longer forms
    // keep the first.
    EXPECT_EQ(KMath::Max(a, b).name, 'b');
    EXPECT_EQ(KMath::Max(a, b, c).name, 'a');
    EXPECT_EQ(KMath::Max(a, b, c, d).name, 'a');
    EXPECT_EQ(KMath::Max(a, heavy, c, d).name, 'h');
    EXPECT_EQ(KMath::Min(a, b).name, 'b');
    EXPECT_EQ(KMath::Min(a, b, c).name, 'a');
    EXPECT_EQ(KMath::Min(heavy, a, b).name, 'a');

    EXPECT_EQ(KMath::Max(3, 7), 7);
    EXPECT_EQ(KMath::Min(3, 7, 1), 1);
    // A value that is not a number sorts below every number.
    EXPECT_EQ(KMath::Max(NaN, 1.0f), 1.0f);
    EXPECT_EQ(KMath::Max(1.0f, NaN), 1.0f);
    // Even minus infinity wins over NaN as the maximum. Every < with NaN is false, so a bare
    // comparison would make the answer depend on the argument order.
    EXPECT_EQ(KMath::Max(NaN, -Inf, NaN), -Inf);
    EXPECT_TRUE(std::isnan(KMath::Min(NaN, 1.0f)));
    EXPECT_TRUE(std::isnan(KMath::Min(1.0f, NaN)));
    EXPECT_TRUE(std::isnan(KMath::Min(2.0f, 1.0f, NaN)));
}

} // namespace
