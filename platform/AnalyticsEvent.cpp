/*
 * Send hands each event straight to the usable sinks, with no queue in between. The recording sink
 * keeps a bounded history and turns the newest event into one line of text for the debug panel.
 */
#include "platform/AnalyticsEvent.h"

#include "platform/DebugOverlay.h"

namespace Platform {

void AnalyticsEvent::Send(const std::string& name, const AnalyticsSegments& segments) {
    for (auto& integration : ServiceIntegration::All())
        if (auto sink = std::dynamic_pointer_cast<AnalyticsSink>(integration); sink && sink->IsUsable())
            sink->Event(name, segments);
}

void RecordingAnalyticsSink::Event(const std::string& name, const AnalyticsSegments& segments) {
    // Dropping the oldest before appending keeps the history at MaxEvents or fewer.
    if (events.size() >= MaxEvents)
        events.pop_front();
    events.push_back({name, segments});
    std::string shown = name;
    for (auto& [key, value] : segments)
        shown += " " + key + "=" + value;
    DebugOverlay::SetEntry("Analytics", "Last Event", std::move(shown));
}

} // namespace Platform
