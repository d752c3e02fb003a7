/*
 * Keeps one process-wide map from tag to a list of weak references, which Register fills and
 * Unregister empties. Lookups go through FindAll, which locks each entry and skips objects that
 * are gone or marked destroyed. Stale entries thus stay unseen until a later Register or
 * Unregister under the same tag removes them.
 */
#include "platform/TagRegistry.h"

#include <algorithm>

namespace Platform {

std::map<std::string, std::vector<std::weak_ptr<SceneObject>>>& TagRegistry::Entries() {
    static std::map<std::string, std::vector<std::weak_ptr<SceneObject>>> entries;
    return entries;
}

void TagRegistry::Register(const std::shared_ptr<SceneObject>& object) {
    if (!object || object->Tag().empty() || object->IsDestroyed())
        return;
    auto& list = Entries()[object->Tag()];
    std::erase_if(list, [](const std::weak_ptr<SceneObject>& entry) { return entry.expired(); });
    // An object already listed keeps its place, so registering it twice does not change the lookup
    // order.
    for (auto& entry : list)
        if (entry.lock() == object)
            return;
    list.push_back(object);
}

// The tag comes separately because the entry sits under the tag it was registered with, whatever
// the object carries now.
void TagRegistry::Unregister(const SceneObject& object, const std::string& tag) {
    auto found = Entries().find(tag);
    if (found == Entries().end())
        return;
    // The object may be inside its own destructor, where it can no longer be locked: expired
    // entries go as well.
    std::erase_if(found->second, [&](const std::weak_ptr<SceneObject>& entry) {
        auto held = entry.lock();
        return !held || held.get() == &object;
    });
    if (found->second.empty())
        Entries().erase(found);
}

std::shared_ptr<SceneObject> TagRegistry::Find(const std::string& tag) {
    auto all = FindAll(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<SceneObject>> TagRegistry::FindAll(const std::string& tag) {
    std::vector<std::shared_ptr<SceneObject>> found;
    auto at = Entries().find(tag);
    if (at == Entries().end())
        return found;
    for (auto& entry : at->second)
        if (auto object = entry.lock(); object && !object->IsDestroyed())
            found.push_back(std::move(object));
    return found;
}

} // namespace Platform
