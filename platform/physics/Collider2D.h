#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

#include <array>
#include <memory>

class b2Body;
class b2Fixture;
class b2Shape;

// The shape by which a body touches others. A collider belongs to the Rigidbody2D on its own
// object; without one it is a static shape of its own at its object's place (followed at every
// step). It is in the world
// while its object is active (and its body's object too). Sizes are world units and do not
// follow the object's scale; changed settings apply from the next step.
namespace Platform {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Stored.
    Vector2 offset;
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;

    // The body it belongs to: the Rigidbody2D on its object, or none for a static collider.
    std::shared_ptr<Rigidbody2D> AttachedRigidbody() const;
    bool IsSimulated() const { return fixture != nullptr; }

    // The component's keys, then "offset", "density", "friction", "bounciness".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);

    // The shape in the body's space, centred on `center`; the caller owns it.
    virtual std::unique_ptr<b2Shape> MakeShape(Vector2 center) const = 0;
    // The kind's own measures (a box's size, a circle's radius), to see whether they changed.
    virtual Vector2 Extent() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    // Puts the fixture on `onto`; with none the collider makes its own static body.
    void Attach(b2Body* onto);
    void Detach();
    // Makes the fixture again when a setting changed since it was made.
    void Refresh();
    std::array<float, 7> Settings() const;
    void Forget() {
        fixture = nullptr;
        ownBody = nullptr;
    }

    b2Fixture* fixture = nullptr;
    // The static body of a collider without a Rigidbody2D.
    b2Body* ownBody = nullptr;
    std::array<float, 7> madeWith{};
};

class BoxCollider2D final : public ComponentOf<BoxCollider2D, Collider2D> {
public:
    // Stored.
    Vector2 size{1.0f, 1.0f};

    // The collider's keys, then "size".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 center) const override;
    Vector2 Extent() const override { return size; }
};

class CircleCollider2D final : public ComponentOf<CircleCollider2D, Collider2D> {
public:
    // Stored.
    float radius = 0.5f;

    // The collider's keys, then "radius".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 center) const override;
    Vector2 Extent() const override { return {radius, 0}; }
};

} // namespace Platform
