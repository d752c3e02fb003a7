#pragma once

#include "level/ChipMix.h"

#include <memory>

// The mix that hands its work to one of its chips: of two mixable chips the one of the lower
// priority (the second one on equal priorities) becomes the centre, takes over what it needs of
// the other (which is hidden and killed) and runs its own mix logic; the centre is hidden and
// killed after it unless it is being destroyed by then.
namespace KMatchThree::Core {

class IMixableChip;

class MixableChipMix final : public ChipMix {
public:
    inline static const char* const NotMixableError = "At least one of the chips must be mixable with the second one";

    std::shared_ptr<IMixableChip> mixable;
    std::shared_ptr<Chip> center;
    std::shared_ptr<Chip> second;

    // Chooses the centre, marks both chips destroyed, scores their rewards, takes the colour and
    // lets the centre take over the second chip. Two chips that are not mixable are an error in
    // the engine's log, and the mix then does nothing.
    void Prepare(const std::shared_ptr<Chip>& chipA, const std::shared_ptr<Chip>& chipB) override;
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<MixableChipMix> self);
};

} // namespace KMatchThree::Core
