#pragma once

#include "board/LevelStars.h"
#include "platform/SpaceEntity.h"

#include <memory>

namespace KMatchThree {
class LevelScriptEvents;
}

// The level's score: a space entity of the puzzle space that counts the points gained so far and
// measures them by the level's star thresholds. The level script's pipeline makes one per level
// run, and the gameplay reaches it for every scored hit, bomb, mix, booster and bonus. Each
// addition is announced through the level script's events, and so is every star it newly reaches.
namespace KMatchThree::Core {

class Score : public Platform::SpaceEntity {
public:
    Score() = default;
    explicit Score(LevelStars stars, const std::shared_ptr<LevelScriptEvents>& events = nullptr)
        : stars(stars), events(events) {}

    LevelStars stars;

    // The points so far; 0 at first, it only grows.
    int Value() const { return value; }
    // Where the additions and the stars are announced; held weakly (the space owns the hub).
    void SetEvents(const std::shared_ptr<LevelScriptEvents>& hub) { events = hub; }

    // Ignores points of 0 or less; otherwise adds them (the total stops at the largest 32-bit
    // value), raises onAddScore with the points, then onReachedTheStar once for each of the
    // first, second and third thresholds that this addition reached and the score had not.
    void AddScore(int points);
    // How many stars the value reaches (0 to 3).
    int StarCount() const { return stars.GetCount(value); }
    // Whether the value reaches star 1, 2 or 3; false for any other number.
    bool StarIsReached(int star) const;

    // Takes the level script's events from the space's context and raises onAddScore(0) once, so
    // that whoever shows the score starts from it.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // The entity's keys, then "score".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    int value = 0;
    std::weak_ptr<LevelScriptEvents> events;
};

} // namespace KMatchThree::Core
