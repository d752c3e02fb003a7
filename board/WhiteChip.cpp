/*
 * Hands a shared pointer to the chip to a static coroutine, whose frame keeps the chip alive until
 * its clip has ended.
 */
#include "board/WhiteChip.h"

#include "board/LevelContentAnimator.h"

namespace KMatchThree::Core {

Kovrel::Routine WhiteChip::Destroying() { return DestroyingOf(SharedAs<WhiteChip>()); }

Kovrel::Routine WhiteChip::DestroyingOf(std::shared_ptr<WhiteChip> self) {
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
}

bool WhiteChip::IsSuitableForNewSlot(const Level&, const SlotInfo&) const { return true; }

} // namespace KMatchThree::Core
