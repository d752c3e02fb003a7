#pragma once

#include "level/IHelperHand.h"
#include "platform/ContextBehaviour.h"
#include "utility/Routine.h"

#include <memory>

// The hand that shows a suggested swap: it joins the field's context and moves to and fro between
// the move's two slots (from the slot that does not hold the match towards the one that does), an
// eased go and return every 4 s of space time, or 4 times its sampled clip's length, until the
// gameplay's next turn; then it plays "Hide" and goes. Its routine runs on the field's scheduler,
// so removing the field stops it.
namespace KMatchThree::Core {

class HelperHand final : public Platform::ComponentOf<HelperHand, Platform::ContextBehaviour>,
                         public IHelperHand {
public:
    void Animate(const MatchThreeGameplay::Move& move, const std::shared_ptr<Field>& field) override;
    // Taken from the pool again: nothing to reset.
    void Rollout() {}

private:
    static Kovrel::Routine Hand(std::shared_ptr<HelperHand> self, MatchThreeGameplay::Move move,
                                std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
