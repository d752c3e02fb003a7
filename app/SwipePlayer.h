#pragma once

#include "platform/SideFlags.h"
#include "utility/GridPoint.h"
#include "utility/Vector.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Fingers moved on a field as a player would, once its rules wait for a move: a swipe goes down
// on a cell and one cell's length towards a side over a few frames, a drag goes down on its first
// cell, a few frames to each further cell, is held still on the last, and both are lifted; then a
// rest, so that the move has begun and either ended the wait or swung back before the next one
// waits. The level view and the game view play the gestures their command lines ask for.
namespace Platform {
class TouchTracker;
}
namespace KMatchThree {
class Field;
}

namespace Pindlewood {

class SwipePlayer {
public:
    // The finger the gestures use; the mouse is finger 0, touches count up from it.
    static constexpr int Finger = 9;

    struct Swipe {
        Platform::GridPoint cell;
        Platform::SideFlags side = Platform::SideFlags::Right;
    };
    // One cell is a tap; a path through neighbours draws a chain.
    struct Drag {
        std::vector<Platform::GridPoint> cells;
        int hold = 0;
    };
    // "X,Y,SIDE" with SIDE one of right, up, left, down; none for anything else.
    static std::optional<Swipe> Parse(const std::string& text);
    // "X,Y" cells joined by ':' ("0,0:1,0:1,1"), then optionally "+FRAMES" to hold the finger
    // still on the last cell that long before it is lifted; none for anything else.
    static std::optional<Drag> ParseDrag(const std::string& text);

    // Queue after what was queued before.
    void Add(Swipe swipe);
    void Add(const Drag& drag);
    int Left() const { return static_cast<int>(gestures.size()); }
    // Gives the touch tracker this frame's touch of the first gesture, if one is due on the
    // field; drops them all once the field's level is won or lost, or the field is gone.
    void Play(const std::shared_ptr<KMatchThree::Field>& field, Platform::TouchTracker& touches);

private:
    // A queued finger: the cells' centres plus offsets in the field's coordinates, the frames to
    // go from one to the next, and the frames it is held on the last.
    struct Gesture {
        std::vector<Platform::Vector2> points;
        int movesPerStep = 1;
        int hold = 0;
    };
    std::deque<Gesture> gestures;
    // The field played on last.
    std::weak_ptr<KMatchThree::Field> played;
    bool seen = false;
    // The frame of the first queued gesture since its finger went down; none while it waits.
    std::optional<int> frame;
    // Frames to let pass after a gesture before the next may start.
    int rest = 0;
};

} // namespace Pindlewood
