/*
 * Keeps a list of message owners and lets one routine move a blend value towards 0 when the list
 * is empty, or 1 when it is not. Registering, removing and being added to a space all end in a
 * refresh, which starts that routine unless it already runs. The routine reads the list anew each
 * frame, so a change made midway turns the blend round without a restart.
 */
#include "level/FieldRectController.h"

#include "board/UIAreaRect.h"
#include "platform/PageSwitcher.h"
#include "platform/PlaySpace.h"
#include "platform/RectBlend.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace KMatchThree::Core {

void FieldRectController::SetMessageState(const void* message, bool state) {
    auto found = std::find(messages.begin(), messages.end(), message);
    // Registering an owner twice or removing an unknown one changes nothing, so a single removal
    // is enough however often an owner registered.
    if (state == (found != messages.end()))
        return;
    if (state)
        messages.push_back(message);
    else
        messages.erase(found);
    Refresh();
}

bool FieldRectController::HasMessage(const void* message) const {
    return std::find(messages.begin(), messages.end(), message) != messages.end();
}

bool FieldRectController::IsAnimating() const {
    auto space = Space();
    // The flag alone is not enough: the scheduler is asked too, so a handle that no longer runs
    // there doesn't block the next blend.
    return animating && space && space->Scheduler().IsRunning(animation);
}

void FieldRectController::Refresh() {
    auto space = Space();
    if (!space || IsAnimating())
        return;
    // Set before the start, so a blend that ended within Start would leave the flag false rather
    // than stuck at true.
    animating = true;
    animation =
        space->Scheduler().Start(Blend(std::static_pointer_cast<FieldRectController>(shared_from_this())));
}

void FieldRectController::OnAddToSpace(Platform::PlaySpace& space) {
    SpaceEntity::OnAddToSpace(space);
    Refresh();
}

Kovrel::Routine FieldRectController::Blend(std::shared_ptr<FieldRectController> self) {
    // However the routine ends, it is no longer the running blend.
    struct Ended {
        FieldRectController* owner;
        ~Ended() { owner->animating = false; }
    } ended{self.get()};
    auto& switcher = Platform::PageSwitcher::Current();
    auto animating = [&switcher] { return switcher.IsAnimating(); };
    // Comes before the routine takes its own token; otherwise it would wait for an animation that
    // it is itself holding.
    co_yield Kovrel::WaitWhile(animating);

    std::vector<std::shared_ptr<Platform::RectBlend>> blends;
    for (auto& area : Platform::TaggedBehaviour::Find<UIAreaRect>(AreaID))
        if (auto object = area->Owner())
            if (auto blend = object->GetComponent<Platform::RectBlend>())
                blends.push_back(std::move(blend));

    auto token = switcher.TakeAnimationToken();
    while (true) {
        float target = self->messages.empty() ? 0.0f : 1.0f;
        // The space is not held across a frame: the routine lives in the space's scheduler, and a
        // blend started while the space is taken down must not keep it (and the token) alive.
        float step = 0.0f;
        if (auto space = self->Space())
            step = 3.0f * space->Clock().UnscaledDeltaTime();
        float& value = self->currentRectTime;
        // Clamped to the target, so the exact comparison below can succeed. From 1 towards 0 with
        // frames of 0.1 s the step is 0.3: 0.7, 0.4, 0.1, then 0 instead of -0.2.
        value = value < target ? std::min(target, value + step) : std::max(target, value - step);
        bool settled = true;
        for (auto& blend : blends) {
            blend->SetBlend(value);
            // The loop also waits for areas whose own blend has not reached the target yet, even
            // when the value has.
            settled = settled && blend->Blend() == target;
        }
        if (value == target && settled)
            break;
        co_yield nullptr;
    }
    token.Release();
}

} // namespace KMatchThree::Core
