#pragma once

#include "level/MatchThreeGameplay.h"
#include "utility/Object.h"

#include <memory>

namespace KMatchThree {
class Field;
}

// The hand that points out a swap, as the swap tutorial starts it: it moves to and fro between the
// move's two slots on the field's scheduler until the gameplay's next turn, then hides and goes.
// The presentation's HelperHand implements it on the hand's template.
namespace KMatchThree::Core {

class IHelperHand : public virtual Kovrel::Object {
public:
    virtual void Animate(const MatchThreeGameplay::Move& move, const std::shared_ptr<Field>& field) = 0;
};

} // namespace KMatchThree::Core
