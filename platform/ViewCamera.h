#pragma once

#include "utility/Vector.h"

// An orthographic camera: a centre in world units, the half height of the view in world units
// (the orthographic size) and the viewport in pixels. It maps between screen pixels (origin at
// the bottom left, y up) and world positions, and tells the view's size in world units.
namespace Platform {

class ViewCamera {
public:
    Vector2 position;
    float orthographicSize = 5.0f;
    float viewportWidth = 1080.0f;
    float viewportHeight = 1920.0f;

    float Aspect() const { return viewportHeight > 0 ? viewportWidth / viewportHeight : 1.0f; }
    float ViewHeight() const { return orthographicSize * 2.0f; }
    float ViewWidth() const { return ViewHeight() * Aspect(); }

    Vector2 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToScreen(Vector2 world) const;
};

} // namespace Platform
