/*
 * Attaches a character's body to a place in the scene and finds the speech point below that body.
 */
#include "meta/Character.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Dialogues {

std::shared_ptr<Platform::SceneObject> Character::SpeachSource() const {
    auto body = Owner();
    if (!body || speachSource.empty())
        return nullptr;
    return body->Find(speachSource);
}

void Character::Link(const std::shared_ptr<Platform::SceneObject>& place) {
    // Remembered even when there is no body, so Parent() reports the place either way.
    parent = place;
    auto body = Owner();
    if (!body)
        return;
    body->SetParent(place);
    // Must follow SetParent, because the local transform is relative to the new parent.
    body->ResetLocal();
}

void Character::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("characterID", characterID);
    writer.Write("speachSource", speachSource);
}

void Character::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("characterID", characterID);
    reader.Read("speachSource", speachSource);
}

} // namespace Kovrel::Dialogues
