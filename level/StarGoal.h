#pragma once

#include "level/ISlotRatingProvider.h"
#include "level/LevelGoal.h"

#include <memory>

// A goal of a star: complete once the level's score reaches star `starCount` (1 to 3; any other
// number never completes). Its counter shows how many of the stars up to it are still missing.
namespace KMatchThree::Core {

class Score;

class StarGoal : public LevelGoalWithIcon, public ISlotRatingProvider {
public:
    // Stored under "count".
    int starCount = 3;
    // Taken from the puzzle space when the goal is added (its script events too).
    std::shared_ptr<Score> score;
    // Stars reached since the goal was added.
    int stars = 0;

    bool IsComplete() override;
    bool IsFailed() override { return false; }
    std::string GetCounterValue() override;
    // 0 once complete; else the score reward of the slot's current content when it is
    // destroyable.
    int RateSlot(const std::shared_ptr<Slot>& slot) override;

    // The goal's steps, then the score and the stars reached.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // The goal keys, then "count".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    void OnReachedTheStar();

    Kovrel::ScopedHandler<> starHandler;
};

} // namespace KMatchThree::Core
