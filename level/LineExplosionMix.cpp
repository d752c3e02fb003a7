/*
 * Turns two mixed chips into a line wave that starts at the mix's slot. Prepare has to run first:
 * it sets up `hit`, whose rings Logic then plays and whose line list GetEffectCallbacks adds after
 * the base callbacks. Without a slot or a hit, the chips are still scored and killed, but no wave
 * is prepared.
 */
#include "level/LineExplosionMix.h"

#include "board/Chip.h"
#include "board/LevelContentAnimator.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/LinedBombHit.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

LineExplosionMix::LineExplosionMix() : hit(std::make_shared<LinedBombHit>()) {}

void LineExplosionMix::Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) {
    // Reward and colour are taken from the chips before the loop below kills them.
    AddScore(RewardOf(centerChip) + RewardOf(secondChip));
    ApplyColor(centerChip, secondChip);
    for (auto& chip : {centerChip, secondChip})
        if (chip)
            chip->HideAndKill();
    if (!hit || !slot)
        return;
    hit->Initialize(slot->GetTempModule(), Context());
    // False keeps the mix's own slot out of the wave's rings.
    hit->Prepare(false);
}

Kovrel::Routine LineExplosionMix::Logic() { return LogicOf(SharedAs<LineExplosionMix>()); }

// Takes the shared pointer by value, so the suspended coroutine keeps the mix and its hit alive
// until the wave and the clip have ended.
Kovrel::Routine LineExplosionMix::LogicOf(std::shared_ptr<LineExplosionMix> self) {
    auto animator = self->lcAnimator;
    auto clip = animator ? animator->PlayClip("Destroying") : nullptr;
    if (self->hit) {
        auto wave = self->hit->Logic();
        co_yield std::move(wave);
    }
    if (animator && clip) {
        auto stop = animator->StopAndWait(clip);
        co_yield std::move(stop);
    }
}

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> LineExplosionMix::GetEffectCallbacks() const {
    auto callbacks = ChipMix::GetEffectCallbacks();
    if (hit)
        for (auto& callback : hit->GetDestroyingEffectCallbacks())
            callbacks.push_back(callback);
    return callbacks;
}

void LineExplosionMix::Serialize(Kovrel::Serialization::Writer& writer) const {
    ChipMix::Serialize(writer);
    writer.Write("hit", hit);
}

void LineExplosionMix::Deserialize(Kovrel::Serialization::Reader& reader) {
    ChipMix::Deserialize(reader);
    reader.Read("hit", hit);
}

} // namespace KMatchThree::Core
