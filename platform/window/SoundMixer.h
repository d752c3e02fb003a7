#pragma once

#include "platform/Sound.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Renders synthesized sounds into a mono stream of float samples: each playing sound is a voice
// whose waveform glides from its start pitch to its end pitch (evenly in musical pitch) under a
// linear attack and release envelope, scaled by its volume. Voices are summed and the sum is
// clipped to -1 .. 1. The SDL audio sink drives it from its audio callback; it takes no lock of
// its own, so the sink guards every call.
namespace Platform {

class SoundMixer {
public:
    static constexpr std::size_t DefaultVoiceLimit = 32;

    explicit SoundMixer(int sampleRate, std::size_t voiceLimit = DefaultVoiceLimit);

    int SampleRate() const { return sampleRate; }
    // Starts a voice of the sound from its beginning. At the voice limit the oldest voice stops.
    // A sound of no duration or no volume adds nothing.
    void Play(const Sound& sound);
    std::size_t VoiceCount() const { return voices.size(); }

    // Writes the next `frames` samples of the mix (silence when nothing plays); voices that end
    // are dropped.
    void Mix(float* out, std::size_t frames);

    // The envelope of a sound at `time` seconds from its start: 0 .. 1, 0 outside the sound.
    // Attack and release that together exceed the duration are shortened in proportion.
    static float Envelope(const Sound& sound, float time);

private:
    struct Voice {
        Sound sound;
        std::size_t sample = 0;
        std::size_t length = 0;
        // Position in the waveform's cycle, 0 .. 1.
        double phase = 0;
        std::uint32_t noise = 1;
        float held = 0;
    };

    float Next(Voice& voice) const;
    float Frequency(const Sound& sound, float time) const;

    int sampleRate;
    std::size_t voiceLimit;
    std::vector<Voice> voices;
    std::uint32_t seeds = 0x9e3779b9u;
};

} // namespace Platform
