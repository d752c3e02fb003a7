#include "board/SimpleModifier.h"

#include "board/LevelContentAnimator.h"

namespace KMatchThree::Core {

void SimpleModifier::OnChangeLayer(int) {
    if (lcAnimator)
        lcAnimator->PlayClip("LayerDown");
}

Kovrel::Routine SimpleModifier::Destroying() { return DestroyingOf(SharedAs<SimpleModifier>()); }

Kovrel::Routine SimpleModifier::DestroyingOf(std::shared_ptr<SimpleModifier> self) {
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
}

} // namespace KMatchThree::Core
