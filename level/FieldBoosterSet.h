#pragma once

#include "board/LevelContent.h"

#include <memory>
#include <string>
#include <vector>

// Which field boosters a level offers: a field extension of the level (at most one). The set of
// all admits every field booster; the plain set admits those whose ID its "set" design variable
// lists. "countsTurn" (off by default) makes every use of a slot booster that spent an item
// count as one turn of the level, as a move does.
namespace KMatchThree::Core {

class FieldBooster;

class FieldBoosterSetBase : public LevelExtension {
public:
    // Stored.
    bool countsTurn = false;

    virtual bool Filter(const FieldBooster& booster) const = 0;

    // After the level content keys: "countsTurn".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class FieldBoosterSetAll final : public FieldBoosterSetBase {
public:
    bool Filter(const FieldBooster&) const override { return true; }
};

class FieldBoosterSet final : public FieldBoosterSetBase {
public:
    std::vector<std::string> boosterIDs;

    bool Filter(const FieldBooster& booster) const override;
    // The base's variables, then BoosterSetVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // A booster set variable's list becomes a copy of the IDs.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
};

} // namespace KMatchThree::Core
