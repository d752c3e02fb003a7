#pragma once

#include "platform/RoutineScheduler.h"

// The process-wide routine scheduler of the update loop: start-up, lives, popups and the level
// flow run on it. The frame loop steps it once per frame (see FrameLoop). Main thread only.
namespace Platform {

class GlobalScheduler {
public:
    static RoutineScheduler& Update();
    // Stops every routine (tests, and the end of the game).
    static void Reset();
};

} // namespace Platform
