#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelContent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel::Effects {
class Effect;
class IEffectCallback;
} // namespace Kovrel::Effects

// A mix: the content that consumes two special chips brought together and does something
// stronger than either. Its creator (a rule set) clones the recipe's prototype, gives it the
// centre chip's slot and position and both chips, raises the gameplay's match counter, and adds it
// to the field. From then on it runs by itself on the field's scheduler: it consumes the chips at
// once (Prepare), waits for the turn loop's matching task and for its pool to be open, holds a
// pool ticket while it acts (its effect, then Logic), and kills itself, which kills both chips.
namespace KMatchThree::Core {

class Chip;
class Slot;

class ChipMix : public LevelContent {
public:
    // Stored: the effect emitted when the mix starts acting; none or empty emits nothing.
    std::optional<std::string> effectName;

    // Set by the creator.
    std::shared_ptr<Slot> slot;
    // The centre chip and the chip brought to it; none until SetChips.
    std::optional<std::vector<std::shared_ptr<Chip>>> mixedChips;
    // The mix's colour (repaints its effect).
    ItemColorInfo colorInfo = ItemColorInfo::None;

    void SetChips(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) {
        mixedChips = std::vector<std::shared_ptr<Chip>>{centerChip, secondChip};
    }
    // The first known colour (KnownRandom or Known) of the two, else ItemColorInfo::Unknown.
    void ApplyColor(const std::shared_ptr<Chip>& first, const std::shared_ptr<Chip>& second);

    // Called with the mix effect once it exists; nothing here.
    virtual void OnCreateEffect(const std::shared_ptr<Kovrel::Effects::Effect>& effect);
    // What the mix effect is handed: here a repaint in the mix's colour.
    virtual std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> GetEffectCallbacks() const;
    // What the mix does, inside the matching pass.
    virtual Kovrel::Routine Logic() = 0;
    // Consumes the two chips, in the step the mix is added.
    virtual void Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) = 0;

    // The content's placement, then the run on the field's scheduler.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // The content's removal, then both chips are killed.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;

    // The content keys, then "effectName".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    ChipMix() = default;
    // The score of the gameplay's level, when there is one.
    void AddScore(int points) const;
    // The score reward of a chip (for an area bomb the reward it keeps for its explosion); 0 for
    // one that is not destroyable.
    static int RewardOf(const std::shared_ptr<Chip>& chip);

private:
    static Kovrel::Routine Run(std::shared_ptr<ChipMix> self);
};

} // namespace KMatchThree::Core
