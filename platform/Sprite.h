#pragma once

#include "platform/Asset.h"
#include "utility/Color.h"
#include "utility/Vector.h"

#include <optional>

// A procedural sprite: the art of the game is drawn from shapes, so a sprite is a shape kind
// with its size and fill instead of an image. Sprite renderers hold one inline; named sprites
// (icons, overlays) sit in the asset catalogue. Shared sprites are not changed after loading.
namespace Platform {

// Stored as the integer.
enum class SpriteShape {
    Rectangle = 0,
    RoundedRectangle = 1, // corners of `cornerRadius`
    Ellipse = 2,
    Polygon = 3, // a regular polygon of `sides` corners, the first pointing up
    Star = 4,    // `sides` points, the inner corners at `innerRadius` of the outer ones
    Ring = 5,    // the hole's radius is `innerRadius` of the outer one
    Heart = 6,
    BrokenHeart = 7, // a heart cracked in two halves, drifted apart
};

class Sprite final : public Asset {
public:
    static constexpr const char* KindName = "Sprite";

    SpriteShape shape = SpriteShape::Rectangle;
    // Width and height in world units, centred on the object.
    Vector2 size = Vector2::One();
    Color color = Color::White();
    // When present, the fill runs from the gradient's start at the bottom to its end at the top
    // and replaces `color`.
    std::optional<Gradient> gradient;
    float cornerRadius = 0.1f;
    int sides = 6;
    float innerRadius = 0.5f;

    const char* Kind() const override { return KindName; }

    // "name", "shape", "size", "color", "gradient" (only when present), "cornerRadius",
    // "sides", "innerRadius".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
