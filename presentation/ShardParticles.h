#pragma once

#include "presentation/ShardPieces.h"

#include <memory>
#include <vector>

// A shard burst that moves its pieces itself: each piece starts at the body's origin with a
// random speed (plus the emitter's impulse), spin and scale, falls under `gravity`, and lives a
// random lifetime, its scale shaped by the curve over its age. Every draw comes from the global
// generator, piece by piece in piece order: lifetime, starting rotation, three Euler angles of the
// spin axis (only with randomRotationAsix), speed x, speed y, spin, scale. A piece shows exactly
// while its age is within its lifetime.
namespace Kovrel::Effects {

class ShardParticles final : public Platform::ComponentOf<ShardParticles, ShardPieces> {
public:
    // A live piece.
    struct Particle {
        std::shared_ptr<Platform::SceneObject> transform;
        float lifetime = 0;
        // Age in seconds.
        float time = 0;
        Platform::Vector2 position;
        // Degrees about `asix`.
        float rotation = 0;
        Platform::Vector2 speed;
        float rotationSpeed = 0;
        float scale = 1;
        Platform::Vector3 asix{0, 0, 1};
    };

    // Stored.
    // Degrees.
    Platform::FloatSpan initialRotation{0, 0};
    // Each piece spins about an axis of its own: the view axis turned by three random Euler
    // angles (Quaternion::Euler: about z, then x, then y).
    bool randomRotationAsix = false;
    Platform::Vector2 gravity{0, -1};

    void Play(Platform::RoutineScheduler& scheduler) override;
    bool IsPlaying() const override { return !liveParticles.empty(); }
    void Clear() override;
    // The impulse of the callback; its collision action does not apply to these pieces.
    void Callback(const ShardCallback& callback) override;

    const std::vector<Particle>& LiveParticles() const { return liveParticles; }

    // The pieces' keys, then "initialRotation", "randomRotationAsix", "gravity".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine Burst(std::weak_ptr<Platform::Component> self, std::uint64_t burst);
    // Advances a piece and shows it; false once it has died.
    bool Update(Particle& particle, float dt) const;

    std::vector<Particle> liveParticles;
};

} // namespace Kovrel::Effects
