/*
 * Turns a colour ID into a sprite and passes it to whatever the owner draws with. Initialize picks
 * the target once and stores it as a function; SetColor then looks up the sprite and calls that
 * function, so a colour set before Initialize is remembered but not drawn.
 */
#include "board/SetSpriteRepaint.h"

#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/SpriteMask.h"
#include "platform/SpriteRenderer.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

void SetSpriteRepaint::SpriteInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("colorID", colorID);
    writer.Write("sprite", sprite);
}

void SetSpriteRepaint::SpriteInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("colorID", colorID);
    reader.Read("sprite", sprite);
}

void SetSpriteRepaint::Repaint(const Platform::SceneObject& sceneObject, int colorID) {
    for (auto& repaint : sceneObject.GetComponentsInChildren<SetSpriteRepaint>(true))
        repaint->SetColor(colorID);
}

void SetSpriteRepaint::SetColor(int colorID) {
    // Stored even without a setter, so ColorID still reports the last request.
    lastColorID = colorID;
    if (setSprite)
        setSprite(GetSprite(colorID));
}

std::shared_ptr<Platform::Sprite> SetSpriteRepaint::GetSprite(int colorID) const {
    // Null entries are skipped and the first match wins: with IDs 1, 2, 2, asking for 2 gives the
    // second entry.
    for (auto& info : sprites)
        if (info && info->colorID == colorID)
            return Platform::AssetCatalog::Main().FindSprite(info->sprite);
    return nullptr;
}

void SetSpriteRepaint::Initialize() {
    setSprite = nullptr;
    auto object = Owner();
    if (!object)
        return;
    // The setter is stored in this component, so a strong pointer in it would let the component
    // keep its own object alive.
    std::weak_ptr<Platform::SceneObject> weak = object;
    if (object->GetComponent<Platform::SpriteRenderer>()) {
        // Decided once: a later change of setSpriteMask has no effect until Initialize runs again.
        const bool mask = setSpriteMask && object->GetComponent<Platform::SpriteMask>();
        setSprite = [weak, mask](const std::shared_ptr<Platform::Sprite>& sprite) {
            auto owner = weak.lock();
            if (!owner)
                return;
            if (auto renderer = owner->GetComponent<Platform::SpriteRenderer>())
                renderer->SetSprite(sprite);
            if (mask)
                if (auto spriteMask = owner->GetComponent<Platform::SpriteMask>())
                    spriteMask->SetSprite(sprite);
        };
    } else if (object->GetComponent<Platform::UIGraphic>()) {
        setSprite = [weak](const std::shared_ptr<Platform::Sprite>& sprite) {
            if (auto owner = weak.lock())
                if (auto image = owner->GetComponent<Platform::UIGraphic>())
                    image->SetSprite(sprite);
        };
    }
}

void SetSpriteRepaint::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("sprites", sprites);
    writer.Write("setSpriteMask", setSpriteMask);
}

// Replaces the whole list but neither rebuilds the setter nor repaints.
void SetSpriteRepaint::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    sprites = reader.ReadCollection<std::shared_ptr<SpriteInfo>>("sprites").ToList();
    reader.Read("setSpriteMask", setSpriteMask);
}

} // namespace KMatchThree::Core
