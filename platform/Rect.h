#pragma once

#include "utility/Vector.h"

#include <algorithm>

// An axis-aligned rectangle of world units: the corner with the smallest coordinates and the
// extent. Slot rectangles, the board's edge and screen areas are of this kind.
namespace Platform {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    // A rectangle of the given size whose centre is `center`.
    static constexpr Rect Centered(Vector2 center, Vector2 size) {
        return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }

    // Edges count as inside.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
    }
    // The smallest rectangle that holds both.
    Rect Union(const Rect& other) const {
        return MinMax(std::min(xMin(), other.xMin()), std::min(yMin(), other.yMin()), std::max(xMax(), other.xMax()),
                      std::max(yMax(), other.yMax()));
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Platform
