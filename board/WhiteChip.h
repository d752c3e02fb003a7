#pragma once

#include "board/Chip.h"

// A destroyable chip that shuffles may move: its destruction plays "Destroying" to its end. The
// base of the plain coloured chip and the coconut candy.
namespace KMatchThree::Core {

class Level;
class SlotInfo;

class WhiteChip : public DestroyableContent<Chip>, public virtual IShuffled {
public:
    // Plays "Destroying" and waits for its end (at once for a body without the clip).
    Kovrel::Routine Destroying() override;
    // Whether the level editor may place the chip in a new slot: in every slot.
    virtual bool IsSuitableForNewSlot(const Level& level, const SlotInfo& slotInfo) const;

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<WhiteChip> self);
};

} // namespace KMatchThree::Core
