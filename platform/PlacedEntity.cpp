/*
 * Ties an entity in a play space to a visible body, a scene object with an EntityBody component.
 * Entering the space emits the body, from a pool or from the asset catalog, and then tells the
 * modules; leaving does the reverse. Position and enabled state live in the entity and are pushed
 * to the body whenever there is one, so both may change before it exists.
 */
#include "platform/PlacedEntity.h"

#include "platform/AssetCatalog.h"
#include "platform/BodyPool.h"
#include "platform/EntityBody.h"
#include "platform/EntityModule.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <utility>

namespace Platform {

namespace {
BodyPool& Pool() {
    static BodyPool pool;
    return pool;
}
} // namespace

void PlacedEntity::SetPosition(Vector2 value) {
    position = value;
    ApplyBodyPlacement();
}

// Answers none while no body component is held, which lets the callers use this one test.
std::shared_ptr<SceneObject> PlacedEntity::BodyObject() const { return body ? bodyRoot : nullptr; }

void PlacedEntity::ApplyBodyPlacement() {
    // Only x and y come from the entity; the body keeps its own depth.
    if (auto object = BodyObject())
        object->SetLocalPosition(Vector3(position.x, position.y, object->LocalPosition().z));
}

void PlacedEntity::AddModule(const std::shared_ptr<EntityModule>& module) {
    if (!module)
        return;
    // The owner is set before OnAttach so that the hook can use it. shared_from_this needs the
    // entity to be held by a shared_ptr already, so this cannot be called from a constructor.
    module->owner = std::static_pointer_cast<PlacedEntity>(shared_from_this());
    modules.push_back(module);
    module->OnAttach();
}

bool PlacedEntity::RemoveModule(const EntityModule& module) {
    auto found = std::find_if(modules.begin(), modules.end(), [&](auto& m) { return m.get() == &module; });
    if (found == modules.end())
        return false;
    modules.erase(found);
    return true;
}

std::shared_ptr<EntityBody> PlacedEntity::CreateBodyComponent() const { return std::make_shared<EntityBody>(); }

std::shared_ptr<EntityBody> PlacedEntity::EmitBody() {
    if (bodyName.empty())
        return nullptr;
    // The component is made first because it decides whether the object is pooled. It is attached
    // only when the object brings no EntityBody of its own; otherwise it is discarded.
    auto prototype = CreateBodyComponent();
    std::shared_ptr<SceneObject> object =
        prototype->IsPooled() ? Pool().Take(bodyName) : AssetCatalog::Main().Instantiate(bodyName);
    if (!object)
        return nullptr;
    // Nothing else holds a new body yet: without a parent it would be gone when this returns.
    if (auto placed = Space(); placed && !object->Parent())
        object->SetParent(placed->Root());
    auto component = object->GetComponent<EntityBody>();
    if (!component) {
        object->AddComponent(prototype);
        component = prototype;
    }
    component->SetEntity(std::static_pointer_cast<PlacedEntity>(shared_from_this()));
    // The entity holds its body for as long as it has it, wherever the body hangs.
    bodyRoot = object;
    return component;
}

void PlacedEntity::ReleaseBody() {
    if (!body)
        return;
    // The object and the pooled flag are taken before the body is let go, as both are needed
    // afterwards.
    auto object = std::exchange(bodyRoot, nullptr);
    bool pooled = body->IsPooled();
    // The link to the entity is cut first, so that a body waiting in the pool does not point at
    // its former owner.
    body->SetEntity(nullptr);
    body.reset();
    if (!object)
        return;
    // When the pool does not take the object back, it is destroyed like an unpooled one.
    if (pooled && Pool().Return(bodyName, object))
        return;
    object->Destroy();
}

void PlacedEntity::OnAddToSpace(PlaySpace& space) {
    if (!body) {
        body = EmitBody();
        if (auto object = BodyObject()) {
            // EmitBody parents the object only if Space() answers already; this covers the other
            // case.
            if (object->Parent() == nullptr)
                object->SetParent(space.Root());
            // OnEnable and OnDisable do nothing without a body, so a new one has to catch up with
            // the state here.
            object->SetActive(IsEnabled());
            ApplyBodyPlacement();
        }
    }
    // The loop runs over a copy, since a hook may add or remove modules and would otherwise
    // invalidate the iteration. The body exists by now, so modules can use it.
    for (auto& module : std::vector(modules))
        module->OnAddToSpace(space);
}

// Modules are told first, while the body is still there for them to clean up.
void PlacedEntity::OnRemoveFromSpace(PlaySpace& space) {
    for (auto& module : std::vector(modules))
        module->OnRemoveFromSpace(space);
    ReleaseBody();
}

void PlacedEntity::OnEnable() {
    if (auto object = BodyObject())
        object->SetActive(true);
}

void PlacedEntity::OnDisable() {
    if (auto object = BodyObject())
        object->SetActive(false);
}

// Values equal to their defaults are left out: an entity of size 1 at the origin with direction 0
// writes only its body name, if it has one, after the base keys.
void PlacedEntity::Serialize(Kovrel::Serialization::Writer& writer) const {
    SpaceEntity::Serialize(writer);
    if (!bodyName.empty())
        writer.Write("body", bodyName);
    if (size != 1.0f)
        writer.Write("size", size);
    if (position != Vector2())
        writer.Write("position", position);
    if (direction != 0.0f)
        writer.Write("direction", direction);
}

void PlacedEntity::Deserialize(Kovrel::Serialization::Reader& reader) {
    SpaceEntity::Deserialize(reader);
    reader.Read("body", bodyName);
    // A missing size means 1, matching what Serialize leaves out, so an earlier value does not
    // survive the read.
    if (!reader.Read("size", size))
        size = 1.0f;
    // This sets the field without moving a body; the body follows at the next ApplyBodyPlacement.
    reader.Read("position", position);
    reader.Read("direction", direction);
}

} // namespace Platform
