#pragma once

#include "platform/StorageElement.h"
#include "platform/StorageMarks.h"
#include "utility/KRandom.h"

#include <memory>
#include <optional>
#include <string>

// The framework's base entity: identity (an ID and a name), storage marks, a random generator of
// its own, membership of a context and a space, an enabled flag with hooks, and a kill. Entities
// are held by shared pointers: a killed entity is marked dead and leaves its context, while
// whoever still holds it sees it dead, never dangling.
//
// Lifecycle, driven by a space (PlaySpace::Add) or by a field's registry: joined to a context
// (Initialize), given its space, OnAddToSpace, enabled (OnEnable); later disabled, OnRemoveFromSpace,
// taken out of the context; Kill marks it dead and runs OnKill, which by default takes it out of
// its space.
namespace Platform {

class PlaySpace;
class SpaceClock;
class SpaceContext;

class SpaceEntity : public virtual IStorageElement, public std::enable_shared_from_this<SpaceEntity> {
public:
    SpaceEntity() = default;
    SpaceEntity(const SpaceEntity&) = delete;
    SpaceEntity& operator=(const SpaceEntity&) = delete;
    ~SpaceEntity() override = default;

    // The prototype ID by which storages find the entity.
    std::optional<std::string> GetID() const override { return id; }
    virtual void SetID(std::optional<std::string> value) { id = std::move(value); }
    StorageMarks GetStorageMarks() const override { return storageElementFlags; }

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    StorageMarks storageElementFlags = StorageMarks::None;

    // The entity's own generator. One that was never given a generator makes its own at the first
    // draw, as a new generator from the global one.
    Kovrel::KRandom& Random();
    const std::shared_ptr<Kovrel::KRandom>& RandomPointer();
    bool HasRandom() const { return random != nullptr; }
    void SetRandom(std::shared_ptr<Kovrel::KRandom> value) { random = std::move(value); }

    std::shared_ptr<SpaceContext> Context() const { return context.lock(); }
    std::shared_ptr<PlaySpace> Space() const { return space.lock(); }
    void SetSpace(const std::shared_ptr<PlaySpace>& value) { space = value; }
    // The clock of the entity's space; none outside a space.
    SpaceClock* Clock() const;

    bool IsEnabled() const { return enabled; }
    // Runs OnEnable or OnDisable when the flag changes.
    void SetEnabled(bool value);
    bool IsAlive() const { return alive; }
    // Marks the entity dead and runs OnKill; a second call does nothing.
    void Kill();

    // Hooks. Derived classes call the base hook where their rules say.
    virtual void Initialize() {}
    virtual void OnAddToSpace(PlaySpace&) {}
    virtual void OnRemoveFromSpace(PlaySpace&) {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnKill();

    // Entities that take part in their space's per-frame update.
    virtual bool WantsUpdate() const { return false; }
    virtual void UpdateFrame(PlaySpace&) {}

    // "random" (only with a generator), "name" (only when not empty), "ID", "storageElementFlags".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    friend class SpaceContext;

    std::optional<std::string> id;
    std::string name;
    std::shared_ptr<Kovrel::KRandom> random;
    std::weak_ptr<SpaceContext> context;
    std::weak_ptr<PlaySpace> space;
    bool enabled = false;
    bool alive = true;
};

} // namespace Platform
