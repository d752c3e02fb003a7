#pragma once

#include "platform/Component.h"
#include "platform/UIPointer.h"
#include "platform/UIRect.h"
#include "utility/Event.h"

#include <string>

// A slider of the UI (a volume, a loading bar): a value between minValue and maxValue, shown by
// its fill, which covers the track from its left edge up to the value, and by its handle, which
// stands at the value. A tap on the track sets the value there and a drag moves it. SetValue tells
// onValueChanged when the value changes; SetValueWithoutNotify does not (a reset). Fill and
// handle are children found by path; either may be missing. Main thread only.
namespace Platform {

class UISlider final : public ComponentOf<UISlider>, public IUIPointerTarget, public IUIDragTarget, public IUIRectListener {
public:
    float minValue = 0;
    float maxValue = 1;
    std::string fill = "Fill";
    std::string handle = "Handle";
    bool interactable = true;
    // The new value, after a change by the player or SetValue.
    Kovrel::Event<float> onValueChanged;

    UISlider() = default;
    // A copy has the settings and the value, never the listeners.
    UISlider(const UISlider& other);

    // Held between the bounds (bounds given the wrong way round are taken in order).
    float Value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue; 0 when the bounds are equal.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool IsInteractable() const override { return interactable && IsActiveAndEnabled(); }
    void OnPointerClick(Vector2 world) override;
    bool IsDraggable() const override { return IsInteractable(); }
    void OnDrag(Vector2 worldDelta) override;
    void OnRectTransformDimensionsChange() override { Place(); }

    // The component's keys, then "minValue", "maxValue", "value", "fill", "handle", "interactable".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override { Place(); }

private:
    // Sets the value, placing fill and handle; true when it changed.
    bool Take(float value);
    void Place() const;
    // The track's width in world units (0 without a rectangle), its left edge in `left`.
    float TrackWidth(float& left) const;

    float value = 0;
};

} // namespace Platform
