#pragma once

#include "board/ChipPhysic.h"

// Chips fall only along their slot's falling directions: to one of the available targets, picked
// with the physic's own generator (more than one only where the gravity table gives a slot several
// directions).
namespace KMatchThree::Core {

class StraightChipPhysic : public ChipPhysic {
public:
    std::shared_ptr<Slot> GetFallingSlot(const std::shared_ptr<Slot>& slot) override;
};

} // namespace KMatchThree::Core
