#pragma once

#include "utility/Vector.h"

#include <memory>

// The UI's share of the touches, taken before the board sees them. Each frame, for every touch:
// a touch over the UI (over an active raycast graphic or pointer target under a live UI root)
// is marked as such, so the board leaves it alone; a touch that began on a tap target and ends
// on the same one without having dragged taps it; a touch that began on a drag target and moved
// beyond the tap distance drags it instead. What lies under a point is the last object of the
// walk (later roots, later children draw over earlier ones) whose rectangle holds the point and
// that catches touches; its nearest target on it or above it under the root takes the touch.
// Whoever runs frames calls Process before the spaces step. Main thread only.
namespace Platform {

class IUIDragTarget;
class IUIPointerTarget;
class SceneObject;
class TouchTracker;

class UIInput {
public:
    // Movement in world units beyond which a touch no longer counts as a tap.
    static constexpr float TapDistance = 0.15f;

    static void Process(TouchTracker& touches);

    // The topmost object that catches touches at the world point; none where no UI is.
    static std::shared_ptr<SceneObject> HitTest(Vector2 world);
    static bool IsOverUI(Vector2 world) { return HitTest(world) != nullptr; }
    // The tap or drag target that a touch at the point reaches.
    static std::shared_ptr<IUIPointerTarget> PointerTargetAt(Vector2 world);
    static std::shared_ptr<IUIDragTarget> DragTargetAt(Vector2 world);

    // Forgets the touches in progress (tests, and a change of scene).
    static void Reset();
};

} // namespace Platform
