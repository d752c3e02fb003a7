#pragma once

#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>
#include <string>

// A UI graphic: the panel or image drawn over its object's layout rectangle (UIRect), in its
// colour. Without a sprite it is a shape of the rectangle's size (a rectangle, a rounded
// rectangle of `cornerRadius`, an ellipse ...); with one (a sprite of the asset catalogue by
// name, or set directly) it draws that sprite fitted into the rectangle, keeping its proportions
// unless `preserveAspect` is off. A graphic that is a raycast target catches touches: the board
// does not see touches over it. Disabling the component hides it, which is how layout-only
// rectangles keep their editing image out of play.
namespace Platform {

class UIGraphic final : public ComponentOf<UIGraphic, Renderer> {
public:
    Color color = Color::White();
    SpriteShape shape = SpriteShape::Rectangle;
    float cornerRadius = 0;
    bool preserveAspect = true;
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }

    const std::string& SpriteName() const { return spriteName; }
    // A sprite of the main asset catalogue by name; empty (or a name it lacks) for none.
    void SetSpriteName(std::string name);
    // A sprite of its own, in place of a named one; none clears both.
    void SetSprite(std::shared_ptr<Sprite> value);
    // The sprite drawn, or none when the graphic is a plain shape.
    std::shared_ptr<Sprite> GetSprite() const;

    // What to draw in the object's local space: a sprite sized to the rectangle (kept by the
    // graphic and changed in place as the rectangle changes) and its centre. None without a
    // layout rectangle or with an empty one.
    struct Drawing {
        std::shared_ptr<Sprite> sprite;
        Vector2 center;
    };
    std::optional<Drawing> Shape() const;

    // The renderer's keys, then "color", "shape", "cornerRadius", "sprite", "preserveAspect",
    // "raycastTarget".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::string spriteName;
    std::shared_ptr<Sprite> ownSprite;
    mutable std::shared_ptr<Sprite> namedSprite;
    mutable bool looked = false;
    mutable std::shared_ptr<Sprite> drawn;
};

} // namespace Platform
