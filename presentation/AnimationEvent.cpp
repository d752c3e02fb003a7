/*
 * Listens to the clip player on its own object from Awake until it is destroyed, and turns the
 * events it knows by name into calls. Listen alone changes the subscription, which token and
 * listening record.
 */
#include "presentation/AnimationEvent.h"

#include "board/LevelContent.h"
#include "platform/Clip.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"

#include <cmath>

namespace Kovrel::Effects {

// Leaves token and listening at their defaults, so the copy subscribes in its own Awake and cannot
// remove the subscription of the original.
AnimationEvent::AnimationEvent(const AnimationEvent& other) : ComponentOf(other), emit(other.emit) {}

AnimationEvent::~AnimationEvent() { Listen(false); }

void AnimationEvent::EmitAnimationEvent(int index) {
    if (index < 0 || index >= static_cast<int>(emit.size()))
        return;
    emit[static_cast<std::size_t>(index)].Raise();
}

void AnimationEvent::Vibrate(float power) { KMatchThree::Core::LevelContent::VibrateWithPower(power); }

void AnimationEvent::Awake() { Listen(true); }

void AnimationEvent::OnDestroy() { Listen(false); }

void AnimationEvent::Listen(bool on) {
    auto object = Owner();
    auto player = object ? object->GetComponent<Platform::ClipPlayer>() : nullptr;
    if (!on) {
        if (listening && player)
            player->onClipEvent.Remove(token);
        listening = false;
        return;
    }
    if (listening || !player)
        return;
    // The player holds the handler, so a weak pointer keeps it from holding this component alive.
    std::weak_ptr<AnimationEvent> weak = std::static_pointer_cast<AnimationEvent>(shared_from_this());
    token = player->onClipEvent.Add([weak](const Platform::ClipEvent& event) {
        auto self = weak.lock();
        if (!self)
            return;
        // The parameter is a float, so it is rounded: 1.9999 raises emit[2].
        if (event.name == "EmitAnimationEvent")
            self->EmitAnimationEvent(static_cast<int>(std::lround(event.parameter)));
        else if (event.name == "Vibrate")
            self->Vibrate(event.parameter);
    });
    listening = true;
}

} // namespace Kovrel::Effects
