#include "board/SlotContent.h"

#include "board/ContentInfoVariable.h"
#include "board/Effect.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/ItemColorPalette.h"
#include "board/LayerTrigger.h"
#include "board/LevelColorSettings.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Score.h"
#include "board/SetSpriteRepaint.h"
#include "board/Slot.h"
#include "board/SlotContentBody.h"
#include "board/SlotModule.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "platform/TintRepaint.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

using Kovrel::Routine;
using Kovrel::Utilities::TypeInfo;
using Kovrel::Utilities::TypeOf;

namespace {

bool HasName(const std::optional<std::string>& name) { return name && !name->empty(); }

} // namespace

// Capabilities and hooks.

bool SlotContent::CanBeHit(const std::shared_ptr<HitContext>&) const { return true; }

void SlotContent::OnCreateDestroyingEffect(const std::shared_ptr<Kovrel::Effects::Effect>&) {}

std::vector<std::shared_ptr<Kovrel::Effects::IEffectCallback>>
SlotContent::GetDestroyingEffectCallbacks() const {
    return {std::make_shared<Kovrel::Effects::RepaintCallback>(colorInfo())};
}

void SlotContent::OnRepaint(const std::shared_ptr<ItemColorPalette>&) {}

void SlotContent::OnSelect() {
    if (selectionAnimationLayer || !lcAnimator)
        return;
    selectionAnimationLayer = lcAnimator->PlayOpenLoopClose("OnSelect", "Selected", "OnUnselect", 1);
}

void SlotContent::OnUnselect() {
    auto layer = std::exchange(selectionAnimationLayer, nullptr);
    if (layer && lcAnimator)
        lcAnimator->Stop(layer);
}

void SlotContent::Flashing() {
    if (flashingAnimationLayer || !lcAnimator)
        return;
    flashingAnimationLayer = lcAnimator->PlayOpenLoopClose("", "Flashing", "", 2);
}

void SlotContent::StopFlashing() {
    auto layer = std::exchange(flashingAnimationLayer, nullptr);
    if (layer && lcAnimator)
        lcAnimator->Stop(layer);
}

Platform::Vector2 SlotContent::localPosition() const {
    return Position() - (slotModule ? slotModule->Position() : Platform::Vector2());
}

void SlotContent::SetLocalPosition(Platform::Vector2 value) {
    SetPosition(value + (slotModule ? slotModule->Position() : Platform::Vector2()));
}

void SlotContent::BreakParent() {
    if (!slotModule)
        return;
    auto self = SharedAs<SlotContent>();
    for (auto& slot : slotModule->Slots())
        slot->RemoveContent(self);
}

void SlotContent::HideAndKill() {
    MarkAsDestroyed();
    BreakParent();
    LevelContent::HideAndKill();
}

// Colour.

void SlotContent::Repaint(const std::shared_ptr<ItemColorPalette>& colorPalette, SlotContent& content,
                          const ItemColorInfo& colorInfo) {
    if (auto* colored = dynamic_cast<IColored*>(&content))
        colored->SetColorInfo(colorInfo);
    auto body = content.BodyObject();
    if (!body)
        return;
    if (colorPalette)
        ItemColorPaletteExtensions::Repaint(*body, *colorPalette, colorInfo);
    content.OnRepaint(colorPalette);
    SetSpriteRepaint::Repaint(*body, colorInfo.ID);
}

// Design variables and stored form.

Routine SlotContent::GetVariblesTypes() const {
    co_yield LevelContent::GetVariblesTypes();
    if (dynamic_cast<const IColored*>(this))
        co_yield &TypeOf<ColoredVariable>();
    if (dynamic_cast<const ILayered*>(this))
        co_yield &TypeOf<LayeredVariable>();
}

void SlotContent::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelContent::SetupVariable(variable);
    if (auto colored = std::dynamic_pointer_cast<ColoredVariable>(variable))
        SetColorInfo(colored->info);
    else if (auto layered = std::dynamic_pointer_cast<LayeredVariable>(variable))
        if (auto* layers = dynamic_cast<ILayered*>(this))
            layers->SetLayer(layered->count);
}

