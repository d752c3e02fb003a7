#pragma once

#include "level/LevelBooster.h"

#include <memory>
#include <string>
#include <vector>

// The level booster that turns plain chips into bombs once the field runs: it waits for a live
// field in its puzzle space, takes the gameplay's external task, and for each bomb ID in turn
// replaces a plain chip drawn from its own generator with a clone of that bomb, pushing the chips
// around it; then it releases the task and spends one item. A bomb ID without a bomb prototype is
// skipped before a chip is touched (logged); fewer plain chips than bombs place as many as there
// are.
namespace KMatchThree::Core {

class ExplosionParameters;

class BombsBooster final : public LevelBooster {
public:
    BombsBooster();

    // Stored.
    std::vector<std::string> bombIDs;
    std::shared_ptr<ExplosionParameters> spawnExplosion;

    Kovrel::Routine Logic() override;

    // After the level booster keys: "bombs", "explosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<BombsBooster> self);
};

} // namespace KMatchThree::Core
