#pragma once

#include "platform/TouchTracker.h"
#include "platform/ViewCamera.h"
#include "utility/IClock.h"

#include <memory>
#include <string>
#include <vector>

namespace Kovrel::Features {
class LifeSystem;
}
namespace KMatchThree::Core {
class LevelMapSpace;
}
namespace Platform {
class ManualTimeSource;
class PlaySpace;
class SaveContainer;
class SettingsStore;
class SceneObject;
} // namespace Platform

// A look at the game's UI outside the game: the shipped canvas with its popup hosts and the life
// bar, set up in one of a few fixed states on a clock of its own, for screenshots and checks.
// The player's save is never touched: the lives live in a save container that is never read or
// written. Time gates run on a monotonic clock that moves with the preview's frames, so frame N is
// the same picture at every run. Each frame takes the UI's share of the touches, then moves its
// clocks, the clip players and the game's frame loop, in that order. The window drives it through pindlewood_ui_preview;
// checks drive it headless.
namespace Pindlewood {

class UIPreview {
public:
    // "lifebar": the bar with two of five lives and the third recovering; "infinite": infinite
    // lives for 1:12:00 more; "nolife": no life left and the no-life popup up; "loselife": a
    // level running with a life at stake and the warning before leaving it up; "controls": a
    // side page of the controls pages are built from (a choice, sliders, a switch, buttons in a
    // scrolling column); "store": the store page of the shipped catalogue with 240 coins to spend
    // and the products priced by the stand-in purchase service, which keeps nothing; "map": the
    // season map of the shipped first world, its first level won with two stars, the second current;
    // "settings": the settings page outside a level, music at 70% and sounds at 35%, with the
    // shipped support address and privacy policy; "dialogue": the level page with the shipped fox
    // and owl on their places, the fox saying the first level's opening line and the tap to go on.
    static std::vector<std::string> Scenes() {
        return {"lifebar", "infinite", "nolife", "loselife", "controls", "store", "map", "settings", "dialogue"};
    }

    // False when the scene is unknown or the catalogue lacks the UI templates.
    bool Open(const std::string& scene, float width, float height);
    UIPreview() = default;
    UIPreview(const UIPreview&) = delete;
    UIPreview& operator=(const UIPreview&) = delete;
    ~UIPreview();

    void Step(float deltaSeconds);
    Platform::ViewCamera& Camera() { return camera; }
    // On the map the touches are the map space's, so a finger drags the map and taps its buttons.
    Platform::TouchTracker& Touches();
    std::vector<std::shared_ptr<Platform::SceneObject>> Roots() const;
    // The canvas the UI stands on; none before Open.
    const std::shared_ptr<Platform::SceneObject>& Canvas() const { return canvas; }

private:
    void StartPurchases();

    void OpenMap();
    void OpenDialogue();

    Platform::ViewCamera camera;
    Platform::TouchTracker touches;
    std::shared_ptr<Platform::SceneObject> canvas;
    std::shared_ptr<Platform::SceneObject> backdrop;
    std::shared_ptr<KMatchThree::Core::LevelMapSpace> map;
    // The dialogue scene: the level page and the space its dialogue plays in.
    std::shared_ptr<Platform::SceneObject> levelPage;
    std::shared_ptr<Platform::PlaySpace> stage;
    std::shared_ptr<Platform::ManualTimeSource> clock;
    std::shared_ptr<Kovrel::Features::LifeSystem> lives;
    std::shared_ptr<Platform::SaveContainer> save;
    std::shared_ptr<Platform::SettingsStore> settings;
    Kovrel::ManualClock monotonic;
    std::unique_ptr<Kovrel::MonotonicClockOverride> monotonicOverride;
};

} // namespace Pindlewood
