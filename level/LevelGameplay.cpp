/*
 * Makes LevelGameplay the content base type reported by classes derived from it.
 */
#include "level/LevelGameplay.h"

namespace KMatchThree::Core {

const Kovrel::Utilities::TypeInfo& LevelGameplay::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGameplay>();
}

} // namespace KMatchThree::Core
