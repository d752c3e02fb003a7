/*
 * Keeps a list of the UI roots in the order they awoke and fits a root's object and rectangle to a
 * camera's view. Awake and OnDestroy maintain the list, and All hands it out to callers such as
 * the touch handling, which treats later roots as lying on top. FitToCamera works out the whole
 * placement first and touches the object only if something differs.
 */
#include "platform/UIRoot.h"

#include "platform/SceneObject.h"
#include "platform/UIRect.h"
#include "platform/ViewCamera.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

namespace {

// Weak entries, so the list does not keep a root alive.
std::vector<std::weak_ptr<UIRoot>>& Roots() {
    static std::vector<std::weak_ptr<UIRoot>> roots;
    return roots;
}

} // namespace

// Returns a separate list of owning pointers, so roots may come and go while a caller loops over
// it.
std::vector<std::shared_ptr<UIRoot>> UIRoot::All() {
    std::vector<std::shared_ptr<UIRoot>> all;
    for (auto& weak : Roots())
        if (auto root = weak.lock(); root && !root->IsDestroyed())
            all.push_back(std::move(root));
    return all;
}

void UIRoot::Awake() {
    auto& roots = Roots();
    std::erase_if(roots, [](const std::weak_ptr<UIRoot>& weak) { return weak.expired(); });
    roots.push_back(std::static_pointer_cast<UIRoot>(shared_from_this()));
}

// Compares by address and also sweeps out expired entries, since the root's own entry may no
// longer lock at this point.
void UIRoot::OnDestroy() {
    std::erase_if(Roots(), [this](const std::weak_ptr<UIRoot>& weak) {
        auto held = weak.lock();
        return !held || held.get() == this;
    });
}

std::shared_ptr<UIRoot> UIRoot::Above(const SceneObject& object) {
    return object.GetComponentInParent<UIRoot>();
}

std::shared_ptr<UIRect> UIRoot::Rect() const {
    auto object = Owner();
    return object ? object->GetComponent<UIRect>() : nullptr;
}

void UIRoot::FitToCamera(const ViewCamera& camera) {
    auto object = Owner();
    if (!object || object->IsDestroyed())
        return;
    auto rect = Rect();
    if (!rect)
        rect = object->AddComponent<UIRect>();

    // With a reference height of 1000, a viewport of 1080 by 2160 and a view 10 units high, the
    // layout is 500 by 1000 and one layout unit is 0.01 world units. Zero heights give zero
    // instead of a division by zero.
    float layoutHeight = referenceHeight > 0 ? referenceHeight : camera.viewportHeight;
    float layoutWidth = camera.viewportHeight > 0 ? layoutHeight * camera.viewportWidth / camera.viewportHeight : 0.0f;
    float unitsPerLayout = layoutHeight > 0 ? camera.ViewHeight() / layoutHeight : 0.0f;
    Vector3 position(camera.position.x, camera.position.y, 0);
    // Uniform, so lengths measured along any axis (a speech bubble's arrow reads z) are in layout units.
    Vector3 scale(unitsPerLayout, unitsPerLayout, unitsPerLayout);
    Vector2 size(layoutWidth, layoutHeight);
    Vector2 pivot(0.5f, 0.5f);
    // Lets a caller repeat the call with an unchanged camera without notifying every rectangle.
    bool changed = object->Position() != position || object->Scale() != scale ||
                   object->Rotation() != Quaternion::Identity() || rect->Size() != size ||
                   rect->Pivot() != pivot;
    if (!changed)
        return;

    object->SetRotation(Quaternion::Identity());
    object->SetPosition(position);
    object->SetScale(scale);
    // Every rectangle, the root's own included, hears of the change once, after the whole
    // placement is in.
    rect->size = size;
    // Both fields are written directly, because SetSize and SetPivot would each notify on their
    // own.
    rect->pivot = pivot;
    for (auto& below : object->GetComponentsInChildren<UIRect>(true))
        below->NotifyDimensionsChanged();
}

void UIRoot::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("referenceHeight", referenceHeight);
}

void UIRoot::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("referenceHeight", referenceHeight);
}

} // namespace Platform
