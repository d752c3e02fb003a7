#pragma once

#include "platform/EngineTime.h"

// One frame of the game: engine time advances, the global scheduler steps its routines, the live
// spaces (Spaces) step, and at the end of the frame the stores (save data, game settings,
// preferences) write what was marked dirty. The window steps it at its fixed frame; headless
// runners and tests step it themselves. Quit writes what is left. Main thread only.
namespace Platform {

class FrameLoop {
public:
    static void Step(float deltaSeconds = EngineTime::FixedFrame);
    // The end-of-frame work alone.
    static void EndOfFrame();
    static void Quit();
};

} // namespace Platform
