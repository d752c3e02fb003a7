#pragma once

#include "platform/Component.h"
#include "platform/Sprite.h"

#include <memory>

// A mask in the shape of a sprite: what the renderers it masks show is cut to it. Headless it
// keeps its sprite; the window face may cut with it.
namespace Platform {

class SpriteMask final : public ComponentOf<SpriteMask> {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

private:
    std::shared_ptr<Sprite> sprite;
};

} // namespace Platform
