/*
 * Turns changes of the enabled flag and of the owner's state into paired OnEnable and OnDisable
 * calls.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    if (auto object = Owner())
        Refresh(object->IsLive() && !object->IsDestroyed() && object->ActiveInHierarchy());
}

void Component::Refresh(bool objectActive) {
    bool wanted = objectActive && enabled && awoken && !destroyed;
    if (wanted == hooked)
        return;
    // Stored before the hook runs, so a hook that asks IsActiveAndEnabled or changes the enabled
    // flag works from the new state.
    hooked = wanted;
    if (wanted)
        OnEnable();
    else
        OnDisable();
}

void Component::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("enabled", enabled); }

// Sets the flag without Refresh, so loading runs no hook by itself.
void Component::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("enabled", enabled); }

} // namespace Platform
