#pragma once

#include "board/LevelBackgroundInfo.h"

// The backdrop of a level, made from the description the level script carries.
namespace KMatchThree::Core {

class LevelBackground {
public:
    using Info = LevelBackgroundInfo;
};

} // namespace KMatchThree::Core