void SlotContent::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelContent::Serialize(writer);
    // Always written; an absent text as an empty value.
    writer.Write("shortName", shortName);
    writer.Write("miniIcon", miniIcon);
    if (const auto* destroyable = dynamic_cast<const IDestroyable*>(this)) {
        writer.Write("destroyingEffect", destroyable->destroyingEffect());
        writer.Write("scoreReward", destroyable->scoreReward());
        writer.Write("destroyingDelay", destroyingDelay);
        if (const auto* layered = dynamic_cast<const ILayered*>(this)) {
            writer.Write("layer", layered->layer());
            writer.Write("layersCount", layered->layersCount());
            writer.Write("layerScoreReward", layered->layerScoreReward());
            writer.Write("layerDownEffect", layered->layerDownEffect());
        }
    }
    if (!dynamic_cast<const IColored*>(this))
        writer.Write("color", color);
    if (dynamic_cast<const ILineBreaker*>(this))
        writer.Write("breakLines", breakLines);
}

void SlotContent::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelContent::Deserialize(reader);
    reader.Read("shortName", shortName);
    reader.Read("miniIcon", miniIcon);
    if (auto* destroyable = dynamic_cast<IDestroyable*>(this)) {
        // These go through the kind's setters: a missing key sets none or 0.
        destroyable->SetDestroyingEffect(reader.Read<std::optional<std::string>>("destroyingEffect"));
        destroyable->SetScoreReward(reader.Read<int>("scoreReward"));
        reader.Read("destroyingDelay", destroyingDelay);
        if (auto* layered = dynamic_cast<ILayered*>(this)) {
            layered->SetLayer(reader.Read<int>("layer"));
            layered->SetLayersCount(reader.Read<int>("layersCount"));
            layered->SetLayerScoreReward(reader.Read<int>("layerScoreReward"));
            layered->SetLayerDownEffect(reader.Read<std::optional<std::string>>("layerDownEffect"));
        }
    }
    if (!dynamic_cast<IColored*>(this))
        reader.Read("color", color);
    if (dynamic_cast<ILineBreaker*>(this))
        reader.Read("breakLines", breakLines);
}

// Joining and leaving the field.

std::shared_ptr<Platform::EntityBody> SlotContent::EmitBody() {
    if (simulation && !simulation->AllowBodies())
        return nullptr;
    return LevelContent::EmitBody();
}

std::shared_ptr<Platform::EntityBody> SlotContent::CreateBodyComponent() const {
    return std::make_shared<SlotContentBody>();
}

void SlotContent::TriggerLayer(int layer) {
    if (auto body = BodyObject())
        LayerTrigger::Trigger(*body, layer);
}

void SlotContent::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    if (auto* layered = dynamic_cast<ILayered*>(this))
        TriggerLayer(layered->layer());

    if (!slotModule) {
        if (dynamic_cast<IBigSlotContent*>(this))
            slotModule = std::make_shared<MultipleSlotModule>();
        else
            slotModule = std::make_shared<SingleSlotModule>();
        AddModule(slotModule);
    }

    auto* colored = dynamic_cast<IColored*>(this);
    ItemColorInfo colour = colorInfo();
    if (colored && colour.IsKnown()) {
        if (colour.type == ItemColor::KnownRandom) {
            auto context = Context();
            if (auto settings = context ? context->GetArgument<LevelColorSettings>() : nullptr)
                colour = ItemColorInfo::ByID(settings->GetRandomColorID(&Random()));
            SetColorInfo(colour);
        }
        if (auto body = BodyObject()) {
            auto levelGameplay = gameplay();
            // Repaint lets the body's sprite repaint take the colour ID as well.
            Repaint(levelGameplay ? levelGameplay->colorPalette : nullptr, *this, colour);
        }
    } else if (auto body = BodyObject()) {
        Platform::TintRepaint::Tint(*body, color);
    }

    if (dynamic_cast<INearHitDestroyable*>(this) && events && !nearHitToken) {
        std::weak_ptr<SlotContent> weak = SharedAs<SlotContent>();
        nearHitToken = events->onHit.Add([weak](const std::shared_ptr<HitContext>& hit) {
            if (auto self = weak.lock())
                self->OnNearHit(hit);
        });
    }
}

void SlotContent::OnRemoveFromSpace(Platform::PlaySpace& space) {
    BreakParent();
    if (nearHitToken) {
        if (events)
            events->onHit.Remove(*nearHitToken);
        nearHitToken.reset();
    }
    LevelContent::OnRemoveFromSpace(space);
}

// Hits.

