#pragma once

#include "utility/Event.h"

// Asks every piece of UI that shows game state (labels, buttons, lists) to read it again, after
// a change that did not announce itself (a save import, the launch's end, a booster spent).
// Main thread only.
namespace Platform {

void RefreshAllUI();
// Raised by RefreshAllUI; UI components add themselves while they are enabled.
Kovrel::Event<>& OnRefreshAllUI();

} // namespace Platform
