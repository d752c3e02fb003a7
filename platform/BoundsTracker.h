#pragma once

#include "platform/Rect.h"

#include <optional>

// Gathers the smallest rectangle around every rectangle and point it is given. The slot map
// measures the board's edge with it; it starts empty, and an empty tracker has no bounds.
namespace Platform {

class BoundsTracker {
public:
    void Add(const Rect& rect) { bounds = bounds ? bounds->Union(rect) : rect; }
    void Add(Vector2 point) { Add(Rect(point.x, point.y, 0, 0)); }
    void Clear() { bounds.reset(); }

    bool IsEmpty() const { return !bounds.has_value(); }
    // The gathered rectangle; the zero rectangle while nothing was added.
    Rect Bounds() const { return bounds.value_or(Rect()); }

private:
    std::optional<Rect> bounds;
};

} // namespace Platform
