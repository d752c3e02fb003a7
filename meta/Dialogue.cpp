/*
 * Show, Hide, Say and HideBubble pass a shared pointer to the dialogue on to static coroutines, so
 * it outlives them while they are suspended. Showing and Saying create a puppet, register it
 * through SetCharacter or SetBubble and then play its entrance. The kill handlers added at
 * registration undo it, whoever kills the puppet. The acting flag keeps acts apart: the blend of
 * the field areas waits for it, while Act throws if it is already set.
 */
#include "meta/Dialogue.h"

#include "level/FieldRectController.h"
#include "meta/Character.h"
#include "meta/SpeachBubble.h"
#include "platform/ActionButton.h"
#include "platform/Application.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/PageSwitcher.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TagRegistry.h"
#include "platform/TaggedBehaviour.h"
#include "utility/Errors.h"

#include <utility>

namespace Kovrel::Dialogues {

namespace {

using KMatchThree::Core::FieldRectController;

// Null both for a missing object and for one without a clip player, so callers need a single test.
std::shared_ptr<Platform::ClipPlayer> PlayerOf(const std::shared_ptr<Platform::SceneObject>& object) {
    return object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
}

// The tap listener of a running tap-to-continue, taken off however the wait ends.
class TapListener {
public:
    // The button member is declared before the token and so is initialised first. By then the
    // parameter has been moved from, which is why the listener is added through this->button. The
    // flag must outlive this object.
    TapListener(std::shared_ptr<Platform::ActionButton> button, bool& clicked)
        : button(std::move(button)), token(this->button->onClick.AddListener([&clicked] { clicked = true; })) {}
    TapListener(const TapListener&) = delete;
    TapListener& operator=(const TapListener&) = delete;
    ~TapListener() { button->onClick.RemoveListener(token); }

private:
    std::shared_ptr<Platform::ActionButton> button;
    Platform::UIEvent::Token token;
};

} // namespace

Dialogue::Dialogue() : bubbleTemplate(SpeachBubble::DefaultTemplate) {}

std::string Dialogue::SideName(Side side) {
    switch (side) {
    case Side::Left:
        return "Left";
    case Side::Right:
        return "Right";
    case Side::LeftBack:
        return "LeftBack";
    case Side::RightBack:
        return "RightBack";
    }
    // Reached for a value outside the enum: 7 gives "7".
    return std::to_string(static_cast<int>(side));
}

Dialogue::ActToken& Dialogue::ActToken::operator=(ActToken&& other) noexcept {
    if (this != &other) {
        // The act held so far ends before the other one is taken over. The other token is left
        // without an owner, so its destructor ends nothing.
        Dispose();
        owner = std::exchange(other.owner, {});
    }
    return *this;
}

void Dialogue::ActToken::Dispose() {
    // The owner is cleared as it is read, so a second Dispose, or the destructor after one, cannot
    // end an act begun by someone else since.
    if (auto dialogue = std::exchange(owner, {}).lock())
        dialogue->Dispose();
}

Dialogue::ActToken Dialogue::Act() {
    // A second act is an error of the caller and is not queued; wait for IsActing() to turn false
    // first, as Animating does.
    if (acting)
        throw Kovrel::InvalidOperationError(ActingError);
    acting = true;
    return ActToken(Self());
}

void Dialogue::Release() {
    // Only characters count: a bubble alone does not keep the dialogue in its space.
    if (characters.Empty())
        Kill();
}

std::vector<std::shared_ptr<Platform::SceneObject>> Dialogue::GetParents(const std::string& name) {
    return Platform::TagRegistry::FindAll(AnchorTag + name);
}

std::shared_ptr<Platform::SceneObject> Dialogue::GetParent(const std::string& name) {
    for (auto& place : GetParents(name))
        if (place->ActiveInHierarchy())
            return place;
    return nullptr;
}

void Dialogue::SetCharacter(Side side, const std::shared_ptr<Character>& character) {
    characters.Set(side, character);
    // A character killed by anyone leaves the side it stood on.
    std::weak_ptr<Dialogue> selfRef = Self();
    // The handler is stored in the character itself, so a strong pointer here would form a cycle
    // and keep the character alive.
    std::weak_ptr<Character> characterRef = character;
    character->onKill += [selfRef, characterRef, side] {
        auto self = selfRef.lock();
        if (!self)
            return;
        // The side may hold a newer character by now; the entry goes only if it is still the
        // killed one.
        if (auto* present = self->characters.Find(side); present && *present == characterRef.lock())
            self->characters.Remove(side);
    };
}

void Dialogue::SetBubble(const std::shared_ptr<SpeachBubble>& value) {
    bubble = value;
    // A bubble killed by anyone is forgotten at once, so no later Say or Hide pools it again.
    std::weak_ptr<Dialogue> selfRef = Self();
    std::weak_ptr<SpeachBubble> bubbleRef = value;
    value->onKill += [selfRef, bubbleRef] {
        // If a newer bubble has been set since, the comparison fails and that bubble stays.
        if (auto self = selfRef.lock(); self && self->bubble == bubbleRef.lock())
            self->bubble.reset();
    };
}

void Dialogue::TakeController(const std::shared_ptr<FieldRectController>& controller) {
    // The first controller is kept. The null test lets callers hand in the result of a failed
    // lookup or cast.
    if (fieldRectController || !controller)
        return;
    fieldRectController = controller;
    if (auto space = Space())
        space->Scheduler().Start(AnimateRects(true));
}

void Dialogue::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    // The places start hidden.
    for (Side side : AllSides)
        for (auto& place : GetParents(SideName(side)))
            if (auto player = PlayerOf(place))
                player->ShowFirstFrame("Show");

