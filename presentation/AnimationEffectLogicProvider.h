#pragma once

#include "board/Effect.h"

// Plays the body's clip "Start" and lasts as long as it plays. For bodies whose clip player has
// that clip.
namespace Kovrel::Effects {

class AnimationEffectLogicProvider final : public IEffectLogicProvider {
public:
    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
