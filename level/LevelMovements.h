#pragma once

#include "level/LevelLimitation.h"

// The move counter: 15 moves unless the design's count sets 2 or more (0 and 1 are ignored, so
// the smallest limit is 2). It never goes below 0, and its bodies show the moves left.
namespace KMatchThree::Core {

class LevelMovements : public LevelLimitation {
public:
    int movesLeft = 15;

    void UpdateCounter(LevelLimitationBody& body) override;
    bool AllowToMove() const override { return movesLeft > 0; }
    int GetUnits(int max) const override;
    void OnMove() override;
    void OnBonusCreated() override { OnMove(); }

    // The base kinds, then CountVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
};

} // namespace KMatchThree::Core
