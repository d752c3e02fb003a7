#pragma once

#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <memory>

// Draws a procedural sprite centred on its object, multiplied by its colour. Without a sprite
// it draws nothing.
namespace Platform {

class SpriteRenderer final : public ComponentOf<SpriteRenderer, Renderer> {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }

    // The renderer's keys, then "sprite" (a sprite block, or empty for none) and "color".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
};

} // namespace Platform
