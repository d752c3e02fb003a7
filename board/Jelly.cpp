/*
 * Starts jelly with one layer and plays its clips for a lost layer and for its end.
 */
#include "board/Jelly.h"

#include "board/LevelContentAnimator.h"

namespace KMatchThree::Core {

Jelly::Jelly() {
    reward = 1;
    count = 1;
    current = 1;
    layerReward = 1;
}

void Jelly::OnChangeLayer(int) {
    if (lcAnimator)
        lcAnimator->PlayClip("LayerDown");
}

Kovrel::Routine Jelly::Destroying() { return DestroyingOf(SharedAs<Jelly>()); }

Kovrel::Routine Jelly::DestroyingOf(std::shared_ptr<Jelly> self) {
    // After this, self keeps the jelly alive until the clip ends.
    self->BreakParent();
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
}

} // namespace KMatchThree::Core
