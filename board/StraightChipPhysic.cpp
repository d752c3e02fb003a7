#include "board/StraightChipPhysic.h"

#include "board/Slot.h"
#include "utility/RandomExtensions.h"

#include <vector>

namespace KMatchThree::Core {

std::shared_ptr<Slot> StraightChipPhysic::GetFallingSlot(const std::shared_ptr<Slot>& slot) {
    if (!slot)
        return nullptr;
    std::vector<std::shared_ptr<Slot>> candidates;
    for (auto& [side, target] : slot->falling)
        if (auto available = target.lock(); IsAvailableForFalling(available))
            candidates.push_back(std::move(available));
    return Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(candidates, &Random());
}

} // namespace KMatchThree::Core
