#pragma once

#include "utility/Routine.h"

#include <memory>
#include <string>
#include <vector>

// The UI's page switcher: which page (Page, by ID) is shown, and the switches between them. A
// switch waits until no page animation runs, then holds an animation token while it hides the
// current page and shows the new one, both at once or both playing their clips side by side; the
// new page is current from the moment the switch starts. Other animations that must not overlap
// a page change (the field sliding in or out) take an animation token too and count as page
// animations until they let it go, so a page change waits for them and they wait for a page
// change. Switches are routines: yield one to wait until the page is shown, or start it on a
// scheduler and go on. One per process; main thread only.
namespace Platform {

class Page;

class PageSwitcher final {
public:
    // Counts as a running page animation from its taking until it is released or destroyed.
    class AnimationToken {
    public:
        AnimationToken() = default;
        AnimationToken(AnimationToken&& other) noexcept;
        AnimationToken& operator=(AnimationToken&& other) noexcept;
        AnimationToken(const AnimationToken&) = delete;
        AnimationToken& operator=(const AnimationToken&) = delete;
        ~AnimationToken() { Release(); }

        bool IsHeld() const { return owner != nullptr; }
        // A second release does nothing.
        void Release();

    private:
        friend class PageSwitcher;
        explicit AnimationToken(PageSwitcher& owner) : owner(&owner) {}

        PageSwitcher* owner = nullptr;
    };

    static PageSwitcher& Current();

    AnimationToken TakeAnimationToken();
    // True while any token is held.
    bool IsAnimating() const { return heldTokens > 0; }

    // Every live page, in the order their objects became live.
    std::vector<std::shared_ptr<Page>> Pages() const;
    // The page with the ID; none when no live page has it.
    std::shared_ptr<Page> GetPage(const std::string& id) const;
    bool HasPage(const std::string& id) const { return GetPage(id) != nullptr; }
    // The first page marked default; none without one.
    std::shared_ptr<Page> DefaultPage() const;
    // The page shown or being shown; none before the first switch (or when it is gone).
    std::shared_ptr<Page> CurrentPage() const;
    // The page that was current before the last switch.
    std::shared_ptr<Page> PreviousPage() const;

    // A switch to the page with the ID. An unknown ID is logged and switches nothing.
    Kovrel::Routine Show(const std::string& id, bool immediate = false);
    Kovrel::Routine ShowPage(std::shared_ptr<Page> page, bool immediate = false);
    Kovrel::Routine ShowDefault(bool immediate = false);
    // A switch back to the previous page; nothing without one.
    Kovrel::Routine GoBack(bool immediate = false);
    // Hides every page at once and forgets the current and previous ones (a new launch, tests).
    void HideAll();

private:
    PageSwitcher() = default;
    static Kovrel::Routine Switch(std::shared_ptr<Page> page, bool immediate);

    int heldTokens = 0;
    std::weak_ptr<Page> current;
    std::weak_ptr<Page> previous;
};

} // namespace Platform
