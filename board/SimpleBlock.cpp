/*
 * Sets a new block to one layer with a reward of 1, and plays its layer and destroying clips.
 */
#include "board/SimpleBlock.h"

#include "board/LevelContentAnimator.h"

namespace KMatchThree::Core {

SimpleBlock::SimpleBlock() {
    reward = 1;
    count = 1;
    current = 1;
    layerReward = 1;
}

void SimpleBlock::OnChangeLayer(int) {
    if (lcAnimator)
        lcAnimator->PlayClip("LayerDown");
}

Kovrel::Routine SimpleBlock::Destroying() { return DestroyingOf(SharedAs<SimpleBlock>()); }

// The shared pointer parameter keeps the block alive across the wait, even after BreakParent has
// detached it.
Kovrel::Routine SimpleBlock::DestroyingOf(std::shared_ptr<SimpleBlock> self) {
    self->OnChangeLayer(self->layer());
    self->BreakParent();
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
}

} // namespace KMatchThree::Core
