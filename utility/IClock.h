#pragma once

// Clocks that waits, time gates and timers measure on. Play runs on stepped clocks (a space's
// scaled clock, the engine's frame time), which advance only when a frame is stepped; time gates and
// timers run on the monotonic clock, which never goes back when the device's date is changed.
// Every user takes its clock from outside, so tests step time instead of sleeping.
namespace Kovrel {

class IClock {
public:
    virtual ~IClock() = default;
    // The current moment in seconds. Only differences between two readings mean anything.
    virtual double Now() const = 0;
};

// The process's monotonic clock (std::chrono::steady_clock).
class SteadyClock final : public IClock {
public:
    double Now() const override;
};

// A clock that moves only when told to; tests and tools step it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double start = 0.0) : now(start) {}
    double Now() const override { return now; }
    void Set(double seconds) { now = seconds; }
    void Advance(double seconds) { now += seconds; }

private:
    double now;
};

// The monotonic clock that time gates and timers read when they are given none: the steady clock,
// unless an override is in place.
const IClock& MonotonicClock();

// Puts `clock` in place of the steady clock as long as it lives, so that gates and timers made
// deep inside game code can be stepped by a test. Main thread only; overrides nest.
class MonotonicClockOverride {
public:
    explicit MonotonicClockOverride(const IClock& clock);
    ~MonotonicClockOverride();
    MonotonicClockOverride(const MonotonicClockOverride&) = delete;
    MonotonicClockOverride& operator=(const MonotonicClockOverride&) = delete;

private:
    const IClock* previous;
};

} // namespace Kovrel
