/*
 * Answers what the current UTC date is from the active time integration or, when none is active,
 * from one shared device clock built on first use and marked active.
 */
#include "platform/TimeSource.h"

#include <chrono>

namespace Platform {

std::shared_ptr<TimeSource> TimeSource::Find() {
    if (auto active = ServiceIntegration::GetActive<TimeSource>())
        return active;
    return DeviceClock::Instance();
}

const std::shared_ptr<DeviceClock>& DeviceClock::Instance() {
    static const std::shared_ptr<DeviceClock> clock = [] {
        auto made = std::make_shared<DeviceClock>();
        made->active = true;
        return made;
    }();
    return clock;
}

Kovrel::DateTime DeviceClock::UtcNow() const {
    // Ticks of 100 ns from 0001-01-01 to the Unix epoch.
    constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // Dividing nanoseconds by 100 gives ticks and drops the remainder: one second, 1,000,000,000
    // ns, adds 10,000,000 ticks.
    return {UnixEpochTicks + since / 100, Kovrel::DateTimeKind::Utc};
}

} // namespace Platform
