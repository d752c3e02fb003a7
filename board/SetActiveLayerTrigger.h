#pragma once

#include "board/LayerTrigger.h"

// Shows or hides its scene object by where the layer count stands against the trigger's own
// layer: below it, at it, or above it, each with a flag of its own. With the defaults an object
// shows while the count is at or above the trigger's layer.
namespace KMatchThree::Core {

class SetActiveLayerTrigger final : public Platform::ComponentOf<SetActiveLayerTrigger, LayerTrigger> {
public:
    // Whether the object is active while the trigger's layer is below the count, equal to it,
    // or above it.
    bool less = true;
    bool equal = true;
    bool greater = false;

    void OnLayerBelow() override { SetOwnerActive(less); }
    void OnLayer() override { SetOwnerActive(equal); }
    void OnLayerAbove() override { SetOwnerActive(greater); }

    // The trigger's keys, then "less", "equal", "greater".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    void SetOwnerActive(bool value) const;
};

} // namespace KMatchThree::Core
