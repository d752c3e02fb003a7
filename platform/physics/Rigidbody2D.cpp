/*
 * Mirrors a scene object in a Box2D body that exists only while the component is enabled. Enabling
 * builds the body from the object's place, the settings and any velocity set beforehand, then
 * attaches the active colliders. While the body exists Box2D holds the true place and velocity:
 * getters read them there, and WriteBack copies place and angle to the object after each step.
 * Without a body the getters fall back to the object or the stored velocity.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf<Rigidbody2D>(other),
      bodyType(other.bodyType), gravityScale(other.gravityScale), linearDrag(other.linearDrag),
      angularDrag(other.angularDrag), fixedRotation(other.fixedRotation) {}

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }
void Rigidbody2D::OnDestroy() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    if (body)
        return;
    auto object = Owner();
    if (!object)
        return;
    auto& world = PhysicsWorld::Current();
    b2BodyDef definition;
    // Box2D is given the type only here, so a change to it waits until the body is next created.
    // The default case also takes any stored value outside the enum.
    switch (bodyType) {
    case BodyType::Kinematic: definition.type = b2_kinematicBody; break;
    case BodyType::Static: definition.type = b2_staticBody; break;
    default: definition.type = b2_dynamicBody; break;
    }
    Vector3 place = object->Position();
    definition.position = {place.x, place.y};
    definition.angle = PhysicsWorld::ToRadians(object->Rotation().ZAngle());
    definition.linearVelocity = PhysicsWorld::ToB2(velocity);
    definition.angularVelocity = PhysicsWorld::ToRadians(angularVelocity);
    definition.gravityScale = gravityScale;
    definition.linearDamping = linearDrag;
    definition.angularDamping = angularDrag;
    definition.fixedRotation = fixedRotation;
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body = world.World().CreateBody(&definition);
    world.Join(*this);
    // Colliders enabled before the body existed are picked up here; later ones attach themselves
    // in OnEnable.
    for (auto& collider : object->GetComponents<Collider2D>())
        if (collider->IsActiveAndEnabled())
            collider->Attach(body);
}

void Rigidbody2D::DestroyBody() {
    if (!body)
        return;
    auto* world = PhysicsWorld::Existing();
    // Box2D frees a body's fixtures along with it, so the colliders drop their pointers first. The
    // comparison spares a collider that stands on a static body of its own.
    if (auto object = Owner())
        for (auto& collider : object->GetComponents<Collider2D>())
            if (collider->fixture && collider->fixture->GetBody() == body)
                collider->Forget();
    if (world) {
        world->World().DestroyBody(body);
        world->Leave(*this);
    }
    body = nullptr;
    // A body that is disabled and enabled again starts at rest unless a velocity is set in
    // between.
    velocity = {};
    angularVelocity = 0;
}

void Rigidbody2D::ApplySettings() {
    if (!body)
        return;
    body->SetGravityScale(gravityScale);
    body->SetLinearDamping(linearDrag);
    body->SetAngularDamping(angularDrag);
    body->SetFixedRotation(fixedRotation);
}

void Rigidbody2D::WriteBack() {
    auto object = Owner();
    if (!body || !object)
        return;
    b2Vec2 place = body->GetPosition();
    // Box2D has no depth, so z is kept from the object. A place given to the object directly is
    // overwritten here, so moves have to go through SetPosition.
    object->SetPosition({place.x, place.y, object->Position().z});
    object->SetRotation(Quaternion::AngleZ(PhysicsWorld::ToDegrees(body->GetAngle())));
}

Vector2 Rigidbody2D::Velocity() const { return body ? PhysicsWorld::FromB2(body->GetLinearVelocity()) : velocity; }

void Rigidbody2D::SetVelocity(Vector2 value) {
    velocity = value;
    if (body)
        body->SetLinearVelocity(PhysicsWorld::ToB2(value));
}

float Rigidbody2D::AngularVelocity() const {
    return body ? PhysicsWorld::ToDegrees(body->GetAngularVelocity()) : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    if (body)
        body->SetAngularVelocity(PhysicsWorld::ToRadians(degreesPerSecond));
}

Vector2 Rigidbody2D::Position() const {
    if (body)
        return PhysicsWorld::FromB2(body->GetPosition());
    auto object = Owner();
    return object ? object->Position().XY() : Vector2{};
}

void Rigidbody2D::SetPosition(Vector2 value) {
    // Both sides are set: the object shows the move at once, and the moved body keeps the next
    // WriteBack from undoing it.
    if (auto object = Owner())
        object->SetPosition({value.x, value.y, object->Position().z});
    if (body)
        body->SetTransform(PhysicsWorld::ToB2(value), body->GetAngle());
}

float Rigidbody2D::Rotation() const {
    // Box2D does not wrap its angle: a body that starts at 0 and turns one and a half times reads
    // 540.
    if (body)
        return PhysicsWorld::ToDegrees(body->GetAngle());
    auto object = Owner();
    return object ? object->Rotation().ZAngle() : 0.0f;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (auto object = Owner())
        object->SetRotation(Quaternion::AngleZ(degrees));
    if (body)
        body->SetTransform(body->GetPosition(), PhysicsWorld::ToRadians(degrees));
}

void Rigidbody2D::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("bodyType", bodyType);
    writer.Write("gravityScale", gravityScale);
    writer.Write("linearDrag", linearDrag);
    writer.Write("angularDrag", angularDrag);
    writer.Write("fixedRotation", fixedRotation);
}

void Rigidbody2D::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    // A body already in the world takes the gravity, drag and rotation settings at its next step,
    // but not the type.
    reader.Read("bodyType", bodyType);
    reader.Read("gravityScale", gravityScale);
    reader.Read("linearDrag", linearDrag);
    reader.Read("angularDrag", angularDrag);
    reader.Read("fixedRotation", fixedRotation);
}

} // namespace Platform
