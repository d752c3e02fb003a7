#pragma once

#include "platform/Component.h"

namespace Platform {
class SceneObject;
}

// A behaviour on a scene object of a layered content's body that shows the object, a sprite or a
// shape for a number of layers left. The content triggers every one of its body when it joins the
// field and whenever a hit takes a layer; each trigger compares its own layer number with the
// count and acts on being below, at or above it.
namespace KMatchThree::Core {

class LayerTrigger : public Platform::Component {
public:
    // The layer count this trigger is tuned to.
    int layer = 1;

    // Every trigger on the object and below it, inactive ones included, gets the count.
    static void Trigger(const Platform::SceneObject& parent, int layer);
    // Own layer below the count: OnLayerBelow; above: OnLayerAbove; equal: OnLayer.
    void SetLayer(int current);

    virtual void OnLayerBelow() = 0;
    virtual void OnLayer() = 0;
    virtual void OnLayerAbove() = 0;

    // The component's keys, then "layer".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    LayerTrigger() = default;
    LayerTrigger(const LayerTrigger&) = default;
};

} // namespace KMatchThree::Core
