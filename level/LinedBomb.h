#pragma once

#include "level/BombChipBase.h"

#include <memory>

// The lined bomb: a coloured bomb whose destruction sends waves along its lines (its
// LinedBombHit), prepared as its destroying starts so that its wave effect gets the lines. A
// lined bomb set off by a wave parallel to its own lines fires across them instead. Its own
// reward is scored by the hit that sets it off; the wave scores slot by slot.
namespace KMatchThree::Core {

class LinedBombHit;

class LinedBomb final : public BombChipBase, public IColored {
public:
    LinedBomb();

    // Stored; copied with the bomb.
    std::shared_ptr<LinedBombHit> hit;

    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }

    // A wave of a lined hit with the same sides turns this bomb's sides by 90 degrees; then as
    // any content.
    bool CanBeHit(const std::shared_ptr<HitContext>& context) const override;
    // Prepares the hit around the bomb's own slot.
    void OnStartDestroying() override;
    // The content's repaint, then the lines.
    std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> GetDestroyingEffectCallbacks() const override;
    // "Destroying" plays while the wave runs, and is completed after it.
    Kovrel::Routine Exploding() override;

    // The bomb keys, then "hit".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine ExplodingOf(std::shared_ptr<LinedBomb> self);
};

} // namespace KMatchThree::Core
