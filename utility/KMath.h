#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// The numeric helpers that the board, the falling, the chip generators, the presentation and the
// map share. Everything is single precision or 32-bit integer, so that the same inputs give the
// same numbers on every machine. Clamps and ranges take their bounds in either order, and
// rounding takes an exact half to the even neighbour.
//
// Every conversion from a float to an integer here saturates: values beyond the 32-bit range give
// the nearest end of it, and a value that is not a number gives 0. A plain cast would be undefined
// for those, and a board or a timer fed a runaway value must still get a usable index.
namespace Kovrel::KMath {

namespace Detail {

inline int SaturateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Floats order a value that is not a number below every number (and equal to itself), so that
// Max and Min give the same answer whatever the order of their arguments' NaNs.
template <class T> bool Greater(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a))
            return false;
        if (std::isnan(b))
            return true;
        return a > b;
    } else {
        return b < a;
    }
}

template <class T> bool Less(const T& a, const T& b) {
    return Greater(b, a);
}

// The public Clamp overloads stay plain functions, so that mixed arguments convert as before.
template <class T> T Clamp(T value, T min, T max) {
    if (min > max)
        std::swap(min, max);
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

// The first of the three values that no later one beats: ties keep the earliest.
template <class T, class Beats> T Earliest(T a, T b, T c, Beats beats) {
    T m = a;
    if (beats(b, m))
        m = b;
    if (beats(c, m))
        m = c;
    return m;
}

} // namespace Detail

inline float Sqrt(float value) {
    return std::sqrt(value);
}

inline float Abs(float value) {
    return value < 0 ? -value : value;
}
// The most negative integer has no positive counterpart; it gives the largest integer rather than
// staying negative.
inline int Abs(int value) {
    if (value == std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    return value < 0 ? -value : value;
}

inline int Sign(float value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

inline float Clamp(float value, float min, float max) {
    return Detail::Clamp(value, min, max);
}
inline int Clamp(int value, int min, int max) {
    return Detail::Clamp(value, min, max);
}

inline float ClampMin(float value, float min) {
    return value < min ? min : value;
}
inline int ClampMin(int value, int min) {
    return value < min ? min : value;
}
inline float ClampMax(float value, float max) {
    return value > max ? max : value;
}
inline int ClampMax(int value, int max) {
    return value > max ? max : value;
}

inline float Clamp01(float value) {
    if (value < 0)
        return 0;
    if (value > 1)
        return 1;
    return value;
}

// Not limited to [0, 1]: callers overshoot on purpose for bounces.
inline float Lerp(float a, float b, float time) {
    return (b - a) * time + a;
}

inline float Floor(float value) {
    return std::floor(value);
}
inline float Ceil(float value) {
    return std::ceil(value);
}
inline int FloorToInt(float value) {
    return Detail::SaturateToInt(std::floor(static_cast<double>(value)));
}
inline int CeilToInt(float value) {
    return Detail::SaturateToInt(std::ceil(static_cast<double>(value)));
}

// Worked on the widened value, where every float and its halves are exact.
inline int RoundToInt(float value) {
    double wide = value;
    double below = std::floor(wide);
    double fraction = wide - below;
    double rounded;
    if (fraction < 0.5)
        rounded = below;
    else if (fraction > 0.5)
        rounded = below + 1.0;
    else
        rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
    return Detail::SaturateToInt(rounded);
}

// The value rounded to a multiple of `f`, halves to the even multiple.
inline int RoundToInt(float value, int f) {
    std::int64_t multiple = static_cast<std::int64_t>(f) * RoundToInt(value / static_cast<float>(f));
    return Detail::SaturateToInt(static_cast<double>(multiple));
}

// The remainder of value by length with the sign of length.
inline float Repeat(float value, float length) {
    float q = Floor(value / length);
    float r = value - q * length;
    return Clamp(r, 0.0f, length);
}
// Worked in integers throughout: a single-precision quotient loses the remainder of values beyond
// 2^24 (123456789 repeated by 10 would come out 0). A length of 0 gives 0.
inline int Repeat(int value, int length) {
    if (length == 0)
        return 0;
    std::int64_t r = static_cast<std::int64_t>(value) % length;
    if (r != 0 && (r < 0) != (length < 0))
        r += length;
    return static_cast<int>(r);
}

inline float MoveTowards(float current, float target, float maxStep) {
    float d = target - current;
    if (Abs(d) <= maxStep)
        return target;
    return current + static_cast<float>(Sign(d)) * maxStep;
}

namespace Detail {
// Deliberately this exact float, one unit below the float nearest to pi/180: the angles of the
// content were set up with it, and a different last bit turns them differently.
inline constexpr float DegreesToRadians = 0.01745329f;
static_assert(std::bit_cast<std::uint32_t>(DegreesToRadians) == 0x3C8EFA34u);
inline constexpr float Pi = 3.1415927f;
} // namespace Detail

inline float DegToRad(float angle) {
    return angle * Detail::DegreesToRadians;
}
inline float SinRad(float angle) {
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}
inline float CosRad(float angle) {
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}
inline float SinDeg(float angle) {
    return SinRad(angle * Detail::DegreesToRadians);
}
inline float CosDeg(float angle) {
    return CosRad(angle * Detail::DegreesToRadians);
}
// One full period per 2 units of angle.
inline float SinNatural(float angle) {
    return SinRad(angle * Detail::Pi);
}

// On a tie the two-argument forms give the second argument, the longer forms keep the earliest.
template <class T> T Max(T a, T b) {
    return Detail::Greater(a, b) ? a : b;
}
template <class T> T Max(T a, T b, T c) {
    return Detail::Earliest(a, b, c, Detail::Greater<T>);
}
template <class T> T Max(T a, T b, T c, T d) {
    T m = Max(a, b, c);
    if (Detail::Greater(d, m))
        m = d;
    return m;
}
template <class T> T Min(T a, T b) {
    return Detail::Less(a, b) ? a : b;
}
template <class T> T Min(T a, T b, T c) {
    return Detail::Earliest(a, b, c, Detail::Less<T>);
}

} // namespace Kovrel::KMath
