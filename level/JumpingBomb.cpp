/*
 * Sends a bomb to a chosen target as a flying effect and hits the slot there. Exploding and mixing
 * share one path: take a snapshot of the launch data, run the jump, then look at the target again,
 * since it may have died during the flight. A plain explosion hits the target slot; a mix hits the
 * chip there and then sets off a copy of the partner bomb in its place. The mix relies on the
 * preparation having run first, as that settles the colour and makes the copy.
 */
#include "level/JumpingBomb.h"

#include "board/ContentInfoVariable.h"
#include "board/EffectCallbacks.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelColorSettings.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {
// The colour of a coloured chip; none for one that is not.
std::optional<ItemColorInfo> ColorOf(const std::shared_ptr<Chip>& chip) {
    // The colour is a capability found by a cast, so a null chip also ends up with no colour.
    if (auto* colored = dynamic_cast<IColored*>(chip.get()))
        return colored->colorInfo();
    return std::nullopt;
}
} // namespace

JumpingBomb::JumpingBomb()
    : startExplosion(std::make_shared<ExplosionParameters>()), endExplosion(std::make_shared<ExplosionParameters>()) {}

JumpingBomb::Launch JumpingBomb::TakeLaunch() {
    // Everything the jump needs from the bomb's surroundings is copied here, so the flight doesn't
    // depend on the bomb still being on the field.
    return {field(), Context(), simulation, RandomPointer(), Position(), colorInfo()};
}

void JumpingBomb::PrepareMixWith(const std::shared_ptr<Chip>& secondChip) {
    // The colour is settled in order: the bomb's own, then the partner's, then a random one from
    // the level's colour settings, with ID 0 when there are none. The launch snapshot reads it
    // later, so the flying effect is painted in it too.
    std::optional<ItemColorInfo> color;
    if (dynamic_cast<IColored*>(this))
        color = colorInfo();
    else if (auto other = ColorOf(secondChip))
        color = other;
    else {
        auto context = Context();
        auto settings = context ? context->GetArgument<LevelColorSettings>() : nullptr;
        color = ItemColorInfo::ByID(settings ? settings->GetRandomColorID(&Random()) : 0);
    }
    SetColorInfo(*color);
    auto bomb = std::dynamic_pointer_cast<BombChipBase>(secondChip);
    // Cloned before the partner is killed, because the mix needs a fresh bomb to place at the
    // target. A partner that is no bomb leaves null, and the mix then ends with the hit alone.
    mixedChip = bomb ? Kovrel::Serialization::ISerializableExtensions::Clone(bomb) : nullptr;
    if (secondChip)
        secondChip->HideAndKill();
    if (mixedChip) {
        // The copy takes the settled colour, so both bombs of the mix match even if only one had a
        // colour.
        auto variable = std::make_shared<ColoredVariable>();
        variable->info = *color;
        mixedChip->SetupVariable(variable);
    }
}

Kovrel::Routine JumpingBomb::Jump(std::shared_ptr<JumpingBomb> self, Launch launch) {
    // Without animations the jump ends at once, but the caller goes on with its work after it.
    if (!launch.simulation || !launch.simulation->AllowAnimations() || !launch.field)
        co_return;
    self->rating = SlotRating::CreateOrFind(launch.context);
    auto flight = std::make_shared<JumpTarget>(self->rating, launch.random);
    self->jump = flight;
    // The target is chosen before the effect is emitted, so the flight has a point to head for
    // from its first frame.
    flight->Choose();
    self->BreakParent();

    // Run once: by the flight on arrival, or here when the flight ended without arriving.
    auto arrived = std::make_shared<bool>(false);
    auto complete = [flight, arrived] {
        if (std::exchange(*arrived, true))
            return;
        flight->Free();
    };
    auto fly = std::make_shared<FlyCallback>();
    fly->accuracy = 0.7f;
    fly->onComplete = complete;
    // Hands out the flight's current point at each call instead of one fixed at launch.
    fly->pullTarget = [flight] { return flight->Point(); };
    auto effect = Kovrel::Effects::Effect::Emit(
        *launch.field, self->jumpingEffectName.value_or(""), launch.position,
        {fly, std::make_shared<Kovrel::Effects::RepaintCallback>(launch.color)});
    // No effect means no arrival will ever be reported, so the flight is freed here. The start
    // explosion is skipped as well.
    if (!effect) {
        complete();
        co_return;
    }
    launch.field->Explode(launch.position, self->startExplosion);
    // The bomb flies on as its effect; a bomb already killed has given its body back.
    if (self->IsAlive())
        self->ReleaseBody();
    // Waits for the effect to end, not just to arrive, so the caller's hit comes after the effect
    // is gone.
    while (effect->IsAlive())
        co_yield Kovrel::NextFrame{};
    complete();
}

