#pragma once

#include "platform/TaggedBehaviour.h"
#include "platform/UIEvent.h"
#include "platform/UIPointer.h"

#include <functional>
#include <memory>
#include <string>

// A button of the UI, found by ID ("StartLevel", "Bind.Next", "Dialogue.TapToContinue") or by
// the tag of its object ("LevelBoosterContinue"). A tap inside its object's layout rectangle
// clicks it (UIInput), as does Click from code; a click runs the listeners of onClick in the order
// they were added, unless the button is not interactable or not active and enabled. Its caption
// is the first text label on or under its object.
namespace Platform {

class TextLabel;

class ActionButton final : public ComponentOf<ActionButton, TaggedBehaviour>, public IUIPointerTarget {
public:
    ActionButton() = default;
    // A copy has the settings, never the listeners.
    ActionButton(const ActionButton& other);

    UIEvent onClick;
    bool interactable = true;

    // Runs the listeners when the button can be clicked; false when it could not.
    bool Click();
    // Makes the action the only listener (none leaves the button without one).
    void SetAction(std::function<void()> action);

    std::shared_ptr<TextLabel> Caption() const;
    // Sets the caption's text; nothing without a caption.
    void SetCaption(std::string text);

    bool IsInteractable() const override { return interactable && IsActiveAndEnabled(); }
    void OnPointerClick(Vector2 world) override;

    // The tagged behaviour's keys, then "interactable".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
