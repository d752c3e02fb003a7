#pragma once

#include "level/BombChipBase.h"

#include <memory>

// The area bomb: a coloured bomb that matches like a plain chip and, when it goes off, hits the
// slots around it (its BombHit). Its own reward is not scored by the hit that sets it off: it
// waits in scorePoints and is credited together with whatever the explosion scored, in one score
// label at the bomb's slot.
namespace KMatchThree::Core {

class BombHit;

class Bomb : public BombChipBase, public IColored {
public:
    Bomb();

    // Stored; copied with the bomb.
    std::shared_ptr<BombHit> hit;
    // Not stored: the points the bomb credits once it has exploded.
    int scorePoints = 0;

    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }

    // The chip's placement, then the reward moves into scorePoints (and scoreReward becomes 0).
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // The hit around the bomb's slot; its points and the bomb's own credited (and shown at the
    // bomb's slot) when above 0; the bomb leaves its slots, plays "Destroying" to its end and,
    // where waiting is allowed, pauses 0.1 s of its clock.
    Kovrel::Routine Exploding() override;

    // The bomb keys, then "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine ExplodingOf(std::shared_ptr<Bomb> self);
};

} // namespace KMatchThree::Core
