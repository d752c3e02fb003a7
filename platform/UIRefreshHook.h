#pragma once

#include "utility/Event.h"

#include <functional>
#include <optional>

// Keeps one piece of UI in the refresh of all UI (RefreshAllUI) while it is shown: a component
// starts its hook when it is enabled and stops it when it is disabled, so hidden pages, popups
// and lists are not refreshed. Copies start unhooked. Main thread only.
namespace Platform {

class UIRefreshHook {
public:
    UIRefreshHook() = default;
    UIRefreshHook(const UIRefreshHook&) {}
    UIRefreshHook& operator=(const UIRefreshHook&) = delete;
    ~UIRefreshHook() { Stop(); }

    // Calls `refresh` on every refresh of all UI from now on (in place of an earlier one).
    void Start(std::function<void()> refresh);
    void Stop();
    bool IsHooked() const { return token.has_value(); }

private:
    std::optional<Kovrel::EventToken> token;
};

} // namespace Platform
