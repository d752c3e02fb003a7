#include "board/StraightChipPhysic.h"

#include "board/Slot.h"
#include "utility/RandomExtensions.h"

#include <array>
#include <span>

namespace KMatchThree::Core {

std::shared_ptr<Slot> StraightChipPhysic::GetFallingSlot(const std::shared_ptr<Slot>& slot) {
    if (!slot)
        return nullptr;
    // A falling map has a key per side at most: the candidates are kept on the stack.
    std::array<std::shared_ptr<Slot>, 9> candidates;
    std::size_t count = 0;
    for (auto& [side, target] : slot->falling)
        if (auto available = target.lock(); count < candidates.size() && IsAvailableForFalling(available))
            candidates[count++] = std::move(available);
    return Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(std::span(candidates.data(), count), &Random());
}

} // namespace KMatchThree::Core
