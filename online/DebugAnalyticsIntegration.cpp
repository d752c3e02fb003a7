/*
 * Collects named events in memory and mirrors the whole list to a text file while the development
 * setting is on. Initialize reads back the earlier list and then starts a routine that calls
 * SaveIfDue at each step. Event only appends; the write happens later, in that routine. The
 * isDirty flag links the two sides: Add and Clear raise it, a successful write lowers it. The
 * development setting is one process-wide value, so a tool has to set it before Initialize asks
 * for it.
 */
#include "online/DebugAnalyticsIntegration.h"

#include "platform/AtomicFile.h"
#include "platform/DebugOverlay.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/PersistentData.h"
#include "serialization/NumberText.h"
#include "serialization/Serializator.h"
#include "utility/DelayedAccess.h"
#include "utility/KDebug.h"
#include "utility/Routine.h"

#include <cstdlib>
#include <cstring>

namespace Kovrel::Analytics {

namespace {

// Empty means that nobody has read or set the value yet, which InEditor must tell apart from a
// stored false.
std::optional<bool>& InEditorSetting() {
    static std::optional<bool> setting;
    return setting;
}

// A file larger than this is not a debug log of ours.
constexpr std::size_t MaxFileSize = 32u << 20;

} // namespace

std::optional<std::string> DebugAnalyticsIntegration::AOEvent::operator[](const std::string& key) const {
    if (const auto* text = dict.Find(key))
        return *text;
    return std::nullopt;
}

// A missing key leaves the caller's text as it was, so a default put there beforehand survives.
bool DebugAnalyticsIntegration::AOEvent::TryGet(const std::string& key, std::string& text) const {
    const auto* found = dict.Find(key);
    if (!found)
        return false;
    text = *found;
    return true;
}

void DebugAnalyticsIntegration::AOEvent::Serialize(Serialization::Writer& writer) const {
    writer.Write("name", name);
    writer.Write("time", Serialization::NumberText::FormatFloat(
                             static_cast<float>(Platform::EngineTime::Current().UnscaledTime())));
    writer.Write("dict", dict);
}

void DebugAnalyticsIntegration::AOEvent::Deserialize(Serialization::Reader& reader) {
    reader.Read("name", name);
    // A record without "dict" keeps the map it had; entries with a null key are dropped.
    if (reader.FindEntry("dict")) {
        dict.Clear();
        for (auto& [key, text] : reader.ReadDictionary<std::string>("dict"))
            if (key)
                dict.Set(*key, text);
    }
    // Read after the map, because the Clear above would drop it.
    std::string time;
    if (reader.Read("time", time))
        dict.Set("time", std::move(time));
}

void DebugAnalyticsIntegration::AOEvents::Add(std::shared_ptr<AOEvent> event) {
    events.push_back(std::move(event));
    isDirty = true;
}

void DebugAnalyticsIntegration::AOEvents::Clear() {
    events.clear();
    isDirty = true;
}

void DebugAnalyticsIntegration::AOEvents::Serialize(Serialization::Writer& writer) const {
    writer.Write("events", events);
}

// Does not raise isDirty: a list that was just loaded needs no writing back.
void DebugAnalyticsIntegration::AOEvents::Deserialize(Serialization::Reader& reader) {
    if (!reader.FindEntry("events"))
        return;
    events.clear();
    for (auto& event : reader.ReadCollection<std::shared_ptr<AOEvent>>("events"))
        if (event)
            events.push_back(event);
}

void DebugAnalyticsIntegration::Initialize() {
    AnalyticsSink::Initialize();
    if (!InEditor()) {
        active = false;
        return;
    }
    if (auto path = file(); path && std::filesystem::exists(*path))
        if (auto text = Platform::AtomicFile::Read(*path, MaxFileSize))
            Serialization::Serializator::FromTextData(events, *text);

    // The panel action and the routine hold weak pointers, so neither keeps the sink alive.
    std::weak_ptr<DebugAnalyticsIntegration> weak =
        std::static_pointer_cast<DebugAnalyticsIntegration>(shared_from_this());
    Platform::DebugOverlay::AddAction("Debug Analytics", "Clear", [weak] {
        if (auto self = weak.lock())
            self->events.Clear();
    });
    auto routine = SaveRoutine(weak);
    Platform::GlobalScheduler::Update().Start(std::move(routine));
}

void DebugAnalyticsIntegration::Event(const std::string& name) { events.Add(std::make_shared<AOEvent>(name)); }

void DebugAnalyticsIntegration::Event(const std::string& name, const Platform::AnalyticsSegments& segments) {
    auto event = std::make_shared<AOEvent>(name);
    for (const auto& [key, value] : segments)
        event->Set(key, value);
    events.Add(std::move(event));
}

void DebugAnalyticsIntegration::SaveIfDue() {
    // Unscaled time, so a slowed or paused game does not hold up the saves.
    if (!gate)
        gate.emplace(1.0f, Utilities::DelayedAccess::AccessMoment::Delayed, &Platform::EngineTime::Current().Unscaled());
    if (!events.isDirty || writeFailed)
        return;
    // Asked only when there is something to write. After a write at 10.0 s, an event at 10.3 s
    // stays dirty until the gate opens near 11.0 s, then goes out with whatever was added
    // meanwhile.
    if (!gate->GetAccess())
        return;
    auto path = file();
    if (!path || !Platform::PersistentData::EnsureFolder()) {
        writeFailed = true;
        KDebug::Log::Error("Debug analytics stops writing: the data directory cannot hold its file");
        return;
    }
    // Through a temporary file and a rename, so a crash mid-write keeps the previous log.
    if (auto result = Platform::AtomicFile::Write(*path, Serialization::Serializator::ToTextData(events)); !result) {
        // Once: the events stay in memory, and the game goes on without the file.
        writeFailed = true;
        KDebug::Log::Error("Debug analytics stops writing for this run: " + result.error);
        return;
    }
    events.isDirty = false;
}

Kovrel::Routine DebugAnalyticsIntegration::SaveRoutine(std::weak_ptr<DebugAnalyticsIntegration> weak) {
    while (true) {
        // The strong pointer ends with the if statement, before the yield, so the sleeping routine
        // does not own the sink. It finishes at the first step after the sink is gone.
        if (auto self = weak.lock())
            self->SaveIfDue();
        else
            co_return;
        co_yield nullptr;
    }
}

std::optional<std::filesystem::path> DebugAnalyticsIntegration::file() {
    return Platform::PersistentData::PathOf({}, "DebugAnalytics.ks");
}

bool DebugAnalyticsIntegration::InEditor() {
    auto& setting = InEditorSetting();
    if (!setting) {
        const char* value = std::getenv("PINDLEWOOD_DEVELOPMENT");
        // Only the exact text "1" turns it on; "true" or an unset variable gives false. The null
        // check must come first, as strcmp needs a real string. The result is kept, so later
        // changes to the variable have no effect.
        setting = value && std::strcmp(value, "1") == 0;
    }
    return *setting;
}

void DebugAnalyticsIntegration::SetInEditor(bool value) { InEditorSetting() = value; }

} // namespace Kovrel::Analytics
