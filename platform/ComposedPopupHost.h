#pragma once

#include "platform/RoutineScheduler.h"
#include "platform/TaggedBehaviour.h"
#include "platform/UIPointer.h"
#include "platform/UIRefreshHook.h"

#include <deque>
#include <memory>
#include <string>

// A host of composed popups, found by ID ("Popup", "Sidebar", "FullScreen", "Offer"). Its object
// is the backdrop that covers the screen while a page is up (shown only then); the child named
// by `panel` holds the elements of the page, laid out by the panel's layout group. A clip player
// on the host's object may play "Show" when a page comes up and "Hide" before it goes. One page
// at a time: pages shown while one is up wait in order. The presenting runs on the global
// scheduler. Main thread only.
namespace Platform {

class ComposedPopup;
class SceneObject;

class ComposedPopupHost final : public ComponentOf<ComposedPopupHost, TaggedBehaviour>, public IUIPointerTarget {
public:
    // The path of the panel under the host's object.
    std::string panel = "Panel";

    ComposedPopupHost() = default;
    // A copy has the settings, never the pages.
    ComposedPopupHost(const ComposedPopupHost& other);
    ~ComposedPopupHost() override;

    static std::shared_ptr<ComposedPopupHost> Find(const std::string& id);

    // Takes the page: shows it now when no page is up, else after the ones before it.
    void Show(const std::shared_ptr<ComposedPopup>& page);
    // The page up, or none.
    std::shared_ptr<ComposedPopup> CurrentPage() const { return page; }
    std::size_t WaitingCount() const { return waiting.size(); }
    std::shared_ptr<SceneObject> Panel() const;

    // A tap on the backdrop beside the panel closes a page that closes on the background.
    bool IsInteractable() const override;
    void OnPointerClick(Vector2 world) override;

    // The tagged behaviour's keys, then "panel".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void OnRegister() override;
    void OnDestroy() override;

private:
    friend class ComposedPopup;

    static Kovrel::Routine Presenting(std::weak_ptr<ComposedPopupHost> self);
    void Build(ComposedPopup& shown);
    void TakeDown(ComposedPopup& shown);

    std::deque<std::shared_ptr<ComposedPopup>> waiting;
    std::shared_ptr<ComposedPopup> page;
    RoutineHandle presenting;
    UIRefreshHook refresh;
};

} // namespace Platform
