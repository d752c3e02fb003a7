/*
 * Gives the owner's mesh another shape when the trigger's layer is reached, and stores that shape
 * after the base trigger's data.
 */
#include "board/ReshapeLayerTrigger.h"

#include "platform/SceneObject.h"
#include "platform/Shape2D.h"
#include "platform/ShapeMesh.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void ReshapeLayerTrigger::OnLayer() {
    auto object = Owner();
    // A missing owner and a missing mesh both end as null, so the one check below covers them.
    auto mesh = object ? object->GetComponent<Platform::ShapeMesh>() : nullptr;
    if (mesh)
        mesh->SetShape(meshAsset);
}

void ReshapeLayerTrigger::Serialize(Kovrel::Serialization::Writer& writer) const {
    LayerTrigger::Serialize(writer);
    writer.Write("meshAsset", meshAsset);
}

void ReshapeLayerTrigger::Deserialize(Kovrel::Serialization::Reader& reader) {
    LayerTrigger::Deserialize(reader);
    reader.Read("meshAsset", meshAsset);
}

} // namespace KMatchThree::Core
