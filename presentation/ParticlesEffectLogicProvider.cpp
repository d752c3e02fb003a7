/*
 * Restarts all particle systems found on a body, waits until none is alive and clears them. The
 * suitability check and the routine use the same search, so a body that is accepted has something
 * to play.
 */
#include "presentation/ParticlesEffectLogicProvider.h"

#include "platform/EngineRandom.h"
#include "platform/ParticleSystem.h"
#include "platform/SceneObject.h"

#include <algorithm>

namespace Kovrel::Effects {

namespace {
std::vector<std::shared_ptr<Platform::ParticleSystem>> SystemsOf(const EffectBody& body) {
    auto object = body.Owner();
    if (!object)
        return {};
    return object->GetComponentsInChildren<Platform::ParticleSystem>(true);
}

Kovrel::Routine Play(std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto systems = body ? SystemsOf(*body) : std::vector<std::shared_ptr<Platform::ParticleSystem>>();
    if (systems.empty())
        co_return;
    // A system that is still playing keeps its seed, and only a stopped one draws a new one. The
    // seed has to be set before Play for the new run to use it.
    for (auto& system : systems) {
        system->emission = true;
        // A visual draw: from the engine's own source, never from the level's.
        if (!system->IsPlaying())
            system->randomSeed = Platform::EngineRandom::NextInt();
        system->Play();
    }
    // The list lives in the routine's frame, so the reference stays valid across the yields.
    auto anyAlive = [&systems] {
        return std::any_of(systems.begin(), systems.end(), [](auto& system) { return system->IsAlive(); });
    };
    while (anyAlive())
        co_yield Kovrel::NextFrame{};
    for (auto& system : systems)
        system->Clear();
}
} // namespace

bool ParticlesEffectLogicProvider::IsSuitable(const EffectBody& body) const { return !SystemsOf(body).empty(); }

Kovrel::Routine ParticlesEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks&,
                                                    std::shared_ptr<Effect> effect) const {
    return Play(std::move(effect));
}

} // namespace Kovrel::Effects
