#include "board/Score.h"

#include "board/LevelEvents.h"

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
        if (before < threshold && value >= threshold)
            hub->onReachedTheStar.Raise();
    }
}

} // namespace KMatchThree::Core
