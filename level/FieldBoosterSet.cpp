/*
 * Decides which field boosters a level admits by looking their IDs up in a list. SetupVariable
 * copies that list from the design variable and Filter searches it; the stored data adds only the
 * turn flag, not the list.
 */
#include "level/FieldBoosterSet.h"

#include "level/BoosterSetVariable.h"
#include "level/FieldBooster.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace KMatchThree::Core {

void FieldBoosterSetBase::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelExtension::Serialize(writer);
    writer.Write("countsTurn", countsTurn);
}

void FieldBoosterSetBase::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelExtension::Deserialize(reader);
    reader.Read("countsTurn", countsTurn);
}

bool FieldBoosterSet::Filter(const FieldBooster& booster) const {
    // A booster without an ID is refused, and an empty list admits none.
    const auto id = booster.GetID();
    return id && std::find(boosterIDs.begin(), boosterIDs.end(), *id) != boosterIDs.end();
}

Kovrel::Routine FieldBoosterSet::GetVariblesTypes() const {
    co_yield FieldBoosterSetBase::GetVariblesTypes();
    co_yield &Kovrel::Utilities::TypeOf<BoosterSetVariable>();
}

void FieldBoosterSet::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    FieldBoosterSetBase::SetupVariable(variable);
    // Other variables, and a set variable without a list, leave the IDs unchanged.
    if (auto set = std::dynamic_pointer_cast<BoosterSetVariable>(variable); set && set->IDs)
        boosterIDs = *set->IDs;
}

} // namespace KMatchThree::Core
