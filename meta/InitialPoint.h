#pragma once

#include "utility/Routine.h"

#include <functional>
#include <string>

// The game's start-up routine (launch order 1000): the frame rate and screen sleep, the
// "Copyright" label, the debug actions of the group "Levels", and the loading of the level
// catalogue, whose headers it groups into the worlds of the level map. The loading runs beside
// the later launch steps; the puzzle space and the level map wait for IsLevelsLoaded.
namespace KMatchThree {

class InitialPoint {
public:
    static Kovrel::Routine Logic();
    // One frame, then LoadLevels.
    static Kovrel::Routine LevelsLoading();
    // Reads "LevelsPreview.ks" of the folder "LevelScriptOrdered" (a missing or damaged file is
    // logged and gives no levels) and replaces LevelWorld::all with one world per world name, in the order of each
    // name's first level, its levels in catalogue order; adds the debug action "Unlock All
    // Levels". The flag is clear while it runs and set at its end, with or without levels.
    static void LoadLevels();
    static bool IsLevelsLoaded() { return levelsLoaded; }

    // Stores best score 1 for every level of every world whose record is missing or holds no
    // positive score, so the whole map opens; then marks the player data dirty and refreshes
    // all UI.
    static void UnlockAllLevels();

    // Opens the level map with the ID; set by the level map.
    inline static std::function<void(const std::string& mapID)> showLevelMap;

private:
    inline static bool levelsLoaded = false;
};

} // namespace KMatchThree
