/*
 * Shares one event, created on first use, between raiser and listeners.
 */
#include "platform/RefreshAllUI.h"

namespace Platform {

Kovrel::Event<>& OnRefreshAllUI() {
    static Kovrel::Event<> event;
    return event;
}

void RefreshAllUI() { OnRefreshAllUI().Raise(); }

} // namespace Platform
