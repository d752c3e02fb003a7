#pragma once

#include "board/Chip.h"

// A chip without colour that the player brings down to an ingredient target. It falls like any
// chip but ignores hits anywhere else; standing on a target it is collected, by the ingredient
// reaction after a match or a fall, or by a hit on the target's slot (a match or a bomb there):
// collecting scores it, reports it to the level's collection goals through onStartDestroying and
// plays its leaving clip, after which it leaves its slot.
namespace KMatchThree::Core {

class Ingredient : public DestroyableContent<Chip> {
public:
    // Standing on a slot that holds an ingredient target.
    bool IsCollected() const;
    // Only a collected ingredient takes hits.
    bool CanBeHit(const std::shared_ptr<HitContext>& context) const override;
    // A hit on a target: the leaving of Collecting, run to its end.
    Kovrel::Routine Destroying() override;
    // The reaction's way: the score, onStartDestroying with a hit record of the reason Reaction on
    // its slot, then Collecting on the field's scheduler. The ingredient is neither destroying nor
    // killed; it stays on the field without a slot.
    void Collect();

protected:
    // Plays "Destroying" to its end, then leaves its slots.
    virtual Kovrel::Routine Collecting();

private:
    static Kovrel::Routine DestroyingOf(std::shared_ptr<Ingredient> self);
    static Kovrel::Routine CollectingOf(std::shared_ptr<Ingredient> self);
};

} // namespace KMatchThree::Core
