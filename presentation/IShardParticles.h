#pragma once

#include "board/Effect.h"
#include "platform/physics/Physics2D.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>

namespace Platform {
class PlaySpace;
class RoutineScheduler;
class Rigidbody2D;
} // namespace Platform

// Shards: hand-made particle bursts of a few template pieces on an effect body (the fragments of
// a broken block, say). Every piece is copied a set number of times, thrown out with random speed
// and spin, and shrunk or grown over a random lifetime. ShardParticles moves its pieces itself
// under a constant gravity; PhysicParticles hands them to the 2D physics as rigid bodies, so they
// bounce off colliders and report their contacts. The shard provider plays whichever of them an
// effect's body carries.
namespace Kovrel::Effects {

// One live piece of a physics burst, as collision actions are told of it.
struct PhysicParticle {
    std::shared_ptr<Platform::Rigidbody2D> rigidbody;
    float lifetime = 0;
    // Age in seconds.
    float time = 0;
    float scale = 1;
};

// What an emitter hands a shard burst: a velocity added to every piece's starting speed and, for
// physics bursts, an action run for every contact of a live piece.
class ShardCallback final : public IEffectCallback {
public:
    using CollisionAction = std::function<void(const Platform::Collision2D&, const PhysicParticle&)>;

    ShardCallback() = default;
    ShardCallback(Platform::Vector2 impulse, CollisionAction onParticleCollision = nullptr)
        : impulse(impulse), onParticleCollision(std::move(onParticleCollision)) {}

    Platform::Vector2 impulse;
    CollisionAction onParticleCollision;
};

class IShardParticles {
public:
    virtual ~IShardParticles() = default;

    // Starts a burst on the scheduler; its first step runs inside the call.
    virtual void Play(Platform::RoutineScheduler& scheduler) = 0;
    // Whether any piece of the current burst is alive.
    virtual bool IsPlaying() const = 0;
    // Ends the burst at once and hides every piece.
    virtual void Clear() = 0;
    // Takes an emitter's parameters before Play.
    virtual void Callback(const ShardCallback& callback) = 0;
    // The space whose clock times the pieces; without one (or once it is gone) engine time does.
    virtual void SetClockSpace(const std::shared_ptr<Platform::PlaySpace>& space) = 0;
};

} // namespace Kovrel::Effects
