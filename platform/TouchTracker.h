#pragma once

#include "utility/Vector.h"

#include <memory>
#include <vector>

// The touches of the current frame: finger, world position, whether the touch is over the UI,
// and its phase. The window feeds it from mouse and touch events, tests inject touches directly;
// the space clears ended touches when its frame ends. Positions can be read relative to a
// reference transform (the field's root), which the field hands over once it is built.
namespace Platform {

class SceneObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger = 0;
    Vector2 position;
    bool overUI = false;
    TouchPhase phase = TouchPhase::Began;
};

class TouchTracker {
public:
    // Records a touch for this frame (one per finger; a later one replaces it).
    void Inject(Touch touch);
    const std::vector<Touch>& Touches() const { return touches; }
    // The touch of a finger this frame, or none.
    const Touch* Find(int finger) const;
    // Ends the frame: ended and cancelled touches go, the others stand still until moved.
    void EndFrame();
    void Clear() { touches.clear(); }

    void SetReference(const std::shared_ptr<SceneObject>& transform) { reference = transform; }
    std::shared_ptr<SceneObject> Reference() const { return reference.lock(); }
    // A world position in the reference transform's space (the world itself without one).
    Vector2 ToReference(Vector2 world) const;

private:
    std::vector<Touch> touches;
    std::weak_ptr<SceneObject> reference;
};

} // namespace Platform
