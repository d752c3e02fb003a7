#pragma once

#include "level/ChipMix.h"

#include <memory>

// The line mix: both chips' rewards are scored and the chips hidden and killed at once, and a
// line hit from the mix's slot (prepared then, so its record is made at once) runs once the mix
// acts; its wave slots score one by one. The mix effect gets the lines.
namespace KMatchThree::Core {

class LinedBombHit;

class LineExplosionMix final : public ChipMix {
public:
    LineExplosionMix();

    // Stored.
    std::shared_ptr<LinedBombHit> hit;

    void Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) override;
    Kovrel::Routine Logic() override;
    // The mix's repaint, then the lines.
    std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> GetEffectCallbacks() const override;

    // The mix keys, then "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<LineExplosionMix> self);
};

} // namespace KMatchThree::Core
