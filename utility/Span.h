#pragma once

// Integer and float ranges (min, max) of the framework, stored as "(min;max)".
namespace Platform {

struct IntSpan {
    int min = 0;
    int max = 0;
    constexpr bool operator==(const IntSpan&) const = default;
    constexpr bool Contains(int v) const { return v >= min && v <= max; }
};

struct FloatSpan {
    float min = 0;
    float max = 0;
    constexpr bool operator==(const FloatSpan&) const = default;
    constexpr float Lerp(float t) const { return min + (max - min) * t; }
};

} // namespace Platform
