#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/PooledBody.h"
#include "presentation/IShardParticles.h"
#include "serialization/ISerializable.h"
#include "utility/Span.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

// What both shard components share: the template pieces and their copies, the settings every
// piece draws from, the impulse of the emitter, the clock and the running burst.
namespace Kovrel::Effects {

// One template piece and how many pieces it gives, itself included (none for a count of 0 or
// less). The piece is an object under the body, named by its path from the component's object.
class ParticleInfo final : public Kovrel::Serialization::ISerializable {
public:
    ParticleInfo() = default;
    ParticleInfo(std::string transform, int count) : transform(std::move(transform)), count(count) {}

    std::string transform;
    int count = 1;

    // "transform", "count".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class ShardPieces : public Platform::Component, public IShardParticles, public Platform::IPooledBody {
public:
    // Stored.
    std::vector<std::shared_ptr<ParticleInfo>> particleInfos;
    Platform::FloatSpan lifetime{1, 1};
    Platform::FloatSpan initialScale{1, 1};
    // Over age / lifetime.
    std::shared_ptr<Platform::AnimationCurve> scaleOverLivetime = Platform::AnimationCurve::Linear();
    Platform::FloatSpan initialSpeedX{-1, 1};
    Platform::FloatSpan initialSpeedY{-1, 1};
    // Degrees per second.
    Platform::FloatSpan rotation{-360, 360};

    Platform::Vector2 Impulse() const { return impulse; }
    void SetClockSpace(const std::shared_ptr<Platform::PlaySpace>& space) override { time = space; }
    // The piece objects, templates first in their order, each followed by its copies; built on
    // first use.
    const std::vector<std::shared_ptr<Platform::SceneObject>>& Pieces();
    // Removes every copy (the templates stay); the next use builds them again.
    void DestroyParticles();

    // A body taken again from the pool starts as a new one: no burst, no impulse.
    void Rollout() override;

    // The component's keys, then "particleInfos", "lifetime", "initialScale",
    // "scaleOverLivetime", "initialSpeedX", "initialSpeedY", "rotation" (and the kind's own).
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    ShardPieces() = default;
    ShardPieces(const ShardPieces& other);

    // A uniform draw from the global generator.
    static float Draw(Platform::FloatSpan span);
    // The scale factor of a piece of this age; a lifetime of 0 or less takes the curve's end.
    float ScaleAt(float age, float pieceLifetime) const;
    // The frame time of the clock handed over, else of the engine.
    float FrameTime() const;
    // A new burst number: a running burst that sees another number ends.
    std::uint64_t NextBurst() { return ++burst; }
    std::uint64_t CurrentBurst() const { return burst; }
    void EndBurst() { ++burst; }

    // Told when the pieces have been built (again).
    virtual void OnPiecesBuilt() {}

    Platform::Vector2 impulse;

private:
    bool PiecesWhole() const;

    std::vector<std::shared_ptr<Platform::SceneObject>> particles;
    std::vector<std::shared_ptr<Platform::SceneObject>> copies;
    bool built = false;
    std::weak_ptr<Platform::PlaySpace> time;
    std::uint64_t burst = 0;
};

} // namespace Kovrel::Effects
