#pragma once

#include "platform/PlaySpace.h"

// The space of one level. The field uses its clock, its context (where the level script and the
// level's event hub are found), its root, its item-added event and its touch lookup.
namespace KMatchThree::Core {

class PuzzleSpace : public Platform::PlaySpace {
public:
    PuzzleSpace() : Platform::PlaySpace("PuzzleSpace") {}
};

} // namespace KMatchThree::Core
