#include "board/SetSpriteRepaint.h"

#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void SetSpriteRepaint::Repaint(const Platform::SceneObject& sceneObject, int colorID) {
    for (auto& repaint : sceneObject.GetComponentsInChildren<SetSpriteRepaint>(true))
        repaint->SetColorID(colorID);
}

void SetSpriteRepaint::SetColorID(int colorID) {
    lastColorID = colorID;
    if (colorID < 0 || colorID >= static_cast<int>(sprites.size()))
        return;
    auto object = Owner();
    auto renderer = object ? object->GetComponent<Platform::SpriteRenderer>() : nullptr;
    if (!renderer)
        return;
    if (auto image = Platform::AssetCatalog::Main().FindSprite(sprites[static_cast<std::size_t>(colorID)]))
        renderer->SetSprite(image);
}

void SetSpriteRepaint::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("sprites", sprites);
}

void SetSpriteRepaint::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // A list is read as a collection; a missing key keeps the names there are.
    if (reader.FindEntry("sprites"))
        sprites = reader.ReadCollection<std::string>("sprites").ToList();
}

} // namespace KMatchThree::Core
