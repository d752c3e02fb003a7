/*
 * Links a clip player's events to whichever booster currently uses the pooled body. The
 * subscription is made once and outlasts each use; only the callback is exchanged.
 */
#include "level/BoosterAnimationBody.h"

#include "platform/Clip.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"

namespace KMatchThree::Core {

void BoosterAnimationBody::Callback(const std::string& name) {
    // Held for the call: the callback may clear itself.
    if (auto call = callback)
        call(name);
}

void BoosterAnimationBody::Attach() {
    auto object = Owner();
    auto player = object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
    if (attached || !player)
        return;
    // Set only after a player was found, so an Attach that found none can be repeated.
    attached = true;
    std::weak_ptr<BoosterAnimationBody> weak = std::static_pointer_cast<BoosterAnimationBody>(shared_from_this());
    listener = {player, player->onClipEvent, [weak](const Platform::ClipEvent& event) {
                    if (auto self = weak.lock())
                        self->Callback(event.name);
                }};
}

} // namespace KMatchThree::Core
