/*
 * Shows a spoken line in a bubble, plays the bubble in and out, and stretches and turns an arrow
 * towards the speaker. Awake resolves the stored paths into cached parts, and the other methods
 * cope with a part that was not found. Show and Hide pass a shared pointer to static routines,
 * which keeps the bubble alive while they run. UpdateArrow measures the way to the speaker, and
 * ApplyDirection turns it into a length and an angle or hides the arrow.
 */
#include "meta/SpeachBubble.h"

#include "meta/Character.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UIAnchors.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <cmath>
#include <numbers>

namespace Kovrel::Dialogues {

void SpeachBubble::Awake() {
    DialoguePuppet::Awake();
    auto body = Owner();
    if (!body)
        return;
    if (auto object = label.empty() ? nullptr : body->Find(label))
        labelText = object->GetComponent<Platform::TextLabel>();
    if (auto object = arrow.empty() ? nullptr : body->Find(arrow))
        arrowRect = object->GetComponent<Platform::UIRect>();
    // The clip player is looked for on the body itself, not under a path like the label and the
    // arrow.
    animator = body->GetComponent<Platform::ClipPlayer>();
}

void SpeachBubble::Link(const std::shared_ptr<Platform::SceneObject>& place) {
    auto body = Owner();
    if (!body)
        return;
    body->SetParent(place);
    body->ResetLocal();
    // Existing anchors are used again, so linking the bubble a second time does not add another
    // component.
    auto anchors = body->GetComponent<Platform::UIAnchors>();
    if (!anchors)
        anchors = body->AddComponent<Platform::UIAnchors>();
    // Anchors on opposite corners with zero offsets make the bubble as large as its place: 400 by
    // 120 in a place of 400 by 120.
    anchors->anchorMin = {0, 0};
    anchors->anchorMax = {1, 1};
    anchors->offsetMin = {};
    anchors->offsetMax = {};
    anchors->Apply();
}

void SpeachBubble::SetText(const std::string& text) {
    if (labelText)
        labelText->SetText(text);
}

Kovrel::Routine SpeachBubble::Show() {
    return Showing(std::static_pointer_cast<SpeachBubble>(shared_from_this()));
}

Kovrel::Routine SpeachBubble::Hide() {
    return Hiding(std::static_pointer_cast<SpeachBubble>(shared_from_this()));
}

Kovrel::Routine SpeachBubble::Showing(std::shared_ptr<SpeachBubble> self) {
    if (self->animator) {
        auto show = self->animator->PlayAndWait("Show");
        co_yield show;
    } else {
        co_yield nullptr;
    }
}

Kovrel::Routine SpeachBubble::Hiding(std::shared_ptr<SpeachBubble> self) {
    if (self->IsKilled())
        co_return;
    // Released before the clip starts, so an UpdateArrow during "Hide" finds no speaker and hides
    // the arrow.
    self->character.reset();
    if (self->animator) {
        auto hide = self->animator->PlayAndWait("Hide");
        co_yield hide;
    } else {
        co_yield nullptr;
    }
    // Killed only after the wait, so the clip can play out first.
    self->Kill();
}

void SpeachBubble::UpdateArrow() {
    if (!arrowRect)
        return;
    auto source = character ? character->SpeachSource() : nullptr;
    auto arrowObject = arrowRect->Owner();
    if (!source || !arrowObject) {
        // A zero direction hides the arrow: with the default offset of 10 the length comes to -10,
        // below the minimum.
        ApplyDirection({});
        return;
    }
    ApplyDirection(source->Position() - arrowObject->Position());
}

void SpeachBubble::ApplyDirection(Platform::Vector3 direction) {
    auto arrowObject = arrowRect ? arrowRect->Owner() : nullptr;
    if (!arrowObject)
        return;
    // The arrow's units: its world scale along z. None (0 or less) gives no length at all.
    float units = arrowObject->Scale().z;
    // Depth is ignored: only the distance in the screen plane counts. A direction of (3, 4) is 5
    // long; with a scale of 0.1 and an offset of 10 the arrow gets 5 / 0.1 - 10 = 40 units.
    float distance = std::hypot(direction.x, direction.y);
    float length = units > 0 ? distance / units - arrowOffset : 0.0f;
    // Written as a negation so that a length that is not a number also hides the arrow.
    if (!(length > MinArrowLength)) {
        arrowObject->SetActive(false);
        return;
    }
    arrowObject->SetActive(true);
    // Only the width changes. The rotation then turns the arrow's local x axis, along which it was
    // stretched, to the direction.
    arrowRect->SetSize({length, arrowRect->Size().y});
    arrowObject->SetRotation(Platform::Quaternion::AngleZ(GetArrowAngle(direction)));
}

// atan2 keeps the quadrant and copes with x = 0: (0, 1) gives 90 and (-1, 0) gives 180.
float SpeachBubble::GetArrowAngle(Platform::Vector3 direction) {
    return static_cast<float>(std::atan2(direction.y, direction.x) * 180.0 / std::numbers::pi);
}

void SpeachBubble::Rollout() {
    character.reset();
    ApplyDirection({});
}

// Only the set-up is written. The speaker belongs to the running dialogue, and Awake finds the
// parts again from the paths.
void SpeachBubble::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("label", label);
    writer.Write("arrow", arrow);
    writer.Write("arrowOffset", arrowOffset);
}

void SpeachBubble::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("label", label);
    reader.Read("arrow", arrow);
    reader.Read("arrowOffset", arrowOffset);
}

} // namespace Kovrel::Dialogues
