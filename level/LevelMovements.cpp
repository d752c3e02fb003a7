/*
 * Keeps the moves left as one number, which each spent move lowers and the design's count may
 * replace; both changes rewrite the counters at once.
 */
#include "level/LevelMovements.h"

#include "board/ContentInfoVariable.h"
#include "level/LevelLimitationBody.h"

#include <algorithm>
#include <string>

namespace KMatchThree::Core {

void LevelMovements::UpdateCounter(LevelLimitationBody& body) { body.SetText(std::to_string(movesLeft)); }

// With 7 moves left and a max of 5 the answer is 5; with 3 left it is 3.
int LevelMovements::GetUnits(int max) const { return std::min(movesLeft, max); }

void LevelMovements::OnMove() {
    // At 0 the subtraction gives -1, which the clamp lifts back to 0.
    movesLeft = std::max(movesLeft - 1, 0);
    UpdateCounters();
}

Kovrel::Routine LevelMovements::GetVariblesTypes() const {
    co_yield LevelLimitation::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<CountVariable>();
}

void LevelMovements::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelLimitation::SetupVariable(variable);
    auto count = std::dynamic_pointer_cast<CountVariable>(variable);
    if (!count || count->value < 2)
        return;
    movesLeft = count->value;
    UpdateCounters();
}

} // namespace KMatchThree::Core
