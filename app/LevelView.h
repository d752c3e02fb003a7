#pragma once

#include "platform/SideFlags.h"
#include "platform/ViewCamera.h"
#include "utility/GridPoint.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One level of the catalogue as the player sees it: the level page (a background, the "FieldRect"
// area the board fits into, a notice line) over the level's puzzle space, in which the field
// builds itself from the level's record, slides into its area and starts. Each frame takes the
// UI's share of the touches, steps the game's frame loop, the space, the clip players and the
// overlays, in that order; the same frames give the same picture in the window and headless.
// The window drives it through the game's main(); checks drive it headless.
namespace Platform {
class SceneObject;
class TextLabel;
class TouchTracker;
class UIRoot;
} // namespace Platform

namespace Kovrel {
class ManualClock;
}

namespace KMatchThree {
class Field;
namespace Core {
class LevelScriptBase;
class PuzzleSpace;
} // namespace Core
} // namespace KMatchThree

namespace Pindlewood {

class LevelView {
public:
    // Half the view's height in world units: a phone held upright sees 12.8 units up the screen.
    static constexpr float ViewHalfHeight = 6.4f;
    // The finger the view's own swipes use; the mouse is finger 0, touches count up from it.
    static constexpr int ScriptFinger = 9;

    // A swipe the view plays as a finger would, once the level waits for a move: down on a cell,
    // one cell's length towards a side over a few frames, and up.
    struct Swipe {
        Platform::GridPoint cell;
        Platform::SideFlags side = Platform::SideFlags::Right;
    };
    // "X,Y,SIDE" with SIDE one of right, up, left, down; none for anything else.
    static std::optional<Swipe> ParseSwipe(const std::string& text);

    // A finger the view moves as a player would, once the level waits for a move: down on the
    // first cell, a few frames to each further cell, held still on the last for `hold` frames, and
    // up. One cell is a tap; a path through neighbours draws a chain.
    struct Drag {
        std::vector<Platform::GridPoint> cells;
        int hold = 0;
    };
    // "X,Y" cells joined by ':' ("0,0:1,0:1,1"), then optionally "+FRAMES" to hold the finger
    // still on the last cell that long before it is lifted; none for anything else.
    static std::optional<Drag> ParseDrag(const std::string& text);

    // The level of the loaded catalogue with this ID, the first level when the ID is empty; none
    // (and why in `error`) when the catalogue has no such level or the page cannot be made.
    static std::unique_ptr<LevelView> Open(const std::string& levelID, std::string& error);
    // The IDs of the catalogue's levels, in catalogue order.
    static std::vector<std::string> LevelIDs();

    ~LevelView();
    LevelView(const LevelView&) = delete;
    LevelView& operator=(const LevelView&) = delete;

    // Each step moves this clock on by the step first (a repeatable session stands it in for the
    // monotonic clock, so time slices of the build fall on the same frames at every run); none:
    // the monotonic clock runs on its own.
    void SetSteppedClock(Kovrel::ManualClock* clock) { steppedClock = clock; }
    void Step(float deltaSeconds);
    // The puzzle space's camera, which the field and the rule sets see too.
    Platform::ViewCamera& Camera();
    Platform::TouchTracker& Touches();
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() const;

    const std::shared_ptr<KMatchThree::Core::LevelScriptBase>& Script() const { return script; }
    // None until the field is made.
    const std::shared_ptr<KMatchThree::Field>& GetField() const { return field; }
    // The field stands in its area and has started.
    bool IsPlaying() const { return playing; }
    // The level could not be opened or built; the notice on the page says why.
    bool Failed() const { return failed; }
    const std::string& Notice() const { return notice; }

    // Queues a swipe, or a drag, after those queued before it.
    void AddSwipe(Swipe swipe);
    void AddDrag(const Drag& drag);
    // The queued swipes and drags not yet played to their end.
    int SwipesLeft() const { return static_cast<int>(swipes.size()); }

    // Where the centre of a cell plus an offset in cell units lies on the screen, in pixels from
    // the bottom left of the view; none without a field.
    std::optional<Platform::Vector2> OnScreen(Platform::GridPoint cell, Platform::Vector2 offset = {});

private:
    LevelView() = default;

    static Kovrel::Routine Run(LevelView* self);
    void Fail(const std::string& why);
    void FitPage();
    // Gives the touch tracker this frame's touch of the queued swipe, if one is due.
    void PlaySwipes();

    std::shared_ptr<KMatchThree::Core::PuzzleSpace> space;
    std::shared_ptr<KMatchThree::Core::LevelScriptBase> script;
    std::shared_ptr<KMatchThree::Field> field;
    std::shared_ptr<Platform::SceneObject> page;
    std::shared_ptr<Platform::UIRoot> canvas;
    std::shared_ptr<Platform::TextLabel> noticeLabel;
    Platform::Vector2 fittedViewport;
    Kovrel::ManualClock* steppedClock = nullptr;
    // A queued finger: the cells' centres plus offsets in the field's coordinates, the frames to
    // go from one to the next, and the frames it is held on the last.
    struct Gesture {
        std::vector<Platform::Vector2> points;
        int movesPerStep = 1;
        int hold = 0;
    };
    std::deque<Gesture> swipes;
    // The frame of the first queued gesture since its finger went down; none while it waits.
    std::optional<int> swipeFrame;
    // Frames to let pass after a swipe before the next may start: its swap must have begun and
    // either ended the wait or swung back.
    int swipeRest = 0;
    bool playing = false;
    bool failed = false;
    std::string notice;
};

} // namespace Pindlewood
