/*
 * Simulates a shard burst by hand, without physics. Play starts a coroutine that draws the values
 * of each piece and then advances the live ones once per frame until none is left. The burst
 * number ties a coroutine to its Play call: a later Play or a Clear changes the number, and the
 * older coroutine stops when it next wakes. Callback has to come before Play for its impulse to
 * count, since the impulse is added only when the pieces are set up.
 */
#include "presentation/ShardParticles.h"

#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"

#include <algorithm>

namespace Kovrel::Effects {

void ShardParticles::Callback(const ShardCallback& callback) { impulse = callback.impulse; }

void ShardParticles::Play(Platform::RoutineScheduler& scheduler) {
    if (Pieces().empty())
        return;
    auto burst = Burst(weak_from_this(), NextBurst());
    scheduler.Start(std::move(burst));
}

// Pieces() may build the copies here, so even a first Clear leaves templates and copies hidden.
// The impulse stays.
void ShardParticles::Clear() {
    auto& pieces = Pieces();
    liveParticles.clear();
    EndBurst();
    for (auto& piece : pieces)
        piece->SetActive(false);
}

Kovrel::Routine ShardParticles::Burst(std::weak_ptr<Platform::Component> weak, std::uint64_t burst) {
    {
        // The enclosing braces drop this strong pointer before the first yield. The coroutine
        // holds only the weak one while it waits, so a burst never keeps its component alive.
        auto self = std::static_pointer_cast<ShardParticles>(weak.lock());
        if (!self)
            co_return;
        auto& random = *Kovrel::KRandom::main();
        self->liveParticles.clear();
        for (auto& piece : self->Pieces()) {
            Particle particle;
            particle.transform = piece;
            particle.lifetime = Draw(self->lifetime);
            particle.rotation = Draw(self->initialRotation);
            if (self->randomRotationAsix) {
                // Drawn in separate statements because C++ leaves the evaluation order of function
                // arguments open, and the sequence of draws must stay fixed.
                float x = random.Range(0.0f, 360.0f);
                float y = random.Range(0.0f, 360.0f);
                float z = random.Range(0.0f, 360.0f);
                particle.asix = Platform::Quaternion::Euler(x, y, z).Rotate({0, 0, 1});
            }
            float speedX = Draw(self->initialSpeedX);
            float speedY = Draw(self->initialSpeedY);
            particle.speed = Platform::Vector2{speedX, speedY} + self->impulse;
            particle.rotationSpeed = Draw(self->rotation);
            particle.scale = Draw(self->initialScale);
            // A step of 0 places and shows the piece in its starting pose. The result is ignored,
            // so a piece with a lifetime of 0 stays listed until the next frame removes it.
            self->Update(particle, 0);
            self->liveParticles.push_back(std::move(particle));
        }
    }
    for (;;) {
        {
            auto self = std::static_pointer_cast<ShardParticles>(weak.lock());
            if (!self || self->CurrentBurst() != burst || self->liveParticles.empty())
                co_return;
        }
        co_yield Kovrel::NextFrame{};
        // Locked and checked again, because the component may have gone or a new burst may have
        // begun during the wait.
        auto self = std::static_pointer_cast<ShardParticles>(weak.lock());
        if (!self || self->CurrentBurst() != burst)
            co_return;
        float dt = self->FrameTime();
        std::erase_if(self->liveParticles, [&](Particle& particle) { return !self->Update(particle, dt); });
    }
}

// With a lifetime of 1, an age of 0.9 and a step of 0.2 the age becomes 1.1: the piece is not
// moved again, only hidden and reported dead.
bool ShardParticles::Update(Particle& particle, float dt) const {
    particle.time += dt;
    // A lifetime of 0 or less shows its one update at the curve's end and is then over.
    bool alive = particle.lifetime > 0 && particle.time <= particle.lifetime;
    if (alive || (particle.lifetime <= 0 && particle.time <= 0)) {
        // Speed changes before position. With gravity -1, upward speed 1 and a step of 0.5, the
        // speed becomes 0.5 and the piece rises 0.25.
        particle.speed += gravity * dt;
        particle.position += particle.speed * dt;
        particle.rotation += particle.rotationSpeed * dt;
        auto& piece = *particle.transform;
        piece.SetLocalPosition(Platform::Vector3(particle.position.x, particle.position.y, 0));
        piece.SetLocalRotation(Platform::Quaternion::AngleAxis(particle.rotation, particle.asix));
        float scale = particle.scale * ScaleAt(particle.time, particle.lifetime);
        piece.SetLocalScale({scale, scale, scale});
    }
    particle.transform->SetActive(alive);
    return alive;
}

void ShardParticles::Serialize(Kovrel::Serialization::Writer& writer) const {
    ShardPieces::Serialize(writer);
    writer.Write("initialRotation", initialRotation);
    writer.Write("randomRotationAsix", randomRotationAsix);
    writer.Write("gravity", gravity);
}

void ShardParticles::Deserialize(Kovrel::Serialization::Reader& reader) {
    ShardPieces::Deserialize(reader);
    reader.Read("initialRotation", initialRotation);
    reader.Read("randomRotationAsix", randomRotationAsix);
    reader.Read("gravity", gravity);
}

} // namespace Kovrel::Effects
