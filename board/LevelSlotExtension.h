#pragma once

#include "board/LevelContent.h"

// The base of the field extensions that work on the field's slots (gravitation, walls). They are
// added after the slots are created, filled and first baked, so they find the whole board.
namespace KMatchThree::Core {

class LevelSlotExtension : public LevelExtension {
protected:
    LevelSlotExtension() = default;
};

} // namespace KMatchThree::Core
