/*
 * Stacks the children of a content object into one column and slides that column through a fixed
 * view by moving the content object. Rebuild measures the elements and records each one's top and
 * height in column; Place turns those records and scroll into the content's position and each
 * element's visibility. SetScroll and OnDrag go straight to Place and reuse the last layout, so a
 * change to the children needs a Rebuild. hiddenHere tells the next Rebuild which elements this
 * view switched off itself.
 */
#include "platform/UIScrollView.h"

#include "platform/SceneObject.h"
#include "platform/UILayout.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Platform {

UIScrollView::UIScrollView(const UIScrollView& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIDragTarget(),
      IUIRectListener(), content(other.content), spacing(other.spacing) {}

std::shared_ptr<SceneObject> UIScrollView::Content() const {
    auto object = Owner();
    return object && !content.empty() ? object->Find(content) : nullptr;
}

float UIScrollView::MaxScroll() const {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    float view = rect ? rect->Size().y : 0;
    // A 900 high column in a 600 high view scrolls by up to 300; a column that fits gives 0, not a
    // negative range.
    return std::max(0.0f, contentHeight - view);
}

void UIScrollView::SetScroll(float value) {
    scroll = std::clamp(value, 0.0f, MaxScroll());
    Place();
}

bool UIScrollView::WasHiddenHere(const SceneObject& element) const {
    return std::any_of(hiddenHere.begin(), hiddenHere.end(),
                       [&element](const std::weak_ptr<SceneObject>& hidden) { return hidden.lock().get() == &element; });
}

void UIScrollView::Rebuild() {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    auto holder = Content();
    column.clear();
    contentHeight = 0;
    if (!rect || !holder)
        return;
    float width = rect->Size().x;
    float cursor = 0;
    for (auto& element : holder->Children()) {
        auto elementRect = element->GetComponent<UIRect>();
        // An inactive element keeps its place if this view hid it; without that check,
        // scrolled-out elements would drop out of the column and shorten it.
        if (!elementRect || (!element->ActiveSelf() && !WasHiddenHere(*element)))
            continue;
        if (auto layout = element->GetComponent<UILayoutElement>(); layout && layout->ignoreLayout)
            continue;
        if (!column.empty())
            cursor += spacing;
        float height = UILayoutGroup::PreferredSize(*element, true, width);
        elementRect->SetSize({width, height});
        // With width 400, height 100, cursor 116 and a centred pivot this gives x 0 and y -166, so
        // the top edge lies at -116.
        Vector2 pivot = elementRect->Pivot();
        // The column's own origin is its top middle; elements go down from there.
        element->SetLocalPosition({-width / 2 + pivot.x * width, -cursor - height + pivot.y * height,
                                   element->LocalPosition().z});
        UILayoutGroup::RebuildAll(*element);
        column.push_back({element, cursor, height});
        cursor += height;
    }
    contentHeight = cursor;
    if (auto columnRect = holder->GetComponent<UIRect>()) {
        columnRect->SetPivot({0.5f, 1});
        columnRect->SetSize({width, contentHeight});
    }
    // contentHeight must be final here, as MaxScroll reads it; a column that got shorter pulls the
    // scroll back to its new end.
    scroll = std::clamp(scroll, 0.0f, MaxScroll());
    Place();
}

void UIScrollView::Place() {
    auto object = Owner();
    auto rect = object ? object->GetComponent<UIRect>() : nullptr;
    auto holder = Content();
    if (!rect || !holder)
        return;
    Rect view = rect->LocalRect();
    holder->SetLocalPosition({view.x + view.width / 2, view.yMax() + scroll, holder->LocalPosition().z});
    constexpr float Slack = 0.5f;
    std::vector<std::weak_ptr<SceneObject>> hidden;
    for (auto& entry : column) {
        auto element = entry.element.lock();
        if (!element || element->IsDestroyed())
            continue;
        // In the view's own units: its top edge is at scroll 0 the view's top.
        float top = entry.top - scroll, bottom = top + entry.height;
        // In a 600 high view, an element at 580 with height 100 is hidden at scroll 0 (bottom 680)
        // and shown at scroll 80 (bottom 600). Slack keeps rounding from hiding one that is flush
        // with an edge.
        bool inside = top >= -Slack && bottom <= view.height + Slack;
        bool overlapping = top < view.height && bottom > 0;
        bool shown = inside || (entry.height > view.height && overlapping);
        element->SetActive(shown);
        if (!shown)
            hidden.push_back(element);
    }
    hiddenHere = std::move(hidden);
}

void UIScrollView::OnDrag(Vector2 worldDelta) {
    auto object = Owner();
    if (!object)
        return;
    // Dragging up moves the column up: the world delta in the view's own units.
    float scale = object->Scale().y;
    // At scale 0.5 a world move of 10 scrolls by 20.
    if (scale != 0)
        SetScroll(scroll + worldDelta.y / scale);
}

void UIScrollView::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("content", content);
    writer.Write("spacing", spacing);
}

void UIScrollView::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("content", content);
    reader.Read("spacing", spacing);
}

} // namespace Platform
