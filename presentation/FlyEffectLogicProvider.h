#pragma once

#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "platform/Component.h"
#include "utility/Span.h"

#include <vector>

// The tuning of a homing flight, on the effect body's template; its presence makes the body a
// flight's.
namespace Kovrel::Effects {

class FlyEffectInfo final : public Platform::ComponentOf<FlyEffectInfo> {
public:
    // World units per second: the flight leaves at the minimum and homes in at the maximum.
    Platform::FloatSpan speed{10, 10};
    // Change of velocity per second.
    float acceleration = 5;
    // The size as a function of how hard the flight turns (0..1); empty is the constant 1.
    std::vector<float> scale;
    // Whether the body turns with the heading.
    bool rotate = false;

    // The component's keys, then "speed", "acceleration", "scale", "rotate".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Kovrel::Effects

// A homing flight: the effect leaves in a random direction drawn from its own generator, curves
// round towards a target point that it asks for again every 0.2 s of its space clock, slows down
// near it, lands exactly on it, runs the arrival action and then plays its "Hit" sound and clip.
// Everything runs on the effect's space clock, so a flight plays the same for the same seed.
namespace KMatchThree::Core {

class FlyEffectLogicProvider final : public Kovrel::Effects::IEffectLogicProvider {
public:
    using Callback = FlyCallback;
    // Between two asks for the target point, in seconds of the space clock.
    static constexpr float RetargetInterval = 0.2f;

    bool IsSuitable(const Kovrel::Effects::EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context,
                          const Kovrel::Effects::EffectCallbacks& callbacks,
                          std::shared_ptr<Kovrel::Effects::Effect> effect) const override;
};

} // namespace KMatchThree::Core
