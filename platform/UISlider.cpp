/*
 * Keeps a number between two bounds and draws it as a fill width and a handle position. Taps,
 * drags and SetValue all end in Take, which stores the number, calls Place and reports whether the
 * clamped value changed; SetValue raises onValueChanged only on such a report. The number is
 * stored as given and Value clamps it on each read, so bounds and value may be set in any order.
 */
#include "platform/UISlider.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

UISlider::UISlider(const UISlider& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIPointerTarget(),
      IUIDragTarget(), IUIRectListener(), minValue(other.minValue), maxValue(other.maxValue), fill(other.fill),
      handle(other.handle), interactable(other.interactable), value(other.value) {}

float UISlider::Value() const {
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    return std::clamp(value, low, high);
}

void UISlider::SetValue(float wanted) {
    if (Take(wanted))
        onValueChanged.Raise(Value());
}

void UISlider::SetValueWithoutNotify(float wanted) { Take(wanted); }

float UISlider::NormalizedValue() const {
    float range = maxValue - minValue;
    // Bounds may run backwards: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75. Equal bounds
    // would divide by zero.
    return range == 0 ? 0.0f : std::clamp((Value() - minValue) / range, 0.0f, 1.0f);
}

void UISlider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool UISlider::Take(float wanted) {
    // NaN passes through clamp and compares unequal to any number, so once stored it would count
    // as a change and spoil the positions.
    if (std::isnan(wanted))
        return false;
    float before = Value();
    value = wanted;
    Place();
    return Value() != before;
}

float UISlider::TrackWidth(float& left) const {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    if (!rect)
        return 0;
    Rect area = rect->WorldRect();
    left = area.x;
    return area.width;
}

void UISlider::OnPointerClick(Vector2 world) {
    float left = 0, width = TrackWidth(left);
    // A tap at x 150 on a track that starts at 100 and is 200 wide gives 0.25.
    if (IsInteractable() && width > 0)
        SetNormalizedValue((world.x - left) / width);
}

void UISlider::OnDrag(Vector2 worldDelta) {
    float left = 0, width = TrackWidth(left);
    // Adds the drag's share of the track to the clamped position: 20 on a 200 wide track is 0.1.
    // Overshoot is not kept, so dragging back from an end takes effect at once.
    if (IsInteractable() && width > 0)
        SetNormalizedValue(NormalizedValue() + worldDelta.x / width);
}

void UISlider::Place() const {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    if (!rect)
        return;
    Rect track = rect->LocalRect();
    float t = NormalizedValue();
    float middle = track.y + track.height / 2;
    if (auto part = fill.empty() ? nullptr : object->Find(fill)) {
        if (auto fillRect = part->GetComponent<UIRect>()) {
            // Held at the left edge: the fill grows to the right.
            fillRect->SetPivot({0, 0.5f});
            fillRect->SetSize({track.width * t, fillRect->Size().y});
        }
        part->SetLocalPosition({track.x, middle, part->LocalPosition().z});
    }
    // On a track from -100, 200 wide, t 0.25 puts the handle at -50, where the 50 wide fill ends.
    if (auto part = handle.empty() ? nullptr : object->Find(handle))
        part->SetLocalPosition({track.x + track.width * t, middle, part->LocalPosition().z});
}

void UISlider::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("minValue", minValue);
    writer.Write("maxValue", maxValue);
    writer.Write("value", value);
    writer.Write("fill", fill);
    writer.Write("handle", handle);
    writer.Write("interactable", interactable);
}

// Nothing is placed here; OnEnable or the next change brings fill and handle in line.
void UISlider::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("minValue", minValue);
    reader.Read("maxValue", maxValue);
    reader.Read("value", value);
    reader.Read("fill", fill);
    reader.Read("handle", handle);
    reader.Read("interactable", interactable);
}

} // namespace Platform
