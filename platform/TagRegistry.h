#pragma once

#include "platform/SceneObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The process-wide registry of live scene objects by tag. An object joins when it becomes live
// with a tag (or is given one while live) and leaves when it is destroyed or re-tagged; the
// registry holds objects weakly, so a dropped tree simply disappears from it. Lookups see
// inactive objects too, in the order in which they joined. Main thread only.
namespace Platform {

class TagRegistry {
public:
    static void Register(const std::shared_ptr<SceneObject>& object);
    static void Unregister(const SceneObject& object, const std::string& tag);

    // The first registered object with the tag that is not destroyed, or none.
    static std::shared_ptr<SceneObject> Find(const std::string& tag);
    static std::vector<std::shared_ptr<SceneObject>> FindAll(const std::string& tag);
    // The first component T on an object with the tag, or none.
    template <class T> static std::shared_ptr<T> Find(const std::string& tag) {
        for (auto& object : FindAll(tag))
            if (auto found = object->GetComponent<T>())
                return found;
        return nullptr;
    }
    template <class T> static std::vector<std::shared_ptr<T>> FindAllComponents(const std::string& tag) {
        std::vector<std::shared_ptr<T>> found;
        for (auto& object : FindAll(tag))
            for (auto& component : object->GetComponents<T>())
                found.push_back(component);
        return found;
    }

private:
    static std::map<std::string, std::vector<std::weak_ptr<SceneObject>>>& Entries();
};

} // namespace Platform
