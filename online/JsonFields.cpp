/*
 * Moves single members between JSON and typed fields, accepting numbers and booleans sent as text.
 * A missing member leaves its target untouched, so the caller's default stands; null clears an
 * optional target, and a value that does not fit throws JsonFieldError. Targets are written after
 * the checks, so a throw leaves the old value. Dates are held as ticks since 0001-01-01, and two
 * day-count helpers convert between those and calendar fields for DateTimeText and ParseDateTime.
 */
#include "online/JsonFields.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace JsonFields {

namespace {

// Names the JSON type and not the value: The member "status" is null, not a whole number.
[[noreturn]] void Wrong(const char* name, const char* expected, const Json& value) {
    throw JsonFieldError(std::string("The member \"") + name + "\" is " + value.type_name() + ", not " + expected +
                         ".");
}

// The whole text must be a number: "12a", " 5", an empty text and a value beyond 64 bits are
// refused. from_chars takes a minus but no plus, so a leading plus is stepped over first.
bool ParseWhole(const std::string& text, std::int64_t& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    return begin != end && error == std::errc() && stop == end;
}

// Days since 0001-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The 399 makes the division round down for negative
    // years.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11; the unsigned sum wraps round to the right
    // result for -3. (153 * month + 2) / 5 gives the days before that month: 0 for March, 31 for
    // April, 61 for May.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts day 0 from 1 March of year 0 to 1 January of year 1. For 0001-01-01 the year is 0 and
    // doy is 306, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 306;
}

void CivilFromDays(std::int64_t days, std::int64_t& y, unsigned& m, unsigned& d) {
    days += 306;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days before dividing. Day 1460 is the leap day that closes year 3: 1459 /
    // 365 gives 3, where a plain 1460 / 365 would give 4.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, April.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Reads exactly count digits and checks the length first, so callers may probe past the end. The
// value means something only when the result is true.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

void ExpectObject(const Json& json, const char* what) {
    if (!json.is_object())
        throw JsonFieldError(std::string("A ") + what + " is " + json.type_name() + ", not an object.");
}

// Scalars are turned into text: 12 becomes "12" and true becomes "True". Objects and arrays are
// refused.
void Read(const Json& json, const char* name, std::optional<std::string>& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    if (it->is_null())
        out.reset();
    else if (it->is_string())
        out = it->get<std::string>();
    else if (it->is_boolean())
        out = it->get<bool>() ? "True" : "False";
    else if (it->is_number())
        out = it->dump();
    else
        Wrong(name, "a text", *it);
}

void Read(const Json& json, const char* name, std::int32_t& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    std::int64_t value = 0;
    // An unsigned value above the 64-bit signed maximum is capped. Converted directly,
    // 18446744073709551615 would turn into -1 and pass the range test below; capped, it fails
    // there. A fraction such as 5.0 is not an integer and is refused.
    if (it->is_number_integer())
        value = it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(
                                                                              std::numeric_limits<std::int64_t>::max())
                    ? std::numeric_limits<std::int64_t>::max()
                    : it->get<std::int64_t>();
    else if (!(it->is_string() && ParseWhole(it->get<std::string>(), value)))
        Wrong(name, "a whole number", *it);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw JsonFieldError(std::string("The member \"") + name + "\" does not fit a 32-bit number.");
    out = static_cast<std::int32_t>(value);
}

void Read(const Json& json, const char* name, bool& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    // A non-zero integer is true. As text just these four spellings count, so "TRUE" and "1" are
    // refused.
    if (it->is_boolean())
        out = it->get<bool>();
    else if (it->is_number_integer())
        out = it->get<std::int64_t>() != 0;
    else if (it->is_string() && (it->get<std::string>() == "true" || it->get<std::string>() == "True"))
        out = true;
    else if (it->is_string() && (it->get<std::string>() == "false" || it->get<std::string>() == "False"))
        out = false;
    else
        Wrong(name, "a boolean", *it);
}

// Unlike the 32-bit reader, a number beyond the signed 64-bit range goes straight to Wrong, as
// there is no later range test to catch it.
void Read(const Json& json, const char* name, std::optional<std::int64_t>& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    std::int64_t value = 0;
    if (it->is_null())
        out.reset();
    else if (it->is_number_integer() && !(it->is_number_unsigned() &&
                                          it->get<std::uint64_t>() > static_cast<std::uint64_t>(
                                                                         std::numeric_limits<std::int64_t>::max())))
        out = it->get<std::int64_t>();
    else if (it->is_string() && ParseWhole(it->get<std::string>(), value))
        out = value;
    else
        Wrong(name, "a whole number", *it);
}

void Read(const Json& json, const char* name, Kovrel::DateTime& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    std::optional<Kovrel::DateTime> date;
    if (it->is_string())
        date = ParseDateTime(it->get<std::string>());
    // Covers both a value that is not text and a text that is no date.
    if (!date)
        Wrong(name, "a date", *it);
    out = *date;
}

void Read(const Json& json, const char* name, std::optional<Kovrel::DateTime>& out) {
    auto it = json.find(name);
    if (it == json.end())
        return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    // Null is dealt with above, because the plain overload called here refuses it.
    Kovrel::DateTime date;
    Read(json, name, date);
    out = date;
}

// An absent text is written as an explicit null, which the text reader turns back into an absent
// one.
Json Text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

std::string DateTimeText(const Kovrel::DateTime& date) {
    // Ticks below zero are written as the first representable moment, 0001-01-01T00:00:00.
    std::int64_t ticks = date.ticks < 0 ? 0 : date.ticks;
    std::int64_t days = ticks / Kovrel::TimeSpan::TicksPerDay;
    std::int64_t rest = ticks % Kovrel::TimeSpan::TicksPerDay;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    int hour = static_cast<int>(rest / Kovrel::TimeSpan::TicksPerHour);
    int minute = static_cast<int>(rest / Kovrel::TimeSpan::TicksPerMinute % 60);
    int second = static_cast<int>(rest / Kovrel::TimeSpan::TicksPerSecond % 60);
    int fraction = static_cast<int>(rest % Kovrel::TimeSpan::TicksPerSecond);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(y), m, d, hour, minute,
                  second);
    std::string text = buffer;
    // Half a second is 5000000 ticks: ".5000000" is trimmed to ".5". The test for zero keeps at
    // least one digit, so the trimming stops before the point.
    if (fraction != 0) {
        std::snprintf(buffer, sizeof buffer, ".%07d", fraction);
        std::string digits = buffer;
        while (digits.back() == '0')
            digits.pop_back();
        text += digits;
    }
    // Other kinds get no suffix, and ParseDateTime likewise leaves the kind at its default for a
    // text without one.
    if (date.kind == Kovrel::DateTimeKind::Utc)
        text += "Z";
    return text;
}

