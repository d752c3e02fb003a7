#pragma once

#include "utility/Vector.h"

// What the UI's touch handling (UIInput) hands touches to. A component that implements one of
// these, on an object with a layout rectangle under a UI root, receives the touches that land on
// its rectangle while no other UI lies over it.
namespace Platform {

// Taps: a touch that begins and ends on the target without dragging.
class IUIPointerTarget {
public:
    virtual ~IUIPointerTarget() = default;
    virtual bool IsInteractable() const = 0;
    virtual void OnPointerClick(Vector2 world) = 0;
};

// Drags: a touch that began on the target and moved beyond the tap distance; each frame's move
// in world units, then the end.
class IUIDragTarget {
public:
    virtual ~IUIDragTarget() = default;
    virtual bool IsDraggable() const = 0;
    virtual void OnDrag(Vector2 worldDelta) = 0;
    virtual void OnDragEnd() {}
};

} // namespace Platform
