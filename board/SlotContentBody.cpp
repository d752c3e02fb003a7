/*
 * Puts a body's clip player back at the start of its clip, stopping playback first so that it
 * cannot run past the shown frame.
 */
#include "board/SlotContentBody.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"

namespace KMatchThree::Core {

void SlotContentBody::Rollout() {
    auto root = Owner();
    if (!root)
        return;
    auto player = root->GetComponentInChildren<Platform::ClipPlayer>(true);
    if (!player)
        return;
    player->Stop();
    player->ShowFirstFrame("Awake");
    player->NotifyAnimate();
}

} // namespace KMatchThree::Core
