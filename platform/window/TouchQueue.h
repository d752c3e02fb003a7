#pragma once

#include "platform/TouchTracker.h"

#include <deque>
#include <vector>

// Holds the touches that arrive between frames until the game's next fixed steps, so that every
// step sees one phase per finger and no phase is lost: a press and its first moves before a step
// become one Began at the latest position, while a release (or a second press) of a finger that
// already has a touch waiting goes to the step after. The window pushes what its mouse and touch
// events say and delivers one batch before each step.
namespace Platform {

class TouchQueue {
public:
    void Push(Touch touch);
    // Hands the touches of the next step to the tracker; nothing when none wait.
    void DeliverNext(TouchTracker& tracker);
    bool Empty() const { return batches.empty(); }
    // The steps that touches wait for.
    std::size_t PendingSteps() const { return batches.size(); }

private:
    std::deque<std::vector<Touch>> batches;
};

} // namespace Platform
