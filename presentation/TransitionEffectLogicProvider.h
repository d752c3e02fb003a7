#pragma once

#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "platform/Component.h"
#include "platform/EaseCurve.h"
#include "utility/Span.h"

#include <vector>

// The tuning of an eased glide, on the effect body's template; its presence makes the body a
// glide's.
namespace Kovrel::Effects {

class TransitionEffectInfo final : public Platform::ComponentOf<TransitionEffectInfo> {
public:
    // Path speed, world units per second.
    Platform::FloatSpan speed{5, 5};
    // Length and direction (degrees) of the path's bend.
    Platform::FloatSpan offsetDistace;
    Platform::FloatSpan offsetAngle;
    Platform::EaseCurve easing = Platform::EaseCurve::Linear;
    // The size as a function of the eased progress; empty is the constant 1.
    std::vector<float> scale;
    bool rotate = false;

    // The component's keys, then "speed", "offsetDistace", "offsetAngle", "easing", "scale",
    // "rotate".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Kovrel::Effects

// An eased glide to a fixed point along a path bent by a random offset (drawn from the effect's
// own generator), on the effect's space clock. On arrival it plays its "Hit" sound and clip and
// only then runs the arrival action. A path of no length arrives at the first step after the
// first frame, whatever that frame's time.
namespace KMatchThree::Core {

class TransitionEffectLogicProvider final : public Kovrel::Effects::IEffectLogicProvider {
public:
    using Callback = TransitionCallback;

    bool IsSuitable(const Kovrel::Effects::EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context,
                          const Kovrel::Effects::EffectCallbacks& callbacks,
                          std::shared_ptr<Kovrel::Effects::Effect> effect) const override;
};

} // namespace KMatchThree::Core
