#pragma once

#include "level/ChipMix.h"

#include <memory>

// The mix of one area hit around its slot: both chips are scored and removed at once, and only
// their rewards count; what the hit destroys scores nothing of its own.
namespace KMatchThree::Core {

class BombHit;

class ExplosionMix final : public ChipMix {
public:
    ExplosionMix();

    // Stored.
    std::shared_ptr<BombHit> hit;

    // Scores the two chips' rewards, takes the colour, hides and kills both.
    void Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) override;
    // The hit around the mix's slot.
    Kovrel::Routine Logic() override;

    // The mix keys, then "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<ExplosionMix> self);
};

} // namespace KMatchThree::Core
