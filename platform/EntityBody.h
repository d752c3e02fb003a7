#pragma once

#include "platform/Component.h"

#include <memory>

// The component at the root of an entity's body: the scene object tree made from the entity's
// body template. It links the body back to its entity, so that scene-side code (touch, effects)
// can find what a body stands for. Pooled bodies are given back to the body pool when their
// entity leaves its space, instead of being destroyed.
namespace Platform {

class PlacedEntity;

class EntityBody : public ComponentOf<EntityBody> {
public:
    std::shared_ptr<PlacedEntity> Entity() const { return entity.lock(); }
    void SetEntity(const std::shared_ptr<PlacedEntity>& value) { entity = value; }
    // Whether the body goes back to the pool when its entity lets it go.
    virtual bool IsPooled() const { return false; }

private:
    std::weak_ptr<PlacedEntity> entity;
};

} // namespace Platform
