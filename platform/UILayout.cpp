/*
 * Computes sizes for the children of a row or column and writes them into their rectangles and
 * local positions. Measuring works from the inside out: a group asks each child for its preferred
 * size, and a child that is a group asks its own children in turn. Placing works from the outside
 * in: Rebuild handles one group, and RebuildAll goes on to the inner ones once the outer has sized
 * them. The same code serves both directions, with `vertical` choosing the axis and `cross`
 * meaning the size across it.
 */
#include "platform/UILayout.h"

#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// A child without a layout element takes part; the element is needed only to opt out.
bool TakesPart(const SceneObject& child) {
    if (!child.ActiveSelf() || !child.GetComponent<UIRect>())
        return false;
    auto element = child.GetComponent<UILayoutElement>();
    return !element || !element->ignoreLayout;
}

float Given(float value) { return value >= 0 ? value : 0; }

// A negative `max` means no limit; the other three are never negative once the element's values
// are read in.
struct Sizes {
    float min = 0, preferred = 0, max = -1, flexible = 0;
};

Sizes SizesOf(const SceneObject& child, bool vertical, float cross) {
    Sizes sizes;
    sizes.preferred = UILayoutGroup::PreferredSize(child, vertical, cross);
    if (auto element = child.GetComponent<UILayoutElement>()) {
        sizes.min = Given(vertical ? element->minHeight : element->minWidth);
        sizes.max = vertical ? element->maxHeight : element->maxWidth;
        sizes.flexible = std::max(0.0f, vertical ? element->flexibleHeight : element->flexibleWidth);
    }
    // The maximum is raised to the minimum before it is applied, so the minimum wins a conflict:
    // min 50, max 30 and preferred 80 give 50. The result never lies below `min`, which Rebuild
    // relies on when it adds up what can shrink.
    if (sizes.max >= 0)
        sizes.max = std::max(sizes.max, sizes.min);
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    if (sizes.max >= 0)
        sizes.preferred = std::min(sizes.preferred, sizes.max);
    return sizes;
}

} // namespace

// The first source that applies decides. `cross` matters only to nested groups and text, whose
// size along one axis depends on the other.
float UILayoutGroup::PreferredSize(const SceneObject& child, bool vertical, float cross) {
    if (auto element = child.GetComponent<UILayoutElement>()) {
        float given = vertical ? element->preferredHeight : element->preferredWidth;
        if (given >= 0)
            return given;
        // A flexible element asks only for its minimum: the room it has is the group's to give,
        // and a size given in an earlier layout must not come back as its wish.
        if ((vertical ? element->flexibleHeight : element->flexibleWidth) > 0)
            return Given(vertical ? element->minHeight : element->minWidth);
    }
    if (auto group = child.GetComponent<UILayoutGroup>()) {
        // A nested group stacked along the asked axis answers with its length; one stacked across
        // it answers with its thickness, and `cross` is then its length.
        if ((group->direction == Direction::Vertical) == vertical)
            return group->PreferredLength(cross);
        return group->PreferredThickness(cross);
    }
    // Text answers for height only; its width comes from the rectangle below.
    if (auto label = child.GetComponent<TextLabel>(); label && vertical)
        return label->PreferredHeight(cross);
    auto rect = child.GetComponent<UIRect>();
    if (!rect)
        return 0;
    // This is the current size, so for a child without other sources a size set by an earlier
    // Rebuild counts as its wish.
    return vertical ? rect->Size().y : rect->Size().x;
}

// Padding, preferred sizes and the gaps between children: padding of 10 at both ends, three
// children of 20 and a spacing of 5 give 20 + 60 + 10 = 90. Without children only the padding is
// left.
float UILayoutGroup::PreferredLength(float cross) const {
    auto object = Owner();
    if (!object)
        return 0;
    bool vertical = direction == Direction::Vertical;
    float inner = cross - (vertical ? paddingLeft + paddingRight : paddingTop + paddingBottom);
    float length = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    int count = 0;
    for (auto& child : object->Children())
        if (TakesPart(*child)) {
            length += SizesOf(*child, vertical, inner).preferred;
            ++count;
        }
    if (count > 1)
        length += spacing * static_cast<float>(count - 1);
    return length;
}

// The thickest child decides. Children are measured on the other axis, hence `!vertical`. For a
// length of 100 without padding, three children and a spacing of 5 leave 90, so each is measured
// at 30.
float UILayoutGroup::PreferredThickness(float length) const {
    auto object = Owner();
    if (!object)
        return 0;
    bool vertical = direction == Direction::Vertical;
    std::vector<std::shared_ptr<SceneObject>> children;
    for (auto& child : object->Children())
        if (TakesPart(*child))
            children.push_back(child);
    // The empty case is split off because `size() - 1` is unsigned and would wrap around.
    float inner = length - (vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight) -
                  spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    // Each child is taken at an even share of the length.
    float share = children.empty() ? 0 : inner / static_cast<float>(children.size());
    float thickness = 0;
    for (auto& child : children)
        thickness = std::max(thickness, SizesOf(*child, !vertical, share).preferred);
    return thickness + (vertical ? paddingLeft + paddingRight : paddingTop + paddingBottom);
}

