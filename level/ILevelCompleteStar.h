#pragma once

#include "utility/Object.h"

// A star of the level-complete display, as the completion node drives it: which of the three it
// is, shown as earned with its animation, or as not earned. The presentation's LevelCompleteStar
// implements it; the node finds the stars among the tagged behaviours.
namespace KMatchThree::Core {

class ILevelCompleteStar : public virtual Kovrel::Object {
public:
    virtual int Number() const = 0;
    virtual void Award() = 0;
    virtual void No() = 0;
};

} // namespace KMatchThree::Core
