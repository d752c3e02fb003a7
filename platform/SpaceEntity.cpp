/*
 * Manages the entity's lazily made generator, its enabled and alive flags, and its stored fields.
 * Each flag changes before its hook runs, so the hook sees the new state and a nested call for the
 * same state returns at once.
 */
#include "platform/SpaceEntity.h"

#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

Kovrel::KRandom& SpaceEntity::Random() { return *RandomPointer(); }

const std::shared_ptr<Kovrel::KRandom>& SpaceEntity::RandomPointer() {
    if (!random)
        random = Kovrel::KRandom::main()->NewRandom();
    return random;
}

SpaceClock* SpaceEntity::Clock() const {
    auto owner = Space();
    return owner ? &owner->Clock() : nullptr;
}

void SpaceEntity::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    if (value)
        OnEnable();
    else
        OnDisable();
}

void SpaceEntity::Kill() {
    if (!alive)
        return;
    alive = false;
    OnKill();
}

void SpaceEntity::OnKill() {
    // Outside a space this does nothing, so an entity listed only in a context stays there until
    // the context removes it.
    if (auto owner = Space())
        owner->Remove(*this);
}

void SpaceEntity::Serialize(Kovrel::Serialization::Writer& writer) const {
    // Tests the field directly, because RandomPointer() would create a generator just by saving.
    if (random)
        writer.Write("random", random);
    if (!name.empty())
        writer.Write("name", name);
    writer.Write("ID", id);
    writer.Write("storageElementFlags", storageElementFlags);
}

void SpaceEntity::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("random", random);
    reader.Read("name", name);
    reader.Read("ID", id);
    reader.Read("storageElementFlags", storageElementFlags);
}

} // namespace Platform
