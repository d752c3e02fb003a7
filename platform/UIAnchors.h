#pragma once

#include "platform/Component.h"
#include "platform/UIRect.h"
#include "utility/Vector.h"

// Places and sizes its object's layout rectangle inside the parent's, so UI follows the screen:
// per axis, anchors at fractions of the parent's rectangle (0 the lower or left edge, 1 the
// upper or right). Where the two anchors of an axis differ, the rectangle stretches between them,
// moved in by the offsets (offsetMin at the lower edge, offsetMax at the upper; a positive
// offsetMax reaches beyond). Where they are equal, the rectangle keeps its size and its pivot
// stands at the anchor, moved by offsetMin. Applied when enabled, when the rectangle is told its
// dimensions changed (the UI root does that on a new screen), and when the parent's rectangle is
// resized.
namespace Platform {

class SceneObject;

class UIAnchors final : public ComponentOf<UIAnchors>, public IUIRectListener {
public:
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin;
    Vector2 offsetMax;

    void Apply();
    // Applies the anchors of the object's direct children.
    static void ApplyChildren(const SceneObject& object);

    void OnRectTransformDimensionsChange() override { Apply(); }

    // The component's keys, then "anchorMin", "anchorMax", "offsetMin", "offsetMax".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnEnable() override { Apply(); }

private:
    bool applying = false;
};

} // namespace Platform
