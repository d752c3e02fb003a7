#pragma once

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/TagRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The base of behaviours that the game finds by ID ("FieldRect", "LevelNumber", "Field.Score")
// or through the tag of their object. A behaviour registers when its object becomes live, active
// or not, and leaves when it is destroyed; lookups list the live ones in registration order. The
// registry holds them weakly. Main thread only.
namespace Platform {

class TaggedBehaviour : public Component {
public:
    const std::string& ID() const { return id; }
    // Moves a registered behaviour to its new ID.
    void SetID(std::string value);

    // Every registered behaviour under the ID that is a T.
    template <class T> static std::vector<std::shared_ptr<T>> Find(const std::string& id);
    template <class T> static std::shared_ptr<T> FindFirst(const std::string& id) {
        auto found = Find<T>(id);
        return found.empty() ? nullptr : found.front();
    }
    // Every T on the objects that carry the tag.
    template <class T> static std::vector<std::shared_ptr<T>> FindByTag(const std::string& tag) {
        return TagRegistry::FindAllComponents<T>(tag);
    }
    // Every registered behaviour that is a T, in registration order.
    template <class T> static std::vector<std::shared_ptr<T>> All();

    // The component's keys, then "ID".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    TaggedBehaviour() = default;
    TaggedBehaviour(const TaggedBehaviour& other) : Component(other), id(other.id) {}

    // Called right after the behaviour has been registered.
    virtual void OnRegister() {}
    // Registration happens here and ends in OnDestroy: kinds that override either call the base.
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::weak_ptr<TaggedBehaviour> behaviour;
        std::string id;
    };
    static std::vector<Entry>& Entries();
    static std::vector<std::shared_ptr<TaggedBehaviour>> Registered(const std::string* id);
    void Unregister();

    std::string id;
    bool registered = false;
};

template <class T> std::vector<std::shared_ptr<T>> TaggedBehaviour::Find(const std::string& id) {
    std::vector<std::shared_ptr<T>> found;
    for (auto& behaviour : Registered(&id))
        if (auto typed = std::dynamic_pointer_cast<T>(behaviour))
            found.push_back(std::move(typed));
    return found;
}

template <class T> std::vector<std::shared_ptr<T>> TaggedBehaviour::All() {
    std::vector<std::shared_ptr<T>> found;
    for (auto& behaviour : Registered(nullptr))
        if (auto typed = std::dynamic_pointer_cast<T>(behaviour))
            found.push_back(std::move(typed));
    return found;
}

} // namespace Platform
