#pragma once

#include "board/Effect.h"
#include "board/EffectCallbacks.h"
#include "platform/Component.h"

// Marks the body of a feed-line effect; the body carries a ChainLine on itself or below.
namespace Kovrel::Effects {

class FeedLineEffectTag final : public Platform::ComponentOf<FeedLineEffectTag> {};

// Keeps the effect in place and stretches its line from it to a moving end point that the
// interpolator steps towards the target provider's point. On arrival it runs the arrival action,
// then the complete action; while the feed-line callback holds, the line stays; then the
// "Destroying" sound and clip play to their end.
class FeedLineEffect final : public IEffectLogicProvider {
public:
    using Callback = FeedLineCallback;

    bool IsSuitable(const EffectBody& body) const override;
    Kovrel::Routine Logic(std::shared_ptr<Platform::SpaceContext> context, const EffectCallbacks& callbacks,
                          std::shared_ptr<Effect> effect) const override;
};

} // namespace Kovrel::Effects
