#include "platform/SceneObject.h"
#include "platform/TouchTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// Records the tracker's events as "begin 0 @1", "move 0 @1", "end 0 @2" (finger, x).
class EventLog {
public:
    explicit EventLog(TouchTracker& tracker) {
        tracker.onTouchBegin.Add([this](const Touch& t) { Note("begin", t); });
        tracker.onTouch.Add([this](const Touch& t) { Note("move", t); });
        tracker.onTouchEnd.Add([this](const Touch& t) { Note("end", t); });
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }

private:
    void Note(const char* what, const Touch& touch) {
        seen.push_back(std::string(what) + " " + std::to_string(touch.finger) + " @" +
                       std::to_string(static_cast<int>(touch.position.x)) + (touch.IsComplete() ? " done" : ""));
    }
    std::vector<std::string> seen;
};

using Events = std::vector<std::string>;

// One frame as the space runs it: the touches come in, the events go out, the frame ends.
Events Frame(TouchTracker& tracker, EventLog& log, const std::vector<Touch>& injected) {
    for (auto& touch : injected)
        tracker.Inject(touch);
    tracker.Update();
    tracker.EndFrame();
    return log.Take();
}

TEST(TouchTracker, AHeldFingerMovesEveryFrameFromItsBeginAndEndsAfterItsLastMove) {
    TouchTracker tracker;
    EventLog log(tracker);
    EXPECT_EQ(Frame(tracker, log, {{0, {1, 0}, false, TouchPhase::Began}}), (Events{"begin 0 @1", "move 0 @1"}));
    // Held still: a move all the same, where it stands.
    EXPECT_EQ(Frame(tracker, log, {}), (Events{"move 0 @1"}));
    EXPECT_EQ(Frame(tracker, log, {{0, {3, 0}, false, TouchPhase::Moved}}), (Events{"move 0 @3"}));
    EXPECT_EQ(Frame(tracker, log, {}), (Events{"move 0 @3"}));
    EXPECT_EQ(Frame(tracker, log, {{0, {4, 0}, false, TouchPhase::Ended}}), (Events{"end 0 @4 done"}));
    EXPECT_EQ(Frame(tracker, log, {}), Events{});
    EXPECT_TRUE(tracker.Touches().empty());

    // A second finger keeps its own course; an end of a finger that never began ends nothing.
    EXPECT_EQ(Frame(tracker, log, {{0, {1, 0}, false, TouchPhase::Began}, {5, {9, 0}, false, TouchPhase::Ended}}),
              (Events{"begin 0 @1", "move 0 @1"}));
    EXPECT_EQ(Frame(tracker, log, {{1, {7, 0}, false, TouchPhase::Began}}),
              (Events{"move 0 @1", "begin 1 @7", "move 1 @7"}));
    EXPECT_EQ(Frame(tracker, log, {{0, {2, 0}, false, TouchPhase::Canceled}}), (Events{"end 0 @2 done", "move 1 @7"}));
}

TEST(TouchTracker, APressAndReleaseWithinOneFrameStillBeginsMovesAndEnds) {
    TouchTracker tracker;
    EventLog log(tracker);
    // Down, dragged and lifted before one frame: the begin at the last place, the end next frame.
    EXPECT_EQ(Frame(tracker, log,
                    {{0, {1, 0}, false, TouchPhase::Began},
                     {0, {2, 0}, false, TouchPhase::Moved},
                     {0, {3, 0}, false, TouchPhase::Ended}}),
              (Events{"begin 0 @2", "move 0 @2"}));
    EXPECT_EQ(Frame(tracker, log, {}), (Events{"end 0 @3 done"}));
    EXPECT_EQ(Frame(tracker, log, {}), Events{});
}

struct Spot {
    Vector2 position;
    Vector2 Position() const { return position; }
};

TEST(TouchTracker, TheNearestCandidateWithinOneSlotIsPickedInTheReferenceSpace) {
    TouchTracker tracker;
    std::vector<std::shared_ptr<Spot>> spots = {std::make_shared<Spot>(Spot{{0.35f, 0.35f}}), nullptr,
                                                std::make_shared<Spot>(Spot{{1.05f, 0.35f}})};
    EXPECT_EQ(tracker.Nearest(spots, {0.6f, 0.4f}), spots[0]);
    EXPECT_EQ(tracker.Nearest(spots, {0.8f, 0.3f}), spots[2]);
    // Exactly halfway: the first.
    std::vector<std::shared_ptr<Spot>> pair = {std::make_shared<Spot>(Spot{{0.25f, 0}}),
                                               std::make_shared<Spot>(Spot{{0.75f, 0}})};
    EXPECT_EQ(tracker.Nearest(pair, {0.5f, 0}), pair[0]);
    EXPECT_EQ(tracker.Nearest(spots, {1.05f, 1.06f}), nullptr);

    // The field's root moved to (2, 1) and shown at half size: world (2.525, 1.175) is its (1.05, 0.35).
    auto root = SceneObject::Create("Field");
    root->SetPosition({2, 1, 0});
    root->SetLocalScale({0.5f, 0.5f, 1});
    tracker.SetReference(root);
    EXPECT_EQ(tracker.Nearest(spots, {2.525f, 1.175f}), spots[2]);
    // 0.3 world units away is 0.6 in the field: still within one slot there.
    EXPECT_EQ(tracker.Nearest(spots, {2.525f, 1.475f}), spots[2]);
    EXPECT_EQ(tracker.Nearest(spots, {2.525f, 1.6f}), nullptr);
    root->Destroy();
}

} // namespace
