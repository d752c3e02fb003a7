/*
 * Tracks live behaviours in one static list of weak references, each beside a copy of its ID.
 * Awake adds the entry and OnDestroy removes it; in between, SetID keeps the copy in step, since
 * lookups compare the copy. Registered serves both Find and All and drops expired entries first.
 */
#include "platform/TaggedBehaviour.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

std::vector<TaggedBehaviour::Entry>& TaggedBehaviour::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::shared_ptr<TaggedBehaviour>> TaggedBehaviour::Registered(const std::string* id) {
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& entry) { return entry.behaviour.expired(); });
    std::vector<std::shared_ptr<TaggedBehaviour>> found;
    for (auto& entry : entries)
        if (!id || entry.id == *id)
            if (auto behaviour = entry.behaviour.lock(); behaviour && !behaviour->IsDestroyed())
                found.push_back(std::move(behaviour));
    return found;
}

void TaggedBehaviour::SetID(std::string value) {
    if (value == id)
        return;
    id = std::move(value);
    // The entry is renamed in place, so the behaviour keeps its position in the registration
    // order.
    if (registered)
        for (auto& entry : Entries())
            if (entry.behaviour.lock().get() == this)
                entry.id = id;
}

void TaggedBehaviour::Awake() {
    Entries().push_back({std::static_pointer_cast<TaggedBehaviour>(shared_from_this()), id});
    // Set before OnRegister, so that a SetID made there reaches the entry just added.
    registered = true;
    OnRegister();
}

void TaggedBehaviour::OnDestroy() { Unregister(); }

void TaggedBehaviour::Unregister() {
    if (!registered)
        return;
    registered = false;
    std::erase_if(Entries(), [this](const Entry& entry) {
        auto held = entry.behaviour.lock();
        return !held || held.get() == this;
    });
}

void TaggedBehaviour::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("ID", id);
}

void TaggedBehaviour::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    std::string read = id;
    // Goes through SetID so that a behaviour read while registered is also found under the new ID.
    if (reader.Read("ID", read))
        SetID(std::move(read));
}

} // namespace Platform
