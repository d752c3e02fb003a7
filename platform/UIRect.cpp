/*
 * Keeps a rectangle's size and pivot and derives its local and world edges from them on request,
 * so there is no cached rectangle to go stale. A change through a setter is stored first, then
 * told to the listeners on the object, and then passed to the anchored children, the last two only
 * on a live object.
 */
#include "platform/UIRect.h"

#include "platform/SceneObject.h"
#include "platform/UIAnchors.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <vector>

namespace Platform {

// Setting the same value does nothing, so a layout run again with equal results causes no
// notifications.
void UIRect::SetSize(Vector2 value) {
    if (value == size)
        return;
    size = value;
    NotifyDimensionsChanged();
    if (auto object = Owner(); object && object->IsLive())
        UIAnchors::ApplyChildren(*object);
}

void UIRect::SetPivot(Vector2 value) {
    if (value == pivot)
        return;
    pivot = value;
    NotifyDimensionsChanged();
    if (auto object = Owner(); object && object->IsLive())
        UIAnchors::ApplyChildren(*object);
}

// The pivot is the local origin: size (200, 100) with pivot (0.5, 0) spans x from -100 to 100 and
// y from 0 to 100.
Rect UIRect::LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

Rect UIRect::WorldRect() const {
    auto object = Owner();
    if (!object)
        return {};
    Rect local = LocalRect();
    // All four corners are needed, since under rotation or a negative scale any of them may be the
    // outermost.
    const Vector3 corners[] = {object->TransformPoint({local.xMin(), local.yMin(), 0}),
                               object->TransformPoint({local.xMax(), local.yMin(), 0}),
                               object->TransformPoint({local.xMin(), local.yMax(), 0}),
                               object->TransformPoint({local.xMax(), local.yMax(), 0})};
    float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
    for (const Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

void UIRect::NotifyDimensionsChanged() const {
    auto object = Owner();
    if (!object || !object->IsLive() || object->IsDestroyed())
        return;
    // Runs over a copy, so a listener may add or remove components.
    for (auto& component : std::vector(object->Components()))
        if (auto* listener = dynamic_cast<IUIRectListener*>(component.get()))
            listener->OnRectTransformDimensionsChange();
}

void UIRect::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("size", size);
    writer.Write("pivot", pivot);
}

void UIRect::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("size", size);
    reader.Read("pivot", pivot);
}

} // namespace Platform
