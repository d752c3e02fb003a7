/*
 * Carries out the explosion of the area bomb as one coroutine: hit, score, leaving the slots,
 * clip, pause. The bomb's own reward is set aside in scorePoints when it is placed, and the
 * explosion adds what its BombHit collected. The coroutine's `self` keeps the bomb alive across
 * the waits.
 */
#include "level/Bomb.h"

#include "board/LevelContentAnimator.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/BombHit.h"
#include "platform/SpaceClock.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

Bomb::Bomb() : hit(std::make_shared<BombHit>()) {}

void Bomb::OnAddToSpace(Platform::PlaySpace& space) {
    BombChipBase::OnAddToSpace(space);
    scorePoints = scoreReward();
    SetScoreReward(0);
}

Kovrel::Routine Bomb::Exploding() { return ExplodingOf(SharedAs<Bomb>()); }

Kovrel::Routine Bomb::ExplodingOf(std::shared_ptr<Bomb> self) {
    if (self->hit) {
        // Prepare reads the centre and context that Initialize sets, and Logic does nothing
        // without the record that Prepare builds.
        self->hit->Initialize(self->slotModule, self->Context());
        self->hit->Prepare();
        co_yield self->hit->Logic();
        // A set-aside reward of 3 and slot hits worth 12 are credited as 15.
        self->scorePoints += self->hit->scorePoints;
    }
    if (self->scorePoints > 0) {
        if (auto levelGameplay = self->gameplay(); levelGameplay && levelGameplay->score)
            levelGameplay->score->AddScore(self->scorePoints);
        // At the bomb's slot; a bomb that has lost it shows the points where it is.
        auto slot = self->slotModule ? self->slotModule->Slot() : nullptr;
        if (slot)
            slot->ShowScoreEffect(self->scorePoints, self->colorInfo());
        else
            self->ShowScoreEffect(self->scorePoints, self->colorInfo());
    }
    // Only now, because the hit and the score label above both find the bomb's place through
    // slotModule.
    self->BreakParent();
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Destroying");
    if (auto* clock = self->Clock(); clock && self->simulation && self->simulation->AllowToWait())
        co_yield Kovrel::WaitForSeconds(0.1, *clock);
}

void Bomb::Serialize(Kovrel::Serialization::Writer& writer) const {
    BombChipBase::Serialize(writer);
    writer.Write("hit", hit);
}

void Bomb::Deserialize(Kovrel::Serialization::Reader& reader) {
    BombChipBase::Deserialize(reader);
    reader.Read("hit", hit);
}

} // namespace KMatchThree::Core