Kovrel::Routine JumpingBomb::Exploding() { return ExplodingOf(SharedAs<JumpingBomb>()); }

Kovrel::Routine JumpingBomb::ExplodingOf(std::shared_ptr<JumpingBomb> self) {
    if (self->simulation && self->simulation->AllowToWait())
        co_yield Kovrel::WaitForSeconds(0.1, Platform::EngineTime::Current().Scaled());
    // Taken after the short wait, so it holds the place the bomb really leaves from. The end
    // explosion below uses that same place, not the target's.
    auto launch = self->TakeLaunch();
    auto jump = Jump(self, launch);
    co_yield std::move(jump);
    if (launch.field)
        launch.field->Explode(launch.position, self->endExplosion);
    // Asked for only after the flight. A target that has died is not hit, though the end explosion
    // has already played.
    auto target = self->target();
    if (!target || !target->IsAlive() || !launch.context)
        co_return;
    if (launch.field)
        launch.field->Highlight({target}, target);
    target->HitAndScore(HitContext::Create(*launch.context, target, HitReason::BombExplosion));
}

Kovrel::Routine JumpingBomb::MixLogic() { return MixLogicOf(SharedAs<JumpingBomb>()); }

Kovrel::Routine JumpingBomb::MixLogicOf(std::shared_ptr<JumpingBomb> self) {
    // Taken first: the bomb is killed before it flies, and the jump still needs its field,
    // context, place and generator.
    auto launch = self->TakeLaunch();
    self->HideAndKill();
    auto jump = Jump(self, launch);
    co_yield std::move(jump);
    auto target = self->target();
    if (!target || !target->IsAlive() || !launch.context)
        co_return;
    // Hits the chip in the slot before the carried bomb goes in, so this hit can't fall on the
    // carried bomb.
    if (auto chip = target->GetContent<Chip>())
        chip->Hit(HitContext::Create(*launch.context, target, HitReason::BombExplosion));
    auto carried = self->mixedChip;
    if (!carried || !launch.field)
        co_return;
    carried->emitType = SlotContent::EmitType::Matching;
    // Set before the bomb joins the field, so it enters it with these values already in place.
    carried->SetBodyName("");
    launch.field->AddContent(carried);
    // The slot must be assigned before the hit: the carried bomb then goes off at the target, with
    // its offset and delay both at zero.
    if (carried->slotModule)
        carried->slotModule->SetCenterSlot(target);
    carried->SetLocalPosition({0, 0});
    carried->destroyingDelay = 0;
    carried->HitAndScore(HitContext::Create(*launch.context, target, HitReason::BombExplosion));
    // Keeps the mix running until the carried bomb has gone, so whoever waits for the mix also
    // waits for that explosion.
    while (carried->IsAlive())
        co_yield Kovrel::NextFrame{};
}

void JumpingBomb::Serialize(Kovrel::Serialization::Writer& writer) const {
    BombChipBase::Serialize(writer);
    // Only settings are stored; the copy made for a mix and the running flight are left out.
    // Reading uses the same keys, so a renamed key must change in both methods.
    writer.Write("jumpingEffectName", jumpingEffectName);
    writer.Write("startExplosion", startExplosion);
    writer.Write("endExplosion", endExplosion);
    writer.Write("MixPriority", mixPriority);
}

void JumpingBomb::Deserialize(Kovrel::Serialization::Reader& reader) {
    BombChipBase::Deserialize(reader);
    reader.Read("jumpingEffectName", jumpingEffectName);
    reader.Read("startExplosion", startExplosion);
    reader.Read("endExplosion", endExplosion);
    reader.Read("MixPriority", mixPriority);
}

} // namespace KMatchThree::Core
