/*
 * Shows composed popup pages one at a time on a scene object. Show queues a page and starts a
 * Presenting routine if none runs; that routine takes the pages in order through Build, the Show
 * clip, a wait until the page stops being current, the Hide clip and TakeDown, and hides the
 * object once the queue is empty. It holds the host only weakly across its waits, so it must lock
 * and check it again afterwards. OnDestroy closes the page that is up and those still waiting.
 */
#include "platform/ComposedPopupHost.h"

#include "platform/ClipPlayer.h"
#include "platform/ComposedPopup.h"
#include "platform/GlobalScheduler.h"
#include "platform/SceneObject.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"


namespace Platform {

namespace {

// Without a player or the clip the routine is empty, so the popup comes or goes without animation.
Kovrel::Routine Play(const std::shared_ptr<SceneObject>& object, const std::string& clip) {
    auto player = object ? object->GetComponent<ClipPlayer>() : nullptr;
    if (!player || !player->HasClip(clip))
        return {};
    return player->PlayAndWait(clip);
}

} // namespace

// Of the host's own state only the panel name is copied; the queue, the page and the routine stay
// with the original.
ComposedPopupHost::ComposedPopupHost(const ComposedPopupHost& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other), IUIPointerTarget(),
      panel(other.panel) {}

ComposedPopupHost::~ComposedPopupHost() = default;

std::shared_ptr<ComposedPopupHost> ComposedPopupHost::Find(const std::string& id) {
    for (auto& host : TaggedBehaviour::Find<ComposedPopupHost>(id))
        if (!host->IsDestroyed())
            return host;
    return nullptr;
}

std::shared_ptr<SceneObject> ComposedPopupHost::Panel() const {
    auto object = Owner();
    return object ? object->Find(panel) : nullptr;
}

void ComposedPopupHost::Show(const std::shared_ptr<ComposedPopup>& shown) {
    if (!shown || shown->queued)
        return;
    shown->queued = true;
    shown->host = std::static_pointer_cast<ComposedPopupHost>(shared_from_this());
    waiting.push_back(shown);
    auto& scheduler = GlobalScheduler::Update();
    // A second routine would put two pages on the same panel at once; a running one picks the new
    // page up from the queue.
    if (!scheduler.IsRunning(presenting))
        presenting = scheduler.Start(Presenting(std::static_pointer_cast<ComposedPopupHost>(shared_from_this())));
}

void ComposedPopupHost::Build(ComposedPopup& shown) {
    auto object = Owner();
    auto content = Panel();
    object->SetActive(true);
    // Over every other host and page of its canvas.
    object->SetAsLastSibling();
    if (!content) {
        Kovrel::KDebug::Log::Error("The composed popup host \"" + ID() + "\" has no panel \"" + panel + "\"");
        // `current` stays false, so Presenting skips the clips and the wait and goes straight to
        // TakeDown.
        shown.closed = true;
        return;
    }
    // Walks a copy, since destroying a child may change the list being walked.
    for (auto& leftover : std::vector(content->Children()))
        leftover->Destroy();
    // Set before Building: AddElement puts elements under Content, and a Close in there must find
    // `current` true.
    shown.content = content;
    shown.current = shown.shown = true;
    try {
        shown.Building();
    } catch (...) {
        Kovrel::KDebug::Log::CurrentException();
        // A page that failed to build is taken down without its clips, and the next one follows.
        shown.current = false;
    }
    UILayoutGroup::RebuildAll(*content);
    std::weak_ptr<Component> self = weak_from_this();
    refresh.Start([self] {
        auto host = std::static_pointer_cast<ComposedPopupHost>(self.lock());
        if (host && host->page && host->page->shown)
            host->page->Refresh();
    });
}

void ComposedPopupHost::TakeDown(ComposedPopup& shown) {
    // Stopped first, so no Refresh reaches a page whose elements are going.
    refresh.Stop();
    if (auto content = shown.Content())
        for (auto& element : std::vector(content->Children()))
            element->Destroy();
    shown.content.reset();
    shown.current = shown.shown = false;
    // The state is final before OnClosed, so the hook sees a closed page with no content.
    shown.closed = true;
    shown.OnClosed();
}

Kovrel::Routine ComposedPopupHost::Presenting(std::weak_ptr<ComposedPopupHost> self) {
    for (;;) {
        auto host = self.lock();
        if (!host || host->IsDestroyed())
            co_return;
        if (host->waiting.empty()) {
            host->page.reset();
            host->presenting = {};
            if (auto object = host->Owner())
                object->SetActive(false);
            co_return;
        }
        auto shown = host->waiting.front();
        host->waiting.pop_front();
        // Stored before Build, which activates the object: OnRegister hides the object when it
        // finds no page.
        host->page = shown;
        host->Build(*shown);
        auto object = host->Owner();
        host.reset();
        if (shown->current) {
            // Named before they are yielded: g++ 12 destroys temporaries of a co_yield twice.
            auto showing = Play(object, "Show");
            // A Close during this clip takes effect once the clip has ended.
            co_yield showing;
            auto up = [self, shown] {
                auto held = self.lock();
                return shown->current && held && !held->IsDestroyed();
            };
            co_yield Kovrel::WaitWhile(up);
            if (auto held = self.lock(); held && !held->IsDestroyed()) {
                held.reset();
                auto hiding = Play(object, "Hide");
                co_yield hiding;
            }
        }
        host = self.lock();
        if (!host || host->IsDestroyed())
            co_return;
        host->TakeDown(*shown);
        host->page.reset();
    }
}

bool ComposedPopupHost::IsInteractable() const { return page && page->current && IsActiveAndEnabled(); }

void ComposedPopupHost::OnPointerClick(Vector2 world) {
    if (!page || !page->current || !page->closeOnBackground)
        return;
    // Clicks on the panel itself are ignored. Without a panel or its UIRect no click counts as
    // inside, so a click anywhere closes the page.
    if (auto content = Panel())
        if (auto rect = content->GetComponent<UIRect>(); rect && rect->WorldRect().Contains(world))
            return;
    page->Close();
}

void ComposedPopupHost::OnRegister() {
    TaggedBehaviour::OnRegister();
    // Up only while a page is.
    if (auto object = Owner(); object && !page)
        object->SetActive(false);
}

void ComposedPopupHost::OnDestroy() {
    refresh.Stop();
    // WaitClosed watches `closed`, so a page dropped unmarked would leave its waiters hanging.
    for (auto& pending : waiting)
        pending->closed = true;
    waiting.clear();
    if (page) {
        page->current = page->shown = false;
        page->closed = true;
        page->content.reset();
    }
    page.reset();
    TaggedBehaviour::OnDestroy();
}

void ComposedPopupHost::Serialize(Kovrel::Serialization::Writer& writer) const {
    TaggedBehaviour::Serialize(writer);
    writer.Write("panel", panel);
}

void ComposedPopupHost::Deserialize(Kovrel::Serialization::Reader& reader) {
    TaggedBehaviour::Deserialize(reader);
    reader.Read("panel", panel);
}

} // namespace Platform
