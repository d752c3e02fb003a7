/*
 * Shows and hides a UI page by switching its scene object on and off, with optional "Show" and
 * "Hide" clips. The at-once methods finish within the call, while Showing and Hiding return
 * routines that the caller has to run. Every entry point first checks that the owner exists and is
 * not destroyed.
 */
#include "platform/Page.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

namespace {

// Ends without waiting when the object has no player or the player lacks the clip, so pages
// without animations need no special case. The parameters are taken by value because the coroutine
// outlives the call.
Kovrel::Routine PlayOn(std::shared_ptr<SceneObject> object, std::string clip) {
    // Named before it is yielded: g++ 12 destroys temporaries of a co_yield expression twice.
    if (auto player = object->GetComponent<ClipPlayer>(); player && player->HasClip(clip)) {
        auto playing = player->PlayAndWait(clip);
        co_yield playing;
    }
}

Kovrel::Routine HideAfter(std::shared_ptr<SceneObject> object) {
    auto hiding = PlayOn(object, "Hide");
    co_yield hiding;
    // The object may have been destroyed while the clip played, so it is checked again.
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
    // Without this pose the page would stay as its last clip left it, for instance at the end of
    // "Hide".
    if (auto player = object->GetComponent<ClipPlayer>(); player && player->HasClip("Show"))
        player->ShowLastFrame("Show");
}

void Page::HideAtOnce() {
    if (auto object = Owner(); object && !object->IsDestroyed())
        object->SetActive(false);
}

// Not a coroutine itself: the object becomes active during the call, and only the clip is left to
// the returned routine.
Kovrel::Routine Page::Showing() {
    auto object = Owner();
    if (!object || object->IsDestroyed())
        return {};
    object->SetActive(true);
    return PlayOn(object, "Show");
}

// A page that is already inactive gives an empty routine, so its "Hide" clip is not played.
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
