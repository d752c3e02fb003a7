#pragma once

#include "platform/SpaceEntity.h"
#include "utility/Vector.h"

#include <memory>
#include <string>
#include <vector>

// An entity with a place in its space: a position, a size and a direction, a body made from a
// named template (the scene object tree that shows it) and modules. The body is emitted when the
// entity joins its space, hangs under the space's root (or wherever its owner moves it), follows
// the entity's enabled flag, and is destroyed or pooled when the entity leaves.
namespace Platform {

class EntityBody;
class EntityModule;
class SceneObject;

class PlacedEntity : public SpaceEntity {
public:
    Vector2 Position() const { return position; }
    // Moves the entity and its body.
    void SetPosition(Vector2 value);
    float Size() const { return size; }
    void SetSize(float value) { size = value; }
    float Direction() const { return direction; }
    void SetDirection(float value) { direction = value; }

    const std::string& BodyName() const { return bodyName; }
    void SetBodyName(std::string value) { bodyName = std::move(value); }
    // The body emitted for the entity, or none.
    const std::shared_ptr<EntityBody>& Body() const { return body; }
    std::shared_ptr<SceneObject> BodyObject() const;

    void AddModule(const std::shared_ptr<EntityModule>& module);
    bool RemoveModule(const EntityModule& module);
    template <class T> std::shared_ptr<T> GetModule() const {
        for (auto& module : modules)
            if (auto typed = std::dynamic_pointer_cast<T>(module))
                return typed;
        return nullptr;
    }
    const std::vector<std::shared_ptr<EntityModule>>& Modules() const { return modules; }

    void OnAddToSpace(PlaySpace& space) override;
    void OnRemoveFromSpace(PlaySpace& space) override;
    void OnEnable() override;
    void OnDisable() override;

    // Makes the body from the body template; none when the entity names no template or the
    // asset catalogue has none of that name. Kinds that must not show (or not yet) answer none.
    virtual std::shared_ptr<EntityBody> EmitBody();
    // Lets the body go: back to the pool when it is pooled, else destroyed.
    void ReleaseBody();

    // After the base keys: "body" (when named), "size" (when not 1), "position" (when not zero),
    // "direction" (when not 0). A missing "size" reads as 1.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    // The body component that a new body of this entity gets when its template has none.
    virtual std::shared_ptr<EntityBody> CreateBodyComponent() const;
    void ApplyBodyPlacement();

private:
    Vector2 position;
    float size = 1.0f;
    float direction = 0.0f;
    std::string bodyName;
    std::shared_ptr<EntityBody> body;
    std::shared_ptr<SceneObject> bodyRoot;
    std::vector<std::shared_ptr<EntityModule>> modules;
};

} // namespace Platform
