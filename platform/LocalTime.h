#pragma once

#include "utility/DateTime.h"

#include <string>

// Dates as the player reads them: a UTC date shown in the device's time zone. Only texts use
// local time; every comparison of dates stays in UTC.
namespace Platform {

class LocalTime {
public:
    // "2024-05-18 14:30:00" in the device's time zone; "-" for a date at or before the year 1 and
    // for one the device cannot show.
    static std::string DateTimeText(Kovrel::DateTime utc);
};

} // namespace Platform
