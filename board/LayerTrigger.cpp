/*
 * Passes a layer count to the triggers under a scene object, and turns the comparison with a
 * trigger's own number into one of three virtual calls.
 */
#include "board/LayerTrigger.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void LayerTrigger::Trigger(const Platform::SceneObject& parent, int layer) {
    for (auto& trigger : parent.GetComponentsInChildren<LayerTrigger>(true))
        trigger->SetLayer(layer);
}

void LayerTrigger::SetLayer(int current) {
    // With an own layer of 2, a count of 3 leads to OnLayerBelow and a count of 1 to OnLayerAbove.
    if (layer < current)
        OnLayerBelow();
    else if (layer > current)
        OnLayerAbove();
    else
        OnLayer();
}

void LayerTrigger::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("layer", layer);
}

void LayerTrigger::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("layer", layer);
}

} // namespace KMatchThree::Core
