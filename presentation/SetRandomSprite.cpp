/*
 * Chooses a random sprite on enabling and stores the list of candidates.
 */
#include "presentation/SetRandomSprite.h"

#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/RandomExtensions.h"

namespace KMatchThree::Core {

void SetRandomSprite::OnEnable() {
    // Works on a local copy, so a renderer found on the object is not remembered and is looked up
    // again at the next enabling.
    auto target = renderer;
    if (!target)
        if (auto object = Owner())
            target = object->GetComponent<Platform::SpriteRenderer>();
    if (!target)
        return;
    target->SetSprite(Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(sprites));
}

void SetRandomSprite::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("sprites", sprites);
}

void SetRandomSprite::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // Only the list is read; `renderer` keeps the value it had.
    reader.Read("sprites", sprites);
}

} // namespace KMatchThree::Core
