/*
 * Keeps a tree of scene objects consistent while component hooks run and may change that same
 * tree. Building goes in two passes: Wake turns a dormant tree live and awakes its components,
 * then RefreshActivation brings enable states up to date, so the order of those calls matters.
 * Teardown mirrors this: the whole subtree is flagged destroyed, then disabled, then told. World
 * placement is not stored but worked out through the parent chain on each call. Walks that run
 * hooks iterate over copies of the lists, and the live and destroyed flags decide what each step
 * still does.
 */
#include "platform/SceneObject.h"

#include "platform/TagRegistry.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"

#include <algorithm>

namespace Platform {

namespace {

// An axis scaled to zero has lost its coordinate, so zero is returned instead of the infinity or
// NaN a float division would give.
float DivideOrZero(float value, float by) { return by == 0 ? 0.0f : value / by; }

} // namespace

SceneObject::~SceneObject() {
    // A live tree dropped without Destroy still tells its components, so that they leave the
    // registries and events they joined.
    if (live && !destroyed)
        TearDown();
}

// SetParent comes first, so a destroyed parent throws before the object goes live. Under a live
// parent it already wakes the object; the second Wake then finds nothing left to do. Under a
// dormant parent this Wake is what makes it live.
std::shared_ptr<SceneObject> SceneObject::Create(std::string name, const std::shared_ptr<SceneObject>& parent) {
    auto object = std::make_shared<SceneObject>();
    object->name = std::move(name);
    if (parent)
        object->SetParent(parent);
    object->Wake();
    object->RefreshActivation();
    return object;
}

std::shared_ptr<SceneObject> SceneObject::Instantiate(const SceneObject& original,
                                                      const std::shared_ptr<SceneObject>& parent) {
    if (parent && parent->destroyed)
        throw Kovrel::InvalidOperationError("The parent has been destroyed");
    // The copy stays dormant until it is attached, so Awake hooks can already reach the parent.
    auto copy = CopyTree(original);
    if (parent)
        parent->AttachChild(copy);
    copy->Wake();
    copy->RefreshActivation();
    return copy;
}

// Fields are set directly and no hook runs, so the copy joins no registry until Wake. A component
// whose Duplicate gives null is left out of the copy.
std::shared_ptr<SceneObject> SceneObject::CopyTree(const SceneObject& original) {
    auto copy = std::make_shared<SceneObject>();
    copy->name = original.name;
    copy->tag = original.tag;
    copy->activeSelf = original.activeSelf;
    copy->localPosition = original.localPosition;
    copy->localRotation = original.localRotation;
    copy->localScale = original.localScale;
    for (auto& component : original.components)
        if (auto duplicate = component->Duplicate())
            copy->Attach(duplicate);
    for (auto& child : original.children)
        copy->AttachChild(CopyTree(*child));
    return copy;
}

void SceneObject::SetTag(std::string value) {
    if (value == tag)
        return;
    // The registry entry must go under the old tag, before the field is overwritten. Dormant and
    // destroyed objects just store the text; Wake registers a dormant one later.
    if (live && !destroyed && !tag.empty())
        TagRegistry::Unregister(*this, tag);
    tag = std::move(value);
    if (live && !destroyed && !tag.empty())
        TagRegistry::Register(shared_from_this());
}

bool SceneObject::ActiveInHierarchy() const {
    if (!activeSelf)
        return false;
    auto up = parent.lock();
    return !up || up->ActiveInHierarchy();
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    // Descendants' effective state depends on this flag, so the refresh covers the whole subtree.
    RefreshActivation();
}

void SceneObject::SetParent(const std::shared_ptr<SceneObject>& newParent, bool worldPositionStays) {
    if (destroyed)
        return;
    if (newParent.get() == this || (newParent && newParent->IsDescendantOf(*this)))
        throw Kovrel::InvalidOperationError("An object cannot be placed under itself or its own descendant");
    if (newParent && newParent->destroyed)
        throw Kovrel::InvalidOperationError("The parent has been destroyed");
    if (newParent == parent.lock())
        return;
    // The old parent's list may hold the last reference; without this one, detaching would delete
    // the object in the middle of the call.
    auto keep = shared_from_this();
    // World values are read while the old parent is still linked, since they are computed through
    // it.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = Scale();
    DetachFromParent();
    if (newParent)
        newParent->AttachChild(keep);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        SetScale(worldScale);
    }
    // A dormant object becomes live under a live parent. The reverse does not happen: a live
    // object moved under a dormant one stays live.
    if (newParent && newParent->live)
        Wake();
    RefreshActivation();
}

std::shared_ptr<SceneObject> SceneObject::GetChild(std::size_t index) const {
    return index < children.size() ? children[index] : nullptr;
}

