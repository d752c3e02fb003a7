/*
 * Joins the stored vibration setting to the live switch in HapticPulse: Apply copies stored to
 * live, Set writes both and marks the module dirty when the stored value changes.
 */
#include "platform/HapticSettings.h"

#include "platform/HapticPulse.h"
#include "platform/SettingsStore.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Platform {

std::shared_ptr<HapticSettings> HapticSettings::Get() { return SettingsStore::Main().Get<HapticSettings>(); }

void HapticSettings::Apply() { HapticPulse::SetEnabled(Get()->enabled); }

void HapticSettings::Set(bool value) {
    // Set before the comparison, so the live switch is brought in line even when the stored value
    // already matches.
    HapticPulse::SetEnabled(value);
    auto settings = Get();
    if (settings->enabled == value)
        return;
    settings->enabled = value;
    settings->SetDirty();
}

void HapticSettings::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("enabled", enabled); }

void HapticSettings::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("enabled", enabled); }

} // namespace Platform
