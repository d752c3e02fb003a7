#pragma once

#include "utility/GridPoint.h"

#include <vector>

// A rectangle of grid points: the corner with the smallest coordinates and the extent in points.
// The level's area is the one at the origin with the level's size, so it holds x in 0 .. width - 1
// and y in 0 .. height - 1. An extent of zero or less on either axis holds no point.
namespace Platform {

class GridArea {
public:
    constexpr GridArea() = default;
    constexpr GridArea(GridPoint position, GridPoint size) : position(position), size(size) {}
    constexpr GridArea(int x, int y, int width, int height) : position(x, y), size(width, height) {}

    // The smallest area that holds every given point; the empty area at the origin for none.
    // Null points are left out.
    static GridArea Bounds(const std::vector<GridPoint>& points);

    constexpr GridPoint Position() const { return position; }
    constexpr GridPoint Size() const { return size; }
    constexpr int Width() const { return size.x; }
    constexpr int Height() const { return size.y; }
    constexpr bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }
    constexpr int Count() const { return IsEmpty() ? 0 : size.x * size.y; }
    // The first and the last point, both inside a non-empty area.
    constexpr GridPoint Min() const { return position; }
    constexpr GridPoint Max() const { return {position.x + size.x - 1, position.y + size.y - 1}; }

    constexpr bool Contains(GridPoint point) const {
        return !point.IsNull() && !IsEmpty() && point.x >= position.x && point.y >= position.y &&
               point.x < position.x + size.x && point.y < position.y + size.y;
    }
    constexpr bool Contains(int x, int y) const { return Contains(GridPoint(x, y)); }

    // Every point in row order: rows from the smallest Y up, each row from the smallest X.
    std::vector<GridPoint> Points() const;

    constexpr bool operator==(const GridArea&) const = default;

private:
    GridPoint position;
    GridPoint size;
};

} // namespace Platform
