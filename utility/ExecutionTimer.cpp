/*
 * Measures time from construction and turns it into text. Flash stores the time elapsed so far,
 * Report prints the difference between neighbouring checkpoints, and Dispose hands the report on
 * once, with the destructor calling it if nobody has. Stored times are in milliseconds, converted
 * from the clock's reading by a factor of 1000.
 */
#include "utility/ExecutionTimer.h"

#include "utility/IClock.h"
#include "utility/KDebug.h"

#include <charconv>
#include <system_error>

namespace Kovrel::Utilities {

namespace {

// Fixed-point with exactly two decimals, the same on every locale.
std::string TwoDecimals(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
    // A value whose digits do not fit the buffer is reported as "?" and not as a cut number.
    if (error != std::errc()) return "?";
    return std::string(buffer, end);
}

const IClock& ClockOf(const IClock* clock) {
    return clock ? *clock : MonotonicClock();
}

} // namespace

ExecutionTimer::ExecutionTimer(std::string title, std::function<void(const std::string&)> onDispose,
                               const IClock* clock)
    : clock(clock), start(ClockOf(clock).Now()), title(std::move(title)), onDispose(std::move(onDispose)) {}

ExecutionTimer::~ExecutionTimer() {
    // An exception that left a destructor would end the program, so a throwing receiver is caught
    // here.
    try {
        Dispose();
    } catch (...) {
        KDebug::Log::CurrentException();
    }
}

double ExecutionTimer::ElapsedMilliseconds() const {
    return (ClockOf(clock).Now() - start) * 1000.0;
}

void ExecutionTimer::Flash(std::optional<std::string> name) {
    checkpoints.push_back(Checkpoint{ElapsedMilliseconds(), std::move(name)});
}

std::string ExecutionTimer::Report() const {
    double total = ElapsedMilliseconds();
    if (checkpoints.empty()) return title + ": " + TimeUnits(total);
    std::string report = title + ":\nTotal: " + TimeUnits(total);
    // Checkpoints at 5 and 12 ms print as 5.00ms. and 7.00ms.; time after the last one shows only
    // in the total.
    double previous = 0.0;
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        const Checkpoint& checkpoint = checkpoints[i];
        // The number is the position among all checkpoints, named ones included, so an unnamed
        // second one is "Checkpoint1".
        report += "\n" + (checkpoint.name ? *checkpoint.name : "Checkpoint" + std::to_string(i)) + ": " +
                  TimeUnits(checkpoint.time - previous);
        previous = checkpoint.time;
    }
    return report;
}

void ExecutionTimer::Dispose() {
    if (disposed) return;
    // Set before the receiver runs, so a receiver that throws or calls Dispose again does not
    // cause a second report.
    disposed = true;
    std::string report = Report();
    if (onDispose)
        onDispose(report);
    else
        KDebug::Log::Plain(report);
}

std::string ExecutionTimer::TimeUnits(double time) {
    // The lower thresholds are the single-precision values of 0.001 and 0.000001, a hair above them.
    static const double microsecond = static_cast<double>(0.001f);
    static const double nanosecond = static_cast<double>(0.000001f);
    if (time < 0) return "-" + TimeUnits(-time);
    // The unit is chosen before rounding, so 999.999 prints as "1000.00ms." and not as seconds.
    if (time >= 1000) return TwoDecimals(time / 1000) + "s.";
    if (time >= 1) return TwoDecimals(time) + "ms.";
    if (time >= microsecond) return TwoDecimals(time * 1000) + "mcs.";
    if (time >= nanosecond) return TwoDecimals(time * 1000000) + "ns.";
    return time != 0 ? "~0" : "0";
}

} // namespace Kovrel::Utilities
