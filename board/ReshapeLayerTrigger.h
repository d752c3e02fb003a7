#pragma once

#include "board/LayerTrigger.h"

#include <memory>

namespace Platform {
class Shape2D;
}

// Gives the shape mesh on its scene object a shape of its own when the layer count equals the
// trigger's layer; a body carries one per layer count it draws differently.
namespace KMatchThree::Core {

class ReshapeLayerTrigger final : public Platform::ComponentOf<ReshapeLayerTrigger, LayerTrigger> {
public:
    // The shape to draw at this layer; none leaves the mesh empty.
    std::shared_ptr<Platform::Shape2D> meshAsset;

    void OnLayerBelow() override {}
    // Nothing when the object has no shape mesh.
    void OnLayer() override;
    void OnLayerAbove() override {}

    // The trigger's keys, then "meshAsset".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
