#pragma once

#include "platform/Component.h"
#include "platform/UIPointer.h"
#include "platform/UIRect.h"

#include <memory>
#include <string>
#include <vector>

// A scrolling column of a composed popup (the settings page): the elements under its content
// object stand top to bottom, as wide as the view, each at its preferred height (as a vertical
// layout group gives it) with `spacing` between them, and a drag moves the column up and down
// within the view. Nothing clips a drawing here, so an element that does not lie wholly in the
// view is hidden until it is scrolled in (one taller than the view shows while it overlaps it);
// elements hidden by anyone else stay hidden and out of the column. Laid out whenever its
// rectangle changes size (its popup's layout) and when asked (Rebuild). Main thread only.
namespace Platform {

class SceneObject;

class UIScrollView final : public ComponentOf<UIScrollView>, public IUIDragTarget, public IUIRectListener {
public:
    std::string content = "Content";
    float spacing = 16;

    UIScrollView() = default;
    // A copy has the settings, never the scroll position or the hidden elements.
    UIScrollView(const UIScrollView& other);

    std::shared_ptr<SceneObject> Content() const;
    // How far the column is moved up, 0 to MaxScroll.
    float Scroll() const { return scroll; }
    void SetScroll(float value);
    float ContentHeight() const { return contentHeight; }
    float MaxScroll() const;

    // Lays the column out again and places it at the scroll position.
    void Rebuild();

    bool IsDraggable() const override { return IsActiveAndEnabled() && MaxScroll() > 0; }
    void OnDrag(Vector2 worldDelta) override;
    void OnRectTransformDimensionsChange() override { Rebuild(); }

    // The component's keys, then "content", "spacing".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    bool WasHiddenHere(const SceneObject& element) const;
    // Places the column and shows the elements in the view.
    void Place();

    float scroll = 0;
    float contentHeight = 0;
    struct Entry {
        std::weak_ptr<SceneObject> element;
        float top = 0;
        float height = 0;
    };
    std::vector<Entry> column;
    std::vector<std::weak_ptr<SceneObject>> hiddenHere;
};

} // namespace Platform
