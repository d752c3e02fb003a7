#include "platform/PageSwitcher.h"

#include <utility>

namespace Platform {

PageSwitcher::AnimationToken::AnimationToken(AnimationToken&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)) {}

PageSwitcher::AnimationToken& PageSwitcher::AnimationToken::operator=(AnimationToken&& other) noexcept {
    if (this != &other) {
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

} // namespace Platform
