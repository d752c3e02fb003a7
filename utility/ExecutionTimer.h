#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel {
class IClock;
}

namespace Kovrel::Utilities {

// A stopwatch with named checkpoints that writes a text report when it is disposed (the level
// catalogue's load at start-up measures itself with one). It reads a monotonic clock, the
// process's unless given its own. One thread at a time.
class ExecutionTimer {
public:
    struct Checkpoint {
        double time;                     // milliseconds since the start
        std::optional<std::string> name; // none: reported as "Checkpoint" and its position
    };

    // The report goes to `onDispose`, or, when there is none, to the log hub as a plain message.
    // `clock` must outlive the timer; none means the monotonic clock.
    explicit ExecutionTimer(std::string title = "Execution",
                            std::function<void(const std::string&)> onDispose = {},
                            const IClock* clock = nullptr);
    // Disposes the timer if that has not been done; a failing receiver is logged, never thrown.
    ~ExecutionTimer();
    ExecutionTimer(const ExecutionTimer&) = delete;
    ExecutionTimer& operator=(const ExecutionTimer&) = delete;

    void Flash(std::optional<std::string> name = std::nullopt);
    // Builds the report and hands it on; later calls do nothing.
    void Dispose();
    // The report as it would read now.
    std::string Report() const;

    const std::vector<Checkpoint>& Checkpoints() const { return checkpoints; }

    // The text of a duration in milliseconds: "1.50s.", "12.00ms.", "500.00mcs.", "3.00ns.",
    // "~0" below a nanosecond, "0" for none; negative durations get a leading "-".
    static std::string TimeUnits(double time);

private:
    double ElapsedMilliseconds() const;

    const IClock* clock;
    double start;
    std::string title;
    std::function<void(const std::string&)> onDispose;
    std::vector<Checkpoint> checkpoints;
    bool disposed = false;
};

} // namespace Kovrel::Utilities
