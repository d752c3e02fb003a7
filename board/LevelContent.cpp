/*
 * Runs the life of a field content from joining the space to its kill. OnAddToSpace collects the
 * event hubs and the gameplay and makes the animator, which OnEnable, Show and the hiding and
 * blinking routines then use, mostly after a null test because it does not exist before that.
 * Routines go to the field's scheduler; the hiding ones run to their end on the spot when there is
 * no field. Design variables and the score effect are handled apart from this cycle.
 */
#include "board/LevelContent.h"

#include "board/ContentInfo.h"
#include "board/Effect.h"
#include "board/Field.h"
#include "board/ItemColorInfo.h"
#include "board/LevelContentAnimator.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "platform/ClipPlayer.h"
#include "platform/HapticPulse.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"
#include "utility/LazySequences.h"

namespace KMatchThree::Core {

using Kovrel::Routine;

Platform::PrototypeStorage<LevelContent>& LevelContent::storage() {
    // Built on the first call, so other static objects may use the storage whatever the order of
    // their initialisation.
    static Platform::PrototypeStorage<LevelContent> contents("LevelContent");
    return contents;
}

std::vector<std::shared_ptr<Platform::ILocalized>> LevelContent::GetKeys() {
    return storage().GetItems<Platform::ILocalized>();
}

void LevelContent::OnChangeSimulation(std::shared_ptr<PuzzleSimulation> value) {
    // Kept in the member as well, because the animator may not exist yet; OnAddToSpace passes the
    // kept value on when it makes one.
    simulation = std::move(value);
    if (lcAnimator)
        lcAnimator->SetSimulation(simulation);
}

void LevelContent::Show() {
    SetEnabled(true);
    if (lcAnimator)
        lcAnimator->PlayClip("Awake");
}

void LevelContent::Hide() {
    if (!IsEnabled())
        return;
    if (auto owner = field())
        owner->Scheduler().Start(Hiding());
    else
        Hiding().RunToEnd();
}

// The work is in a static coroutine that takes a shared pointer by value. The pointer lives in the
// coroutine frame, so the content outlasts its waits, which a bare this would not ensure.
Routine LevelContent::Hiding() { return HidingOf(SharedContent()); }
Routine LevelContent::HidingAndKill() { return HidingAndKillOf(SharedContent()); }

void LevelContent::HideAndKill() {
    if (auto owner = field())
        owner->Scheduler().Start(HidingAndKill());
    else
        HidingAndKill().RunToEnd();
}

Routine LevelContent::HidingOf(std::shared_ptr<LevelContent> self) {
    if (!self->IsAlive())
        co_return;
    if (self->lcAnimator)
        co_yield self->lcAnimator->PlayClipAndWait("Hide");
    self->SetEnabled(false);
}

Routine LevelContent::HidingAndKillOf(std::shared_ptr<LevelContent> self) {
    // Calls the virtual Hiding rather than HidingOf, so a derived class that replaces the hiding
    // has its own version played before the kill.
    co_yield self->Hiding();
    self->Kill();
}

// The co_return makes this a coroutine that yields nothing, an empty base to which derived classes
// add their types.
Routine LevelContent::GetVariblesTypes() const { co_return; }

std::vector<const Kovrel::Utilities::TypeInfo*> LevelContent::GetVariables() const {
    std::vector<const Kovrel::Utilities::TypeInfo*> types;
    for (auto* type : Kovrel::Extensions::ExtensionsIEnumerator::Collect<const Kovrel::Utilities::TypeInfo*>(GetVariblesTypes()))
        types.push_back(type);
    return types;
}

std::vector<std::shared_ptr<ContentInfoVariable>> LevelContent::EmitVariables() const {
    std::vector<std::shared_ptr<ContentInfoVariable>> variables;
    for (const auto* type : GetVariables())
        if (type)
            if (auto variable = std::dynamic_pointer_cast<ContentInfoVariable>(type->CreateInstance()))
                variables.push_back(std::move(variable));
    return variables;
}

void LevelContent::SetupVariable(const std::shared_ptr<ContentInfoVariable>&) {}

void LevelContent::ApplyDesign(ContentInfo& design) {
    for (auto& variable : design.Variables())
        SetupVariable(variable);
}

void LevelContent::ShowScoreEffect(int points, const ItemColorInfo& colorInfo) {
    auto levelGameplay = gameplay();
    if (!levelGameplay || levelGameplay->scoreEffect.empty())
        return;
    auto owner = field();
    if (!owner)
        return;
    auto effect = Kovrel::Effects::Effect::Emit(
        *owner, levelGameplay->scoreEffect, Position(),
        {std::make_shared<Kovrel::Effects::RepaintCallback>(colorInfo)});
    if (!effect)
        return;
    if (auto body = effect->BodyObject())
        for (auto& label : body->GetComponentsInChildren<Platform::TextLabel>(true)) {
            // A label on the body root itself is passed over, and the loop stops after the first
            // one below it, so further labels keep their text.
            if (label->Owner() == body)
                continue;
            label->SetText(std::to_string(points));
            break;
        }
}

void LevelContent::VibrateWithPower(float power) {
    Platform::HapticPulse::Vibrate(0.02f);
    Platform::HapticPulse::Tap(power >= 0.7f ? Platform::HapticPulse::Style::Peek : Platform::HapticPulse::Style::Pop);
}

void LevelContent::OnAddToSpace(Platform::PlaySpace& space) {
    auto context = Context();
    if (context)
        events = context->GetArgument<LevelEvents>();
    // The script events come from the context of the space, while the field events and the
    // gameplay come from the content's own context.
    scriptEvents = space.Context()->GetArgument<LevelScriptEvents>();
    gameplayRef = context ? context->GetMember<LevelGameplay>() : nullptr;
    PlacedEntity::OnAddToSpace(space);
    // Made after the base hook, by which time the body is there to animate. A simulation set
    // earlier found no animator and is handed over now.
    lcAnimator = std::make_shared<LevelContentAnimator>(SharedContent());
    lcAnimator->SetSimulation(simulation);
}

void LevelContent::OnEnable() {
    PlacedEntity::OnEnable();
    auto owner = field();
    if (!Body() || !owner || !owner->IsAlive())
        return;
    if (auto levelGameplay = gameplay(); levelGameplay && levelGameplay->IsPlaying()) {
        if (lcAnimator)
            lcAnimator->PlayClip("Awake");
    } else if (lcAnimator && lcAnimator->animator) {
        // Outside play the content goes straight to its final pose instead of animating in.
        lcAnimator->animator->ShowLastFrame("Awake");
    }
    owner->Scheduler().Start(Blinking(SharedContent()));
}

Routine LevelContent::Blinking(std::shared_ptr<LevelContent> self) {
    while (true) {
        // Tested again on each round, since the content may have been killed or disabled during
        // the wait. A content without a "Blink" clip ends here on the first round.
        if (!self->IsAlive() || !self->IsEnabled() || !self->lcAnimator || !self->lcAnimator->HasClip("Blink"))
            co_return;
        // While a layer is active the blink is skipped, but the pause below is still taken. Both
        // of its branches yield, so the loop cannot spin within one frame.
        if (!self->lcAnimator->HasActiveLayer())
            co_yield self->lcAnimator->PlayClipAndWait("Blink");
        // A visual pause: it draws from the global generator, never from the level's.
        float pause = Kovrel::KRandom::main()->Range(2.0f, 6.0f);
        if (auto* clock = self->Clock())
            co_yield Kovrel::WaitForSeconds(pause, *clock);
        else
            co_yield Kovrel::NextFrame{};
    }
}

void LevelContent::OnKill() {
    if (auto owner = field())
        owner->RemoveContent(*this);
    PlacedEntity::OnKill();
}

void LevelContent::Serialize(Kovrel::Serialization::Writer& writer) const {
    PlacedEntity::Serialize(writer);
    writer.Write("ID", GetID());
}

void LevelContent::Deserialize(Kovrel::Serialization::Reader& reader) {
    PlacedEntity::Deserialize(reader);
    // Starts from the ID the base has just read, and SetID is called only if the read succeeds, so
    // a record without this key keeps that ID.
    std::optional<std::string> id = GetID();
    if (reader.Read("ID", id))
        SetID(id);
}

const Kovrel::Utilities::TypeInfo& LevelExtension::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<LevelExtension>();
}

const Kovrel::Utilities::TypeInfo& LevelScriptExtension::GetContentBaseType() const {
    // Names LevelExtension although this class does not derive from it, so the returned type is a
    // grouping key and not something to cast to.
    return Kovrel::Utilities::TypeOf<LevelExtension>();
}

} // namespace KMatchThree::Core
