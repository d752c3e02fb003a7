#pragma once

namespace Kovrel::Utilities {
class TypeCatalog;
}

namespace Platform {

// Registers the physics components (rigid bodies, colliders, the collision relay) in the
// framework's module. Call once, after the framework's own types.
void RegisterPhysicsTypes(Kovrel::Utilities::TypeCatalog& catalog);

} // namespace Platform
