/*
 * Computes an object's local position and size from its parent's rectangle, one axis at a time
 * with the same rule, then writes both back. Nothing happens unless the object and its parent both
 * have a UIRect.
 */
#include "platform/UIAnchors.h"

#include "platform/SceneObject.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

void UIAnchors::Apply() {
    auto object = Owner();
    auto parent = object ? object->Parent() : nullptr;
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    auto parentRect = parent ? parent->GetComponent<UIRect>() : nullptr;
    // The applying flag stops recursion: a dimension change reported while the position or size is
    // being set comes back into Apply and returns here.
    if (!rect || !parentRect || applying)
        return;
    applying = true;
    Rect area = parentRect->LocalRect();
    Vector2 size = rect->Size();
    Vector2 pivot = rect->Pivot();
    Vector3 position = object->LocalPosition();
    auto place = [&](float areaMin, float areaSize, float min, float max, float low, float high, float& length,
                     float pivotAt, float& at) {
        if (max > min) {
            // With a parent from -100 to 100, anchors 0 and 1, offsets 10 and -10 and pivot 0.5,
            // the length is 200 - 10 - 10 = 180 and the position is -100 + 10 + 90 = 0.
            length = areaSize * (max - min) + high - low;
            at = areaMin + areaSize * min + low + pivotAt * length;
        } else {
            // Length stays untouched here, and the upper offset has no effect.
            at = areaMin + areaSize * min + low;
        }
    };
    place(area.xMin(), area.width, anchorMin.x, anchorMax.x, offsetMin.x, offsetMax.x, size.x, pivot.x, position.x);
    place(area.yMin(), area.height, anchorMin.y, anchorMax.y, offsetMin.y, offsetMax.y, size.y, pivot.y, position.y);
    object->SetLocalPosition(position);
    rect->SetSize(size);
    applying = false;
}

void UIAnchors::ApplyChildren(const SceneObject& object) {
    // The child list is copied so that a change to it during Apply cannot break the loop.
    for (auto& child : std::vector(object.Children()))
        if (auto anchors = child->GetComponent<UIAnchors>(); anchors && anchors->IsEnabled())
            anchors->Apply();
}

void UIAnchors::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("anchorMin", anchorMin);
    writer.Write("anchorMax", anchorMax);
    writer.Write("offsetMin", offsetMin);
    writer.Write("offsetMax", offsetMax);
}

void UIAnchors::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("anchorMin", anchorMin);
    reader.Read("anchorMax", anchorMax);
    reader.Read("offsetMin", offsetMin);
    reader.Read("offsetMax", offsetMax);
}

} // namespace Platform
