#pragma once

#include <memory>

// A part of an entity that comes and goes with it (a slot content's binding to its slots, for
// instance). The entity tells its modules when it joins and leaves its space.
namespace Platform {

class PlacedEntity;
class PlaySpace;

class EntityModule {
public:
    virtual ~EntityModule() = default;
    std::shared_ptr<PlacedEntity> Owner() const { return owner.lock(); }

    virtual void OnAttach() {}
    virtual void OnAddToSpace(PlaySpace&) {}
    virtual void OnRemoveFromSpace(PlaySpace&) {}

private:
    friend class PlacedEntity;
    std::weak_ptr<PlacedEntity> owner;
};

} // namespace Platform
