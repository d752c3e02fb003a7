#pragma once

#include "board/Effect.h"
#include "platform/Component.h"

// Marks the body of a node effect.
namespace Kovrel::Effects {

class NodeEffectTag final : public Platform::ComponentOf<NodeEffectTag> {};

// Moves the effect to a target that may itself move (the spark a colour bomb sends to each chip
// it takes): each frame the interpolator callback (a constant 5 units per second without one)
// steps the effect towards the target provider's point. On arrival it runs the provider's
// arrival action; arrived or not (a target that is gone ends the motion where it is), it runs the
// complete action, starts its "Destroying" clip and sound and ends.
class NodeEffect final : public IEffectLogicProvider {
public:
    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
