#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

// Picks one of its sprites at random (the global generator) each time its object is enabled and
// puts it on the sprite renderer it names, or else the one on its own object. An empty list puts
// no sprite; without a renderer nothing happens.
namespace Platform {
class Sprite;
class SpriteRenderer;
} // namespace Platform

namespace KMatchThree::Core {

class SetRandomSprite final : public Platform::ComponentOf<SetRandomSprite> {
public:
    std::shared_ptr<Platform::SpriteRenderer> renderer;
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;

    void OnEnable() override;

    // The component's keys, then "sprites".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
