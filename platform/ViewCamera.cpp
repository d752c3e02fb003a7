/*
 * Converts positions between pixels, world units and view fractions by way of the offset from the
 * camera's centre, taken as a share of the view's size.
 */
#include "platform/ViewCamera.h"

namespace Platform {

Vector2 ViewCamera::ScreenToWorld(Vector2 screen) const {
    if (viewportWidth <= 0 || viewportHeight <= 0)
        return position;
    // With a 1080 by 1920 viewport, size 5 and centre (0, 0), pixel (1080, 960) gives u 0.5, v 0
    // and the world point (2.8125, 0).
    float u = screen.x / viewportWidth - 0.5f;
    float v = screen.y / viewportHeight - 0.5f;
    return {position.x + u * ViewWidth(), position.y + v * ViewHeight()};
}

Vector2 ViewCamera::WorldToScreen(Vector2 world) const {
    float width = ViewWidth(), height = ViewHeight();
    if (width <= 0 || height <= 0)
        return {};
    float u = (world.x - position.x) / width + 0.5f;
    float v = (world.y - position.y) / height + 0.5f;
    return {u * viewportWidth, v * viewportHeight};
}

Vector2 ViewCamera::WorldToViewport(Vector2 world) const {
    float width = ViewWidth(), height = ViewHeight();
    if (width <= 0 || height <= 0)
        return {};
    // Not clamped: a point outside the view gives a share below 0 or above 1.
    return {(world.x - position.x) / width + 0.5f, (world.y - position.y) / height + 0.5f};
}

} // namespace Platform
