#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class LaunchSequence;
class SceneObject;
} // namespace Platform

// Ties the UI buttons named "Bind.{key}" (ActionButton IDs) to the game's actions: at its launch
// step (-99) the six keys "Next", "Close", "ForceClose", "Restart", "Pause" and "Settings" in this
// order, then the binds asked for before the launch. Binding adds the action to every button of
// the key that exists then; until the launch, and again after the launch is taken down, a bind
// waits for the next launch. The level's actions and the settings page are the level run's and
// the settings page's: they fill the hooks in `actions`, and a hook left empty does nothing.
// Main thread only.
namespace KMatchThree::Core {

class GameBinder {
public:
    inline static const std::string KeyFormat = "Bind.{0}";
    inline static const std::string ProcessingTag = "Processing";

    // What the buttons of the six keys run.
    struct Actions {
        std::function<void()> nextLevel;
        std::function<void()> close;
        std::function<void()> forceClose;
        std::function<void()> restart;
        // Shows a new settings page on the composed host "Sidebar".
        std::function<void()> showSettings;
    };
    inline static Actions actions;

    // The binds asked for before the launch.
    inline static std::vector<std::function<void()>> onInitialize;
    inline static bool isInitialize = false;

    // The launch step.
    static void Launch(Platform::LaunchSequence& launch);
    // Binds the action to the buttons of the key now, or at the next launch.
    static void BindButtons(const std::string& key, std::function<void()> action);
    // Shows or hides the object of every button of the key.
    static void SetVisisbleButtons(const std::string& key, bool visible);

    // The processing panel (the object tagged "Processing", looked up once): shown on top while
    // set.
    static bool Processing() { return processing; }
    static void SetProcessing(bool value);

    // Back to the state before any launch (tests).
    static void Reset();

private:
    static std::string IDOf(const std::string& key);

    inline static bool processing = false;
    inline static std::weak_ptr<Platform::SceneObject> processingPanel;
    inline static bool panelKnown = false;
};

} // namespace KMatchThree::Core
