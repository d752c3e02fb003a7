#pragma once

#include "platform/Component.h"
#include "platform/physics/Physics2D.h"
#include "utility/Event.h"

// Hands the contacts of the colliders on its object (or of its object's body) to listeners: each
// contact that begins is raised once, after the physics step that made it, seen from this object.
namespace Platform {

class CollisionRelay2D final : public ComponentOf<CollisionRelay2D> {
public:
    CollisionRelay2D() = default;
    // A copy has no listeners of its own.
    CollisionRelay2D(const CollisionRelay2D& other) : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf<CollisionRelay2D>(other) {}

    Kovrel::Event<const Collision2D&> onCollisionEnter;
};

} // namespace Platform
