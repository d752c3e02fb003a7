#pragma once

#include "utility/Object.h"
#include "utility/Routine.h"

#include <memory>

// A special chip that a mix can hand its work to: the chip of the lower priority becomes the
// centre, takes what it needs of the other and runs the mix itself (MixableChipMix).
namespace KMatchThree::Core {

class Chip;

class IMixableChip : public virtual Kovrel::Object {
public:
    virtual int MixPriority() const = 0;
    virtual void SetMixPriority(int value) = 0;
    // Takes over what the centre needs of the other chip, which is then hidden and killed.
    virtual void PrepareMixWith(const std::shared_ptr<Chip>& secondChip) = 0;
    virtual Kovrel::Routine MixLogic() = 0;
};

} // namespace KMatchThree::Core
