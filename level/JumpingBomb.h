#pragma once

#include "board/ItemColorInfo.h"
#include "level/BombChipBase.h"
#include "level/IMixableChip.h"
#include "level/SlotRating.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>

namespace KMatchThree {
class Field;
}

// The jumping bomb: it does not explode in place but takes off as a homing flight (its body
// goes, the bomb stays behind it without one), lands on the best slot of the field's shared
// rating and hits that one slot. In the fast-forward simulation it flies nowhere and hits
// nothing. As the centre of a mix it carries a copy of the other bomb, in the mix's colour, and
// sets it off where it lands.
namespace KMatchThree::Core {

class ExplosionParameters;

class JumpingBomb : public BombChipBase, public IMixableChip {
public:
    using SlotRating = Core::SlotRating;

    JumpingBomb();

    // Stored.
    std::optional<std::string> jumpingEffectName;
    std::shared_ptr<ExplosionParameters> startExplosion;
    std::shared_ptr<ExplosionParameters> endExplosion;
    int mixPriority = 0;

    // Not stored: the field's rating and this bomb's jump (its target), from take-off on; the
    // bomb carried when it is the centre of a mix.
    std::shared_ptr<SlotRating> rating;
    std::shared_ptr<JumpTarget> jump;
    std::shared_ptr<BombChipBase> mixedChip;

    // The slot the bomb flies to; none before take-off or when none was found.
    std::shared_ptr<Slot> target() const { return jump ? jump->target : nullptr; }

    int MixPriority() const override { return mixPriority; }
    void SetMixPriority(int value) override { mixPriority = value; }
    // Takes the mix's colour (its own when it is coloured, else the other chip's when that is,
    // else a random colour of the level) and, when the other chip is a bomb, a copy of it in that
    // colour; the other chip is hidden and killed.
    void PrepareMixWith(const std::shared_ptr<Chip>& secondChip) override;
    // Hides and kills itself, flies, hits the chip where it lands without score and sets the
    // carried copy off there with score, waiting for its end.
    Kovrel::Routine MixLogic() override;

    // A pause of 0.1 s of engine time where waiting is allowed, the jump, the landing push at the
    // take-off point, then the highlight and the scored hit of the target.
    Kovrel::Routine Exploding() override;

    // The bomb keys, then "jumpingEffectName", "startExplosion", "endExplosion", "MixPriority".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    // What a jump needs of the bomb, taken before a mix kills it.
    struct Launch {
        std::shared_ptr<Field> field;
        std::shared_ptr<Platform::SpaceContext> context;
        std::shared_ptr<PuzzleSimulation> simulation;
        std::shared_ptr<Kovrel::KRandom> random;
        Platform::Vector2 position;
        ItemColorInfo color;
    };
    Launch TakeLaunch();
    static Kovrel::Routine Jump(std::shared_ptr<JumpingBomb> self, Launch launch);
    static Kovrel::Routine ExplodingOf(std::shared_ptr<JumpingBomb> self);
    static Kovrel::Routine MixLogicOf(std::shared_ptr<JumpingBomb> self);
};

// A jumping bomb whose colour counts in matches and mixes.
class JumpingColoredBomb final : public JumpingBomb, public IColored {
public:
    ItemColorInfo colorInfo() const override { return SlotContent::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { SlotContent::SetColorInfo(value); }
};

} // namespace KMatchThree::Core
