/*
 * Holds one boolean and mirrors it onto two child objects, one shown per state; a click goes
 * through SetIsOn to SetIsOnWithoutNotify, which stores the state and calls Show, and the event
 * comes last.
 */
#include "platform/UIToggle.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

UIToggle::UIToggle(const UIToggle& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIPointerTarget(),
      on(other.on), off(other.off), interactable(other.interactable), isOn(other.isOn) {}

void UIToggle::SetIsOn(bool value) {
    if (value == isOn)
        return;
    SetIsOnWithoutNotify(value);
    // Raised once the state and the children are up to date, so a listener that reads IsOn sees
    // the new state.
    onValueChanged.Raise(isOn);
}

void UIToggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    // Runs even when the state is the same, so a call can bring the children back in line with it.
    Show();
}

void UIToggle::OnPointerClick(Vector2) {
    if (IsInteractable())
        SetIsOn(!isOn);
}

void UIToggle::Show() const {
    auto object = Owner();
    if (!object)
        return;
    if (auto part = on.empty() ? nullptr : object->Find(on))
        part->SetActive(isOn);
    if (auto part = off.empty() ? nullptr : object->Find(off))
        part->SetActive(!isOn);
}

void UIToggle::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("isOn", isOn);
    writer.Write("on", on);
    writer.Write("off", off);
    writer.Write("interactable", interactable);
}

void UIToggle::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("isOn", isOn);
    reader.Read("on", on);
    reader.Read("off", off);
    reader.Read("interactable", interactable);
}

} // namespace Platform
