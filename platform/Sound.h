#pragma once

#include "platform/Asset.h"

// A synthesized sound described as plain data: a waveform gliding from one pitch to another
// under an attack and release envelope. The window face renders it into samples for SDL audio;
// headless it is only asked for by name. Bodies carry their sounds under the names the content
// animator asks for ("Destroying", "Landing"); the catalogue holds the sounds of the interface.
namespace Platform {

// Stored as the integer.
enum class SoundWave { Sine = 0, Square = 1, Triangle = 2, Saw = 3, Noise = 4 };

class Sound final : public Asset {
public:
    static constexpr const char* KindName = "Sound";

    SoundWave wave = SoundWave::Sine;
    // Hertz at the start and at the end of the sound.
    float frequency = 440;
    float endFrequency = 440;
    // Seconds.
    float duration = 0.2f;
    float attack = 0.01f;
    float release = 0.1f;
    // 0 .. 1.
    float volume = 0.5f;

    const char* Kind() const override { return KindName; }

    // "name", "wave", "frequency", "endFrequency", "duration", "attack", "release", "volume".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace Platform
