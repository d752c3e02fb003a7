/*
 * Opens an SDL output device and feeds it from a mixer on SDL's audio thread. Open starts SDL
 * audio, fits the mixer to the rate the device granted and only then unpauses it. From there SDL
 * calls Callback, which turns bytes into frames for Fill, while Play adds voices to the same mixer
 * under the device lock.
 */
#include "platform/window/SdlAudioSink.h"

#include "utility/KDebug.h"

#include <SDL.h>

#include <string>

namespace Platform {

std::shared_ptr<SdlAudioSink> SdlAudioSink::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Kovrel::KDebug::Log::Error(std::string("No sound: SDL audio cannot start: ") + SDL_GetError());
        return nullptr;
    }
    // Made before the device opens because the callback needs its address. From here on the
    // destructor balances SDL_InitSubSystem, even when opening fails.
    std::shared_ptr<SdlAudioSink> sink(new SdlAudioSink());
    SDL_AudioSpec wanted{}, obtained{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SdlAudioSink::Callback;
    wanted.userdata = sink.get();
    // Rate and channel count may differ from those wanted, but the sample format may not, so
    // Callback can treat the stream as floats.
    sink->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (sink->device == 0) {
        Kovrel::KDebug::Log::Error(std::string("No sound: no audio device: ") + SDL_GetError());
        return nullptr;
    }
    // The device opens paused, so the callback does not run until the mixer fits it.
    sink->channels = obtained.channels > 0 ? obtained.channels : 1;
    sink->mixer = SoundMixer(obtained.freq);
    sink->mono.resize(obtained.samples > 0 ? obtained.samples : 512);
    SDL_PauseAudioDevice(sink->device, 0);
    return sink;
}

SdlAudioSink::SdlAudioSink() : mixer(48000) {}

SdlAudioSink::~SdlAudioSink() {
    // Closing ends the callback before the mixer and buffer it uses are destroyed.
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Play(const Sound& sound) {
    SDL_LockAudioDevice(device);
    mixer.Play(sound);
    SDL_UnlockAudioDevice(device);
}

void SdlAudioSink::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // For example, 4096 bytes are 1024 floats, which in stereo make 512 frames.
    std::size_t samples = static_cast<std::size_t>(bytes) / sizeof(float);
    auto* sink = static_cast<SdlAudioSink*>(self);
    sink->Fill(out, samples / static_cast<std::size_t>(sink->channels));
}

void SdlAudioSink::Fill(float* out, std::size_t frames) {
    if (channels == 1) {
        mixer.Mix(out, frames);
        return;
    }
    // Sized when the device opened; SDL asks for more only if it changed its buffer.
    if (mono.size() < frames) mono.resize(frames);
    mixer.Mix(mono.data(), frames);
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            out[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] = mono[frame];
}

} // namespace Platform
