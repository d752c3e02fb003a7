/*
 * Holds plain colour values and a gradient built on them. Color does its arithmetic in floats
 * without clamping, Color32 stores bytes and widens to Color, and ColorRange and Gradient each map
 * a number to a Color. Gradient keeps its key lists private, so that replacing them goes through
 * SetKeys and they stay sorted for Evaluate.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The engine's colour (components nominally 0 to 1), the framework's colour range (a start and
// an end colour) and the engine's colour gradient.
namespace Platform {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    // The default is fully transparent (alpha 0), while giving only three components makes an
    // opaque colour (alpha 1).
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the other components; use WithAlpha afterwards to keep the old
    // one.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        // A t outside 0 to 1 gives the nearer end instead of a colour beyond it.
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A colour of four 8-bit components, as vertex colours and pictures hold it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color32&) const = default;
    // Each component divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct ColorRange {
    Color start;
    Color end;
    constexpr bool operator==(const ColorRange&) const = default;
    Color Evaluate(float t) const { return Color::Lerp(start, end, t); }
};

// Between two keys, Blend mixes them by distance in time, and Fixed takes the later one unmixed.
enum class GradientMode { Blend = 0, Fixed = 1 };

struct GradientColorKey {
    Color color;
    float time = 0;
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
public:
    GradientMode mode = GradientMode::Blend;

    // The reference shows the live list; SetKeys replaces the contents, so iterators and element
    // references taken earlier must not be used after it.
    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }
    // Both key lists are given in one step, each sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // Times before the first key or after the last take that key's value; an empty colour list
    // counts as white and an empty alpha list as 1.
    Color Evaluate(float time) const;
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

} // namespace Platform