    if (auto context = Context())
        TakeController(context->GetMember<FieldRectController>());
    // With no controller in the context, each item added to the space is offered to
    // TakeController. The handler stays on after one is found, and further items are then ignored.
    if (!fieldRectController) {
        std::weak_ptr<Dialogue> selfRef = Self();
        itemAddedToken = space.onItemAdded += [selfRef](const std::shared_ptr<Platform::SpaceEntity>& item) {
            if (auto self = selfRef.lock())
                self->TakeController(std::dynamic_pointer_cast<FieldRectController>(item));
        };
    }

    std::weak_ptr<Dialogue> selfRef = Self();
    resizeToken = Platform::Application::ScreenResized() += [selfRef] {
        if (auto self = selfRef.lock())
            self->Refresh();
    };
}

// The blend back is only started here. Its routine holds the dialogue by a shared pointer, so the
// object lasts until that routine ends.
void Dialogue::OnRemoveFromSpace(Platform::PlaySpace& space) {
    // The field areas go back to their normal layout.
    if (fieldRectController)
        space.Scheduler().Start(AnimateRects(false));
    if (itemAddedToken)
        space.onItemAdded.Remove(*std::exchange(itemAddedToken, std::nullopt));
    if (resizeToken)
        Platform::Application::ScreenResized().Remove(*std::exchange(resizeToken, std::nullopt));
    SpaceEntity::OnRemoveFromSpace(space);

    // Moved out before the kills, because each kill handler may remove its entry from the member
    // map and would disturb a loop over it.
    auto leaving = std::move(characters);
    // A moved-from map is not sure to be empty, and the handlers must find nothing in it.
    characters.Clear();
    for (auto& [side, character] : leaving)
        if (character)
            character->Kill();
    if (auto last = std::exchange(bubble, nullptr))
        last->Kill();
}

void Dialogue::UpdateFrame(Platform::PlaySpace&) {
    if (bubble)
        bubble->UpdateArrow();
}

void Dialogue::Refresh() {
    for (auto& [side, character] : characters) {
        auto place = GetParent(side);
        // A side with no active place keeps its character where it was.
        if (!place || !character)
            continue;
        character->Link(place);
        // The newly active place has not played the entrance, so it is set straight to the end of
        // that clip.
        if (auto player = PlayerOf(place))
            player->ShowLastFrame("Show");
    }
    if (bubble)
        if (auto place = GetParent(BubblePlace))
            bubble->Link(place);
}

Kovrel::Routine Dialogue::Show(Side side, std::string characterName) {
    return Showing(Self(), side, std::move(characterName));
}

Kovrel::Routine Dialogue::Hide(Side side) { return Hiding(Self(), side); }

Kovrel::Routine Dialogue::Say(Side side, std::string text) { return Saying(Self(), side, std::move(text)); }

Kovrel::Routine Dialogue::HideBubble() { return HidingBubble(Self()); }

Kovrel::Routine Dialogue::TapToContinue() { return TappingToContinue(); }

Kovrel::Routine Dialogue::AnimateRects(bool state) { return Animating(Self(), state); }

