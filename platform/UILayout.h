#pragma once

#include "platform/Component.h"

#include <optional>

// Layout of UI rectangles in rows and columns, as composed popups build them: a layout group
// stacks the active children of its object (those with a UIRect) top to bottom or left to
// right, stretched across the group, each at its preferred size along the stack; left-over room
// goes to flexible children by their weights, and missing room is taken from children above
// their minimum. A child's preferred size comes from its layout element when that gives one,
// else from its own layout group, else from its text (TextLabel) at the width it gets, else from
// its rectangle as it is; a layout element then holds it between its minimum and maximum. A group
// that fits its content sizes its own rectangle along the stack. Layout runs when asked
// (Rebuild): the popup host after building, lists after filling.
namespace Platform {

class SceneObject;

// Sizes a child of a layout group asks for. Negative values mean "not given".
class UILayoutElement final : public ComponentOf<UILayoutElement> {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float maxWidth = -1, maxHeight = -1;
    // Share of the left-over room (0: none).
    float flexibleWidth = 0, flexibleHeight = 0;
    // Left out of the layout: the group neither places nor counts it.
    bool ignoreLayout = false;

    // "minWidth", "minHeight", "preferredWidth", "preferredHeight", "maxWidth", "maxHeight",
    // "flexibleWidth", "flexibleHeight", "ignoreLayout" after the component's keys.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class UILayoutGroup final : public ComponentOf<UILayoutGroup> {
public:
    // Stored as the integer.
    enum class Direction { Vertical = 0, Horizontal = 1 };

    Direction direction = Direction::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    // Size the group's own rectangle to its content along the stack.
    bool fitContent = false;

    // Lays out the children, and the groups under them, in the group's rectangle.
    void Rebuild();
    // The size along the stack that the content needs, for a cross size of `cross` (the width
    // of a vertical group).
    float PreferredLength(float cross) const;
    // The size across the stack that the content needs, for a length of `length` along it.
    float PreferredThickness(float length) const;

    // Every group on and under the object, outermost first.
    static void RebuildAll(const SceneObject& object);
    // The preferred size of a child along one axis, `cross` being its size across.
    static float PreferredSize(const SceneObject& child, bool vertical, float cross);

    // "direction", "paddingLeft", "paddingRight", "paddingTop", "paddingBottom", "spacing",
    // "fitContent" after the component's keys.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