// For "Body/Shadow" the slash is at 4, so the step is "Body" and five characters are dropped,
// leaving "Shadow" as the last step. There is no backtracking: if the first "Body" has no
// "Shadow", a second "Body" is not tried.
std::shared_ptr<SceneObject> SceneObject::Find(std::string_view path) const {
    if (path.empty())
        return nullptr;
    std::shared_ptr<SceneObject> at;
    const SceneObject* from = this;
    while (true) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        std::shared_ptr<SceneObject> next;
        for (auto& child : from->children)
            if (child->name == step) {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        from = at.get();
        if (slash == std::string_view::npos)
            return at;
        path.remove_prefix(slash + 1);
    }
}

std::size_t SceneObject::SiblingIndex() const {
    auto held = parent.lock();
    if (!held)
        return 0;
    for (std::size_t i = 0; i < held->children.size(); ++i)
        if (held->children[i].get() == this)
            return i;
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto held = parent.lock();
    if (!held)
        return;
    auto& siblings = held->children;
    std::size_t at = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (at == index)
        return;
    // This copy holds the object while it is out of the list. The index counts places after
    // removal: moving A to 2 in A B C D gives B C D, then B C A D.
    auto self = siblings[at];
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The cast gives the largest size_t, which SetSiblingIndex cuts down to the last place.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (auto up = parent.lock(); up; up = up->parent.lock())
        if (up.get() == &ancestor)
            return true;
    return false;
}

void SceneObject::ResetLocal() {
    localPosition = Vector3::Zero();
    localRotation = Quaternion::Identity();
    localScale = Vector3::One();
}

Vector3 SceneObject::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset; InverseTransformPoint must undo them in the opposite
    // order.
    Vector3 inParent = localPosition + localRotation.Rotate(Vector3::Scale(localScale, local));
    auto up = parent.lock();
    return up ? up->TransformPoint(inParent) : inParent;
}

// Ancestors are undone first, from the root down. With local position 10, scale 2 and no rotation,
// 14 in the parent's space becomes 4 and then 2.
Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
    auto up = parent.lock();
    Vector3 inParent = up ? up->InverseTransformPoint(world) : world;
    Vector3 turned = localRotation.Inverse().Rotate(inParent - localPosition);
    return {DivideOrZero(turned.x, localScale.x), DivideOrZero(turned.y, localScale.y),
            DivideOrZero(turned.z, localScale.z)};
}

