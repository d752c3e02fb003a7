#pragma once

#include "platform/Component.h"
#include "platform/Rect.h"
#include "utility/Vector.h"

// The layout rectangle of a UI object: a size and a pivot in the object's local space, the
// object's local position placing the pivot inside its parent. Everything the UI lays out (pages,
// screen areas, buttons) carries one; its world rectangle is where the layout puts it on screen.
// Components on the same object that implement IUIRectListener are told whenever the rectangle
// changes dimensions, as the UI root does for every rectangle under it when the screen changes.
namespace Platform {

class IUIRectListener {
public:
    virtual ~IUIRectListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class UIRect final : public ComponentOf<UIRect> {
public:
    Vector2 Size() const { return size; }
    // Tells the listeners when the size changes, and places the children that have anchors.
    void SetSize(Vector2 value);
    // (0, 0) is the lower left corner, (1, 1) the upper right; the centre by default.
    Vector2 Pivot() const { return pivot; }
    // Tells the listeners when the pivot changes.
    void SetPivot(Vector2 value);

    // The rectangle in the object's local space.
    Rect LocalRect() const;
    // The smallest world rectangle around the four corners; a zero rectangle when detached.
    Rect WorldRect() const;

    // Tells the listeners on a live object that the rectangle changed dimensions.
    void NotifyDimensionsChanged() const;

    // The component's keys, then "size" and "pivot".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    friend class UIRoot;

    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
};

} // namespace Platform
