#pragma once

#include "utility/Object.h"

#include <memory>

// Members of a field's context that say how much hitting a slot would help the player: the
// goals that want something destroyed there, and the jumping bomb's own rating. Whoever picks a
// target sums the answers of every provider per slot.
namespace KMatchThree::Core {

class Slot;

class ISlotRatingProvider : public virtual Kovrel::Object {
public:
    virtual int RateSlot(const std::shared_ptr<Slot>& slot) = 0;
};

} // namespace KMatchThree::Core
