#pragma once

#include <optional>
#include <string>

// The game's start-up without a window: every module's launch steps in layer order, the launch
// run on the global scheduler, and frames stepped until it is done. The window steps the same
// frames when there is one.
namespace Platform {
class LaunchSequence;
}

namespace Pindlewood {

// Every module's launch steps, in layer order (the order steps of equal launch order keep).
void RegisterLaunchSteps(Platform::LaunchSequence& launch, std::optional<std::string> settingsKey = std::nullopt);

class GameLaunch {
public:
    struct Options {
        // None: the launcher's key from the configuration folder.
        std::optional<std::string> settingsKey;
        // Frames stepped at most while waiting for the launch and the level catalogue.
        int maxFrames = 600;
    };

    // Registers the steps into the process's launch sequence and starts it (its first step runs
    // inside).
    explicit GameLaunch(Options options);
    GameLaunch() : GameLaunch(Options{}) {}

    // One frame of the game.
    void Frame();
    // Steps frames until the game is launched and the levels are loaded; false when that did not
    // happen within the frame limit.
    bool RunUntilReady();
    bool IsReady() const;
    // Writes what is left and takes the launch down.
    void Quit();

private:
    Options options;
};

} // namespace Pindlewood
