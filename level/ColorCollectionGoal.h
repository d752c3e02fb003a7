#pragma once

#include "board/ItemColorInfo.h"
#include "level/CollectionGoal.h"

namespace Platform {
class Sprite;
}

// Collects chips of one colour. The design names a design colour; when the goal is added it is
// converted by the level's colour settings into the colour ID the field uses (-1, which matches
// nothing, when the level does not map it). Only chips of exactly that Known colour count, so
// universal and not yet coloured chips never do. Its icon is the level's chip picture of that
// colour, and its counters are repainted in it.
namespace KMatchThree::Core {

class ColorCollectionGoal : public CollectionGoal {
public:
    // Set by the design's ColoredVariable; the field's colour once the goal is added.
    ItemColorInfo colorInfo;
    std::shared_ptr<Platform::Sprite> icon;

    bool IsUnique() const override { return false; }
    bool ContentFilter(const std::shared_ptr<SlotContent>& content) const override;
    std::shared_ptr<Platform::Sprite> GetIcon() const override { return icon; }
    void OnCounterCreated(const std::shared_ptr<LevelGoalCounter>& counter) override;

    // The collection kinds, then ColoredVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
    // The colour and the icon first, then the collection goal's steps.
    void OnAddToSpace(Platform::PlaySpace& space) override;
};

} // namespace KMatchThree::Core
