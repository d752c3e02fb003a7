/*
 * Filters vibration and tap requests by shared switches and appends those that pass to one list,
 * which grows until ClearRequests.
 */
#include "platform/HapticPulse.h"

namespace Platform {

HapticPulse::Data& HapticPulse::State() {
    static Data data;
    return data;
}

void HapticPulse::Vibrate(float seconds) {
    auto& state = State();
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!state.enabled || !state.canVibrate || !(seconds > 0))
        return;
    state.requests.push_back({Kind::Vibration, seconds, Style::Peek});
}

void HapticPulse::Tap(Style style) {
    auto& state = State();
    if (!state.enabled || !state.canVibrate || !state.supportsTaps)
        return;
    state.requests.push_back({Kind::Tap, 0, style});
}

} // namespace Platform
