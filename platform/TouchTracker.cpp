#include "platform/TouchTracker.h"

#include "platform/SceneObject.h"

#include <algorithm>

namespace Platform {

void TouchTracker::Inject(Touch touch) {
    for (auto& existing : touches)
        if (existing.finger == touch.finger) {
            if (existing.phase == TouchPhase::Began) {
                if (touch.IsComplete()) {
                    // Lifted in the frame it went down: the end follows next frame.
                    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                                 [&](const Touch& t) { return t.finger == touch.finger; }),
                                  waiting.end());
                    waiting.push_back(touch);
                } else {
                    existing.position = touch.position;
                    existing.overUI = touch.overUI;
                }
                return;
            }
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

void TouchTracker::Update() {
    // Handlers may inject or clear; the frame's touches as they stand now are what is raised.
    auto frame = touches;
    for (auto& touch : frame) {
        auto isDown = std::find(down.begin(), down.end(), touch.finger);
        if (touch.IsComplete()) {
            // An end of a finger that never began here ends nothing.
            if (isDown == down.end())
                continue;
            down.erase(isDown);
            onTouchEnd.Raise(touch);
            continue;
        }
        // A new press of a finger that is down (its end was lost) begins again.
        if (isDown == down.end() || touch.phase == TouchPhase::Began) {
            if (isDown == down.end())
                down.push_back(touch.finger);
            onTouchBegin.Raise(touch);
        }
        onTouch.Raise(touch);
    }
}

void TouchTracker::EndFrame() {
    touches.erase(std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return t.IsComplete(); }),
                  touches.end());
    for (auto& touch : touches)
        touch.phase = TouchPhase::Stationary;
    auto next = std::move(waiting);
    waiting.clear();
    for (auto& touch : next)
        Inject(touch);
}

void TouchTracker::Clear() {
    touches.clear();
    waiting.clear();
    down.clear();
}

Vector2 TouchTracker::ToReference(Vector2 world) const {
    auto transform = reference.lock();
    if (!transform)
        return world;
    return transform->InverseTransformPoint(Vector3(world.x, world.y, 0)).XY();
}

} // namespace Platform
