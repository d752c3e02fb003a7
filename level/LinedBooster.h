#pragma once

#include "level/FieldBoosterSlotBased.h"

#include <memory>

// The line booster: a line-wave hit from the chosen slot, the slot itself included.
namespace KMatchThree::Core {

class LinedBombHit;

class LinedBooster final : public FieldBoosterHitBased {
public:
    LinedBooster();

    // Stored.
    std::shared_ptr<LinedBombHit> hit;

    // After the field booster keys: "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Kovrel::Routine HitSlot(std::shared_ptr<Slot> slot) override;
};

} // namespace KMatchThree::Core
