#pragma once

#include "platform/SpaceClock.h"

#include <cstdint>

namespace Platform {

// The engine's frame clock: scaled and unscaled frame time and time, for what runs on engine time
// rather than on a space's clock (the swap animation, node interpolators, real-time waves). One per
// process; whoever runs frames advances it once per frame: the window at FixedFrame, tests and
// headless runners as they step. Main thread only.
class EngineTime final {
public:
    static constexpr float FixedFrame = 1.0f / 60.0f;

    static EngineTime& Current();

    // Steps one frame of `unscaledDelta` real seconds (not negative, finite).
    void Advance(float unscaledDelta);
    // Back to frame 0 at time 0 with scale 1 (tests start from here).
    void Reset();

    float TimeScale() const { return clock.Scale(); }
    void SetTimeScale(float value) { clock.SetScale(value); }
    float DeltaTime() const { return clock.DeltaTime(); }
    float UnscaledDeltaTime() const { return clock.UnscaledDeltaTime(); }
    double Time() const { return clock.Time(); }
    double UnscaledTime() const { return clock.UnscaledTime(); }
    std::int64_t FrameCount() const { return frameCount; }

    // Clocks for waits on engine time.
    const Kovrel::IClock& Scaled() const { return clock; }
    const Kovrel::IClock& Unscaled() const { return clock.Unscaled(); }

private:
    EngineTime() = default;

    SpaceClock clock;
    std::int64_t frameCount = 0;
};

} // namespace Platform
