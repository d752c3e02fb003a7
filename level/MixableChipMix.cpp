/*
 * Settles a mix in two stages: the preparation picks the leading chip and consumes the other one
 * at once, and the routine later runs the leader's own logic and retires it.
 */
#include "level/MixableChipMix.h"

#include "board/Chip.h"
#include "level/IMixableChip.h"
#include "serialization/EngineErrorLog.h"

namespace KMatchThree::Core {

void MixableChipMix::Prepare(const std::shared_ptr<Chip>& chipA, const std::shared_ptr<Chip>& chipB) {
    auto mixableA = std::dynamic_pointer_cast<IMixableChip>(chipA);
    auto mixableB = std::dynamic_pointer_cast<IMixableChip>(chipB);
    if (mixableA && mixableB) {
        // Priorities 1 and 3 make chipA the centre; 2 and 2 fail the strict comparison, so chipB
        // leads.
        const bool firstLeads = mixableA->MixPriority() < mixableB->MixPriority();
        center = firstLeads ? chipA : chipB;
        second = firstLeads ? chipB : chipA;
    } else if (mixableA || mixableB) {
        center = mixableA ? chipA : chipB;
        second = mixableA ? chipB : chipA;
    } else {
        Kovrel::Serialization::EngineErrorLog::Write(NotMixableError);
        return;
    }
    mixable = std::dynamic_pointer_cast<IMixableChip>(center);

    for (auto& chip : {center, second})
        if (auto* destroyable = dynamic_cast<IDestroyable*>(chip.get()))
            destroyable->MarkAsDestroyed();
    AddScore(RewardOf(center) + RewardOf(second));
    ApplyColor(center, second);
    mixable->PrepareMixWith(second);
    // Comes after PrepareMixWith, which may still read the second chip's slot and colour, as
    // NodeBomb does.
    second->HideAndKill();
}

Kovrel::Routine MixableChipMix::Logic() { return LogicOf(SharedAs<MixableChipMix>()); }

Kovrel::Routine MixableChipMix::LogicOf(std::shared_ptr<MixableChipMix> self) {
    // Still null when Prepare found no mixable chip.
    if (!self->mixable)
        co_return;
    co_yield self->mixable->MixLogic();
    if (self->center && self->center->IsAlive() && !self->center->destroying())
        self->center->HideAndKill();
}

} // namespace KMatchThree::Core
