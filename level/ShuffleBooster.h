#pragma once

#include "level/FieldBoosterSlotBased.h"
#include "utility/Vector.h"

#include <memory>

// The shuffle booster: its box stands over the middle of the board; on the box's first "Open"
// every chip flies into it, the chips are shuffled among their slots (one item is spent when the
// shuffle finds an order with a move), and on the next "Open" they fly out to their new slots and
// the field falls again. Once the box's animation has ended (or when there is none), every wait
// for "Open" passes. Any slot with live content starts it.
namespace KMatchThree::Core {

class Chip;
class ExplosionParameters;

class ShuffleBooster final : public FieldBoosterSlotBased {
public:
    // The longest delay before a chip takes off, and the flight durations to draw from.
    static constexpr float MaxDelay = 0.3f;
    static constexpr float ArcHeight = 1.4f;

    ShuffleBooster();

    // Stored.
    std::shared_ptr<ExplosionParameters> putChipBouncing;

    bool FilterSlot(const Slot& slot) const override;
    bool IsAutoredeem() const override { return false; }
    Kovrel::Routine SlotLogic(std::shared_ptr<Slot> slot) override;

    // Routine: after a random delay, the chip flies to the target in an upward arc over 1 or 1.5 s
    // of the space clock and is put exactly on it.
    Kovrel::Routine MoveChip(std::shared_ptr<Chip> chip, Platform::Vector2 target);

    // After the field booster keys: "putChipBouncing".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine SlotLogicOf(std::shared_ptr<ShuffleBooster> self);
    static Kovrel::Routine MoveChipOf(std::shared_ptr<ShuffleBooster> self, std::shared_ptr<Chip> chip,
                                      Platform::Vector2 target);
};

} // namespace KMatchThree::Core
