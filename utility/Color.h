#pragma once

#include <algorithm>
#include <vector>

// The engine's colour (components nominally 0 to 1), the framework's colour range (a start and
// an end colour) and the engine's colour gradient.
namespace Platform {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct ColorRange {
    Color start;
    Color end;
    constexpr bool operator==(const ColorRange&) const = default;
    Color Evaluate(float t) const { return Color::Lerp(start, end, t); }
};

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

    const std::vector<GradientColorKey>& colorKeys() const { return colors; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas; }
    // Both key lists are given in one step, each sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    Color Evaluate(float time) const;
    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

} // namespace Platform
