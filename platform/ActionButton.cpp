/*
 * Taps and calls from code both end in Click, which asks IsInteractable at that moment and only
 * then invokes onClick. The caption label is looked up anew on each call, and the interactable
 * flag is the one setting added to the base's saved keys.
 */
#include "platform/ActionButton.h"

#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

// A setting added to the class must also be added to this list, or copies silently get its default
// value.
ActionButton::ActionButton(const ActionButton& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIPointerTarget(),
      interactable(other.interactable) {}

bool ActionButton::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void ActionButton::SetAction(std::function<void()> action) {
    onClick.RemoveAllListeners();
    // Invoking an empty std::function throws, so an empty action is not added as a listener.
    if (action)
        onClick.AddListener(std::move(action));
}

std::shared_ptr<TextLabel> ActionButton::Caption() const {
    auto object = Owner();
    return object ? object->GetComponentInChildren<TextLabel>(true) : nullptr;
}

void ActionButton::SetCaption(std::string text) {
    if (auto caption = Caption())
        caption->SetText(std::move(text));
}

void ActionButton::OnPointerClick(Vector2) { Click(); }

void ActionButton::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("interactable", interactable);
}

void ActionButton::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("interactable", interactable);
}

} // namespace Platform
