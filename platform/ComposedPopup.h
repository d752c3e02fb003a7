#pragma once

#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A page of a composed popup host ("Popup", "Sidebar", "FullScreen", "Offer"): a popup built
// from elements when its host shows it, top to bottom in the host's panel. A kind of page
// derives from it and adds its elements in Building: a title, texts, images, buttons, spaces,
// rows, a scrolling column, sliders, switches, choices, or any element template of the
// catalogue by name. A shown page is current until it is
// closed (Close, its close button, a tap on the backdrop when it closes on the background); the
// host then plays its hide, removes the elements and shows the next page waiting. While it is
// shown, every refresh of all UI reaches its Refresh. Pages are held by shared pointers; main
// thread only.
namespace Platform {

class ActionButton;
class ComposedPopupHost;
class SceneObject;
class TextLabel;
class UIGraphic;
class UIScrollView;
class UISlider;
class UIToggle;
class UIValueSelector;

class ComposedPopup : public std::enable_shared_from_this<ComposedPopup> {
public:
    // The element templates the page builds from.
    inline static const std::string TitleTemplate = "ComposedTitle";
    inline static const std::string TextTemplate = "ComposedText";
    inline static const std::string ImageTemplate = "ComposedImage";
    inline static const std::string ButtonTemplate = "ComposedButton";
    inline static const std::string SpaceTemplate = "ComposedSpace";
    inline static const std::string HorizontalLayoutTemplate = "ComposedHorizontalLayout";
    inline static const std::string ScrollTemplate = "ComposedScroll";
    inline static const std::string SliderTemplate = "ComposedSlider";
    inline static const std::string ToggleTemplate = "ComposedToggle";
    inline static const std::string ValueSelectorTemplate = "ComposedValueSelector";

    virtual ~ComposedPopup() = default;
    ComposedPopup(const ComposedPopup&) = delete;
    ComposedPopup& operator=(const ComposedPopup&) = delete;

    // Shows the page on the host with the ID, at once when the host is free, else after the pages
    // before it. False (logged) when there is no such host, or the page was shown already.
    bool Show(const std::string& hostID);
    // Ends the page: it stops being current and its host takes it down.
    void Close();

    // Shown and not yet closed: the host's sign that the page is not done.
    bool IsCurrent() const { return current; }
    // Its elements are on screen.
    bool IsShown() const { return shown; }
    // Closed and taken down, or refused by its host.
    bool IsClosed() const { return closed; }
    // Waits until the page is closed (at once for a page that never showed).
    Kovrel::Routine WaitClosed();

    // A tap on the host's backdrop closes the page.
    bool closeOnBackground = false;

    // The localization keys the page shows, for the localization tools.
    virtual std::vector<std::string> GetLocalizationKeys() const { return {}; }
    // Reads what it shows again; the refresh of all UI calls it while the page is shown.
    virtual void Refresh() {}

    // Where the elements go; none while the page is not shown.
    std::shared_ptr<SceneObject> Content() const { return content.lock(); }
    std::shared_ptr<ComposedPopupHost> Host() const { return host.lock(); }

protected:
    ComposedPopup() = default;

    // Adds the elements, top to bottom.
    virtual void Building() = 0;
    // After the page was taken down.
    virtual void OnClosed() {}

    // An element of the template under `parent` (the page's content by default); none, logged,
    // when the catalogue has no such template.
    std::shared_ptr<SceneObject> AddElement(const std::string& templateName,
                                            const std::shared_ptr<SceneObject>& parent = nullptr);
    // A title; its close button closes the page, or is hidden. A style picks the template
    // "ComposedTitle.{style}" when the catalogue has it.
    std::shared_ptr<SceneObject> AddTitle(std::string text, bool closeButton = true, const std::string& style = {});
    // A text whose element is as tall as the text, held between the heights.
    std::shared_ptr<TextLabel> AddText(std::string text, float minHeight, float maxHeight, bool centered = true,
                                       const std::shared_ptr<SceneObject>& parent = nullptr);
    // An image of the catalogue sprite at the height; none when the sprite does not exist.
    std::shared_ptr<UIGraphic> AddImage(const std::string& spriteName, float height,
                                        const std::shared_ptr<SceneObject>& parent = nullptr);
    std::shared_ptr<ActionButton> AddButton(std::string caption, std::function<void()> action,
                                            const std::shared_ptr<SceneObject>& parent = nullptr);
    // Room that takes a share of the height left.
    std::shared_ptr<SceneObject> AddFlexibleSpace(float weight = 1, const std::shared_ptr<SceneObject>& parent = nullptr);
    // A row that lays its elements out side by side.
    std::shared_ptr<SceneObject> AddHorizontalLayout(const std::shared_ptr<SceneObject>& parent = nullptr);
    // A scrolling column that takes the height left (flexible height 1); elements added with its
    // content object as their parent go into it.
    std::shared_ptr<UIScrollView> AddScroll(const std::shared_ptr<SceneObject>& parent = nullptr);
    // A titled slider from `min` to `max` at `value`; each change by the player runs `changed`.
    std::shared_ptr<UISlider> AddSlider(std::string title, float min, float max, float value,
                                        std::function<void(float)> changed,
                                        const std::shared_ptr<SceneObject>& parent = nullptr);
    // A titled on-off switch, set without telling `changed`; each flip runs `changed`.
    std::shared_ptr<UIToggle> AddToggle(std::string title, bool isOn, std::function<void(bool)> changed,
                                        const std::shared_ptr<SceneObject>& parent = nullptr);
    // A titled choice among options, filled later (UIValueSelector::SetOptions); each choice by
    // the player runs `selected` with its index.
    std::shared_ptr<UIValueSelector> AddValueSelector(std::string title, std::function<void(int)> selected,
                                                      const std::shared_ptr<SceneObject>& parent = nullptr);

    // An action that runs `action` on this page while it is alive (buttons hold pages weakly).
    std::function<void()> Weakly(std::function<void(ComposedPopup&)> action);

private:
    friend class ComposedPopupHost;

    std::weak_ptr<ComposedPopupHost> host;
    std::weak_ptr<SceneObject> content;
    bool queued = false;
    bool current = false;
    bool shown = false;
    bool closed = false;
};

// The accept page: a text, an accept button that runs the action and closes the page, and a
// cancel button; a tap beside it cancels too.
class AcceptPopup final : public ComposedPopup {
public:
    AcceptPopup(std::string text, std::string caption, std::function<void()> accepted);

    // Shows one on the host; none when there is no such host.
    static std::shared_ptr<AcceptPopup> Show(const std::string& hostID, std::string text, std::string caption,
                                             std::function<void()> accepted);

    // The cancel button's caption key.
    inline static const std::string CancelKey = "Popups/Accept/cancel";

    std::vector<std::string> GetLocalizationKeys() const override { return {CancelKey}; }

protected:
    void Building() override;

private:
    std::string text;
    std::string caption;
    std::function<void()> accepted;
};

} // namespace Platform
