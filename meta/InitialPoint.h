#pragma once

// The game's start-up steps. The level catalogue step reads the headers of every ordered level
// and groups them into the worlds of the level map.
namespace KMatchThree {

class InitialPoint {
public:
    // Reads "LevelsPreview.ks" of the folder "LevelScriptOrdered" (a missing or empty text gives
    // no levels) and replaces LevelWorld::all with one world per world name, in the order of each
    // name's first level, its levels in catalogue order. Then the levels count as loaded.
    static void LoadLevels();
    static bool IsLevelsLoaded() { return levelsLoaded; }

private:
    inline static bool levelsLoaded = false;
};

} // namespace KMatchThree
