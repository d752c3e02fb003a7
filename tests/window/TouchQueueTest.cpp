#include "platform/window/TouchQueue.h"
#include "platform/TouchTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

struct Seen {
    int finger;
    TouchPhase phase;
    float x;
    bool operator==(const Seen&) const = default;
};

// Delivers the next batch into a tracker and reads what a step would see.
std::vector<Seen> NextStep(TouchQueue& queue, TouchTracker& tracker) {
    queue.DeliverNext(tracker);
    std::vector<Seen> seen;
    for (auto& touch : tracker.Touches())
        seen.push_back({touch.finger, touch.phase, touch.position.x});
    tracker.EndFrame();
    return seen;
}

TEST(TouchQueue, EveryStepSeesOnePhasePerFingerAndNoPhaseIsLost) {
    TouchQueue queue;
    TouchTracker tracker;
    // Between two steps: a press that moves twice, and a second finger's press.
    queue.Push({0, {1, 0}, false, TouchPhase::Began});
    queue.Push({0, {2, 0}, false, TouchPhase::Moved});
    queue.Push({1, {7, 0}, false, TouchPhase::Began});
    queue.Push({0, {3, 0}, false, TouchPhase::Moved});
    // ... and the first finger lifts before the step comes.
    queue.Push({0, {4, 0}, false, TouchPhase::Ended});
    EXPECT_EQ(queue.PendingSteps(), 2u);

    EXPECT_EQ(NextStep(queue, tracker),
              (std::vector<Seen>{{0, TouchPhase::Began, 3}, {1, TouchPhase::Began, 7}}));
    EXPECT_EQ(NextStep(queue, tracker),
              (std::vector<Seen>{{0, TouchPhase::Ended, 4}, {1, TouchPhase::Stationary, 7}}));
    EXPECT_TRUE(queue.Empty());
    // Nothing waiting: the held finger stands still.
    EXPECT_EQ(NextStep(queue, tracker), (std::vector<Seen>{{1, TouchPhase::Stationary, 7}}));

    // A release after a move waits for the next step, and a new press after it for the one after.
    queue.Push({1, {8, 0}, false, TouchPhase::Moved});
    queue.Push({1, {9, 0}, false, TouchPhase::Ended});
    queue.Push({1, {5, 0}, false, TouchPhase::Began});
    EXPECT_EQ(NextStep(queue, tracker), (std::vector<Seen>{{1, TouchPhase::Moved, 8}}));
    EXPECT_EQ(NextStep(queue, tracker), (std::vector<Seen>{{1, TouchPhase::Ended, 9}}));
    EXPECT_EQ(NextStep(queue, tracker), (std::vector<Seen>{{1, TouchPhase::Began, 5}}));
}

} // namespace
