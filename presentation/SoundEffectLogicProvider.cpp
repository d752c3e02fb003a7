/*
 * Starts the sound "Start" on an effect's body and completes at once, whether or not there was a
 * player to start.
 */
#include "presentation/SoundEffectLogicProvider.h"

#include "platform/SoundPlayer.h"

namespace Kovrel::Effects {

namespace {
Kovrel::Routine Play(std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    // A missing effect, body or sound player is passed over in silence.
    if (auto player = body ? body->Find<Platform::SoundPlayer>() : nullptr)
        player->Play("Start");
    co_return;
}
} // namespace

bool SoundEffectLogicProvider::IsSuitable(const EffectBody& body) const {
    return body.Find<Platform::SoundPlayer>() != nullptr;
}

Kovrel::Routine SoundEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks&,
                                                std::shared_ptr<Effect> effect) const {
    return Play(std::move(effect));
}

} // namespace Kovrel::Effects