Vector3 SceneObject::Position() const {
    auto up = parent.lock();
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetPosition(Vector3 value) {
    auto up = parent.lock();
    localPosition = up ? up->InverseTransformPoint(value) : value;
}

Quaternion SceneObject::Rotation() const {
    auto up = parent.lock();
    return up ? up->Rotation() * localRotation : localRotation;
}

void SceneObject::SetRotation(Quaternion value) {
    auto up = parent.lock();
    // Rotation multiplies the parent's world rotation on the left, so its inverse on the left
    // cancels it.
    localRotation = up ? up->Rotation().Inverse() * value : value;
}

Vector3 SceneObject::Scale() const {
    auto up = parent.lock();
    return up ? Vector3::Scale(up->Scale(), localScale) : localScale;
}

// With (2, 2, 0) above and (3, 3, 3) asked for, local x and y become 1.5 and z keeps its value.
void SceneObject::SetScale(Vector3 value) {
    auto up = parent.lock();
    if (!up) {
        localScale = value;
        return;
    }
    Vector3 above = up->Scale();
    if (above.x != 0)
        localScale.x = value.x / above.x;
    if (above.y != 0)
        localScale.y = value.y / above.y;
    if (above.z != 0)
        localScale.z = value.z / above.z;
}

void SceneObject::AddComponent(const std::shared_ptr<Component>& component) {
    if (!component)
        throw Kovrel::NullReferenceError("component");
    // A removed component has no owner but stays flagged destroyed, so it cannot be attached
    // again.
    if (!component->owner.expired() || component->destroyed)
        throw Kovrel::InvalidOperationError("The component is attached to another object");
    Attach(component);
    if (live && !destroyed) {
        // The flag is set before the hook, so a Wake started from inside Awake does not awake the
        // component twice.
        component->awoken = true;
        component->Awake();
        // Awake may have destroyed this object, so the flag is read again here.
        component->Refresh(!destroyed && ActiveInHierarchy());
    }
}

bool SceneObject::RemoveComponent(const Component& component) {
    auto found = std::find_if(components.begin(), components.end(),
                              [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
    if (found == components.end())
        return false;
    // Keeps the component alive after the list drops it; the argument may refer to that same
    // instance.
    auto held = *found;
    components.erase(found);
    held->destroyed = true;
    held->Refresh(false);
    if (held->awoken)
        held->OnDestroy();
    // The owner is cleared last, so OnDestroy can still reach this object.
    held->owner.reset();
    return true;
}

void SceneObject::Destroy() {
    if (destroyed)
        return;
    // Hooks or the detach may drop the last outside reference. Unlike shared_from_this, locking
    // the weak pointer gives null instead of throwing when no shared pointer owns the object.
    auto keep = weak_from_this().lock();
    TearDown();
    // Detaching comes last, so destruction hooks still see the parent.
    DetachFromParent();
}

// Each step covers the whole subtree before the next begins, so components throughout it are
// refreshed to disabled before the first OnDestroy runs.
void SceneObject::TearDown() {
    MarkDestroyed();
    RefreshActivation();
    RunDestroyHooks();
}

void SceneObject::MarkDestroyed() {
    if (live && !tag.empty())
        TagRegistry::Unregister(*this, tag);
    // Set before any hook runs, so a hook that calls Destroy on an object in this subtree returns
    // at once.
    destroyed = true;
    for (auto& child : children)
        if (!child->destroyed)
            child->MarkDestroyed();
}

void SceneObject::RunDestroyHooks() {
    auto snapshot = components;
    for (auto& component : snapshot) {
        // An earlier hook may have removed this component, in which case RemoveComponent has
        // already told it.
        if (component->destroyed)
            continue;
        component->destroyed = true;
        if (component->awoken)
            component->OnDestroy();
    }
    auto kids = children;
    for (auto& child : kids)
        child->RunDestroyHooks();
}

void SceneObject::Attach(const std::shared_ptr<Component>& component) {
    component->owner = weak_from_this();
    components.push_back(component);
}

// Does not unlink the child from an earlier parent; callers detach it first or pass one that has
// none.
void SceneObject::AttachChild(const std::shared_ptr<SceneObject>& child) {
    child->parent = weak_from_this();
    children.push_back(child);
}

// Erasing the entry can release the last reference to this object, so callers hold one and nothing
// here touches a member afterwards.
void SceneObject::DetachFromParent() {
    auto up = parent.lock();
    parent.reset();
    if (!up)
        return;
    auto found = std::find_if(up->children.begin(), up->children.end(),
                              [&](const std::shared_ptr<SceneObject>& c) { return c.get() == this; });
    if (found != up->children.end())
        up->children.erase(found);
}

void SceneObject::Wake() {
    if (destroyed)
        return;
    // Guards the tag registration, so waking an object that is already live does not register it
    // twice.
    if (!live) {
        live = true;
        if (!tag.empty())
            TagRegistry::Register(shared_from_this());
    }
    auto snapshot = components;
    // An Awake earlier in the loop may have removed a component still in the snapshot. One added
    // meanwhile is awoken by AddComponent, because the object is already live.
    for (auto& component : snapshot)
        if (!component->awoken && !component->destroyed && component->owner.lock().get() == this) {
            component->awoken = true;
            component->Awake();
        }
    auto kids = children;
    for (auto& child : kids)
        child->Wake();
}

void SceneObject::RefreshActivation() {
    auto snapshot = components;
    // The state is worked out anew for each component, since the previous one's hook may have
    // deactivated or destroyed the object.
    for (auto& component : snapshot)
        component->Refresh(live && !destroyed && ActiveInHierarchy());
    auto kids = children;
    for (auto& child : kids)
        child->RefreshActivation();
}

// The live and destroyed flags and the parent link are not stored; Deserialize relinks children
// through AttachChild.
void SceneObject::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("name", name);
    writer.Write("tag", tag);
    writer.Write("active", activeSelf);
    writer.Write("position", localPosition);
    writer.Write("rotation", localRotation);
    writer.Write("scale", localScale);
    writer.Write("components", components);
    writer.Write("children", children);
}

void SceneObject::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("name", name);
    std::string readTag = tag;
    // Goes through SetTag so that a live object moves to its new tag in the registry.
    if (reader.Read("tag", readTag))
        SetTag(readTag);
    reader.Read("active", activeSelf);
    reader.Read("position", localPosition);
    // The zero rotation an empty or unreadable text gives would flatten the object.
    reader.Read("rotation", localRotation);
    if (localRotation == Quaternion())
        localRotation = Quaternion::Identity();
    reader.Read("scale", localScale);
    // A key that is present replaces what the object had.
    if (reader.FindEntry("components")) {
        // A copy is needed because RemoveComponent erases from the list being walked.
        auto previous = components;
        for (auto& component : previous)
            RemoveComponent(*component);
        for (auto& component : reader.ReadCollection<std::shared_ptr<Component>>("components"))
            if (component && component->owner.expired())
                Attach(component);
    }
    if (reader.FindEntry("children")) {
        auto previous = children;
        for (auto& child : previous) {
            // Live children get their destruction hooks; dormant ones are only unlinked.
            if (child->live)
                child->Destroy();
            else
                child->DetachFromParent();
        }
        for (auto& child : reader.ReadCollection<std::shared_ptr<SceneObject>>("children"))
            if (child)
                AttachChild(child);
    }
    // A live object reading keys wakes what it has just read.
    if (live) {
        // The active flag was read straight into its field, so it takes effect with this refresh,
        // after new components have been awoken.
        Wake();
        RefreshActivation();
    }
}

} // namespace Platform
