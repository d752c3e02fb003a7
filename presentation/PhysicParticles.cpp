/*
 * Throws the pieces of a body into the 2D physics and follows each through a record until its
 * lifetime ends. Building the pieces collects their rigid bodies and subscribes to their contacts;
 * Play then starts a numbered burst whose routine fills the records and ages them every frame. A
 * contact is matched to its record and passed to the emitters' actions. The burst number is how a
 * running routine notices that it is no longer the current one and must stop.
 */
#include "presentation/PhysicParticles.h"

#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KRandom.h"

#include <algorithm>

namespace Kovrel::Effects {

// Bodies, subscriptions and live records belong to the source's own pieces, so they are not copied
// and the copy starts without them.
PhysicParticles::PhysicParticles(const PhysicParticles& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other),
      ComponentOf<PhysicParticles, ShardPieces>(other), initialPositionOffset(other.initialPositionOffset) {}

PhysicParticles::~PhysicParticles() { Unsubscribe(); }

// The impulse is replaced but the action is added: two calls with actions make both run for each
// contact until Rollout clears them.
void PhysicParticles::Callback(const ShardCallback& callback) {
    impulse = callback.impulse;
    if (callback.onParticleCollision)
        onParticleCollision += callback.onParticleCollision;
}

void PhysicParticles::Rollout() {
    // Actions of an earlier emitter must not fire on this body's next bursts.
    onParticleCollision.Clear();
    ShardPieces::Rollout();
}

const std::vector<std::shared_ptr<Platform::Rigidbody2D>>& PhysicParticles::Bodies() {
    // Called for its side effect: building the pieces is what fills the list returned below.
    Pieces();
    return bodies;
}

void PhysicParticles::OnPiecesBuilt() {
    Unsubscribe();
    bodies.clear();
    for (auto& piece : Pieces()) {
        auto body = piece->GetComponent<Platform::Rigidbody2D>();
        if (!body)
            continue;
        bodies.push_back(body);
        // Once per piece: the handler looks up the piece's record of the burst running then.
        std::weak_ptr<Platform::Component> weakSelf = weak_from_this();
        std::weak_ptr<Platform::Rigidbody2D> weakBody = body;
        for (auto& relay : piece->GetComponents<Platform::CollisionRelay2D>()) {
            auto token = relay->onCollisionEnter.Add([weakSelf, weakBody](const Platform::Collision2D& collision) {
                auto self = std::static_pointer_cast<PhysicParticles>(weakSelf.lock());
                auto hit = weakBody.lock();
                if (!self || !hit)
                    return;
                for (auto& particle : self->liveParticles)
                    if (particle.rigidbody == hit) {
                        // An action may clear the burst or start another, which changes the list
                        // being walked. It therefore gets a copy, and the handler returns without
                        // touching the list again.
                        Particle record = particle;
                        self->onParticleCollision.Raise(collision, record);
                        return;
                    }
            });
            relays.emplace_back(relay, token);
        }
    }
}

void PhysicParticles::Unsubscribe() {
    // Relays that are already gone need no removal.
    for (auto& [relay, token] : relays)
        if (auto held = relay.lock())
            held->onCollisionEnter.Remove(token);
    relays.clear();
}

std::vector<std::shared_ptr<Platform::Collider2D>> PhysicParticles::Colliders() const {
    std::vector<std::shared_ptr<Platform::Collider2D>> found;
    for (auto& body : bodies)
        if (auto object = body->Owner())
            for (auto& collider : object->GetComponents<Platform::Collider2D>())
                found.push_back(collider);
    return found;
}

void PhysicParticles::IgnoreEachOther(bool ignore) {
    // Lifting is skipped when nothing is ignored, which saves walking the pairs. Each pair is set
    // once: three colliders make three calls.
    if (!ignore && !ignoring)
        return;
    ignoring = ignore;
    auto colliders = Colliders();
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j)
            Platform::Physics2D::IgnoreCollision(*colliders[i], *colliders[j], ignore);
}

void PhysicParticles::Play(Platform::RoutineScheduler& scheduler) {
    if (Pieces().empty())
        return;
    auto burst = Burst(weak_from_this(), NextBurst());
    scheduler.Start(std::move(burst));
}

void PhysicParticles::Clear() {
    auto& pieces = Pieces();
    liveParticles.clear();
    EndBurst();
    // The stopped routine returns without lifting this, so it has to happen here.
    IgnoreEachOther(false);
    for (auto& piece : pieces)
        piece->SetActive(false);
}

