/*
 * Keeps a Box2D fixture matched to a component's settings while the component is enabled. Enabling
 * attaches the fixture to the body on the same object or, without one, to a static body the
 * collider makes for itself; disabling removes it. Before each physics step Refresh compares the
 * current settings with those the fixture was made with and rebuilds it when they differ. The box
 * and circle kinds supply the shape, the extent and one more stored key.
 */
#include "platform/physics/Collider2D.h"

#include "platform/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
// Box2D cannot take shapes without area: smaller sizes are held to this.
constexpr float SmallestExtent = 0.005f;

// Zero, negative and non-finite sizes all become 0.005, while 3 stays 3.
float AtLeastSmallest(float value) { return std::isfinite(value) ? std::max(value, SmallestExtent) : SmallestExtent; }
} // namespace

Collider2D::Collider2D(const Collider2D& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), Component(other), offset(other.offset),
      density(other.density), friction(other.friction), bounciness(other.bounciness) {}

Collider2D::~Collider2D() {
    Detach();
    if (auto* world = PhysicsWorld::Existing())
        world->Leave(*this);
}

std::shared_ptr<Rigidbody2D> Collider2D::AttachedRigidbody() const {
    auto object = Owner();
    return object ? object->GetComponent<Rigidbody2D>() : nullptr;
}

void Collider2D::OnEnable() {
    auto body = AttachedRigidbody();
    if (!body) {
        Attach(nullptr);
        return;
    }
    // A body not yet in the world takes its colliders when it joins.
    if (body->body)
        Attach(body->body);
}

// The collider stays in the world's list and keeps its ignored pairs, which Leave would drop, so
// they still hold when it is enabled again.
void Collider2D::OnDisable() { Detach(); }

void Collider2D::OnDestroy() {
    Detach();
    if (auto* world = PhysicsWorld::Existing())
        world->Leave(*this);
}

// The first check makes a second call harmless: a body attaches its active colliders when it is
// created, and a collider's own OnEnable may then ask again.
void Collider2D::Attach(b2Body* onto) {
    if (fixture)
        return;
    auto object = Owner();
    if (!object)
        return;
    auto& world = PhysicsWorld::Current();
    if (!onto) {
        b2BodyDef definition;
        definition.type = b2_staticBody;
        Vector3 place = object->Position();
        definition.position = {place.x, place.y};
        definition.angle = PhysicsWorld::ToRadians(object->Rotation().ZAngle());
        ownBody = world.World().CreateBody(&definition);
        onto = ownBody;
    }
    // CreateFixture copies the shape, so this one may end with the function.
    auto shape = MakeShape(offset);
    b2FixtureDef definition;
    definition.shape = shape.get();
    definition.density = density;
    definition.friction = friction;
    definition.restitution = bounciness;
    // ShouldCollide and BeginContact cast this number straight back to Collider2D*, so it has to
    // be stored from a pointer of exactly that type.
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixture = onto->CreateFixture(&definition);
    madeWith = Settings();
    world.Join(*this);
}

void Collider2D::Detach() {
    auto* world = PhysicsWorld::Existing();
    // Destroying the collider's own body frees its fixture too, so the fixture is destroyed singly
    // only on a Rigidbody2D's body, which has to live on.
    if (world && fixture && !ownBody)
        fixture->GetBody()->DestroyFixture(fixture);
    if (world && ownBody)
        world->World().DestroyBody(ownBody);
    fixture = nullptr;
    ownBody = nullptr;
}

std::array<float, 7> Collider2D::Settings() const {
    Vector2 extent = Extent();
    return {offset.x, offset.y, density, friction, bounciness, extent.x, extent.y};
}

void Collider2D::Refresh() {
    if (!fixture)
        return;
    // A static collider of its own stands where its object is now.
    if (auto object = ownBody ? Owner() : nullptr) {
        Vector3 place = object->Position();
        float angle = PhysicsWorld::ToRadians(object->Rotation().ZAngle());
        b2Vec2 at = ownBody->GetPosition();
        // Exact comparison works because Box2D gives back the values it was set to, and it spares
        // a still collider the broad-phase update.
        if (at.x != place.x || at.y != place.y || ownBody->GetAngle() != angle)
            ownBody->SetTransform({place.x, place.y}, angle);
    }
    if (Settings() == madeWith)
        return;
    // Read before Detach clears both pointers; null makes Attach build a new static body. The new
    // fixture starts without contacts, so a pair still touching is reported again.
    b2Body* onto = ownBody ? nullptr : fixture->GetBody();
    Detach();
    Attach(onto);
}

void Collider2D::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("offset", offset);
    writer.Write("density", density);
    writer.Write("friction", friction);
    writer.Write("bounciness", bounciness);
}

void Collider2D::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("offset", offset);
    reader.Read("density", density);
    reader.Read("friction", friction);
    reader.Read("bounciness", bounciness);
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(Vector2 center) const {
    auto shape = std::make_unique<b2PolygonShape>();
    shape->SetAsBox(AtLeastSmallest(size.x) / 2, AtLeastSmallest(size.y) / 2, PhysicsWorld::ToB2(center), 0.0f);
    return shape;
}

void BoxCollider2D::Serialize(Kovrel::Serialization::Writer& writer) const {
    Collider2D::Serialize(writer);
    writer.Write("size", size);
}

void BoxCollider2D::Deserialize(Kovrel::Serialization::Reader& reader) {
    Collider2D::Deserialize(reader);
    reader.Read("size", size);
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(Vector2 center) const {
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = PhysicsWorld::ToB2(center);
    // The limit applies to the radius here, so the smallest circle is 0.01 across, twice the
    // smallest box side.
    shape->m_radius = AtLeastSmallest(radius);
    return shape;
}

void CircleCollider2D::Serialize(Kovrel::Serialization::Writer& writer) const {
    Collider2D::Serialize(writer);
    writer.Write("radius", radius);
}

void CircleCollider2D::Deserialize(Kovrel::Serialization::Reader& reader) {
    Collider2D::Deserialize(reader);
    reader.Read("radius", radius);
}

} // namespace Platform
