/*
 * Works as a time gate around one stored number, the clock reading at which it next opens. The
 * constructor picks the first reading, and GetAccess compares it with the clock and moves it on
 * through ResetTimer. Each interval is counted from the access that passed, so a late caller gets
 * one pass and no catch-up passes.
 */
#include "utility/DelayedAccess.h"

#include "utility/Errors.h"
#include "utility/IClock.h"
#include "utility/KRandom.h"

#include <cmath>

namespace Kovrel::Utilities {

namespace {

// A span beyond this (about 31 000 years) is no interval a game waits for.
constexpr double MaxMilliseconds = 1e15;

std::int64_t WholeMilliseconds(float seconds) {
    double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(std::abs(milliseconds) <= MaxMilliseconds)) throw OutOfRangeError("delay");
    return static_cast<std::int64_t>(milliseconds);
}

} // namespace

DelayedAccess::DelayedAccess(float delay, AccessMoment moment, const IClock* clock)
    : clock(clock), timeSpanMilliseconds(WholeMilliseconds(delay)) {
    switch (moment) {
    case AccessMoment::Unsync: {
        float part = KRandom::main()->Range(0.0f, delay);
        nextTime = Now() + static_cast<double>(WholeMilliseconds(part)) / 1000.0;
        break;
    }
    case AccessMoment::ThisMoment:
        ResetTimer();
        break;
    case AccessMoment::Delayed:
        // The reading keeps its initial value, the lowest double, so the first access passes.
        break;
    }
}

double DelayedAccess::Now() const {
    return clock ? clock->Now() : MonotonicClock().Now();
}

bool DelayedAccess::GetAccess() {
    if (Now() < nextTime) return false;
    ResetTimer();
    return true;
}

void DelayedAccess::ResetTimer() {
    nextTime = Now() + static_cast<double>(timeSpanMilliseconds) / 1000.0;
}

} // namespace Kovrel::Utilities
