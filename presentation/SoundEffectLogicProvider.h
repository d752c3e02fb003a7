#pragma once

#include "board/Effect.h"

// Plays the body's sound "Start" without waiting for it. For bodies with a sound player.
namespace Kovrel::Effects {

class SoundEffectLogicProvider final : public IEffectLogicProvider {
public:
    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
