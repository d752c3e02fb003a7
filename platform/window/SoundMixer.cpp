/*
 * Adds up short synthesized voices, one sample at a time. Play appends a voice with its length in
 * samples and its own noise seed; Mix advances the voices through Next, which combines waveform,
 * glide, envelope and volume. Voices stay in the order they started, and between calls each has at
 * least one sample left to play.
 */
#include "platform/window/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr double TwoPi = 6.283185307179586;

// A state of zero would stay zero for good, so Play seeds each voice with an odd number.
std::uint32_t XorShift(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

// The limit is at least 1, since Play erases the first voice when full and needs one to be there.
SoundMixer::SoundMixer(int rate, std::size_t limit)
    : sampleRate(rate > 0 ? rate : 48000), voiceLimit(std::max<std::size_t>(limit, 1)) {}

void SoundMixer::Play(const Sound& sound) {
    // The negated comparisons also turn away NaN, which fails every comparison.
    if (!(sound.duration > 0) || !(sound.volume > 0) || !std::isfinite(sound.duration)) return;
    if (voices.size() >= voiceLimit) voices.erase(voices.begin());
    Voice voice;
    voice.sound = sound;
    // Rounded up, so even the shortest sound gets one sample: 0.25 s at 48000 Hz is 12000 samples,
    // 0.00001 s is 1.
    voice.length = static_cast<std::size_t>(std::ceil(static_cast<double>(sound.duration) * sampleRate));
    // Each voice draws its own noise, so two noises played together do not cancel or double.
    seeds = seeds * 1664525u + 1013904223u;
    voice.noise = seeds | 1u;
    voices.push_back(std::move(voice));
}

void SoundMixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (auto& voice : voices) {
        // Finished voices are dropped below, so the subtraction cannot wrap around.
        std::size_t count = std::min(frames, voice.length - voice.sample);
        for (std::size_t i = 0; i < count; ++i)
            out[i] += Next(voice);
    }
    std::erase_if(voices, [](const Voice& voice) { return voice.sample >= voice.length; });
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

float SoundMixer::Envelope(const Sound& sound, float time) {
    float duration = sound.duration;
    if (!(duration > 0) || time < 0 || time > duration) return 0;
    float attack = std::max(sound.attack, 0.0f), release = std::max(sound.release, 0.0f);
    if (attack + release > duration) {
        // With attack 0.3, release 0.1 and duration 0.2, fit is 0.5, giving 0.15 and 0.05.
        float fit = duration / (attack + release);
        attack *= fit;
        release *= fit;
    }
    if (attack > 0 && time < attack) return time / attack;
    if (release > 0 && time > duration - release) return std::max(0.0f, (duration - time) / release);
    return 1;
}

float SoundMixer::Frequency(const Sound& sound, float time) const {
    float from = sound.frequency, to = sound.endFrequency;
    float t = std::clamp(time / sound.duration, 0.0f, 1.0f);
    // A ratio glide needs both pitches above zero: 220 to 880 Hz passes 440 halfway. Otherwise the
    // glide is linear, so 0 to 400 passes 200.
    float frequency = from > 0 && to > 0 ? from * std::pow(to / from, t) : from + (to - from) * t;
    // At half the sample rate or below, the phase moves at most half a cycle per sample.
    return std::clamp(frequency, 0.0f, sampleRate / 2.0f);
}

float SoundMixer::Next(Voice& voice) const {
    const Sound& sound = voice.sound;
    float time = static_cast<float>(voice.sample) / static_cast<float>(sampleRate);
    float phase = static_cast<float>(voice.phase);
    float value = 0;
    switch (sound.wave) {
    case SoundWave::Square:
        value = phase < 0.5f ? 1.0f : -1.0f;
        break;
    case SoundWave::Triangle:
        value = 1.0f - 4.0f * std::abs(phase - 0.5f);
        break;
    case SoundWave::Saw:
        value = 2.0f * phase - 1.0f;
        break;
    case SoundWave::Noise:
        value = voice.held;
        break;
    case SoundWave::Sine:
    default:
        value = static_cast<float>(std::sin(TwoPi * voice.phase));
        break;
    }
    double before = voice.phase;
    voice.phase += Frequency(sound, time) / static_cast<double>(sampleRate);
    // Noise takes a new value at every half cycle, so its pitch glides like the other waves.
    if (sound.wave == SoundWave::Noise && std::floor(voice.phase * 2) != std::floor(before * 2))
        voice.held = static_cast<float>(XorShift(voice.noise)) / 2147483648.0f - 1.0f;
    voice.phase -= std::floor(voice.phase);
    ++voice.sample;
    return value * Envelope(sound, time) * std::clamp(sound.volume, 0.0f, 1.0f);
}

} // namespace Platform
