/*
 * Turns a list of points into the rectangle around it, and a rectangle back into its points.
 */
#include "platform/GridArea.h"

#include <algorithm>

namespace Platform {

GridArea GridArea::Bounds(const std::vector<GridPoint>& points) {
    bool any = false;
    GridPoint min, max;
    for (const GridPoint& point : points) {
        if (point.IsNull())
            continue;
        // The first usable point seeds both corners; starting from default points would let those
        // stretch the area.
        if (!any) {
            min = max = point;
            any = true;
            continue;
        }
        min = {std::min(min.x, point.x), std::min(min.y, point.y)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y)};
    }
    if (!any)
        return {};
    // Both corners are inside, hence the + 1: x from 2 to 5 gives width 4.
    return {min, {max.x - min.x + 1, max.y - min.y + 1}};
}

std::vector<GridPoint> GridArea::Points() const {
    std::vector<GridPoint> points;
    if (IsEmpty())
        return points;
    points.reserve(static_cast<std::size_t>(Count()));
    // An area at (1, 2) of size 2 by 2 yields (1, 2), (2, 2), (1, 3), (2, 3).
    for (int y = position.y; y < position.y + size.y; ++y)
        for (int x = position.x; x < position.x + size.x; ++x)
            points.emplace_back(x, y);
    return points;
}

} // namespace Platform
