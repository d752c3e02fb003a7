#pragma once

#include <memory>
#include <string>
#include <vector>

// The ordered levels of one world, and the list of all worlds that the start-up fills from the
// level catalogue. A level's number and its place in the list are not reconciled: the number is
// whatever its header says.
namespace KMatchThree::Core {

class LevelScriptOrdered;

class LevelWorld {
public:
    explicit LevelWorld(std::string name) : name(std::move(name)) {}

    // Every world in catalogue order; replaced as a whole by the start-up.
    static std::vector<std::shared_ptr<LevelWorld>>& all();

    std::vector<std::shared_ptr<LevelScriptOrdered>> levels;
    std::string name;

    // The level with the 1-based number; none outside 1 .. the level count.
    std::shared_ptr<LevelScriptOrdered> GetLevel(int number) const;
};

} // namespace KMatchThree::Core
