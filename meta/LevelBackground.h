#pragma once

#include <string>

// The backdrop of a level. Its description travels with the level script at run time: the level
// map fills it in for every level whose button it places, and the puzzle space makes the backdrop
// from it when the level starts.
namespace KMatchThree::Core {

class LevelBackground {
public:
    struct Info {
        // Body template name; empty: the level has no backdrop.
        std::string name;
        float offset = 0;
    };
};

} // namespace KMatchThree::Core
