#pragma once

#include <compare>
#include <cstdint>

// Dates and time spans counted in ticks of 100 nanoseconds; dates from 00:00 on 1 January of
// the year 1, as stored data keeps them.
namespace Kovrel {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    static constexpr TimeSpan FromTicks(std::int64_t t) { return {t}; }
    static constexpr TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * TicksPerSecond)}; }
    static constexpr TimeSpan FromMinutes(double m) { return {static_cast<std::int64_t>(m * TicksPerMinute)}; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
    static constexpr std::int64_t MaxTicks = 3155378975999999999LL;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // The date of the civil calendar day (proleptic Gregorian) at 00:00.
    static DateTime FromDate(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);

    constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
    constexpr TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    // Dates compare by their ticks alone; the kind does not take part.
    constexpr bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

inline DateTime DateTime::FromDate(int year, int month, int day, DateTimeKind kind) {
    // Days from 0001-01-01 by the civil-from-days algorithm, shifted to March-based years.
    int y = year - (month <= 2 ? 1 : 0);
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int mp = (month + 9) % 12;
    int doy = (153 * mp + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    std::int64_t daysFromEpoch0 = static_cast<std::int64_t>(era) * 146097 + doe; // days since 0000-03-01
    std::int64_t days = daysFromEpoch0 - 306;                                      // since 0001-01-01
    return {days * TimeSpan::TicksPerDay, kind};
}

} // namespace Kovrel
