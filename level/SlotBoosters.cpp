// The three slot boosters that hit: the line, the area and the single hit.

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/BombHit.h"
#include "level/LinedBombHit.h"
#include "level/LinedBooster.h"
#include "level/LollipopBooster.h"
#include "level/WrappedBooster.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

using Kovrel::Serialization::ISerializableExtensions;

// The line booster.

LinedBooster::LinedBooster() : hit(std::make_shared<LinedBombHit>()) {}

// Plays a line hit from the given slot and ends when the hit's logic has ended. Nothing happens
// when the slot is no longer alive or when the hit or context is absent.
Kovrel::Routine LinedBooster::HitSlot(std::shared_ptr<Slot> slot) {
    auto context = Context();
    if (!hit || !context || !slot->IsAlive())
        co_return;
    // Each callback runs a copy of its own, so a second wave never rewrites one still rolling.
    auto wave = ISerializableExtensions::Clone(hit);
    // The order matters: the copy is bound to the slot's temporary module and the context first,
    // then prepared, and only then is its logic started.
    wave->Initialize(slot->GetTempModule(), context);
    wave->Prepare(true);
    auto logic = wave->Logic();
    co_yield std::move(logic);
}

// What is stored is the template the copies are made from, so settings loaded into it reach each
// later hit.
void LinedBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    FieldBooster::Serialize(writer);
    writer.Write("hit", hit);
}

void LinedBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    FieldBooster::Deserialize(reader);
    reader.Read("hit", hit);
}

// The area booster.

WrappedBooster::WrappedBooster() : hit(std::make_shared<BombHit>()) {}

// Works like the line booster, with one step more: after the hit's logic has ended, its points are
// credited here.
Kovrel::Routine WrappedBooster::HitSlot(std::shared_ptr<Slot> slot) {
    auto context = Context();
    if (!hit || !context || !slot->IsAlive())
        co_return;
    // A fresh copy also keeps scorePoints apart, so two overlapping hits do not add to one
    // another's sum.
    auto area = ISerializableExtensions::Clone(hit);
    area->Initialize(slot->GetTempModule(), context);
    area->Prepare();
    {
        auto logic = area->Logic();
        // The sum is read only after this wait, when the logic has finished adding to it.
        co_yield std::move(logic);
    }
    // The area hit sums its points without crediting them; the booster does, as a bomb would.
    if (area->scorePoints > 0)
        if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->score) {
            // The total is credited once and shown once over the slot that was hit, without an
            // item colour. A sum of 0 skips both, and a missing gameplay or score drops the
            // points.
            levelGameplay->score->AddScore(area->scorePoints);
            slot->ShowScoreEffect(area->scorePoints, ItemColorInfo::None);
        }
}

void WrappedBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    FieldBooster::Serialize(writer);
    writer.Write("hit", hit);
}

void WrappedBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    FieldBooster::Deserialize(reader);
    reader.Read("hit", hit);
}

// The single hit.

LollipopBooster::LollipopBooster() : hitBouncing(std::make_shared<ExplosionParameters>()) {}

// There is no yield in here, so the bounce and the hit happen in the same step. The co_return in
// the guard is enough to make this a coroutine.
Kovrel::Routine LollipopBooster::HitSlot(std::shared_ptr<Slot> slot) {
    auto board = field();
    if (!board || !slot->IsAlive())
        co_return;
    // The bounce is set off before the hit, while the slot still has its content.
    board->Explode(slot->Position(), hitBouncing);
    // The hit is marked as coming from the player. Points are left to HitAndScore, so unlike the
    // area booster nothing is added to the score here.
    slot->HitAndScore(HitContext::Create(*board->GetContext(), slot, HitReason::Player));
}

void LollipopBooster::Serialize(Kovrel::Serialization::Writer& writer) const {
    FieldBooster::Serialize(writer);
    writer.Write("hitBouncing", hitBouncing);
}

void LollipopBooster::Deserialize(Kovrel::Serialization::Reader& reader) {
    FieldBooster::Deserialize(reader);
    reader.Read("hitBouncing", hitBouncing);
}

} // namespace KMatchThree::Core
