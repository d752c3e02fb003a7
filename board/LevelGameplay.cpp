#include "board/LevelGameplay.h"

#include "board/ColorBake.h"

namespace KMatchThree::Core {

std::unique_ptr<ColorBake> LevelGameplay::GetColorBake() const { return nullptr; }

const Kovrel::Utilities::TypeInfo& LevelGameplay::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelGameplay>();
}

} // namespace KMatchThree::Core
