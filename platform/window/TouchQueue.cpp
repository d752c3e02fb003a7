/*
 * Sorts incoming touches into a queue of batches, one per step: Push looks at the newest batch
 * alone, and DeliverNext empties the oldest.
 */
#include "platform/window/TouchQueue.h"

namespace Platform {

void TouchQueue::Push(Touch touch) {
    if (!batches.empty()) {
        auto& last = batches.back();
        Touch* waiting = nullptr;
        for (auto& held : last)
            if (held.finger == touch.finger) waiting = &held;
        if (!waiting) {
            last.push_back(touch);
            return;
        }
        // A press, a move and a release in one frame make two batches: Began at the moved
        // position, then Ended.
        bool moving = waiting->phase == TouchPhase::Began || waiting->phase == TouchPhase::Moved;
        if (touch.phase == TouchPhase::Moved && moving) {
            waiting->position = touch.position;
            waiting->overUI = touch.overUI;
            return;
        }
    }
    batches.push_back({touch});
}

void TouchQueue::DeliverNext(TouchTracker& tracker) {
    if (batches.empty()) return;
    for (auto& touch : batches.front())
        tracker.Inject(touch);
    batches.pop_front();
}

} // namespace Platform
