#include "platform/Page.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

namespace {

Kovrel::Routine PlayOn(std::shared_ptr<SceneObject> object, std::string clip) {
    if (auto player = object->GetComponent<ClipPlayer>(); player && player->HasClip(clip))
        co_yield player->PlayAndWait(clip);
}

Kovrel::Routine HideAfter(std::shared_ptr<SceneObject> object) {
    co_yield PlayOn(object, "Hide");
    if (!object->IsDestroyed())
        object->SetActive(false);
}

} // namespace

bool Page::IsShown() const {
    auto object = Owner();
    return object && !object->IsDestroyed() && object->ActiveSelf();
}

void Page::ShowAtOnce() {
    auto object = Owner();
    if (!object || object->IsDestroyed())
        return;
    object->SetActive(true);
    if (auto player = object->GetComponent<ClipPlayer>(); player && player->HasClip("Show"))
        player->ShowLastFrame("Show");
}

void Page::HideAtOnce() {
    if (auto object = Owner(); object && !object->IsDestroyed())
        object->SetActive(false);
}

Kovrel::Routine Page::Showing() {
    auto object = Owner();
    if (!object || object->IsDestroyed())
        return {};
    object->SetActive(true);
    return PlayOn(object, "Show");
}

Kovrel::Routine Page::Hiding() {
    auto object = Owner();
    if (!object || object->IsDestroyed() || !object->ActiveSelf())
        return {};
    return HideAfter(object);
}

void Page::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("default", isDefault);
}

void Page::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("default", isDefault);
}

} // namespace Platform
