/*
 * Enters the physics components in the type catalog under fixed names, each with its base type.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/FrameworkTypes.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/CollisionRelay2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "utility/TypeCatalog.h"

namespace Platform {

void RegisterPhysicsTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    auto& framework = catalog.AddModule(FrameworkModuleName);
    catalog.Register<Rigidbody2D, Component>(framework, "Platform.Rigidbody2D");
    // The shared base goes in ahead of the box and circle kinds that name it.
    catalog.Register<Collider2D, Component>(framework, "Platform.Collider2D");
    catalog.Register<BoxCollider2D, Collider2D>(framework, "Platform.BoxCollider2D");
    catalog.Register<CircleCollider2D, Collider2D>(framework, "Platform.CircleCollider2D");
    catalog.Register<CollisionRelay2D, Component>(framework, "Platform.CollisionRelay2D");
}

} // namespace Platform
