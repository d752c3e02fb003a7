#pragma once

// Inside the physics only: the Box2D world behind Physics2D and the components' access to it.
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Platform {

class PhysicsWorld final : public b2ContactFilter, public b2ContactListener {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    // The world when one was made; leaving needs no new one.
    static PhysicsWorld* Existing();
    static void Replace();

    b2World& World() { return world; }

    void Join(Rigidbody2D& body);
    void Leave(Rigidbody2D& body);
    void Join(Collider2D& collider);
    void Leave(Collider2D& collider);

    int Simulate(float deltaSeconds);
    void Step();

    void Ignore(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;

    static Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
    static b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
    static float ToRadians(float degrees) { return degrees * b2_pi / 180.0f; }
    static float ToDegrees(float radians) { return radians * 180.0f / b2_pi; }

private:
    using Pair = std::pair<const Collider2D*, const Collider2D*>;
    static Pair Ordered(const Collider2D& a, const Collider2D& b);
    struct Began {
        std::weak_ptr<Component> a;
        std::weak_ptr<Component> b;
        Vector2 point;
        Vector2 normal;
    };

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void Report();

    b2World world;
    float carried = 0;
    std::set<Pair> ignored;
    // In the order they joined, so write-back and reports go the same way every run.
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Began> began;
};

} // namespace Platform
