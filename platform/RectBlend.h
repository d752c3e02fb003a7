#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

// Moves a UI area between two layouts: its normal one (the anchors of the UIAnchors on the same
// object, as they stand when the blend first moves them) and a message layout (the anchors
// stored here), which it takes while a message (a dialogue, a booster's prompt) is shown beside
// the board. The blend position runs from 0 (normal) to 1 (message); the level's field-area
// controller moves it. Without anchors on its object the blend moves nothing.
namespace Platform {

class UIAnchors;

class RectBlend final : public ComponentOf<RectBlend> {
public:
    // The message layout.
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin;
    Vector2 offsetMax;

    float Blend() const { return blend; }
    // Clamped to 0..1; the anchors are set between the two layouts and applied.
    void SetBlend(float value);

    // The component's keys, then "anchorMin", "anchorMax", "offsetMin", "offsetMax".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct Layout {
        Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
    };

    float blend = 0;
    bool captured = false;
    Layout normal;
};

} // namespace Platform
