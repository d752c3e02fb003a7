/*
 * Applies the flag chosen by a layer callback to the owner's active state, and stores the three
 * flags after the base trigger's data.
 */
#include "board/SetActiveLayerTrigger.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

// With the default flags and a trigger layer of 2, counts 2 and 3 show the object and count 1
// hides it.
void SetActiveLayerTrigger::SetOwnerActive(bool value) const {
    if (auto object = Owner())
        object->SetActive(value);
}

void SetActiveLayerTrigger::Serialize(Kovrel::Serialization::Writer& writer) const {
    LayerTrigger::Serialize(writer);
    writer.Write("less", less);
    writer.Write("equal", equal);
    writer.Write("greater", greater);
}

void SetActiveLayerTrigger::Deserialize(Kovrel::Serialization::Reader& reader) {
    LayerTrigger::Deserialize(reader);
    reader.Read("less", less);
    reader.Read("equal", equal);
    reader.Read("greater", greater);
}

} // namespace KMatchThree::Core