Kovrel::Routine Dialogue::Showing(std::shared_ptr<Dialogue> self, Side side, std::string characterName) {
    auto& catalog = Platform::AssetCatalog::Main();
    auto prefab = catalog.HasBody<Character>(characterName) ? catalog.FindBody(characterName) : nullptr;
    // Read from the template, so the characters can be compared before an instance is made.
    auto model = prefab ? prefab->root->GetComponent<Character>() : nullptr;
    bool alreadyShown = false;
    if (auto* found = self->characters.Find(side); found && *found) {
        auto present = *found;
        // The characterID decides, not the template name: two templates with the same ID are
        // swapped in place, while a different ID first waits for the old character's full exit.
        if (model && model->characterID != present->characterID) {
            auto hiding = self->Hide(side);
            co_yield hiding;
        } else {
            // The same character again: swapped in place, without its entrance.
            alreadyShown = true;
            // The bubble lets go of its speaker first, so its arrow does not follow a killed
            // character.
            if (self->bubble && self->bubble->character == present)
                self->bubble->character.reset();
            self->characters.Remove(side);
            present->Kill();
        }
    }
    // Looked up after the exit has played, since a screen resize meanwhile can make another place
    // the active one.
    auto place = GetParent(side);
    if (!model || !place)
        co_return;
    auto character = DialoguePuppet::Emit<Character>(characterName, place);
    if (!character)
        co_return;
    character->SetContext(self->Context());
    // Registered before the waits below, so that a kill or a Refresh during them already finds the
    // character.
    self->SetCharacter(side, character);
    character->Link(place);

    // The entrance is held back until a running page switch is over.
    auto pages = Kovrel::WaitWhile([] { return Platform::PageSwitcher::Current().IsAnimating(); });
    co_yield pages;
    if (!alreadyShown)
        if (auto player = PlayerOf(place)) {
            auto show = player->PlayAndWait("Show");
            co_yield show;
        }
}

Kovrel::Routine Dialogue::Hiding(std::shared_ptr<Dialogue> self, Side side) {
    auto* found = self->characters.Find(side);
    if (!found || !*found)
        co_return;
    // A copy, because the map entry behind the found pointer may be gone after the yields below.
    auto character = *found;
    // The speaker's bubble is hidden before the character leaves; a bubble of another speaker
    // stays.
    if (self->bubble && self->bubble->character == character) {
        auto hiding = self->HideBubble();
        co_yield hiding;
    }
    // The clips belong to the place, not to the character. Without a player the character goes at
    // once.
    if (auto player = PlayerOf(character->Parent())) {
        auto hide = player->PlayAndWait("Hide");
        co_yield hide;
    }
    // Looked up again, as the side may have changed hands while the clip played.
    if (auto* still = self->characters.Find(side); still && *still == character)
        self->characters.Remove(side);
    character->Kill();
}

Kovrel::Routine Dialogue::Saying(std::shared_ptr<Dialogue> self, Side side, std::string text) {
    if (self->bubble) {
        auto hiding = self->HideBubble();
        co_yield hiding;
    }
    auto place = GetParent(BubblePlace);
    if (!place)
        co_return;
    auto bubble = DialoguePuppet::Emit<SpeachBubble>(self->bubbleTemplate, place);
    if (!bubble)
        co_return;
    bubble->SetContext(self->Context());
    self->SetBubble(bubble);
    bubble->Link(place);
    bubble->SetText(text);
    // With nobody on that side the line is still shown, just without a speaker.
    if (auto* speaker = self->characters.Find(side); speaker && *speaker)
        bubble->character = *speaker;
    // Called before Show, so the arrow is already set when the bubble's entrance begins.
    bubble->UpdateArrow();
    auto show = bubble->Show();
    co_yield show;
}

Kovrel::Routine Dialogue::HidingBubble(std::shared_ptr<Dialogue> self) {
    // The local copy keeps the bubble alive through its exit, even if the kill handler clears the
    // member meanwhile.
    if (auto current = self->bubble) {
        auto hide = current->Hide();
        co_yield hide;
    }
}

Kovrel::Routine Dialogue::TappingToContinue() {
    auto button = Platform::TaggedBehaviour::FindFirst<Platform::ActionButton>(TapToContinueID);
    auto object = button ? button->Owner() : nullptr;
    auto player = PlayerOf(object);
    if (player) {
        // A clip still running, such as an earlier Hide, finishes before Show begins.
        auto stopped = player->WaitWhilePlaying();
        co_yield stopped;
        auto show = player->PlayAndWait("Show");
        co_yield show;
    }
    if (!button || !object)
        co_return;
    bool clicked = false;
    object->SetActive(true);
    {
        // The block takes the listener off before Hide plays, so taps during the exit reach no
        // handler of this wait.
        TapListener listener(button, clicked);
        auto tapped = Kovrel::WaitUntil([&clicked] { return clicked; });
        co_yield tapped;
    }
    if (player) {
        auto hide = player->PlayAndWait("Hide");
        co_yield hide;
    }
    object->SetActive(false);
}

Kovrel::Routine Dialogue::Animating(std::shared_ptr<Dialogue> self, bool state) {
    // Act throws while another act runs, so this wait must come before it.
    auto idle = Kovrel::WaitWhile([self] { return self->IsActing(); });
    co_yield idle;
    // Kept in the coroutine to the end of the blend. An early return, or destroying the suspended
    // routine, ends the act too.
    auto act = self->Act();
    auto controller = self->fieldRectController;
    if (!controller)
        co_return;
    controller->SetMessageState(self.get(), state);
    auto blending = Kovrel::WaitWhile([controller] { return controller->IsAnimating(); });
    co_yield blending;
}

} // namespace Kovrel::Dialogues
