#pragma once

#include "board/SlotContent.h"

// Jelly under the chip of a slot: every hit on the slot takes one of its layers together with the
// chip's hit, and the last one destroys it. The slot hits it (Slot::Hit); the destroying sequence
// runs its Destroying routine.
namespace KMatchThree::Core {

class Jelly : public LayeredContent<SlotModifier> {
public:
    Jelly();

    // Plays "LayerDown" once; the count is not used.
    void OnChangeLayer(int layer) override;
    // Leaves every slot first, then plays "Destroying" to its end.
    Kovrel::Routine Destroying() override;

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<Jelly> self);
};

} // namespace KMatchThree::Core
