#pragma once

#include "app/SwipePlayer.h"
#include "platform/PlaySpace.h"
#include "platform/TouchTracker.h"
#include "platform/ViewCamera.h"
#include "utility/Event.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The whole game as the player sees it: the UI canvas with its pages (the intro on "Loading",
// the season map, the selected level, the level's field page, the win and fail pages, the store
// that a booster the player has none of opens) and its popups, over the live spaces: the level map's space, and a level's puzzle space once the
// player starts one from the map. It is made before the start-up runs, so that the start-up
// binds the pages' buttons and fills their labels; Begin then runs the intro, which hands over
// to the season map. Each frame takes the UI's share of the touches, steps the physics, the
// game's frame loop (the global routines and the puzzle space), the map's space, the clip
// players and the overlays, in that order; the window shows what the live space's camera sees.
// The window drives it through the game's main(); checks drive it headless.
namespace Platform {
class SceneObject;
class UIRoot;
} // namespace Platform

namespace Kovrel {
class ManualClock;
}

namespace KMatchThree {
class Field;
}

namespace Pindlewood {

class GameView {
public:
    // A press the view makes as a finger would, once it can: a level button of the map by its
    // level's ID, a UI button by its ID ("StartLevel", "Bind.Next") or by its object's tag
    // ("LevelBoosterContinue"), or a shown list item's button by its item's ID (a booster's,
    // "BombsBooster", or the buy button of a store's good).
    struct Press {
        std::string target;
    };

    // Makes the canvas and its pages; none (and why in `error`) when the body catalogue lacks
    // the UI's templates.
    static std::unique_ptr<GameView> Make(std::string& error);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // After the start-up: the intro on the "Loading" page, then the season map of the player's
    // world.
    void Begin();

    void SetSteppedClock(Kovrel::ManualClock* clock) { steppedClock = clock; }
    void Step(float deltaSeconds);
    // The window's camera: where the live space's camera stands, at the window's size.
    Platform::ViewCamera& Camera() { return camera; }
    // The touches of the live space (the puzzle space, else the map's), else the UI's own.
    Platform::TouchTracker& Touches();
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() const;

    // The page shown or being shown; empty before the first.
    std::string CurrentPage() const;
    // The field of the level being played; none.
    static std::shared_ptr<KMatchThree::Field> PlayedField();
    // The ID of the map the intro opens: the first world with a level not yet won, else the last.
    static std::string MapOfPlayersWorld();
    // The canvas the pages stand on.
    const std::shared_ptr<Platform::SceneObject>& Canvas() const { return canvas; }

    // Queues a press, or a swipe or a drag in the level that is played (as the level view plays
    // them), after what was queued before: each waits until everything before it has been played.
    void AddPress(Press press) { script.emplace_back(std::move(press)); }
    void AddSwipe(SwipePlayer::Swipe swipe) { script.emplace_back(swipe); }
    void AddDrag(SwipePlayer::Drag drag) { script.emplace_back(std::move(drag)); }
    // Whether a press of the target could be made now.
    bool CanPress(const std::string& target) { return PressPoint(target).has_value(); }
    // The queued presses and swipes not yet played to their end.
    int ScriptLeft() const { return static_cast<int>(script.size()) + swipes.Left(); }

private:
    GameView() = default;

    void Fit();
    void AddStorePage();
    void PlayScript();
    // Where a UI button or a map button of the target stands, when it can be pressed now.
    std::optional<Platform::Vector2> PressPoint(const std::string& target);

    Platform::ViewCamera camera;
    // The UI's touches while no space is live.
    Platform::TouchTracker uiTouches;
    std::shared_ptr<Platform::SceneObject> canvas;
    std::shared_ptr<Platform::SceneObject> pages;
    std::shared_ptr<Platform::SceneObject> levelPage;
    std::shared_ptr<Platform::SceneObject> intro;
    std::optional<Kovrel::EventToken> spaceCreated;
    std::optional<Kovrel::EventToken> introDone;
    Platform::Vector2 fittedViewport;
    float fittedSize = 0;
    bool begun = false;
    Kovrel::ManualClock* steppedClock = nullptr;

    std::deque<std::variant<Press, SwipePlayer::Swipe, SwipePlayer::Drag>> script;
    // Frames the press in progress has been down; none while it waits.
    std::optional<int> pressFrame;
    int pressRest = 0;
    Platform::Vector2 pressPoint;
    SwipePlayer swipes;
};

} // namespace Pindlewood
