#pragma once

#include <string>

// The description of a level's backdrop. It travels with the level script at run time: the level
// map fills it in for every level whose button it places, and the puzzle space makes the backdrop
// from it when the level starts. Never stored.
namespace KMatchThree::Core {

struct LevelBackgroundInfo {
    // Body template name; empty: the level has no backdrop.
    std::string name;
    float offset = 0;
};

} // namespace KMatchThree::Core
