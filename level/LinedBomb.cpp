/*
 * Gives a bomb a line wave of its own, carried by `hit`. Being asked whether it can be hit may
 * turn the wave's sides, the start of destroying walks the lines with the sides as they then
 * stand, and Exploding plays the result. A turn made after OnStartDestroying would no longer
 * change the slots reached.
 */
#include "level/LinedBomb.h"

#include "board/HitContext.h"
#include "board/LevelContentAnimator.h"
#include "level/LinedBombHit.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

LinedBomb::LinedBomb() : hit(std::make_shared<LinedBombHit>()) {}

bool LinedBomb::CanBeHit(const std::shared_ptr<HitContext>& context) const {
    // With the wave and the bomb both on left and right, the bomb ends up on top and bottom. The
    // sides then differ, so asking again about the same wave does not turn them back. An expired
    // driver leaves them alone.
    if (hit && context && context->reason == HitReason::BombExplosion)
        if (auto driver = context->driver.lock())
            if (auto* wave = dynamic_cast<const LinedBombHit*>(driver.get()); wave && wave->side == hit->side)
                hit->side = Platform::Sides::Rotate(hit->side, 2);
    return BombChipBase::CanBeHit(context);
}

void LinedBomb::OnStartDestroying() {
    BombChipBase::OnStartDestroying();
    if (!hit)
        return;
    hit->Initialize(slotModule, Context());
    hit->Prepare(false);
}

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>> LinedBomb::GetDestroyingEffectCallbacks() const {
    auto callbacks = BombChipBase::GetDestroyingEffectCallbacks();
    if (hit)
        for (auto& callback : hit->GetDestroyingEffectCallbacks())
            callbacks.push_back(callback);
    return callbacks;
}

Kovrel::Routine LinedBomb::Exploding() { return ExplodingOf(SharedAs<LinedBomb>()); }

// The by-value pointer keeps the bomb alive across the suspensions, even if its slot lets go of it
// meanwhile.
Kovrel::Routine LinedBomb::ExplodingOf(std::shared_ptr<LinedBomb> self) {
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

void LinedBomb::Serialize(Kovrel::Serialization::Writer& writer) const {
    BombChipBase::Serialize(writer);
    writer.Write("hit", hit);
}

void LinedBomb::Deserialize(Kovrel::Serialization::Reader& reader) {
    BombChipBase::Deserialize(reader);
    reader.Read("hit", hit);
}

} // namespace KMatchThree::Core
