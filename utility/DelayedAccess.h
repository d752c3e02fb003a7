#pragma once

#include <cstdint>
#include <limits>

namespace Kovrel {
class IClock;
}

namespace Kovrel::Utilities {

// A time gate that lets throttled work through at most once per interval: the field's sliced
// build, sliced routine completion, and the throttled checks of bars, effects and services ask one.
// It reads a monotonic clock (the process's, unless given its own), so changing the device's date
// neither opens nor jams it, and a loop that asks it within one frame still sees real time pass.
// One thread at a time.
class DelayedAccess {
public:
    // How the first access is timed.
    enum class AccessMoment {
        Delayed = 0,    // the first GetAccess passes at once
        ThisMoment = 1, // the interval starts at construction
        Unsync = 2,     // the first access comes after a random part of the interval, so gates made
                        // together do not fire together
    };

    // `delay` in seconds, kept as whole milliseconds (rounded half away from zero). `clock` must
    // outlive the gate; none means the monotonic clock (MonotonicClock()).
    explicit DelayedAccess(float delay, AccessMoment moment = AccessMoment::Delayed,
                           const IClock* clock = nullptr);

    // True, and closed again for the interval, when the gate is open now.
    bool GetAccess();
    // Closes the gate for one interval from now.
    void ResetTimer();

    std::int64_t IntervalMilliseconds() const { return timeSpanMilliseconds; }
    // The earliest clock reading at which the gate opens.
    double NextTime() const { return nextTime; }

private:
    double Now() const;

    const IClock* clock;
    double nextTime = std::numeric_limits<double>::lowest();
    std::int64_t timeSpanMilliseconds = 0;
};

} // namespace Kovrel::Utilities
