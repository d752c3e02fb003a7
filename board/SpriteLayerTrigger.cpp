/*
 * Puts a stored sprite on the owning object's renderer when OnLayer is called, and saves and loads
 * that sprite after the base trigger's keys.
 */
#include "board/SpriteLayerTrigger.h"

#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "serialization/EngineErrorLog.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void SpriteLayerTrigger::OnLayer() {
    auto object = Owner();
    auto renderer = object ? object->GetComponent<Platform::SpriteRenderer>() : nullptr;
    // The renderer is null when the owner is gone as well as when it lacks the component, so the
    // message checks the object again before asking its name; without an owner the quotes stay
    // empty.
    if (!renderer) {
        Kovrel::Serialization::EngineErrorLog::Write("SpriteLayerTrigger: the object '" +
                                                     (object ? object->Name() : std::string()) +
                                                     "' has no sprite renderer");
        return;
    }
    renderer->SetSprite(sprite);
}

void SpriteLayerTrigger::Serialize(Kovrel::Serialization::Writer& writer) const {
    LayerTrigger::Serialize(writer);
    writer.Write("sprite", sprite);
}

void SpriteLayerTrigger::Deserialize(Kovrel::Serialization::Reader& reader) {
    LayerTrigger::Deserialize(reader);
    reader.Read("sprite", sprite);
}

} // namespace KMatchThree::Core
