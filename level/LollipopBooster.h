#pragma once

#include "level/FieldBoosterSlotBased.h"

#include <memory>

// The single-hit booster: pushes the chips around the chosen slot, then the player's own hit on
// that slot, scored.
namespace KMatchThree::Core {

class ExplosionParameters;

class LollipopBooster final : public FieldBoosterHitBased {
public:
    LollipopBooster();

    // Stored.
    std::shared_ptr<ExplosionParameters> hitBouncing;

    // After the field booster keys: "hitBouncing".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Kovrel::Routine HitSlot(std::shared_ptr<Slot> slot) override;
};

} // namespace KMatchThree::Core
