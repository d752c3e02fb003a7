#pragma once

#include "platform/SoundPlayer.h"
#include "platform/window/SoundMixer.h"

#include <cstdint>
#include <memory>
#include <vector>

// The window face's sound output: every sound the game plays is synthesized from its description
// by a SoundMixer inside SDL's audio callback. Made by whoever opens the window and handed to
// SoundPlayer::SetSink; it closes its audio device when it goes. Play is called on the main
// thread and locks the device against the callback.
namespace Platform {

class SdlAudioSink final : public ISoundSink {
public:
    // An open audio output, or none (logged) when the machine has no audio device.
    static std::shared_ptr<SdlAudioSink> Open();

    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void Play(const Sound& sound) override;
    int SampleRate() const { return mixer.SampleRate(); }

private:
    SdlAudioSink();
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    void Fill(float* out, std::size_t frames);

    std::uint32_t device = 0;
    int channels = 1;
    SoundMixer mixer;
    std::vector<float> mono;
};

} // namespace Platform
