#pragma once

#include "level/FieldBoosterSlotBased.h"

#include <memory>

// The area booster: an area bomb hit around the chosen slot; its points go to the score.
namespace KMatchThree::Core {

class BombHit;

class WrappedBooster final : public FieldBoosterHitBased {
public:
    WrappedBooster();

    // Stored.
    std::shared_ptr<BombHit> hit;

    // After the field booster keys: "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Kovrel::Routine HitSlot(std::shared_ptr<Slot> slot) override;
};

} // namespace KMatchThree::Core
