#pragma once

#include "board/LevelContent.h"

#include <memory>
#include <string>
#include <vector>

// Which level boosters a level offers: a script extension of the level (at most one), placed in
// the puzzle space's context. The set of all admits every level booster; the plain set admits
// those whose ID its "set" design variable lists.
namespace KMatchThree::Core {

class LevelBooster;

class LevelBoosterSetBase : public LevelScriptExtension {
public:
    virtual bool Filter(const LevelBooster& booster) const = 0;
};

class LevelBoosterSetAll final : public LevelBoosterSetBase {
public:
    bool Filter(const LevelBooster&) const override { return true; }
};

class LevelBoosterSet final : public LevelBoosterSetBase {
public:
    std::vector<std::string> boosterIDs;

    bool Filter(const LevelBooster& booster) const override;
    // The base's variables, then BoosterSetVariable.
    Kovrel::Routine GetVariblesTypes() const override;
    // A booster set variable's list becomes a copy of the IDs.
    void SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) override;
};

} // namespace KMatchThree::Core
