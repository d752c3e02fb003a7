/*
 * Tells the field when its reserved screen area changes and where that area lies. Animation steps
 * and dimension changes both end in OnChange, which raises onChanged only while the area is active
 * and enabled; WorldRect then gives the current rectangle, computed anew at each call.
 */
#include "board/UIAreaRect.h"

#include "platform/SceneObject.h"
#include "platform/UIGraphic.h"
#include "platform/UIRoot.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace KMatchThree::Core {

UIAreaRect::UIAreaRect(const UIAreaRect& other)
    : ComponentOf(other), IUIRectListener(), hideImage(other.hideImage), position(other.position),
      size(other.size), screenSize(other.screenSize), camSizeRange(other.camSizeRange) {}

void UIAreaRect::OnChange() {
    if (IsActiveAndEnabled())
        onChanged.Invoke();
}

Platform::Rect UIAreaRect::WorldRect() const {
    auto object = Owner();
    if (!object)
        return {};
    if (auto rect = object->GetComponent<Platform::UIRect>())
        return rect->WorldRect();
    Platform::Vector3 at = object->Position();
    return {at.x, at.y, 0, 0};
}

void UIAreaRect::OnAnimate() { OnChange(); }

void UIAreaRect::OnRectTransformDimensionsChange() { OnChange(); }

void UIAreaRect::OnRegister() {
    TaggedBehaviour::OnRegister();
    auto object = Owner();
    if (!hideImage || !object)
        return;
    // Only the graphic is switched off; the object stays active, so its rectangle can still be
    // measured.
    if (auto image = object->GetComponent<Platform::UIGraphic>())
        image->SetEnabled(false);
}

void UIAreaRect::OnEnable() {
    TaggedBehaviour::OnEnable();
    auto object = Owner();
    if (!object)
        return;
    auto rect = object->GetComponent<Platform::UIRect>();
    // Without a canvas root above, size is still refreshed, while position and screenSize keep
    // their earlier values.
    size = rect ? rect->Size() : Platform::Vector2();
    auto root = Platform::UIRoot::Above(*object);
    auto rootObject = root ? root->Owner() : nullptr;
    if (!rootObject)
        return;
    Platform::Vector3 local = rootObject->InverseTransformPoint(object->Position());
    position = {local.x, local.y};
    auto rootRect = root->Rect();
    screenSize = rootRect ? rootRect->Size() : Platform::Vector2();
}

// position, size and screenSize are not written, since OnEnable works them out again from the
// layout.
void UIAreaRect::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("hideImage", hideImage);
    writer.Write("camSizeRange", camSizeRange);
}

void UIAreaRect::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("hideImage", hideImage);
    reader.Read("camSizeRange", camSizeRange);
}

} // namespace KMatchThree::Core
