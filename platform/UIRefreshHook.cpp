/*
 * Keeps at most one registration with the refresh event, removing the earlier one before adding
 * another.
 */
#include "platform/UIRefreshHook.h"

#include "platform/RefreshAllUI.h"

namespace Platform {

void UIRefreshHook::Start(std::function<void()> refresh) {
    Stop();
    token = OnRefreshAllUI().Add(std::move(refresh));
}

void UIRefreshHook::Stop() {
    if (token)
        OnRefreshAllUI().Remove(*token);
    token.reset();
}

} // namespace Platform
