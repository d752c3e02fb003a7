#pragma once

#include "platform/physics/CollisionRelay2D.h"
#include "presentation/ShardPieces.h"
#include "utility/Event.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform {
class Collider2D;
}

// A shard burst whose pieces are rigid bodies of the 2D physics: each piece starts a random
// distance from the body along its random starting direction, with that velocity plus the
// emitter's impulse, a random turn and spin, and lives a random lifetime; the physics moves it
// and its scale follows the curve over its age. For the first 0.3 s the pieces of a burst pass
// through each other (only each other); then they collide. Contacts of live pieces go to
// `onParticleCollision` with the piece's current record; a handler that deactivates a piece ends
// it at the next update. Every draw comes from the global generator, piece by piece: speed x,
// speed y, start distance, turn (0 to 360), spin, lifetime, scale.
namespace Kovrel::Effects {

class PhysicParticles final : public Platform::ComponentOf<PhysicParticles, ShardPieces> {
public:
    using Particle = PhysicParticle;
    // Seconds during which a burst's pieces ignore each other.
    static constexpr float IgnoreTime = 0.3f;

    PhysicParticles() = default;
    // A copy keeps the settings; actions and pieces are its own.
    PhysicParticles(const PhysicParticles& other);
    ~PhysicParticles() override;

    // Stored.
    Platform::FloatSpan initialPositionOffset{0, 0};

    Kovrel::Event<const Platform::Collision2D&, const Particle&> onParticleCollision;

    void Play(Platform::RoutineScheduler& scheduler) override;
    bool IsPlaying() const override { return !liveParticles.empty(); }
    void Clear() override;
    // The impulse of the callback; its collision action, when it has one, is added to the others.
    void Callback(const ShardCallback& callback) override;
    // As a new body: no burst, no impulse and no collision actions.
    void Rollout() override;

    const std::vector<Particle>& LiveParticles() const { return liveParticles; }
    // The rigid bodies of the pieces, in piece order.
    const std::vector<std::shared_ptr<Platform::Rigidbody2D>>& Bodies();

    // The pieces' keys, then "initialPositionOffset".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnPiecesBuilt() override;

private:
    static Kovrel::Routine Burst(std::weak_ptr<Platform::Component> self, std::uint64_t burst);
    bool Update(Particle& particle, float dt) const;
    std::vector<std::shared_ptr<Platform::Collider2D>> Colliders() const;
    // Lets the pieces pass through each other, or collide again.
    void IgnoreEachOther(bool ignore);
    void Unsubscribe();

    std::vector<std::shared_ptr<Platform::Rigidbody2D>> bodies;
    std::vector<Particle> liveParticles;
    std::vector<std::pair<std::weak_ptr<Platform::CollisionRelay2D>, Kovrel::EventToken>> relays;
    bool ignoring = false;
};

} // namespace Kovrel::Effects
