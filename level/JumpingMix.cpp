/*
 * Turns two mixed chips into a volley of homing projectiles that each hit one slot. Prepare
 * settles the colour, clears both chips and refreshes the shared rating; Logic then starts the
 * flights side by side and ends when the last one has ended. Each flight draws its own target from
 * the rating, emits an effect that steers towards it, and finishes through one landing closure
 * that frees the choice, explodes, highlights and hits. Prepare has to come first, because the
 * flights paint themselves with the colour it stores.
 */
#include "level/JumpingMix.h"

#include "board/Chip.h"
#include "board/EffectCallbacks.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelColorSettings.h"
#include "board/Slot.h"
#include "level/SlotRating.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

JumpingMix::JumpingMix()
    : startExplosion(std::make_shared<ExplosionParameters>()), endExplosion(std::make_shared<ExplosionParameters>()) {}

void JumpingMix::Prepare(const std::shared_ptr<Chip>& centerChip, const std::shared_ptr<Chip>& secondChip) {
    if (auto* colored = dynamic_cast<IColored*>(secondChip.get()))
        flightColor = colored->colorInfo();
    else if (auto* centre = dynamic_cast<IColored*>(centerChip.get()))
        flightColor = centre->colorInfo();
    else {
        auto context = Context();
        auto settings = context ? context->GetArgument<LevelColorSettings>() : nullptr;
        // Without a context or without colour settings the flights take the colour with ID 0.
        flightColor = ItemColorInfo::ByID(settings ? settings->GetRandomColorID(&Random()) : 0);
    }
    for (auto& chip : {centerChip, secondChip})
        if (chip)
            chip->HideAndKill();
    rating = SlotRating::CreateOrFind(Context());
    if (rating)
        rating->Refresh();
}

Kovrel::Routine JumpingMix::Logic() { return LogicOf(SharedAs<JumpingMix>()); }

Kovrel::Routine JumpingMix::LogicOf(std::shared_ptr<JumpingMix> self) {
    std::vector<Kovrel::Routine> flights;
    // The bound is inclusive: count = 3 runs i = 0, 1, 2, 3 and gives four flights, count = 0
    // still gives one, and a negative count gives none.
    for (int i = 0; i <= self->count; ++i)
        flights.push_back(Flight(self));
    auto all = Platform::RoutineScheduler::Parallel(std::move(flights));
    co_yield std::move(all);
}

Kovrel::Routine JumpingMix::Flight(std::shared_ptr<JumpingMix> self) {
    auto context = self->Context();
    auto owner = self->field();
    if (!context || !owner)
        co_return;
    self->rating = SlotRating::CreateOrFind(context);
    auto flight = std::make_shared<JumpTarget>(self->rating, self->RandomPointer());
    flight->Choose();

    // Run once: by the flight on arrival, or here when the flight ended without arriving.
    auto landed = std::make_shared<bool>(false);
    std::weak_ptr<JumpingMix> weakSelf = self;
    // The closure holds the mix weakly but the flight and the context strongly. If the mix is gone
    // on arrival, the explosion and the highlight are left out, yet the target is still hit.
    auto land = [weakSelf, flight, landed, context] {
        if (std::exchange(*landed, true))
            return;
        flight->Free();
        auto mix = weakSelf.lock();
        auto field = mix ? mix->field() : nullptr;
        if (field)
            field->Explode(mix->Position(), mix->endExplosion);
        // Choose may have found no slot; the flight then still frees its choice and explodes, but
        // hits nothing.
        auto target = flight->target;
        if (!target)
            return;
        if (field)
            field->Highlight({target}, target);
        target->HitAndScore(HitContext::Create(*context, target, HitReason::BombExplosion));
    };
    auto fly = std::make_shared<FlyCallback>();
    fly->accuracy = 0.7f;
    fly->onComplete = land;
    // The effect asks the flight for its destination through this callback instead of getting a
    // fixed point at take-off.
    fly->pullTarget = [flight] { return flight->Point(); };
    auto effect = Kovrel::Effects::Effect::Emit(
        *owner, self->nodeEffectName.value_or(""), self->Position(),
        {fly, std::make_shared<Kovrel::Effects::RepaintCallback>(self->flightColor)});
    // When no effect could be emitted, the flight lands at once, so the target is hit without a
    // visible flight and without the start explosion.
    if (!effect) {
        land();
        co_return;
    }
    owner->Explode(self->Position(), self->startExplosion);
    while (effect->IsAlive())
        co_yield Kovrel::NextFrame{};
    land();
}

void JumpingMix::Serialize(Kovrel::Serialization::Writer& writer) const {
    ChipMix::Serialize(writer);
    writer.Write("nodeEffectName", nodeEffectName);
    writer.Write("count", count);
    writer.Write("startExplosion", startExplosion);
    writer.Write("endExplosion", endExplosion);
}

void JumpingMix::Deserialize(Kovrel::Serialization::Reader& reader) {
    ChipMix::Deserialize(reader);
    reader.Read("nodeEffectName", nodeEffectName);
    reader.Read("count", count);
    reader.Read("startExplosion", startExplosion);
    reader.Read("endExplosion", endExplosion);
}

} // namespace KMatchThree::Core
