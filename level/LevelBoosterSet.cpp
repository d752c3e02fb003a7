/*
 * Decides which boosters a level offers by looking up their IDs in a list that a design variable
 * fills in when the level is set up.
 */
#include "level/LevelBoosterSet.h"

#include "level/BoosterSetVariable.h"
#include "level/LevelBooster.h"

#include <algorithm>

namespace KMatchThree::Core {

// A booster without an ID is never admitted, and an empty list admits none.
bool LevelBoosterSet::Filter(const LevelBooster& booster) const {
    const auto id = booster.GetID();
    return id && std::find(boosterIDs.begin(), boosterIDs.end(), *id) != boosterIDs.end();
}

Kovrel::Routine LevelBoosterSet::GetVariblesTypes() const {
    co_yield LevelBoosterSetBase::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<BoosterSetVariable>();
}

void LevelBoosterSet::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelBoosterSetBase::SetupVariable(variable);
    // A variable without a list leaves the present IDs unchanged.
    if (auto set = std::dynamic_pointer_cast<BoosterSetVariable>(variable); set && set->IDs)
        boosterIDs = *set->IDs;
}

} // namespace KMatchThree::Core
