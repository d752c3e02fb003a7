/*
 * Counts matches down directly in count, with no separate tally or latch: OnAddToSpace subscribes
 * to the match event and OnMatch takes one off each time. Setup has to come first, since it
 * overwrites count and a goal already at 0 does not subscribe.
 */
#include "level/CombinationsGoal.h"

#include "board/LevelEvents.h"
#include "level/CollectionSizeVariable.h"
#include "platform/RefreshAllUI.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;

std::string CombinationsGoal::GetCounterValue() { return std::to_string(std::max(count, 0)); }

Kovrel::Routine CombinationsGoal::GetVariblesTypes() const {
    co_yield LevelGoalWithIcon::GetVariblesTypes();
    co_yield &TypeOf<CollectionSizeVariable>();
}

void CombinationsGoal::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelGoalWithIcon::SetupVariable(variable);
    if (auto size = std::dynamic_pointer_cast<CollectionSizeVariable>(variable))
        count = size->count;
}

void CombinationsGoal::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGoalWithIcon::OnAddToSpace(space);
    if (!events || IsComplete())
        return;
    std::weak_ptr<CombinationsGoal> weak = SharedAs<CombinationsGoal>();
    matchHandler = {events, events->onMatchSoultion, [weak](const std::shared_ptr<MatchSolution>&) {
                        if (auto self = weak.lock())
                            self->OnMatch();
                    }};
}

void CombinationsGoal::OnRemoveFromSpace(Platform::PlaySpace& space) {
    matchHandler.Remove();
    LevelGoalWithIcon::OnRemoveFromSpace(space);
}

void CombinationsGoal::OnMatch() {
    --count;
    // With 12 to make, the twelfth match brings count to 0 and drops the handler, so later matches
    // neither lower it nor refresh the UI.
    if (IsComplete())
        matchHandler.Remove();
    Platform::RefreshAllUI();
}

} // namespace KMatchThree::Core
