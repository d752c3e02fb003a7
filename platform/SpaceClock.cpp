/*
 * Advances scaled and real time side by side, rejecting bad values before any field changes.
 */
#include "platform/SpaceClock.h"

#include "utility/Errors.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void SpaceClock::Advance(float unscaledDelta) {
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) throw Kovrel::OutOfRangeError("unscaledDelta");
    unscaledDeltaTime = unscaledDelta;
    // A 0.5 second hitch at scale 2 with the default cap gives 1/3 * 2, about 0.67; unscaledTime
    // still gains 0.5.
    deltaTime = std::min(unscaledDelta, maxDeltaTime) * scale;
    time += deltaTime;
    unscaledTime += unscaledDelta;
}

void SpaceClock::SetScale(float value) {
    if (!std::isfinite(value) || value < 0.0f) throw Kovrel::OutOfRangeError("scale");
    scale = value;
}

void SpaceClock::SetMaxDeltaTime(float value) {
    if (!std::isfinite(value) || value <= 0.0f) throw Kovrel::OutOfRangeError("maxDeltaTime");
    maxDeltaTime = value;
}

} // namespace Platform
