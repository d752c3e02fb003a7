#pragma once

#include "app/SwipePlayer.h"
#include "platform/ViewCamera.h"
#include "utility/GridPoint.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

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
    // The gestures the view plays as a finger would, once the level waits for a move.
    using Swipe = SwipePlayer::Swipe;
    using Drag = SwipePlayer::Drag;
    static std::optional<Swipe> ParseSwipe(const std::string& text) { return SwipePlayer::Parse(text); }
    static std::optional<Drag> ParseDrag(const std::string& text) { return SwipePlayer::ParseDrag(text); }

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
    void AddSwipe(Swipe swipe) { swipes.Add(swipe); }
    void AddDrag(const Drag& drag) { swipes.Add(drag); }
    // The queued swipes and drags not yet played to their end.
    int SwipesLeft() const { return swipes.Left(); }

    // Where the centre of a cell plus an offset in cell units lies on the screen, in pixels from
    // the bottom left of the view; none without a field.
    std::optional<Platform::Vector2> OnScreen(Platform::GridPoint cell, Platform::Vector2 offset = {});

private:
    LevelView() = default;

    static Kovrel::Routine Run(LevelView* self);
    void Fail(const std::string& why);
    void FitPage();

    std::shared_ptr<KMatchThree::Core::PuzzleSpace> space;
    std::shared_ptr<KMatchThree::Core::LevelScriptBase> script;
    std::shared_ptr<KMatchThree::Field> field;
    std::shared_ptr<Platform::SceneObject> page;
    std::shared_ptr<Platform::UIRoot> canvas;
    std::shared_ptr<Platform::TextLabel> noticeLabel;
    Platform::Vector2 fittedViewport;
    Kovrel::ManualClock* steppedClock = nullptr;
    SwipePlayer swipes;
    bool playing = false;
    bool failed = false;
    std::string notice;
};

} // namespace Pindlewood
