#pragma once

#include "utility/Vector.h"

#include <memory>

// The 2D physics of effects (shards that bounce and report their contacts), over Box2D: one
// world for the process, like the engine's own. Rigid bodies (Rigidbody2D) and colliders
// (BoxCollider2D, CircleCollider2D) join it while their objects are active; whoever runs frames
// calls Simulate once per frame, which advances the world in whole fixed steps of 1/60 s (the
// rest carries over to the next frame), writes every body's place back into its object and then
// reports the contacts that began, to the CollisionRelay2D components on the objects of both
// colliders. Nothing else of the game depends on it: rules never touch physics.
//
// Units are world units and seconds; angles are degrees here and radians inside Box2D. Gravity
// is (0, -9.81). Colliders keep the size they were given in world units: they do not follow the
// scale of their object (shards shrink and grow while they fly, their contacts do not).
// Main thread only.
namespace Platform {

class Collider2D;
class Rigidbody2D;

// One contact as the receiving side sees it: its own collider and body, the other ones, the
// first contact point, the normal pointing from the receiver towards the other and the other's
// velocity relative to the receiver.
struct Collision2D {
    std::shared_ptr<Collider2D> collider;
    std::shared_ptr<Collider2D> otherCollider;
    std::shared_ptr<Rigidbody2D> rigidbody;
    std::shared_ptr<Rigidbody2D> otherRigidbody;
    Vector2 point;
    Vector2 normal;
    Vector2 relativeVelocity;
};

class Physics2D {
public:
    static constexpr Vector2 DefaultGravity{0.0f, -9.81f};
    static constexpr float FixedStep = 1.0f / 60.0f;

    static Vector2 Gravity();
    static void SetGravity(Vector2 value);

    // Advances by the whole fixed steps that fit into the time carried over plus `deltaSeconds`;
    // gives the number of steps taken. Non-finite or negative times advance nothing.
    static int Simulate(float deltaSeconds);
    // One fixed step now, with its write-back and contact reports.
    static void Step();

    // Whether the two colliders may touch. The choice lasts until it is changed or one of them is
    // destroyed; contacts already made between them end at the next step.
    static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // The bodies in the world now.
    static int BodyCount();
    // Drops the world and starts an empty one with the default gravity; the components that
    // were in it join the new one when their objects are next enabled.
    static void Reset();
};

} // namespace Platform
