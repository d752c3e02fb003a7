#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

class b2Body;

// A body that the 2D physics moves: while its object is active it is in the world at the
// object's world place (x, y and the rotation about z), with the colliders on the same object;
// after every physics step the object takes the body's place. Velocities set before the body is
// in the world are kept for it; changed settings apply from the next step. Deactivating the object takes the body out of the world (its
// velocities are forgotten), activating puts it back where the object is.
namespace Platform {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D final : public ComponentOf<Rigidbody2D> {
public:
    // Stored as the integer.
    enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

    Rigidbody2D() = default;
    // A copy keeps the settings; its own body is made when its object is enabled.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    // Stored.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;

    bool IsSimulated() const { return body != nullptr; }
    Vector2 Velocity() const;
    void SetVelocity(Vector2 value);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The world place of the body (its object's when it is not in the world).
    Vector2 Position() const;
    // Moves the body and its object at once (z of the object is kept).
    void SetPosition(Vector2 value);
    // Degrees about z.
    float Rotation() const;
    void SetRotation(float degrees);

    // The component's keys, then "bodyType", "gravityScale", "linearDrag", "angularDrag",
    // "fixedRotation".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;

    void CreateBody();
    void DestroyBody();
    // The world is gone: the body went with it.
    void Forget() { body = nullptr; }
    // Writes the body's place into the object.
    void WriteBack();
    // Settings changed since the body was made take effect before the next step.
    void ApplySettings();

    b2Body* body = nullptr;
    Vector2 velocity;
    float angularVelocity = 0;
};

} // namespace Platform
