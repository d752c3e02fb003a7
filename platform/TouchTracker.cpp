#include "platform/TouchTracker.h"

#include "platform/SceneObject.h"

#include <algorithm>

namespace Platform {

void TouchTracker::Inject(Touch touch) {
    for (auto& existing : touches)
        if (existing.finger == touch.finger) {
            existing = touch;
            return;
        }
    touches.push_back(touch);
}

const Touch* TouchTracker::Find(int finger) const {
    for (auto& touch : touches)
        if (touch.finger == finger)
            return &touch;
    return nullptr;
}

void TouchTracker::EndFrame() {
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (auto& touch : touches)
        touch.phase = TouchPhase::Stationary;
}

Vector2 TouchTracker::ToReference(Vector2 world) const {
    auto transform = reference.lock();
    if (!transform)
        return world;
    return transform->InverseTransformPoint(Vector3(world.x, world.y, 0)).XY();
}

} // namespace Platform
