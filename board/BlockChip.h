#pragma once

#include "board/Chip.h"

// A falling blocker: matches in neighbouring slots hit it, and with "breakLines" set it stops line
// hits. Its destruction takes it out of its slots first (the slot below the chips above frees at
// once), then plays "Destroying" to its end. The base of the virus.
namespace KMatchThree::Core {

class BlockChip : public DestroyableContent<Chip>, public INearHitDestroyable, public ILineBreaker {
public:
    bool BreakTheLine() const override { return Chip::BreakTheLine(); }
    Kovrel::Routine Destroying() override;

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<BlockChip> self);
};

} // namespace KMatchThree::Core
