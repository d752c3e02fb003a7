/*
 * Steps one process-wide clock and its frame count together, and resets both together.
 */
#include "platform/EngineTime.h"

namespace Platform {

EngineTime& EngineTime::Current() {
    static EngineTime time;
    return time;
}

void EngineTime::Advance(float unscaledDelta) {
    clock.Advance(unscaledDelta);
    ++frameCount;
}

void EngineTime::Reset() {
    clock.Restart();
    frameCount = 0;
}

} // namespace Platform
