#pragma once

#include "board/Effect.h"
#include "presentation/IShardParticles.h"

// Plays the shard burst of a body that carries a shard component (ShardParticles or
// PhysicParticles): hands it every shard callback of the effect in order, plays it on the
// scheduler of the effect's space with that space's clock, and ends, clearing it, once no piece
// is alive.
namespace Kovrel::Effects {

class ShardParticelsEffectLogicProvider final : public IEffectLogicProvider {
public:
    using Callback = ShardCallback;

    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
