#pragma once

#include "board/LevelStars.h"

#include <memory>

namespace KMatchThree {
class LevelScriptEvents;
}

// The level's score: the points gained so far and the star thresholds they are measured by. The
// level script's pipeline makes one per level run in the puzzle space, and the gameplay reaches it
// for every scored hit. Each addition is announced through the level script's events, and so is
// every star it newly reaches.
namespace KMatchThree::Core {

class Score {
public:
    Score() = default;
    Score(LevelStars stars, const std::shared_ptr<LevelScriptEvents>& events)
        : stars(stars), events(events) {}

    LevelStars stars;

    int Value() const { return value; }
    // Where the additions and the stars are announced; held weakly (the space owns the hub).
    void SetEvents(const std::shared_ptr<LevelScriptEvents>& value) { events = value; }

    // Ignores points of 0 or less; otherwise adds them (the total stops at the largest 32-bit
    // value), raises onAddScore with the points, then onReachedTheStar once for each of the
    // first, second and third thresholds that this addition reached and the score had not.
    void AddScore(int points);

private:
    int value = 0;
    std::weak_ptr<LevelScriptEvents> events;
};

} // namespace KMatchThree::Core
