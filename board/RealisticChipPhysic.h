#pragma once

#include "board/ChipPhysic.h"

#include <functional>
#include <memory>
#include <vector>

// Chips fall straight first and otherwise slide diagonally, down-left before down-right. A slide
// past an open side neighbour is refused while a chip stands above the sliding chip or while the
// target is fed straight from a generator in this gravity phase, so that chips do not slide into
// slots the generators fill anyway. The generator-fed slots are found again at the start of every
// phase.
//
// The inner straight rule is never added to the field, so its choice among several straight
// targets draws from a generator of its own made from the global one, not from the level's seed.
namespace KMatchThree::Core {

class Slots;
class StraightChipPhysic;

class RealisticChipPhysic : public ChipPhysic {
public:
    // The generator slots and every slot reachable from them along falling targets without
    // entering a blocked slot; valid until the next phase.
    std::vector<std::shared_ptr<Slot>> straightSlots;
    const std::shared_ptr<StraightChipPhysic> straightPhysic;
    // Work lists of the search.
    std::vector<std::shared_ptr<Slot>> closed;
    std::vector<std::shared_ptr<Slot>> opened;

    RealisticChipPhysic();

    // The field's slot map; none before the physic joined a field. Held weakly: the field owns it.
    std::shared_ptr<Slots> slots() const { return slotsRef.lock(); }

    std::shared_ptr<Slot> GetFallingSlot(const std::shared_ptr<Slot>& slot) override;
    void OnStartGravity() override;
    // The level content steps, then the field's slot map.
    void OnAddToSpace(Platform::PlaySpace& space) override;

private:
    bool IsStraight(const std::shared_ptr<Slot>& slot) const;
    // Whether a chip may slide into the available diagonal `target`: the side neighbour does not
    // stop it (asking whether a chip stands above only when it matters).
    bool Slide(const std::shared_ptr<Slot>& target, const std::shared_ptr<Slot>& side,
               const std::function<bool()>& chipAbove) const;

    std::weak_ptr<Slots> slotsRef;
};

} // namespace KMatchThree::Core