Kovrel::Routine PhysicParticles::Burst(std::weak_ptr<Platform::Component> weak, std::uint64_t burst) {
    float ignoreTime = IgnoreTime;
    {
        // The strong reference is confined to this block: held across a yield, it would keep the
        // component alive for as long as the burst runs.
        auto self = std::static_pointer_cast<PhysicParticles>(weak.lock());
        if (!self)
            co_return;
        self->Bodies();
        // The pieces start close together and would push each other apart, so contacts between
        // them are off for the first IgnoreTime seconds.
        self->IgnoreEachOther(true);
        self->liveParticles.clear();
        auto owner = self->Owner();
        Platform::Vector2 origin = owner ? owner->Position().XY() : Platform::Vector2{};
        auto& random = *Kovrel::KRandom::main();
        for (auto& body : self->bodies) {
            auto piece = body->Owner();
            if (!piece)
                continue;
            piece->SetActive(true);
            float speedX = Draw(self->initialSpeedX);
            float speedY = Draw(self->initialSpeedY);
            // The start is shifted along the throw: velocity (3, 4) with an offset of 0.5 starts
            // at (0.3, 0.4) from the body. The impulse is added only afterwards, so it does not
            // bend this direction.
            Platform::Vector2 velocity{speedX, speedY};
            // A piece thrown without speed starts on the body: the direction of no speed is none.
            body->SetPosition(origin + velocity.Normalized() * Draw(self->initialPositionOffset));
            piece->SetPosition({piece->Position().x, piece->Position().y, 0});
            body->SetVelocity(velocity + self->impulse);
            body->SetRotation(random.Range(0.0f, 360.0f));
            body->SetAngularVelocity(Draw(self->rotation));
            Particle particle;
            particle.rigidbody = body;
            particle.lifetime = Draw(self->lifetime);
            particle.scale = Draw(self->initialScale);
            // Sets the starting scale before the piece is first drawn. A lifetime of 0 or less
            // hides the piece here, and its record goes in the next frame.
            self->Update(particle, 0);
            self->liveParticles.push_back(std::move(particle));
        }
    }
    for (;;) {
        {
            auto self = std::static_pointer_cast<PhysicParticles>(weak.lock());
            if (!self || self->CurrentBurst() != burst || self->liveParticles.empty()) {
                // Only the current burst lifts the ignoring; an outdated one would otherwise end
                // it early for its successor.
                if (self && self->CurrentBurst() == burst)
                    self->IgnoreEachOther(false);
                co_return;
            }
        }
        co_yield Kovrel::NextFrame{};
        auto self = std::static_pointer_cast<PhysicParticles>(weak.lock());
        if (!self || self->CurrentBurst() != burst)
            co_return;
        float dt = self->FrameTime();
        if (ignoreTime > 0) {
            ignoreTime -= dt;
            if (ignoreTime <= 0)
                self->IgnoreEachOther(false);
        }
        std::erase_if(self->liveParticles, [&](Particle& particle) { return !self->Update(particle, dt); });
    }
}

// Ages a record and returns false once it should be dropped. The lifetime is inclusive: with
// lifetime 1 and steps of 0.4, the piece lives at 0.4 and 0.8 and is hidden at 1.2. That last step
// leaves the scale alone, so the curve is not asked for a time beyond the lifetime.
bool PhysicParticles::Update(Particle& particle, float dt) const {
    particle.time += dt;
    auto piece = particle.rigidbody->Owner();
    if (!piece)
        return false;
    // A handler may have deactivated the piece to end it early.
    bool alive = particle.lifetime > 0 && particle.time <= particle.lifetime && piece->ActiveSelf();
    if (alive || (particle.lifetime <= 0 && particle.time <= 0)) {
        float scale = particle.scale * ScaleAt(particle.time, particle.lifetime);
        piece->SetLocalScale({scale, scale, scale});
    }
    if (!alive)
        piece->SetActive(false);
    return alive;
}

void PhysicParticles::Serialize(Kovrel::Serialization::Writer& writer) const {
    ShardPieces::Serialize(writer);
    writer.Write("initialPositionOffset", initialPositionOffset);
}

void PhysicParticles::Deserialize(Kovrel::Serialization::Reader& reader) {
    ShardPieces::Deserialize(reader);
    reader.Read("initialPositionOffset", initialPositionOffset);
}

} // namespace Kovrel::Effects
