#pragma once

#include "platform/AnalyticsEvent.h"
#include "serialization/ISerializable.h"
#include "utility/DelayedAccess.h"
#include "utility/OrderedMap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kovrel {
class Routine;
}

// The developers' analytics sink: every event goes into "DebugAnalytics.ks" in the data
// directory, in the keyed text format, so a session's events can be read back after the run.
// It only works while the development setting is on (PINDLEWOOD_DEVELOPMENT=1, or set by a
// tool or test); a shipped game leaves it inactive and no event reaches it. The file is
// rewritten at most once a second and only after a change, by a routine of the update loop.
// Main thread only.
namespace Kovrel::Analytics {

class DebugAnalyticsIntegration final : public Platform::AnalyticsSink {
public:
    // One recorded event: its name and its segments as texts.
    class AOEvent final : public Serialization::ISerializable {
    public:
        AOEvent() = default;
        explicit AOEvent(std::string name) : name(std::move(name)) {}

        std::string name;
        OrderedMap<std::string, std::string> dict;

        std::optional<std::string> operator[](const std::string& key) const;
        void Set(const std::string& key, std::string text) { dict.Set(key, std::move(text)); }
        bool TryGet(const std::string& key, std::string& text) const;
        auto begin() const { return dict.begin(); }
        auto end() const { return dict.end(); }

        // "name", "time" (the engine's unscaled time when written), "dict". Reading stores the
        // read "time" in the map under "time".
        void Serialize(Serialization::Writer& writer) const override;
        void Deserialize(Serialization::Reader& reader) override;
    };

    // The recorded events, oldest first, and whether they changed since the last write.
    class AOEvents final : public Serialization::ISerializable {
    public:
        AOEvents() { events.reserve(1000); }

        std::vector<std::shared_ptr<AOEvent>> events;
        bool isDirty = false;

        void Add(std::shared_ptr<AOEvent> event);
        void Clear();
        auto begin() const { return events.begin(); }
        auto end() const { return events.end(); }

        // "events".
        void Serialize(Serialization::Writer& writer) const override;
        void Deserialize(Serialization::Reader& reader) override;
    };

    DebugAnalyticsIntegration() = default;

    std::string GetName() const override { return "Debug Analytics"; }
    // In development: loads the file, adds the debug panel's "Clear" and starts the save routine.
    // Otherwise marks itself inactive.
    void Initialize() override;

    void Event(const std::string& name);
    void Event(const std::string& name, const Platform::AnalyticsSegments& segments) override;

    // Writes the events when they changed and the gate is open (one save routine step).
    void SaveIfDue();

    // "DebugAnalytics.ks" in the data directory; none when the folder refuses the name.
    static std::optional<std::filesystem::path> file();
    // The development setting: PINDLEWOOD_DEVELOPMENT=1 at first use, unless set.
    static bool InEditor();
    static void SetInEditor(bool value);

    AOEvents events;

private:
    static Kovrel::Routine SaveRoutine(std::weak_ptr<DebugAnalyticsIntegration> weak);

    // Made at the first save step: the first write passes at once.
    std::optional<Utilities::DelayedAccess> gate;
    bool writeFailed = false;
};

} // namespace Kovrel::Analytics
