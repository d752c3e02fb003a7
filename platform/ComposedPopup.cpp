/*
 * Builds popup pages out of catalogue templates and carries the page's side of its life on a host.
 * Show hands the page to the host's queue; the host later sets the content and calls Building,
 * whose Add methods instantiate elements under that content and fill them in. Close only clears a
 * flag or leaves the queue, and the host takes a page on screen down. The Add methods return null
 * when an element or its control cannot be had, so a page must check a result before using it.
 */
#include "platform/ComposedPopup.h"

#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/ComposedPopupHost.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIGraphic.h"
#include "platform/UILayout.h"
#include "platform/UIScrollView.h"
#include "platform/UISlider.h"
#include "platform/UIToggle.h"
#include "platform/UIValueSelector.h"
#include "utility/KDebug.h"

namespace Platform {

namespace {

// A template need not carry a layout element: one is added when missing, so the heights set by the
// callers have a place to go.
std::shared_ptr<UILayoutElement> LayoutOf(SceneObject& element) {
    auto layout = element.GetComponent<UILayoutElement>();
    return layout ? layout : element.AddComponent<UILayoutElement>();
}

} // namespace

bool ComposedPopup::Show(const std::string& hostID) {
    // The host sets `queued` and it stays set after closing, so a page object serves for one
    // showing; make a new one to show it again.
    if (queued) {
        Kovrel::KDebug::Log::Error("A composed popup page is shown only once");
        return false;
    }
    auto found = ComposedPopupHost::Find(hostID);
    if (!found) {
        Kovrel::KDebug::Log::Error("No composed popup host \"" + hostID + "\" to show a page on");
        closed = true;
        return false;
    }
    // The host's queue holds a shared pointer, so the caller may drop its own.
    found->Show(shared_from_this());
    return true;
}

void ComposedPopup::Close() {
    // For a page on screen this is only the signal: the host's routine waits on `current`, then
    // plays the hide and removes the elements, so IsClosed turns true later. A Close during
    // Building skips both clips.
    if (current) {
        current = false;
        return;
    }
    // Still waiting for its turn: it leaves the queue and never shows.
    if (auto held = host.lock(); held && queued && !shown && !closed) {
        std::erase(held->waiting, shared_from_this());
        closed = true;
    }
}

Kovrel::Routine ComposedPopup::WaitClosed() {
    auto self = shared_from_this();
    // The page is passed as a parameter because a coroutine keeps its parameters in its frame,
    // while captures would die with this temporary lambda. The copy also keeps the page alive
    // until the wait ends.
    return [](std::shared_ptr<ComposedPopup> page) -> Kovrel::Routine {
        // Without the `queued` test, waiting on a page that was never handed to a host would not
        // end.
        auto done = [page] { return page->closed || !page->queued; };
        co_yield Kovrel::WaitUntil(done);
    }(self);
}

std::function<void()> ComposedPopup::Weakly(std::function<void(ComposedPopup&)> action) {
    std::weak_ptr<ComposedPopup> self = weak_from_this();
    return [self, action = std::move(action)] {
        // The lock holds the page for the length of the call, so the action may drop the last
        // other pointer to it.
        if (auto page = self.lock())
            action(*page);
    };
}

std::shared_ptr<SceneObject> ComposedPopup::AddElement(const std::string& templateName,
                                                       const std::shared_ptr<SceneObject>& parent) {
    // Content is set only between the host's Build and TakeDown, so a call outside that span
    // without a parent gives null and logs nothing.
    auto under = parent ? parent : Content();
    if (!under)
        return nullptr;
    auto element = AssetCatalog::Main().Instantiate(templateName, under);
    if (!element)
        Kovrel::KDebug::Log::Error("No element template \"" + templateName + "\" for a composed popup");
    return element;
}

std::shared_ptr<SceneObject> ComposedPopup::AddTitle(std::string text, bool closeButton, const std::string& style) {
    std::string name = TitleTemplate;
    // With the style "Gold" the name becomes "ComposedTitle.Gold"; a style without a template
    // falls back to the plain title instead of failing.
    if (!style.empty() && AssetCatalog::Main().HasBody(TitleTemplate + "." + style))
        name = TitleTemplate + "." + style;
    auto element = AddElement(name);
    if (!element)
        return nullptr;
    if (auto label = element->GetComponentInChildren<TextLabel>(true))
        label->SetText(std::move(text));
    if (auto close = element->GetComponentInChildren<ActionButton>(true)) {
        if (closeButton)
            close->SetAction(Weakly([](ComposedPopup& page) { page.Close(); }));
        else if (auto object = close->Owner())
            object->SetActive(false);
    }
    return element;
}

std::shared_ptr<TextLabel> ComposedPopup::AddText(std::string text, float minHeight, float maxHeight, bool centered,
                                                  const std::shared_ptr<SceneObject>& parent) {
    auto element = AddElement(TextTemplate, parent);
    auto label = element ? element->GetComponent<TextLabel>() : nullptr;
    if (!label)
        return nullptr;
    label->SetText(std::move(text));
    label->SetAlignment(centered ? TextAlignment::Center : TextAlignment::Left);
    auto layout = LayoutOf(*element);
    layout->minHeight = minHeight;
    layout->maxHeight = maxHeight;
    return label;
}

std::shared_ptr<UIGraphic> ComposedPopup::AddImage(const std::string& spriteName, float height,
                                                   const std::shared_ptr<SceneObject>& parent) {
    // Checked before the element is made, so a missing sprite leaves no empty box in the page.
    if (!AssetCatalog::Main().FindSprite(spriteName))
        return nullptr;
    auto element = AddElement(ImageTemplate, parent);
    auto graphic = element ? element->GetComponent<UIGraphic>() : nullptr;
    if (!graphic)
        return nullptr;
    graphic->SetSpriteName(spriteName);
    auto layout = LayoutOf(*element);
    layout->minHeight = layout->preferredHeight = height;
    return graphic;
}

std::shared_ptr<ActionButton> ComposedPopup::AddButton(std::string caption, std::function<void()> action,
                                                       const std::shared_ptr<SceneObject>& parent) {
    auto element = AddElement(ButtonTemplate, parent);
    auto button = element ? element->GetComponent<ActionButton>() : nullptr;
    if (!button)
        return nullptr;
    button->SetCaption(std::move(caption));
    button->SetAction(std::move(action));
    return button;
}

std::shared_ptr<SceneObject> ComposedPopup::AddFlexibleSpace(float weight, const std::shared_ptr<SceneObject>& parent) {
    auto element = AddElement(SpaceTemplate, parent);
    if (element)
        LayoutOf(*element)->flexibleHeight = weight;
    return element;
}

std::shared_ptr<SceneObject> ComposedPopup::AddHorizontalLayout(const std::shared_ptr<SceneObject>& parent) {
    return AddElement(HorizontalLayoutTemplate, parent);
}

namespace {

// The element's part of kind T (on it or under it), its title label (the first text label)
// given the text; none when the template lacks the part.
template <class T> std::shared_ptr<T> Titled(const std::shared_ptr<SceneObject>& element, std::string title) {
    // AddElement has already logged a missing template, so null passes on without a second
    // message.
    if (!element)
        return nullptr;
    auto part = element->GetComponentInChildren<T>(true);
    if (!part)
        Kovrel::KDebug::Log::Error("The element template \"" + element->Name() + "\" lacks its control");
    else if (auto label = element->GetComponentInChildren<TextLabel>(true))
        label->SetText(std::move(title));
    return part;
}

} // namespace

std::shared_ptr<UIScrollView> ComposedPopup::AddScroll(const std::shared_ptr<SceneObject>& parent) {
    auto element = AddElement(ScrollTemplate, parent);
    auto scroll = element ? element->GetComponent<UIScrollView>() : nullptr;
    if (!scroll)
        return nullptr;
    LayoutOf(*element)->flexibleHeight = 1;
    return scroll;
}

std::shared_ptr<UISlider> ComposedPopup::AddSlider(std::string title, float min, float max, float value,
                                                   std::function<void(float)> changed,
                                                   const std::shared_ptr<SceneObject>& parent) {
    auto slider = Titled<UISlider>(AddElement(SliderTemplate, parent), std::move(title));
    if (!slider)
        return nullptr;
    // The range goes in first, so the value is set against these bounds and not the template's.
    // `changed` is added last, so setting the start value cannot reach it.
    slider->minValue = min;
    slider->maxValue = max;
    slider->SetValueWithoutNotify(value);
    if (changed)
        slider->onValueChanged.Add(std::move(changed));
    return slider;
}

std::shared_ptr<UIToggle> ComposedPopup::AddToggle(std::string title, bool isOn, std::function<void(bool)> changed,
                                                   const std::shared_ptr<SceneObject>& parent) {
    auto toggle = Titled<UIToggle>(AddElement(ToggleTemplate, parent), std::move(title));
    if (!toggle)
        return nullptr;
    toggle->SetIsOnWithoutNotify(isOn);
    if (changed)
        toggle->onValueChanged.Add(std::move(changed));
    return toggle;
}

std::shared_ptr<UIValueSelector> ComposedPopup::AddValueSelector(std::string title, std::function<void(int)> selected,
                                                                 const std::shared_ptr<SceneObject>& parent) {
    auto selector = Titled<UIValueSelector>(AddElement(ValueSelectorTemplate, parent), std::move(title));
    if (!selector)
        return nullptr;
    // An empty std::function throws when called, so none is registered.
    if (selected)
        selector->onSelected.Add(std::move(selected));
    return selector;
}

// Inside the brackets `text`, `caption` and `accepted` mean the parameters, which hide the members
// of the same names.
AcceptPopup::AcceptPopup(std::string text, std::string caption, std::function<void()> accepted)
    : text(std::move(text)), caption(std::move(caption)), accepted(std::move(accepted)) {
    closeOnBackground = true;
}

std::shared_ptr<AcceptPopup> AcceptPopup::Show(const std::string& hostID, std::string text, std::string caption,
                                               std::function<void()> accepted) {
    auto page = std::make_shared<AcceptPopup>(std::move(text), std::move(caption), std::move(accepted));
    // Qualified because this class's static Show hides the base member of the same name;
    // unqualified, the call would look no further than the static one.
    return page->ComposedPopup::Show(hostID) ? page : nullptr;
}

void AcceptPopup::Building() {
    AddText(text, 60, 400);
    // The cast holds because Weakly passes back this very page. `accepted` may be empty: accepting
    // then just closes.
    AddButton(caption, Weakly([](ComposedPopup& page) {
                  // Closed first, so an action that shows another page on this host finds it free next.
                  page.Close();
                  if (auto& action = static_cast<AcceptPopup&>(page).accepted)
                      action();
              }));
    AddButton(TextTable::Get(CancelKey), Weakly([](ComposedPopup& page) { page.Close(); }));
}

} // namespace Platform
