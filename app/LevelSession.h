#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Kovrel {
class ManualClock;
class MonotonicClockOverride;
} // namespace Kovrel

namespace Pindlewood {

class GameLaunch;
class GameView;
class LevelView;

// The game started up headless on a data catalogue, with one level open or (on the map) the
// whole game from its intro on: what the game's main() runs in the window, and what checks run
// without one. A repeatable session draws the same
// numbers at every run (the global generator starts from a fixed moment) and its monotonic clock
// moves only with the level's frames (so the build's time slices do not depend on the machine's
// speed): the same frames give the same picture.
class LevelSession {
public:
    struct Options {
        std::filesystem::path data;
        // Empty: the catalogue's first level.
        std::string levelID;
        bool repeatable = false;
        // The whole game instead of one level: the intro, then the season map (levelID unused).
        bool onMap = false;
    };

    // None, with the reason in `error`, when the start-up does not finish or the level cannot be
    // opened; the start-up is then taken down again.
    static std::unique_ptr<LevelSession> Start(const Options& options, std::string& error);
    // Writes what is left and takes the start-up down.
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // The open level; only without onMap.
    LevelView& View() { return *view; }
    // The game; only with onMap.
    GameView& Game() { return *game; }

private:
    LevelSession() = default;

    // Made first and let go last: everything below may read the clock.
    std::unique_ptr<Kovrel::ManualClock> clock;
    std::unique_ptr<Kovrel::MonotonicClockOverride> clockOverride;
    std::unique_ptr<GameLaunch> launch;
    std::unique_ptr<LevelView> view;
    std::unique_ptr<GameView> game;
};

} // namespace Pindlewood
