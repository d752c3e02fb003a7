/*
 * Plays a chip mix by handing its area effect to a stored BombHit. Prepare settles score and
 * colour and removes the chips; Logic then sets the hit up on the slot's module and runs it to its
 * end.
 */
#include "level/ExplosionMix.h"

#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/BombHit.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

ExplosionMix::ExplosionMix() : hit(std::make_shared<BombHit>()) {}

void ExplosionMix::Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) {
    // Rewards and colour are read while both chips are still alive, so this must stay ahead of the
    // loop that kills them.
    AddScore(RewardOf(centerChip) + RewardOf(secondChip));
    ApplyColor(centerChip, secondChip);
    for (auto& chip : {centerChip, secondChip})
        if (chip)
            chip->HideAndKill();
}

Kovrel::Routine ExplosionMix::Logic() { return LogicOf(SharedAs<ExplosionMix>()); }

Kovrel::Routine ExplosionMix::LogicOf(std::shared_ptr<ExplosionMix> self) {
    // Without a hit or a slot the mix ends with no explosion.
    if (!self->hit || !self->slot)
        co_return;
    self->hit->Initialize(self->slot->GetTempModule(), self->Context());
    self->hit->Prepare();
    co_yield self->hit->Logic();
}

void ExplosionMix::Serialize(Kovrel::Serialization::Writer& writer) const {
    ChipMix::Serialize(writer);
    writer.Write("hit", hit);
}

void ExplosionMix::Deserialize(Kovrel::Serialization::Reader& reader) {
    ChipMix::Deserialize(reader);
    reader.Read("hit", hit);
}

} // namespace KMatchThree::Core
