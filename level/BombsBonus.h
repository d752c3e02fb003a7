#pragma once

#include "board/SlotContent.h"
#include "level/CompleteBonus.h"

#include <memory>
#include <string>
#include <vector>

// The bonus of bombs: each run turns up to `count` of the remaining moves into bombs on random
// plain chips (each taking the colour of the chip it replaces) and then sets off, one at a time
// under a ticket of the matching pool, every counted bomb on the field: those made by matches and
// those placed by scripts, boosters or this bonus, never those of the design or of generators.
// It is complete once no move is left and no counted bomb stands on the field or is going off.
//
// Each unit still spends its turn when there is no bomb to place (no plain chip left, or bomb IDs
// that name no bomb of the storage), so the moves always run out; a bomb that refuses its hit is
// not tried again in that run and does not keep the bonus from completing.
namespace KMatchThree::Core {

class BombChipBase;
class ExplosionParameters;
class Slots;

class BombsBonus : public CompleteBonus {
public:
    // Every flag but Generated: bombs of matches (Matching) and of scripts (Script) count.
    static constexpr SlotContent::EmitType hitBombMask = static_cast<SlotContent::EmitType>(-3);

    // Stored: the most units turned into bombs per run, the bomb IDs, the push at each new bomb.
    int count = 8;
    std::vector<std::string> bombIDs;
    std::shared_ptr<ExplosionParameters> explosion;
    // The storage's bombs that bombIDs names, in storage order; taken when placed.
    std::vector<std::shared_ptr<BombChipBase>> bombs;
    std::shared_ptr<Slots> slots;

    BombsBonus();

    static bool IsCounted(const SlotContent& content) { return HasFlag(content.emitType, hitBombMask); }

    bool IsComplete() override;
    Kovrel::Routine Logic() override;

    // A bonus shows nothing.
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    // The level content steps, then the slot map and the bombs of the storage.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // The bonus keys, then "count", "bombs", "explosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<BombsBonus> self);
    static Kovrel::Routine SettingOff(std::shared_ptr<BombsBonus> self);
    // Counted bombs that are the visible current content of a slot of the table and not
    // destroying, leaving out those that refused their hit in this run.
    std::vector<std::shared_ptr<BombChipBase>> Candidates(const std::vector<std::weak_ptr<BombChipBase>>& tried) const;
    bool Refused(const BombChipBase& bomb) const;

    // Bombs that refused their hit in the latest finished setting-off run.
    std::vector<std::weak_ptr<BombChipBase>> refused;
    bool missingBombsLogged = false;
};

} // namespace KMatchThree::Core
