/*
 * Makes an effect last as long as its body's "Start" clip: Logic returns a routine that finds the
 * player and waits for the clip.
 */
#include "presentation/AnimationEffectLogicProvider.h"

#include "platform/ClipPlayer.h"

namespace Kovrel::Effects {

namespace {
// Holds the effect by value to keep it alive while waiting; without a body or player it ends at
// once.
Kovrel::Routine Play(std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    if (auto player = body ? body->Find<Platform::ClipPlayer>() : nullptr)
        co_yield player->PlayAndWait("Start");
}
} // namespace

bool AnimationEffectLogicProvider::IsSuitable(const EffectBody& body) const {
    auto player = body.Find<Platform::ClipPlayer>();
    return player && player->HasClip("Start");
}

Kovrel::Routine AnimationEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks&,
                                                    std::shared_ptr<Effect> effect) const {
    return Play(std::move(effect));
}

} // namespace Kovrel::Effects
