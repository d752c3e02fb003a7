/*
 * Adds points to a capped total, then announces the gain and the stars it crossed. The total
 * changes before any event is raised, so listeners already read the new value.
 */
#include "board/Score.h"

#include "board/LevelEvents.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <limits>

namespace KMatchThree::Core {

void Score::AddScore(int points) {
    if (points <= 0)
        return;
    const int before = value;
    // A run of huge rewards must not wrap the total round to a negative score.
    value =
        before > std::numeric_limits<int>::max() - points ? std::numeric_limits<int>::max() : before + points;
    auto hub = events.lock();
    if (!hub)
        return;
    hub->onAddScore.Raise(points);
    for (int star = 1; star <= 3; ++star) {
        int threshold = stars.GetValue(star);
        // With thresholds 100, 200 and 300, a step from 50 to 250 raises this twice; a later step
        // to 260 raises nothing.
        if (before < threshold && value >= threshold)
            hub->onReachedTheStar.Raise();
    }
}

bool Score::StarIsReached(int star) const {
    if (star < 1 || star > 3)
        return false;
    return value >= stars.GetValue(star);
}

void Score::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    auto hub = space.Context()->GetArgument<LevelScriptEvents>();
    // Replaces a hub given earlier, even when the context has none.
    events = hub;
    if (hub)
        hub->onAddScore.Raise(0);
}

void Score::Serialize(Kovrel::Serialization::Writer& writer) const {
    SpaceEntity::Serialize(writer);
    writer.Write("score", value);
}

// Raises no events; the next addition is compared with the restored total.
void Score::Deserialize(Kovrel::Serialization::Reader& reader) {
    SpaceEntity::Deserialize(reader);
    reader.Read("score", value);
}

} // namespace KMatchThree::Core
