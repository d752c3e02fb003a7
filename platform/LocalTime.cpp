/*
 * Turns a UTC tick count into local date text by way of Unix seconds, answering "-" wherever a
 * step fails.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace Platform {

std::string LocalTime::DateTimeText(Kovrel::DateTime utc) {
    constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
    if (utc.ticks <= 0)
        return "-";
    // A date 90 seconds past the epoch gives 90.
    std::time_t seconds = static_cast<std::time_t>((utc.ticks - UnixEpochTicks) / Kovrel::TimeSpan::TicksPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return "-";
    char buffer[32];
    // strftime answers 0 when the text does not fit the buffer.
    if (std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return "-";
    return buffer;
}

} // namespace Platform
