#pragma once

#include "board/LayerTrigger.h"

#include <memory>

namespace Platform {
class Sprite;
}

// Puts its sprite on the sprite renderer of its scene object when the layer count equals the
// trigger's layer; a body carries one per layer count it shows differently.
namespace KMatchThree::Core {

class SpriteLayerTrigger final : public Platform::ComponentOf<SpriteLayerTrigger, LayerTrigger> {
public:
    std::shared_ptr<Platform::Sprite> sprite;

    void OnLayerBelow() override {}
    // The object must carry a sprite renderer: a template without one is reported to the engine
    // log and the body is left as it is.
    void OnLayer() override;
    void OnLayerAbove() override {}

    // The trigger's keys, then "sprite".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
