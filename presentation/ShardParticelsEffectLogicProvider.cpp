/*
 * Connects an effect to the shard component on its body: Logic filters the callbacks, and the
 * coroutine feeds them in, starts the burst and waits for it to finish.
 */
#include "presentation/ShardParticelsEffectLogicProvider.h"

#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"

namespace Kovrel::Effects {

namespace {
std::shared_ptr<IShardParticles> ShardsOf(const EffectBody& body) {
    auto object = body.Owner();
    return object ? object->GetComponent<IShardParticles>() : nullptr;
}

Kovrel::Routine Play(std::shared_ptr<Effect> effect, std::vector<std::shared_ptr<ShardCallback>> callbacks) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto shards = body ? ShardsOf(*body) : nullptr;
    auto space = effect ? effect->Space() : nullptr;
    if (!shards || !space)
        co_return;
    // Order matters: ShardParticles overwrites its impulse on each call, so the last callback's
    // impulse wins.
    for (auto& callback : callbacks)
        shards->Callback(*callback);
    // The clock must be set before the burst first asks for its frame time.
    shards->SetClockSpace(space);
    shards->Play(space->Scheduler());
    // Keeps this routine's own pointer from holding the space across frames.
    space.reset();
    // Relies on Play having filled the live pieces already; an empty list here would go straight
    // to Clear.
    while (shards->IsPlaying())
        co_yield Kovrel::NextFrame{};
    shards->Clear();
}
} // namespace

bool ShardParticelsEffectLogicProvider::IsSuitable(const EffectBody& body) const { return ShardsOf(body) != nullptr; }

Kovrel::Routine ShardParticelsEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>,
                                                         const EffectCallbacks& callbacks,
                                                         std::shared_ptr<Effect> effect) const {
    std::vector<std::shared_ptr<ShardCallback>> shardCallbacks;
    for (auto& callback : callbacks)
        if (auto shard = std::dynamic_pointer_cast<ShardCallback>(callback))
            shardCallbacks.push_back(std::move(shard));
    return Play(std::move(effect), std::move(shardCallbacks));
}

} // namespace Kovrel::Effects
