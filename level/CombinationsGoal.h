#pragma once

#include "level/LevelGoal.h"

#include <optional>

// A goal of a number of matches: every match the rule set resolves (onMatchSoultion) takes one
// off. Complete at 0 or below, and its counter never shows less than 0.
namespace KMatchThree::Core {

class MatchSolution;

class CombinationsGoal : public LevelGoalWithIcon {
public:
    // Matches still to make; set by the design's CollectionSizeVariable.
    int count = 12;

    bool IsComplete() override { return count <= 0; }
    bool IsFailed() override { return false; }
    std::string GetCounterValue() override;

    // The goal's kinds, then CollectionSizeVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // A CollectionSizeVariable sets the count (its "all" means nothing here).
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The goal's steps, then the level events' matches.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

private:
    void OnMatch();

    Kovrel::ScopedHandler<const std::shared_ptr<MatchSolution>&> matchHandler;
};

} // namespace KMatchThree::Core
