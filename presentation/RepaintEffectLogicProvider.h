#pragma once

#include "board/Effect.h"

// Repaints the body in the colour of the first repaint callback: the palette's colour through the
// tint repaints, and the colour's sprite through the sprite repaints. For bodies with a tint
// repaint on them or below. Ends within its first step.
namespace Kovrel::Effects {

class RepaintEffectLogicProvider final : public IEffectLogicProvider {
public:
    using Callback = RepaintCallback;

    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
