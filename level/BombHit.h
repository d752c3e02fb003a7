#pragma once

#include "level/BombHitBase.h"

#include <memory>
#include <vector>

// The area hit: every slot within a grid distance of the centre whose current content can still
// be destroyed, and the centre's own slots whatever they hold, hit at once with the reason
// BombExplosion. The area bomb, the explosion mix and the area-hit booster run one.
namespace KMatchThree::Core {

class ExplosionParameters;
class HitContext;
class Slot;

class BombHit : public BombHitBase {
public:
    // How the distance to the centre is measured: |dx| + |dy|, or max(|dx|, |dy|).
    enum class DistanceType { Four = 0, Eight = 1 };

    BombHit();

    // Stored.
    int distance = 1;
    DistanceType distanceType = DistanceType::Eight;
    // The push at the centre.
    std::shared_ptr<ExplosionParameters> explosion;

    // Of the current use: the slots in hit order, their hit record and the points the slot hits
    // returned.
    std::vector<std::shared_ptr<Slot>> hitGroup;
    std::shared_ptr<HitContext> hitContext;
    int scorePoints = 0;

    // Builds the group (from empty, so a reused hit reaches only its own centre's surroundings)
    // and its record (which announces the hit); needs the centre and the context set.
    void Prepare();
    // The push, the highlight over the group, then every slot of the group hit in order; the
    // points are summed in scorePoints, not credited. Ends in the step it starts, so the owner
    // that runs it keeps it alive.
    Kovrel::Routine Logic() override;

    // "distance", "distanceType", "explosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
