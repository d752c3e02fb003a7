/*
 * Runs one lazily made Box2D world and turns frame time into fixed steps. Each step pushes
 * component settings into Box2D, advances it, copies the results back to the objects and only then
 * raises the contacts gathered on the way. The world is its own contact filter and listener:
 * Ignore fills the pair set that ShouldCollide consults, and BeginContact fills the queue that
 * Report empties. Components are held as plain pointers, so each must call Leave before it dies.
 */
#include "platform/physics/Physics2D.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/CollisionRelay2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Velocity and position iterations per step, as Box2D suggests.
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;

// Never destroyed: components that outlive the program's statics still leave it safely.
std::unique_ptr<PhysicsWorld>& Held() {
    static auto* world = new std::unique_ptr<PhysicsWorld>();
    return *world;
}
} // namespace

PhysicsWorld::PhysicsWorld() : world(ToB2(Physics2D::DefaultGravity)) {
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    // The b2World frees every body and fixture; the components only forget theirs.
    for (auto* body : bodies)
        body->Forget();
    for (auto* collider : colliders)
        collider->Forget();
}

PhysicsWorld& PhysicsWorld::Current() {
    auto& held = Held();
    if (!held)
        held = std::make_unique<PhysicsWorld>();
    return *held;
}

PhysicsWorld* PhysicsWorld::Existing() { return Held().get(); }

// The new world is built first, then the old one dies and its components forget their handles.
// Carried time, ignored pairs and unreported contacts go with it.
void PhysicsWorld::Replace() { Held() = std::make_unique<PhysicsWorld>(); }

void PhysicsWorld::Join(Rigidbody2D& body) {
    if (std::find(bodies.begin(), bodies.end(), &body) == bodies.end())
        bodies.push_back(&body);
}
void PhysicsWorld::Leave(Rigidbody2D& body) { std::erase(bodies, &body); }
void PhysicsWorld::Join(Collider2D& collider) {
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end())
        colliders.push_back(&collider);
}
void PhysicsWorld::Leave(Collider2D& collider) {
    std::erase(colliders, &collider);
    // Pairs are keyed by address, so one left behind could apply to a new collider that happens to
    // get the same memory.
    std::erase_if(ignored, [&](const Pair& pair) { return pair.first == &collider || pair.second == &collider; });
}

PhysicsWorld::Pair PhysicsWorld::Ordered(const Collider2D& a, const Collider2D& b) {
    // Both orders of a pair give the same key; std::less is used because plain < on unrelated
    // pointers has no guaranteed order.
    return std::less<const Collider2D*>()(&a, &b) ? Pair{&a, &b} : Pair{&b, &a};
}

void PhysicsWorld::Ignore(const Collider2D& a, const Collider2D& b, bool ignore) {
    if (&a == &b)
        return;
    bool changed = ignore ? ignored.insert(Ordered(a, b)).second : ignored.erase(Ordered(a, b)) > 0;
    if (!changed)
        return;
    // Box2D looks at the pair again at its next step: an ignored contact ends, an allowed one
    // may begin.
    for (auto* collider : {&a, &b})
        if (collider->fixture)
            collider->fixture->Refilter();
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return ignored.count(Ordered(a, b)) > 0;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* first = reinterpret_cast<const Collider2D*>(a->GetUserData().pointer);
    auto* second = reinterpret_cast<const Collider2D*>(b->GetUserData().pointer);
    if (first && second && IsIgnored(*first, *second))
        return false;
    return b2ContactFilter::ShouldCollide(a, b);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b)
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    Vector2 point = contact->GetManifold()->pointCount > 0 ? FromB2(manifold.points[0]) : Vector2{};
    // Reported after the step: handlers may change the world, which Box2D forbids inside it.
    began.push_back({a->weak_from_this(), b->weak_from_this(), point, FromB2(manifold.normal)});
}

int PhysicsWorld::Simulate(float deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0)
        return 0;
    // With 0.04 s and nothing carried, two steps run and about 0.0067 s stays for the next frame.
    carried += deltaSeconds;
    int steps = 0;
    // A hair below a whole step counts as one, so sixty frames of 1/60 s make sixty steps.
    while (carried >= Physics2D::FixedStep * 0.999f) {
        carried -= Physics2D::FixedStep;
        Step();
        ++steps;
    }
    // The tolerance lets the last step overdraw by up to a thousandth of a step; that debt is
    // dropped here and not taken from the next frame.
    if (carried < 0)
        carried = 0;
    return steps;
}

void PhysicsWorld::Step() {
    // Changed fields such as drag or a collider's size reach Box2D in these two loops, so both
    // come before its step. They walk copies of the lists because a join or leave would invalidate
    // their iterators.
    for (auto* body : std::vector(bodies))
        body->ApplySettings();
    for (auto* collider : std::vector(colliders))
        collider->Refresh();
    world.Step(Physics2D::FixedStep, VelocityIterations, PositionIterations);
    for (auto* body : std::vector(bodies))
        body->WriteBack();
    Report();
}

void PhysicsWorld::Report() {
    // Taking the queue out first lets a handler run another step: its contacts go into a fresh
    // queue and not into the one being walked.
    auto reports = std::exchange(began, {});
    for (auto& contact : reports) {
        auto a = std::static_pointer_cast<Collider2D>(contact.a.lock());
        auto b = std::static_pointer_cast<Collider2D>(contact.b.lock());
        // An earlier handler may have destroyed or disabled a collider, and its remaining contacts
        // are then dropped.
        if (!a || !b || !a->IsSimulated() || !b->IsSimulated())
            continue;
        auto bodyA = a->AttachedRigidbody(), bodyB = b->AttachedRigidbody();
        auto velocityOf = [](const std::shared_ptr<Rigidbody2D>& body) { return body ? body->Velocity() : Vector2{}; };
        // Velocities are read after the step, so they already include its collision response. With
        // A moving at (1, 0) and B at (-2, 0), A sees (-3, 0) and B sees (3, 0).
        Collision2D seenByA{a, b, bodyA, bodyB, contact.point, contact.normal, velocityOf(bodyB) - velocityOf(bodyA)};
        Collision2D seenByB{b, a, bodyB, bodyA, contact.point, -contact.normal, velocityOf(bodyA) - velocityOf(bodyB)};
        for (auto* seen : {&seenByA, &seenByB}) {
            auto object = seen->collider->Owner();
            if (!object)
                continue;
            for (auto& relay : object->GetComponents<CollisionRelay2D>())
                if (relay->IsActiveAndEnabled())
                    relay->onCollisionEnter.Raise(*seen);
        }
    }
}

Vector2 Physics2D::Gravity() { return PhysicsWorld::FromB2(PhysicsWorld::Current().World().GetGravity()); }
void Physics2D::SetGravity(Vector2 value) { PhysicsWorld::Current().World().SetGravity(PhysicsWorld::ToB2(value)); }
int Physics2D::Simulate(float deltaSeconds) { return PhysicsWorld::Current().Simulate(deltaSeconds); }
void Physics2D::Step() { PhysicsWorld::Current().Step(); }
void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    PhysicsWorld::Current().Ignore(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    return PhysicsWorld::Current().IsIgnored(a, b);
}
// Counts the static bodies that colliders made for themselves as well as those of Rigidbody2D.
int Physics2D::BodyCount() { return PhysicsWorld::Current().World().GetBodyCount(); }
void Physics2D::Reset() { PhysicsWorld::Replace(); }

} // namespace Platform
