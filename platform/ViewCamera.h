#pragma once

#include "utility/Event.h"
#include "utility/Vector.h"

// An orthographic camera: a centre in world units, the half height of the view in world units
// (the orthographic size) and the viewport in pixels. It maps between screen pixels (origin at
// the bottom left, y up) and world positions, and tells the view's size in world units.
//
// What follows the camera (the map's locations, a level's backdrop, parallax decorations)
// listens to onMove and onZoom; MoveTo and SetOrthographicSize raise them. Setting the fields
// directly raises nothing. A copy of a camera starts without listeners.
namespace Platform {

class ViewCamera {
public:
    // An event whose listeners stay with the camera they were added to.
    class OwnEvent : public Kovrel::Event<> {
    public:
        OwnEvent() = default;
        OwnEvent(const OwnEvent&) : Kovrel::Event<>() {}
        OwnEvent& operator=(const OwnEvent&) { return *this; }
    };

    Vector2 position;
    float orthographicSize = 5.0f;
    float viewportWidth = 1080.0f;
    float viewportHeight = 1920.0f;

    OwnEvent onMove;
    OwnEvent onZoom;

    // Moves the centre and tells onMove, even when it stays where it was.
    void MoveTo(Vector2 value) {
        position = value;
        onMove.Raise();
    }
    // Sets the half height and tells onZoom.
    void SetOrthographicSize(float value) {
        orthographicSize = value;
        onZoom.Raise();
    }

    float Aspect() const { return viewportHeight > 0 ? viewportWidth / viewportHeight : 1.0f; }
    float ViewHeight() const { return orthographicSize * 2.0f; }
    float ViewWidth() const { return ViewHeight() * Aspect(); }

    Vector2 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToScreen(Vector2 world) const;
    // A world position in the view: (0, 0) at the bottom left, (1, 1) at the top right.
    Vector2 WorldToViewport(Vector2 world) const;
};

} // namespace Platform
