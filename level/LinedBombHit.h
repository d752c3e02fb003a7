#pragma once

#include "board/EffectCallbacks.h"
#include "level/BombHitBase.h"
#include "platform/SideFlags.h"

#include <memory>
#include <vector>

namespace KMatchThree {
class Field;
}

// The line hit: from the centre, lines run in every direction of `side` (a band of 2 * waveOffset
// + 1 parallel lines each) until they leave the field's area or meet a content that stops lines,
// which they hit. Missing cells inside the area do not stop them. The slots are hit ring by ring,
// one ring every 0.05 s of the field's clock, each slot pushed and then hit and scored. The lined
// bomb, the line mix and the line booster run one; the wave effect gets the lines.
namespace KMatchThree::Core {

class ExplosionParameters;
class HitContext;
class Slot;
class Slots;

class LinedBombHit final : public BombHitBase, public std::enable_shared_from_this<LinedBombHit> {
public:
    // Seconds between two rings.
    static constexpr float hitSpeed = 0.05f;

    // One line of the band during the walk.
    struct Line {
        Platform::SideFlags direction = Platform::SideFlags::Null;
        int offset = 0;
    };

    LinedBombHit();

    // Stored.
    Platform::SideFlags side = Platform::SideFlags::Null;
    int waveOffset = 0;
    std::shared_ptr<ExplosionParameters> explosion;

    // Of the current use.
    bool hitSelf = false;
    // Held weakly: the field owns the content that owns this hit.
    std::weak_ptr<Field> field;
    std::weak_ptr<Slots> slots;
    // The slots still to be hit.
    std::vector<std::shared_ptr<Slot>> hitGroup;
    // One record per line that reached at least one slot, shared with the wave effect.
    std::shared_ptr<Kovrel::Effects::LinedExplosionCallback::Lines> lineInfos;
    // Its driver is this hit, so lined bombs can tell a parallel wave.
    std::shared_ptr<HitContext> hitContext;

    // A slot whose content stops lines.
    static bool IsLineBreaker(const std::shared_ptr<Slot>& slot);

    // Walks the lines from an empty group and empty line records, and makes the hit record (which
    // announces the hit). The centre and the context must be set. With `hitSelf` the centre's own
    // slots are hit too, at ring 0.
    void Prepare(bool hitSelf);
    // The highlight over the record's slots, then the rings.
    Kovrel::Routine Logic() override;
    // The lines, for the owner's wave effect.
    std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> GetDestroyingEffectCallbacks() const override;

    // "side", "offset", "explosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<LinedBombHit> self);
};

} // namespace KMatchThree::Core
