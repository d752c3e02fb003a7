#pragma once

#include "board/Effect.h"

// Plays every particle system of the body and below it, and lasts while any of them is alive;
// then clears them. For bodies with a particle system on them or below.
namespace Kovrel::Effects {

class ParticlesEffectLogicProvider final : public IEffectLogicProvider {
public:
    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
