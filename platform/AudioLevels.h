#pragma once

#include "platform/SaveModule.h"

#include <memory>

// The player's volumes: music and sounds, each from 0 (silent) to 1 (full), full at first. They
// are a module of the game settings, so the next start plays at the levels the player left;
// setting one stores it at once (the settings file is written at the end of the frame). Played
// sounds reach the audio output at the sounds volume. Stored keys "music" and "sounds"; a stored
// value outside 0..1 is held to it, one that is not a number leaves the default. Main thread only.
namespace Platform {

class AudioLevels final : public SaveModule {
public:
    float music = 1;
    float sounds = 1;

    // The module of the main game settings.
    static std::shared_ptr<AudioLevels> Get();
    static float MusicVolume() { return Get()->music; }
    static float SoundsVolume() { return Get()->sounds; }
    // Held to 0..1; the settings are marked for writing when the value changes.
    static void SetMusicVolume(float volume);
    static void SetSoundsVolume(float volume);

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
