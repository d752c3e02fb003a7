/*
 * Keeps the shared list of worlds and finds a level by its place.
 */
#include "board/LevelWorld.h"

#include "board/LevelScriptOrdered.h"

namespace KMatchThree::Core {

std::vector<std::shared_ptr<LevelWorld>>& LevelWorld::all() {
    static std::vector<std::shared_ptr<LevelWorld>> worlds;
    return worlds;
}

std::shared_ptr<LevelScriptOrdered> LevelWorld::GetLevel(int number) const {
    // Number 0 would pass the size test and wrap to a huge index, hence the lower bound.
    if (number < 1 || static_cast<std::size_t>(number) > levels.size())
        return nullptr;
    return levels[static_cast<std::size_t>(number) - 1];
}

} // namespace KMatchThree::Core
