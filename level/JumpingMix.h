#pragma once

#include "board/ItemColorInfo.h"
#include "level/ChipMix.h"

#include <memory>
#include <optional>
#include <string>

// The jumping mix: count + 1 homing flights leave the mix's slot side by side, each landing on a
// slot of the field's shared rating (never two on one) and hitting it with score. The two chips
// score nothing. The flights fly in every simulation.
namespace KMatchThree::Core {

class ExplosionParameters;
class SlotRating;

class JumpingMix final : public ChipMix {
public:
    JumpingMix();

    // Stored.
    std::optional<std::string> nodeEffectName;
    // The number of flights minus one.
    int count = 3;
    std::shared_ptr<ExplosionParameters> startExplosion;
    std::shared_ptr<ExplosionParameters> endExplosion;

    // Not stored: the flights' colour and the field's rating.
    ItemColorInfo flightColor = ItemColorInfo::None;
    std::shared_ptr<SlotRating> rating;

    // The flights' colour (the second chip's when it is coloured, else the centre's, else a
    // random colour of the level); both chips hidden and killed; the rating refreshed.
    void Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) override;
    Kovrel::Routine Logic() override;

    // The mix keys, then "nodeEffectName", "count", "startExplosion", "endExplosion".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<JumpingMix> self);
    static Kovrel::Routine Flight(std::shared_ptr<JumpingMix> self);
};

} // namespace KMatchThree::Core
