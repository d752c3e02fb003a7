#pragma once

#include "platform/ServiceIntegration.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

// Named analytics events with key/value segments ("StorePack_Redeem" with "storeItemID"). An
// event reaches every usable analytics integration (AnalyticsSink) of the integration list, in
// list order; with none, it goes nowhere. Main thread only.
namespace Platform {

using AnalyticsSegments = std::vector<std::pair<std::string, std::string>>;

// An integration that takes analytics events.
class AnalyticsSink : public ServiceIntegration {
public:
    virtual void Event(const std::string& name, const AnalyticsSegments& segments) = 0;

protected:
    AnalyticsSink() = default;
};

class AnalyticsEvent {
public:
    static void Send(const std::string& name, const AnalyticsSegments& segments = {});
};

// The analytics stand-in of this machine: keeps the latest events in memory (the oldest go once
// there are MaxEvents) and shows the last one on the debug panel's group "Analytics".
class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    struct Recorded {
        std::string name;
        AnalyticsSegments segments;
    };
    static constexpr std::size_t MaxEvents = 1000;

    RecordingAnalyticsSink() { active = true; }

    std::string GetName() const override { return "Recorded Analytics"; }
    void Event(const std::string& name, const AnalyticsSegments& segments) override;

    const std::deque<Recorded>& Events() const { return events; }
    void Clear() { events.clear(); }

private:
    std::deque<Recorded> events;
};

} // namespace Platform
