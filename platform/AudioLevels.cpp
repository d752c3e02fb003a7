/*
 * Keeps the two volumes inside 0..1 on every way in, whether from a setter or from stored
 * settings. Both setters go through one helper that marks the settings module dirty only on a real
 * change.
 */
#include "platform/AudioLevels.h"

#include "platform/SettingsStore.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A volume held to 0..1; what is not a number keeps the fallback.
float Held(float value, float fallback) {
    // Tested separately because clamp's comparisons are all false for NaN and would let it
    // through.
    if (std::isnan(value))
        return fallback;
    return std::clamp(value, 0.0f, 1.0f);
}

void Set(float AudioLevels::*level, float volume) {
    auto levels = AudioLevels::Get();
    float held = Held(volume, levels.get()->*level);
    // Compared after holding: a request for 1.5 while the level is 1 becomes 1 and causes no
    // write.
    if (held == levels.get()->*level)
        return;
    levels.get()->*level = held;
    levels->SetDirty();
}

} // namespace

std::shared_ptr<AudioLevels> AudioLevels::Get() { return SettingsStore::Main().Get<AudioLevels>(); }

void AudioLevels::SetMusicVolume(float volume) { Set(&AudioLevels::music, volume); }

void AudioLevels::SetSoundsVolume(float volume) { Set(&AudioLevels::sounds, volume); }

void AudioLevels::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("music", music);
    writer.Write("sounds", sounds);
}

void AudioLevels::Deserialize(Kovrel::Serialization::Reader& reader) {
    // Read into a copy, so that a missing key leaves the member as it was.
    float value = music;
    if (reader.Read("music", value))
        music = Held(value, music);
    value = sounds;
    if (reader.Read("sounds", value))
        sounds = Held(value, sounds);
}

} // namespace Platform
