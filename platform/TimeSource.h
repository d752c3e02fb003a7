#pragma once

#include "platform/ServiceIntegration.h"
#include "utility/DateTime.h"

#include <memory>
#include <optional>

// A source of the current UTC date: a network-time integration when one is active, else the
// device's clock. Lives and other waits that must run while the app is closed count on it. A
// source may not know the time yet (a network source before its first answer): HasTime is false
// and UtcNow is not to be read. Tests and tools step a ManualTimeSource.
namespace Platform {

class TimeSource : public ServiceIntegration {
public:
    virtual bool HasTime() const = 0;
    virtual Kovrel::DateTime UtcNow() const = 0;

    // The active time integration, else the device clock.
    static std::shared_ptr<TimeSource> Find();
};

// The device's clock, in UTC; it always has a time. Not an item of the storage.
class DeviceClock final : public TimeSource {
public:
    static const std::shared_ptr<DeviceClock>& Instance();

    std::string GetName() const override { return "Device Clock"; }
    bool HasTime() const override { return true; }
    Kovrel::DateTime UtcNow() const override;
};

// A clock that has the time it is given, and none until then.
class ManualTimeSource final : public TimeSource {
public:
    ManualTimeSource() { active = true; }
    explicit ManualTimeSource(Kovrel::DateTime now) : now(now) { active = true; }

    std::string GetName() const override { return "Manual Clock"; }
    bool HasTime() const override { return now.has_value(); }
    Kovrel::DateTime UtcNow() const override { return now.value_or(Kovrel::DateTime{}); }

    void Set(Kovrel::DateTime value) { now = value; }
    void Advance(Kovrel::TimeSpan span) { now = UtcNow() + span; }
    void Forget() { now.reset(); }

private:
    std::optional<Kovrel::DateTime> now;
};

} // namespace Platform
