#pragma once

#include "board/Reaction.h"
#include "board/SlotContent.h"

// A slot modifier of the level design where ingredients are collected: an ingredient standing on
// its slot takes hits there, and the ingredient reaction collects it after every match and fall.
// Hits never remove the target itself. Its slot reaches a little lower, so the board's edge
// leaves room for the target's mark under the slot.
namespace KMatchThree::Core {

class IngredientTarget : public SlotModifier, public ISlotRectModifier {
public:
    // Collects the ingredients that stand on targets after a match or a fall, then holds the turn
    // until every one of them has left its slot; gravity runs next. The first target of a field
    // makes it, and the first run on a field without targets kills it.
    class IngredientTargetReaction : public Reaction {
    public:
        int GetPriority() const override { return 2; }
        Type GetReactionType() const override { return Type::Match | Type::Gravity; }
        Kovrel::Routine React() override;

    private:
        static Kovrel::Routine ReactOf(std::shared_ptr<IngredientTargetReaction> self);
    };

    // The slot steps, then the field's ingredient reaction.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // The lower edge goes down to 0.525 under the target when that is lower; the top stays.
    Platform::Rect ModifySlotRect(Platform::Rect rect) const override;
};

} // namespace KMatchThree::Core
