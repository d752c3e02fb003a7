#pragma once

#include "platform/Component.h"
#include "platform/UIPointer.h"
#include "utility/Event.h"

#include <string>

// An on-off switch of the UI (vibration): a tap flips it. The child at `on` is shown while it is
// on and the child at `off` while it is off (either may be missing). SetIsOn tells
// onValueChanged when the state changes; SetIsOnWithoutNotify does not. Main thread only.
namespace Platform {

class UIToggle final : public ComponentOf<UIToggle>, public IUIPointerTarget {
public:
    std::string on = "On";
    std::string off = "Off";
    bool interactable = true;
    // The new state, after a change by the player or SetIsOn.
    Kovrel::Event<bool> onValueChanged;

    UIToggle() = default;
    // A copy has the settings and the state, never the listeners.
    UIToggle(const UIToggle& other);

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    bool IsInteractable() const override { return interactable && IsActiveAndEnabled(); }
    void OnPointerClick(Vector2 world) override;

    // The component's keys, then "isOn", "on", "off", "interactable".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override { Show(); }

private:
    void Show() const;

    bool isOn = false;
};

} // namespace Platform
