#pragma once

// The UI's page switcher, as far as play needs it so far: whether a page animation is running.
// Other animations that must not overlap a page change (the field sliding in or out) take an
// animation token and count as page animations until they let it go, so a page change waits for
// them and they wait for a page change. One per process; main thread only.
namespace Platform {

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

private:
    PageSwitcher() = default;

    int heldTokens = 0;
};

} // namespace Platform
