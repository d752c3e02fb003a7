#pragma once

#include "board/SlotContent.h"

// A box in one slot: an obstacle or hole for falling chips that loses a layer to each hit,
// including the hit of a match beside it, and that stops line hits when its design says so. The
// slot hits it (Slot::Hit); the destroying sequence runs its Destroying routine.
namespace KMatchThree::Core {

class SimpleBlock : public LayeredContent<Block>, public INearHitDestroyable, public ILineBreaker {
public:
    SimpleBlock();

    bool BreakTheLine() const override { return Block::BreakTheLine(); }
    // Plays "LayerDown" once; the count is not used.
    void OnChangeLayer(int layer) override;
    // Asks for "LayerDown" once more, leaves every slot, then plays "Destroying" to its end: the
    // slot is free while the clip plays.
    Kovrel::Routine Destroying() override;

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<SimpleBlock> self);
};

} // namespace KMatchThree::Core
