#pragma once

#include "platform/Component.h"
#include "utility/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One object of the scene: a name, a tag, an active flag, a place in the hierarchy, a transform
// relative to its parent and a list of components. Parents own their children; a child knows its
// parent only weakly, so dropping a root drops its whole tree.
//
// An object is either live (made by Create or Instantiate, or attached under a live parent) or a
// dormant prototype (read from a body template). Only live objects run component hooks and join
// the tag registry; instantiating a prototype gives a live copy. Everything runs on the main
// thread; the window face draws the live tree as it is.
namespace Platform {

class SceneObject final : public virtual Kovrel::Serialization::ISerializable,
                          public std::enable_shared_from_this<SceneObject> {
public:
    // A dormant object (the stored-class construction that template reading uses).
    SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    // A new live object, attached under `parent` when one is given.
    static std::shared_ptr<SceneObject> Create(std::string name, const std::shared_ptr<SceneObject>& parent = nullptr);
    // A live deep copy of `original` (its components and children, active flags and local
    // placement kept), attached under `parent` when one is given. Every copied component is awoken
    // before the first one is enabled.
    static std::shared_ptr<SceneObject> Instantiate(const SceneObject& original,
                                                    const std::shared_ptr<SceneObject>& parent = nullptr);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // The tag under which the tag registry finds the object; empty for none.
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value);

    bool IsLive() const { return live; }
    bool IsDestroyed() const { return destroyed; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    std::shared_ptr<SceneObject> Parent() const { return parent.lock(); }
    // Moves the object under `newParent` (none: the object becomes a root that its caller holds).
    // The local placement is kept, or the world placement with `worldPositionStays`. An object
    // cannot go under itself or its own descendant, nor under a destroyed object.
    void SetParent(const std::shared_ptr<SceneObject>& newParent, bool worldPositionStays = false);
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    // The child at `index`; none outside the list.
    std::shared_ptr<SceneObject> GetChild(std::size_t index) const;
    // The descendant at a path of child names separated by '/' ("Body/Shadow"); the first child
    // of each name is taken; none when a step is missing. The empty path is none.
    std::shared_ptr<SceneObject> Find(std::string_view path) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;
    // The place among the parent's children (0 for a root). Later children draw over earlier ones.
    std::size_t SiblingIndex() const;
    // Moves the object to `index` among its siblings (held to the last place); roots stay as they are.
    void SetSiblingIndex(std::size_t index);
    // Moves the object after all its siblings, so it draws on top of them.
    void SetAsLastSibling();

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value) { localPosition = value; }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value) { localRotation = value; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value) { localScale = value; }
    // Zero position, no rotation, scale one.
    void ResetLocal();

    // World placement. Scale is the product of the local scales along the chain.
    Vector3 Position() const;
    void SetPosition(Vector3 value);
    Quaternion Rotation() const;
    void SetRotation(Quaternion value);
    Vector3 Scale() const;
    // Sets the local scale that gives this world scale; an axis on which an ancestor's scale is
    // zero keeps its local value.
    void SetScale(Vector3 value);
    // From this object's local space to world space and back. An axis of zero scale maps back
    // to zero.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Attaches a component; on a live object it is awoken and, when the object is active,
    // enabled at once. A component attached elsewhere is refused.
    void AddComponent(const std::shared_ptr<Component>& component);
    template <class T, class... Args> std::shared_ptr<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        AddComponent(std::static_pointer_cast<Component>(component));
        return component;
    }
    // Disables, destroys and detaches the component; false when it is not on this object.
    bool RemoveComponent(const Component& component);
    const std::vector<std::shared_ptr<Component>>& Components() const { return components; }

    // The first component that is a T on this object (enabled or not), or none.
    template <class T> std::shared_ptr<T> GetComponent() const;
    template <class T> std::vector<std::shared_ptr<T>> GetComponents() const;
    // Components that are a T on this object and its descendants, depth first, this object
    // first. Objects that are not active in the hierarchy (and what lies under them) are
    // skipped unless `includeInactive`.
    template <class T> std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
    // The first T on this object or its nearest ancestor that has one.
    template <class T> std::shared_ptr<T> GetComponentInParent() const;

    // Destroys the object and everything under it at once: every component is disabled, then
    // told of its destruction; the object leaves its parent and the tag registry. References
    // held elsewhere see it destroyed, never dangling. A second call does nothing.
    void Destroy();

    // The stored form of a template object: "name", "tag", "active", "position", "rotation",
    // "scale", "components", "children". Keys missing from the text leave their values.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static std::shared_ptr<SceneObject> CopyTree(const SceneObject& original);
    void Attach(const std::shared_ptr<Component>& component);
    void AttachChild(const std::shared_ptr<SceneObject>& child);
    void DetachFromParent();
    // Makes this object and its subtree live: awakes every component not yet awoken and joins
    // the tag registry. Does not run enable hooks.
    void Wake();
    // Brings the enable state of every component under this object up to date.
    void RefreshActivation();
    void MarkDestroyed();
    void RunDestroyHooks();
    void TearDown();
    template <class T> void Collect(std::vector<std::shared_ptr<T>>& found, bool includeInactive) const;

    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool live = false;
    bool destroyed = false;
    std::weak_ptr<SceneObject> parent;
    std::vector<std::shared_ptr<SceneObject>> children;
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();
    std::vector<std::shared_ptr<Component>> components;
};

template <class T> std::shared_ptr<T> SceneObject::GetComponent() const {
    for (auto& component : components)
        if (auto typed = std::dynamic_pointer_cast<T>(component))
            return typed;
    return nullptr;
}

template <class T> std::vector<std::shared_ptr<T>> SceneObject::GetComponents() const {
    std::vector<std::shared_ptr<T>> found;
    for (auto& component : components)
        if (auto typed = std::dynamic_pointer_cast<T>(component))
            found.push_back(std::move(typed));
    return found;
}

template <class T> void SceneObject::Collect(std::vector<std::shared_ptr<T>>& found, bool includeInactive) const {
    if (!includeInactive && !activeSelf)
        return;
    for (auto& component : components)
        if (auto typed = std::dynamic_pointer_cast<T>(component))
            found.push_back(std::move(typed));
    for (auto& child : children)
        child->Collect(found, includeInactive);
}

template <class T> std::vector<std::shared_ptr<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<std::shared_ptr<T>> found;
    if (!includeInactive && !ActiveInHierarchy())
        return found;
    Collect(found, includeInactive);
    return found;
}

template <class T> std::shared_ptr<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
    auto found = GetComponentsInChildren<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
}

template <class T> std::shared_ptr<T> SceneObject::GetComponentInParent() const {
    std::shared_ptr<const SceneObject> held;
    for (const SceneObject* at = this; at;) {
        if (auto found = at->GetComponent<T>())
            return found;
        held = at->parent.lock();
        at = held.get();
    }
    return nullptr;
}

} // namespace Platform
