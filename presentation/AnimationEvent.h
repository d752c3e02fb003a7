#pragma once

#include "platform/Component.h"
#include "utility/Event.h"

#include <vector>

namespace Platform {
class ClipEvent;
}

// Relays the clip events of a body's animations: "EmitAnimationEvent" raises the event of the
// list at the index in the clip event's parameter, "Vibrate" vibrates the device with the
// parameter as its power. Sits beside the body's clip player.
namespace Kovrel::Effects {

class AnimationEvent final : public Platform::ComponentOf<AnimationEvent> {
public:
    AnimationEvent() = default;
    AnimationEvent(const AnimationEvent& other);
    ~AnimationEvent() override;

    // The events that clips raise by index; what they do is wired by whoever sets up the body.
    std::vector<Kovrel::Event<>> emit;

    // Raises emit[index]; an index outside the list does nothing.
    void EmitAnimationEvent(int index);
    void Vibrate(float power);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Listen(bool on);

    Kovrel::EventToken token = 0;
    bool listening = false;
};

} // namespace Kovrel::Effects
