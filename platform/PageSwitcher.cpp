/*
 * Runs page switches one after another by counting animation tokens. The public methods pick the
 * target page at the call and hand it to Switch, a coroutine that waits until the count is zero,
 * takes a token and moves the pages. Current and previous page are weak references, so the
 * switcher keeps no page alive.
 */
#include "platform/PageSwitcher.h"

#include "platform/Page.h"
#include "platform/RoutineScheduler.h"
#include "utility/KDebug.h"

#include <utility>

namespace Platform {

// The source is left empty, so one taken token lowers the count only once.
PageSwitcher::AnimationToken::AnimationToken(AnimationToken&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)) {}

PageSwitcher::AnimationToken& PageSwitcher::AnimationToken::operator=(AnimationToken&& other) noexcept {
    if (this != &other) {
        // The token held so far is given back first; otherwise its count would never drop and
        // later switches would wait for ever. The self check keeps a move onto itself from
        // releasing it.
        Release();
        owner = std::exchange(other.owner, nullptr);
    }
    return *this;
}

void PageSwitcher::AnimationToken::Release() {
    if (auto* held = std::exchange(owner, nullptr))
        --held->heldTokens;
}

PageSwitcher& PageSwitcher::Current() {
    static PageSwitcher current;
    return current;
}

PageSwitcher::AnimationToken PageSwitcher::TakeAnimationToken() {
    ++heldTokens;
    return AnimationToken(*this);
}

std::vector<std::shared_ptr<Page>> PageSwitcher::Pages() const { return TaggedBehaviour::All<Page>(); }

std::shared_ptr<Page> PageSwitcher::GetPage(const std::string& id) const {
    for (auto& page : TaggedBehaviour::Find<Page>(id))
        if (!page->IsDestroyed())
            return page;
    return nullptr;
}

std::shared_ptr<Page> PageSwitcher::DefaultPage() const {
    for (auto& page : Pages())
        if (page->isDefault && !page->IsDestroyed())
            return page;
    return nullptr;
}

// Two checks are needed: the reference may have expired, or something else may still hold a page
// that is already destroyed.
std::shared_ptr<Page> PageSwitcher::CurrentPage() const {
    auto page = current.lock();
    return page && !page->IsDestroyed() ? page : nullptr;
}

std::shared_ptr<Page> PageSwitcher::PreviousPage() const {
    auto page = previous.lock();
    return page && !page->IsDestroyed() ? page : nullptr;
}

Kovrel::Routine PageSwitcher::Show(const std::string& id, bool immediate) {
    auto page = GetPage(id);
    if (!page) {
        Kovrel::KDebug::Log::Error("No page \"" + id + "\" to show");
        return {};
    }
    return Switch(std::move(page), immediate);
}

Kovrel::Routine PageSwitcher::ShowPage(std::shared_ptr<Page> page, bool immediate) {
    if (!page)
        return {};
    return Switch(std::move(page), immediate);
}

Kovrel::Routine PageSwitcher::ShowDefault(bool immediate) {
    auto page = DefaultPage();
    if (!page) {
        Kovrel::KDebug::Log::Error("No page is marked default");
        return {};
    }
    return Switch(std::move(page), immediate);
}

// With no previous page, ShowPage gets null and returns an empty routine.
Kovrel::Routine PageSwitcher::GoBack(bool immediate) { return ShowPage(PreviousPage(), immediate); }

// Tokens are not touched, so a held one still counts as a running animation.
void PageSwitcher::HideAll() {
    for (auto& page : Pages())
        page->HideAtOnce();
    current.reset();
    previous.reset();
}

Kovrel::Routine PageSwitcher::Switch(std::shared_ptr<Page> page, bool immediate) {
    auto& switcher = Current();
    // Named before it is yielded: g++ 12 destroys a capturing lambda made in the yield twice.
    auto animating = [&switcher] { return switcher.IsAnimating(); };
    co_yield Kovrel::WaitWhile(animating);
    // The page may have been destroyed during the wait. In that case nothing has changed yet,
    // neither the current page nor the token count.
    if (page->IsDestroyed())
        co_return;
    // No yield lies between the end of the wait and this line, so no other switch can slip in. The
    // token is a local of the coroutine and is released when the coroutine ends or is destroyed.
    auto token = switcher.TakeAnimationToken();
    auto old = switcher.CurrentPage();
    // Showing the current page again keeps the previous one. After A then B, previous is A; going
    // back makes A current and B previous.
    if (old != page) {
        switcher.previous = old;
        switcher.current = page;
    }
    if (immediate) {
        if (old && old != page)
            old->HideAtOnce();
        page->ShowAtOnce();
        co_return;
    }
    std::vector<Kovrel::Routine> moves;
    if (old && old != page)
        moves.push_back(old->Hiding());
    // A page that is current and already shown gets no move, so its "Show" clip does not restart.
    if (!page->IsShown() || old != page)
        moves.push_back(page->Showing());
    // Moves with nothing left to run, such as hiding an inactive page, are dropped before the rest
    // run side by side.
    std::erase_if(moves, [](const Kovrel::Routine& move) { return move.IsDone(); });
    auto both = RoutineScheduler::Parallel(std::move(moves));
    co_yield both;
}

} // namespace Platform
