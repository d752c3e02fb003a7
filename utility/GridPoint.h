#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

// Integer grid coordinates of the field. Besides every (X, Y) there is one distinguished null
// point, which has no coordinates; the default point (0, 0) is not the null point.
namespace Platform {

struct GridPoint {
    int x = 0;
    int y = 0;

    constexpr GridPoint() = default;
    constexpr GridPoint(int x, int y) : x(x), y(y) {}

    static constexpr GridPoint Null() {
        GridPoint p;
        p.isNull = true;
        return p;
    }
    constexpr bool IsNull() const { return isNull; }

    constexpr bool operator==(const GridPoint& o) const {
        return isNull == o.isNull && (isNull || (x == o.x && y == o.y));
    }
    constexpr GridPoint operator+(GridPoint o) const { return {x + o.x, y + o.y}; }
    constexpr GridPoint operator-(GridPoint o) const { return {x - o.x, y - o.y}; }
    constexpr GridPoint operator-() const { return {-x, -y}; }
    constexpr GridPoint operator*(int s) const { return {x * s, y * s}; }

    // |dx| + |dy|: steps through the four straight sides.
    static int FourSideDistance(GridPoint a, GridPoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
    // max(|dx|, |dy|): steps through all eight sides.
    static int EightSideDistance(GridPoint a, GridPoint b) {
        int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
        return dx > dy ? dx : dy;
    }

    // "(x, y)", the form keyed draws and logs use.
    std::string ToString() const {
        if (isNull)
            return "null";
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }

private:
    bool isNull = false;
};

} // namespace Platform

template <> struct std::hash<Platform::GridPoint> {
    std::size_t operator()(const Platform::GridPoint& p) const noexcept {
        if (p.IsNull())
            return 0x9e3779b9u;
        return std::hash<std::int64_t>()((static_cast<std::int64_t>(p.x) << 32) ^ static_cast<std::uint32_t>(p.y));
    }
};