// Takes a date, optionally followed by a time with optional seconds and fraction, then optionally
// "Z" or an offset. Anything left over makes it fail.
std::optional<Kovrel::DateTime> ParseDateTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test stands before text[4] and text[7] are read; the order of these conditions
    // keeps the indexes in range.
    if (!Digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day))
        return std::nullopt;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not. The table allows 29 days in February and the test below
    // takes the last one away in other years. The month is checked before it indexes the table.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return std::nullopt;
    std::size_t at = 10;
    std::int64_t fraction = 0;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        if (!Digits(text, at + 1, 2, hour) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !Digits(text, at + 4, 2, minute) || hour > 23 || minute > 59)
            return std::nullopt;
        // Steps over the separator, two hour digits, the colon and two minute digits.
        at += 6;
        if (at < text.size() && text[at] == ':') {
            if (!Digits(text, at + 1, 2, second) || second > 59)
                return std::nullopt;
            at += 3;
            if (at < text.size() && text[at] == '.') {
                std::size_t digits = 0;
                ++at;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    // Digits after the seventh are dropped without rounding, but still counted and
                    // stepped over. ".25" gives 25, then five multiplications by ten make 2500000
                    // ticks.
                    if (digits < 7)
                        fraction = fraction * 10 + (text[at] - '0');
                    ++digits;
                    ++at;
                }
                if (digits == 0)
                    return std::nullopt;
                for (std::size_t i = digits; i < 7; ++i)
                    fraction *= 10;
            }
        }
    }
    Kovrel::DateTime date;
    date.ticks = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                     Kovrel::TimeSpan::TicksPerDay +
                 hour * Kovrel::TimeSpan::TicksPerHour + minute * Kovrel::TimeSpan::TicksPerMinute +
                 second * Kovrel::TimeSpan::TicksPerSecond + fraction;
    if (at == text.size())
        return date;
    if (text[at] == 'Z' && at + 1 == text.size()) {
        date.kind = Kovrel::DateTimeKind::Utc;
        return date;
    }
    int offsetHours = 0, offsetMinutes = 0;
    if ((text[at] != '+' && text[at] != '-') || !Digits(text, at + 1, 2, offsetHours))
        return std::nullopt;
    // The colon in an offset is optional: "+02:00" and "+0200" both pass, while "+02" fails for
    // want of minutes.
    std::size_t minutesAt = at + 3 < text.size() && text[at + 3] == ':' ? at + 4 : at + 3;
    if (!Digits(text, minutesAt, 2, offsetMinutes) || minutesAt + 2 != text.size() || offsetHours > 14 ||
        offsetMinutes > 59)
        return std::nullopt;
    std::int64_t offset = offsetHours * Kovrel::TimeSpan::TicksPerHour + offsetMinutes * Kovrel::TimeSpan::TicksPerMinute;
    // A plus offset is ahead of UTC and is taken away: 12:00+02:00 becomes 10:00, and 12:00-05:00
    // becomes 17:00.
    date.ticks -= text[at] == '+' ? offset : -offset;
    // The shift can leave the calendar: 0001-01-01T00:00+01:00 would fall before the first tick
    // and is refused.
    if (date.ticks < 0 || date.ticks > Kovrel::DateTime::MaxTicks)
        return std::nullopt;
    date.kind = Kovrel::DateTimeKind::Utc;
    return date;
}

} // namespace JsonFields