// Does not call Rebuild on nested groups itself; they keep their old inner layout until their own
// turn.
void UILayoutGroup::Rebuild() {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    if (!rect)
        return;
    bool vertical = direction == Direction::Vertical;
    Rect area = rect->LocalRect();
    float cross = vertical ? area.width : area.height;
    // Must come before the room is shared out. The local rectangle is read again because its edges
    // move around the pivot when the size changes.
    if (fitContent) {
        Vector2 size = rect->Size();
        (vertical ? size.y : size.x) = PreferredLength(cross);
        rect->SetSize(size);
        area = rect->LocalRect();
    }
    float inner = cross - (vertical ? paddingLeft + paddingRight : paddingTop + paddingBottom);

    std::vector<std::shared_ptr<SceneObject>> children;
    std::vector<Sizes> sizes;
    for (auto& child : object->Children())
        if (TakesPart(*child)) {
            children.push_back(child);
            sizes.push_back(SizesOf(*child, vertical, inner));
        }
    if (children.empty())
        return;

    // Can be negative when padding and gaps alone exceed the rectangle. The early return above
    // keeps `size() - 1` from wrapping.
    float available = (vertical ? area.height - paddingTop - paddingBottom : area.width - paddingLeft - paddingRight) -
                      spacing * static_cast<float>(children.size() - 1);
    float preferred = 0, flexible = 0, shrinkable = 0;
    for (auto& size : sizes) {
        preferred += size.preferred;
        flexible += size.flexible;
        shrinkable += size.preferred - size.min;
    }
    std::vector<float> lengths;
    // Growing: 300 available for two children of 100 with weights 1 and 3 gives 125 and 175.
    // Shrinking: 150 available with minimums 80 and 40 takes the missing 50 in proportion to 20
    // and 60, giving 87.5 and 62.5. The cut stops at the minimums, so with too little room the
    // children run past the end.
    for (auto& size : sizes) {
        float length = size.preferred;
        if (available > preferred && flexible > 0)
            length += (available - preferred) * size.flexible / flexible;
        else if (available < preferred && shrinkable > 0)
            length -= std::min(preferred - available, shrinkable) * (size.preferred - size.min) / shrinkable;
        lengths.push_back(std::max(length, 0.0f));
    }

    // Children go from the top (a column) or the left (a row), each placed by its own pivot.
    float at = vertical ? area.yMax() - paddingTop : area.xMin() + paddingLeft;
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto& child = *children[i];
        auto childRect = child.GetComponent<UIRect>();
        Vector2 size = vertical ? Vector2{inner, lengths[i]} : Vector2{lengths[i], inner};
        childRect->SetSize(size);
        Vector2 pivot = childRect->Pivot();
        // Read first so that z is kept.
        Vector3 position = child.LocalPosition();
        if (vertical) {
            position.x = area.xMin() + paddingLeft + pivot.x * size.x;
            // The local position is where the pivot sits. With `at` 100, height 40 and a centred
            // pivot, y is 80 and the child spans 60 to 100; with a spacing of 5 the next one
            // starts at 55.
            position.y = at - (1 - pivot.y) * size.y;
            at -= size.y + spacing;
        } else {
            position.x = at + pivot.x * size.x;
            position.y = area.yMax() - paddingTop - (1 - pivot.y) * size.y;
            at += size.x + spacing;
        }
        child.SetLocalPosition(position);
    }
}

// Outer groups must go first, since an inner group divides up the size its parent has just given
// it.
void UILayoutGroup::RebuildAll(const SceneObject& object) {
    for (auto& group : object.GetComponentsInChildren<UILayoutGroup>(true))
        group->Rebuild();
}

// Deserialize reads the same key names, so a renamed key has to change in both and leaves values
// saved under the old one unread.
void UILayoutElement::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("minWidth", minWidth);
    writer.Write("minHeight", minHeight);
    writer.Write("preferredWidth", preferredWidth);
    writer.Write("preferredHeight", preferredHeight);
    writer.Write("maxWidth", maxWidth);
    writer.Write("maxHeight", maxHeight);
    writer.Write("flexibleWidth", flexibleWidth);
    writer.Write("flexibleHeight", flexibleHeight);
    writer.Write("ignoreLayout", ignoreLayout);
}

void UILayoutElement::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("minWidth", minWidth);
    reader.Read("minHeight", minHeight);
    reader.Read("preferredWidth", preferredWidth);
    reader.Read("preferredHeight", preferredHeight);
    reader.Read("maxWidth", maxWidth);
    reader.Read("maxHeight", maxHeight);
    reader.Read("flexibleWidth", flexibleWidth);
    reader.Read("flexibleHeight", flexibleHeight);
    reader.Read("ignoreLayout", ignoreLayout);
}

void UILayoutGroup::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    // Saved as a number, so renumbering the enumerators would turn saved columns into rows.
    writer.Write("direction", direction);
    writer.Write("paddingLeft", paddingLeft);
    writer.Write("paddingRight", paddingRight);
    writer.Write("paddingTop", paddingTop);
    writer.Write("paddingBottom", paddingBottom);
    writer.Write("spacing", spacing);
    writer.Write("fitContent", fitContent);
}

void UILayoutGroup::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("direction", direction);
    reader.Read("paddingLeft", paddingLeft);
    reader.Read("paddingRight", paddingRight);
    reader.Read("paddingTop", paddingTop);
    reader.Read("paddingBottom", paddingBottom);
    reader.Read("spacing", spacing);
    reader.Read("fitContent", fitContent);
}

} // namespace Platform
