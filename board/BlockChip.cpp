/*
 * Keeps a destroyed blocker alive through the coroutine's own shared pointer while it leaves its
 * slots and plays its clip.
 */
#include "board/BlockChip.h"

#include "board/LevelContentAnimator.h"

namespace KMatchThree::Core {

Kovrel::Routine BlockChip::Destroying() { return DestroyingOf(SharedAs<BlockChip>()); }

Kovrel::Routine BlockChip::DestroyingOf(std::shared_ptr<BlockChip> self) {
    self->BreakParent();
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
}

} // namespace KMatchThree::Core
