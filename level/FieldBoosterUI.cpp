/*
 * Plays the panel's clips in reply to requests and remembers, weakly, which booster it shows.
 * Registration finds the clip player, the label and the cancel button; without the clip player the
 * panel takes no request. A request runs as one routine that hides what is shown, then fills and
 * shows the new booster. The weak pointer links the parts: it decides whether a hide is needed,
 * whom the cancel button reaches and which pose an enabled panel takes.
 */
#include "level/FieldBoosterUI.h"

#include "level/FieldBooster.h"
#include "platform/ActionButton.h"
#include "platform/ClipPlayer.h"
#include "platform/GlobalScheduler.h"
#include "platform/PageSwitcher.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

namespace {
const char* const CancelPath = "Cancel";
}

void FieldBoosterUI::Setup(const std::shared_ptr<FieldBooster>& shown) {
    Platform::GlobalScheduler::Update().Start(Showing(shown));
}

void FieldBoosterUI::Cancel() {
    if (auto shown = booster.lock())
        shown->Deactivate();
}

Kovrel::Routine FieldBoosterUI::Showing(std::shared_ptr<FieldBooster> shown) {
    // The static routine takes the panel as a shared pointer, so the panel outlives every frame
    // the animation waits for.
    return ShowingOf(std::static_pointer_cast<FieldBoosterUI>(shared_from_this()), std::move(shown));
}

Kovrel::Routine FieldBoosterUI::ShowingOf(std::shared_ptr<FieldBoosterUI> self, std::shared_ptr<FieldBooster> shown) {
    if (!self->clipPlayer || self->busy || !self->IsActiveAndEnabled())
        co_return;
    // Both are let go however the routine ends.
    struct Busy {
        FieldBoosterUI& panel;
        Platform::PageSwitcher::AnimationToken token;
        ~Busy() { panel.busy = false; }
    } busy{*self, Platform::PageSwitcher::Current().TakeAnimationToken()};
    self->busy = true;

    // Cleared before the hide plays, so a cancel during it finds no booster. A booster already
    // destroyed counts as none: the hide is skipped and the next one shows at once.
    if (!self->booster.expired()) {
        self->booster.reset();
        auto hide = self->clipPlayer->PlayAndWait("Hide");
        co_yield std::move(hide);
    }
    if (shown) {
        if (self->desctiption)
            self->desctiption->SetText(shown->descriptionText.GetText());
        // Set before the clip starts, so the cancel button already works while the panel comes in.
        self->booster = shown;
        auto show = self->clipPlayer->PlayAndWait("Show");
        co_yield std::move(show);
    }
}

void FieldBoosterUI::OnRegister() {
    auto object = Owner();
    if (!object)
        return;
    clipPlayer = object->GetComponent<Platform::ClipPlayer>();
    if (auto label = object->Find(descriptionPath))
        desctiption = label->GetComponent<Platform::TextLabel>();
    if (auto cancel = object->Find(CancelPath))
        if (auto button = cancel->GetComponent<Platform::ActionButton>()) {
            // The button stores this action; a shared pointer in it would keep the panel alive as
            // long as the button.
            std::weak_ptr<FieldBoosterUI> weak = std::static_pointer_cast<FieldBoosterUI>(shared_from_this());
            button->SetAction([weak] {
                if (auto self = weak.lock())
                    self->Cancel();
            });
        }
}

void FieldBoosterUI::OnEnable() {
    TaggedBehaviour::OnEnable();
    if (!clipPlayer)
        return;
    const char* pose = booster.expired() ? "Hide" : "Show";
    if (clipPlayer->HasClip(pose))
        clipPlayer->ShowLastFrame(pose);
}

void FieldBoosterUI::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("description", descriptionPath);
}

void FieldBoosterUI::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("description", descriptionPath);
}

} // namespace KMatchThree::Core
