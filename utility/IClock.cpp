/*
 * Reads seconds from the steady clock and chooses the clock that gates and timers see, through one
 * shared override pointer.
 */
#include "utility/IClock.h"

#include <chrono>

namespace Kovrel {

static_assert(std::chrono::steady_clock::is_steady, "time gates need a clock that never goes back");

namespace {
const IClock* overrideClock = nullptr;
}

double SteadyClock::Now() const {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

const IClock& MonotonicClock() {
    static const SteadyClock steady;
    return overrideClock ? *overrideClock : steady;
}

MonotonicClockOverride::MonotonicClockOverride(const IClock& clock) : previous(overrideClock) {
    overrideClock = &clock;
}

MonotonicClockOverride::~MonotonicClockOverride() {
    // Puts back the pointer saved at construction, so nested overrides must end in reverse order.
    overrideClock = previous;
}

} // namespace Kovrel