int SlotContent::Hit(const std::shared_ptr<HitContext>& context) {
    auto* destroyable = dynamic_cast<IDestroyable*>(this);
    auto owner = field();
    if (!IsAlive() || !destroyable || !owner)
        return 0;
    if (destroyable->destroying() || destroyed)
        return 0;
    auto levelGameplay = gameplay();
    bool byPlayer = context && context->reason == HitReason::Player;
    if (levelGameplay && birthDate >= levelGameplay->matchDate && !byPlayer)
        return 0;
    if (!CanBeHit(context))
        return 0;
    hitContext = context;

    if (auto* layered = dynamic_cast<ILayered*>(this)) {
        layered->SetLayer(layered->layer() - 1);
        if (layered->layer() > 0) {
            TriggerLayer(layered->layer());
            if (HasName(layered->layerDownEffect()))
                Kovrel::Effects::Effect::Emit(
                    *owner, *layered->layerDownEffect(), Position(),
                    {std::make_shared<Kovrel::Effects::RepaintCallback>(colorInfo())});
            layered->OnChangeLayer(layered->layer());
            return layered->layerScoreReward();
        }
    }

    owner->Scheduler().Start(DestroyingSequence(SharedAs<SlotContent>()));
    // A sequence that could not take its ticket left the content as it was: nothing is scored
    // for a content that is not going to be destroyed.
    if (!destroyable->destroying())
        return 0;
    return destroyable->scoreReward();
}

void SlotContent::HitAndScore(const std::shared_ptr<HitContext>& context) {
    int points = Hit(context);
    if (points <= 0)
        return;
    if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->score)
        levelGameplay->score->AddScore(points);
    ShowScoreEffect(points, colorInfo());
}

void SlotContent::OnNearHit(const std::shared_ptr<HitContext>& context) {
    if (!visible() || !context || context->reason != HitReason::Matching || !slotModule || !context->group())
        return;
    auto own = slotModule->Slots();
    for (auto& hitSlot : *context->group()) {
        if (!hitSlot || std::find(own.begin(), own.end(), hitSlot) != own.end())
            continue;
        for (auto& mine : own) {
            if (Platform::GridPoint::FourSideDistance(hitSlot->coordinate, mine->coordinate) != 1)
                continue;
            if (!std::dynamic_pointer_cast<Chip>(hitSlot->GetCurrentContent()))
                continue;
            HitAndScore(nullptr);
            return;
        }
    }
}

Routine SlotContent::DestroyingSequence(std::shared_ptr<SlotContent> self) {
    auto* destroyable = dynamic_cast<IDestroyable*>(self.get());
    if (!destroyable || destroyable->destroying() || self->destroyed)
        co_return;
    auto context = self->Context();
    if (!context)
        co_return;
    // Taken before the content is marked, so that a refused ticket (no matching pass open)
    // leaves the content as it was, to be hit again in a pass.
    MatchingPool::Ticket ticket = MatchingPool::Get(*context)->Use();
    self->SetDestroying(true);
    self->destroyed = true;

    if (self->destroyingDelay > 0) {
        auto* clock = self->Clock();
        if (clock && self->simulation && self->simulation->AllowToWait())
            co_yield Kovrel::WaitForSeconds(self->destroyingDelay, *clock);
        else
            co_yield Kovrel::NextFrame{};
    }
    if (self->lcAnimator)
        self->lcAnimator->StopAllImmediate();
    self->OnStartDestroying();
    if (self->lcAnimator)
        self->lcAnimator->PlaySound("Destroying");
    co_yield Kovrel::NextFrame{};

    if (self->events)
        self->events->onStartDestroying.Raise(self, self->hitContext);
    auto owner = self->field();
    if (owner && self->simulation && self->simulation->AllowEffects() &&
        HasName(destroyable->destroyingEffect())) {
        auto effect = Kovrel::Effects::Effect::Emit(*owner, *destroyable->destroyingEffect(),
                                                    self->Position(), self->GetDestroyingEffectCallbacks());
        if (effect)
            self->OnCreateDestroyingEffect(effect);
    }
    if (self->lcAnimator)
        self->lcAnimator->StopAllImmediate();
    co_yield destroyable->Destroying();

    self->OnEndDestroying();
    self->BreakParent();
    if (self->events) {
        self->events->onSlotContentDestroyed.Raise(self);
        self->events->onSomeContentDestroyed.Raise();
    }
    self->Kill();
    ticket.Dispose();
}

// Base kinds.

const TypeInfo& Block::GetContentBaseType() const { return TypeOf<Block>(); }

void Block::Serialize(Kovrel::Serialization::Writer& writer) const {
    SlotContent::Serialize(writer);
    writer.Write("blockingType", blockingType);
}

void Block::Deserialize(Kovrel::Serialization::Reader& reader) {
    SlotContent::Deserialize(reader);
    reader.Read("blockingType", blockingType);
}

const TypeInfo& SlotModifier::GetContentBaseType() const { return TypeOf<SlotModifier>(); }

} // namespace KMatchThree::Core
