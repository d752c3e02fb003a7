/*
 * Plays synthetic tones through a mixer at a low sample rate and judges the samples that come out.
 * Pitch is read by counting zero crossings, loudness by peaks or single samples, and the end of a
 * voice by silence and the voice count. A mixer carries its voices on from one render to the next,
 * so the order of the Play and Render calls decides which part of a tone a check sees.
 */
#include "platform/window/SoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;

constexpr int Rate = 8000;

// With no attack or release a tone has its full volume from the first sample, which the clipping
// and mixing checks rely on.
Sound Tone(SoundWave wave, float frequency, float endFrequency, float duration, float volume = 0.5f) {
    Sound sound;
    sound.wave = wave;
    sound.frequency = frequency;
    sound.endFrequency = endFrequency;
    sound.duration = duration;
    sound.attack = 0;
    sound.release = 0;
    sound.volume = volume;
    return sound;
}

std::vector<float> Render(SoundMixer& mixer, std::size_t frames) {
    // The 99 lies far outside the clipped range, so a frame the mixer leaves unwritten, or adds to
    // instead of overwriting, shows up even when no voice plays.
    std::vector<float> out(frames, 99.0f);
    mixer.Mix(out.data(), out.size());
    return out;
}

// Upward zero crossings between two samples.
int Cycles(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int count = 0;
    // Zero counts as the upper side, so a wave passing exactly through zero is counted once. A
    // rise at the very first sample has no negative one before it and is missed.
    for (std::size_t i = from + 1; i < to; ++i)
        count += samples[i - 1] < 0 && samples[i] >= 0;
    return count;
}

TEST(SoundMixer, TheEnvelopeRisesHoldsAndFallsWithinTheSound) {
    Sound sound = Tone(SoundWave::Sine, 440, 440, 1.0f);
    sound.attack = 0.2f;
    sound.release = 0.4f;
    struct Case {
        float time;
        float envelope;
    };
    for (Case c : {Case{-0.1f, 0}, Case{0, 0}, Case{0.1f, 0.5f}, Case{0.2f, 1}, Case{0.5f, 1},
                   Case{0.8f, 0.5f}, Case{1.0f, 0}, Case{1.1f, 0}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(SoundMixer::Envelope(sound, c.time), c.envelope, 1e-5f);
    }
    // Attack and release longer than the sound are shortened in proportion: 0.3 and 0.7 of it.
    sound.attack = 0.6f;
    // Together 2 seconds in a 1 second sound, so both are halved: the attack ends at 0.3, and 0.65
    // is halfway through the release.
    sound.release = 1.4f;
    EXPECT_NEAR(SoundMixer::Envelope(sound, 0.15f), 0.5f, 1e-5f);
    EXPECT_NEAR(SoundMixer::Envelope(sound, 0.3f), 1.0f, 1e-5f);
    EXPECT_NEAR(SoundMixer::Envelope(sound, 0.65f), 0.5f, 1e-5f);
}

TEST(SoundMixer, AVoiceLastsItsDurationAtItsPitchAndVolumeThenGoes) {
    SoundMixer mixer(Rate);
    EXPECT_EQ(Render(mixer, 16), std::vector<float>(16, 0.0f));
    mixer.Play(Tone(SoundWave::Sine, 100, 100, 0.5f, 0.5f));
    auto samples = Render(mixer, Rate);
    // Half a second at 100 Hz holds 50 cycles, but the first starts from zero with no negative
    // sample before it, which leaves 49 crossings.
    EXPECT_EQ(Cycles(samples, 0, Rate / 2), 50 - 1);
    float loudest = 0;
    for (std::size_t i = 0; i < Rate / 2; ++i)
        loudest = std::max(loudest, std::fabs(samples[i]));
    // A period is 80 samples, so sample 20 falls on the crest and the peak can be held to a tight
    // tolerance.
    EXPECT_NEAR(loudest, 0.5f, 1e-3f);
    for (std::size_t i = Rate / 2; i < Rate; ++i)
        ASSERT_EQ(samples[i], 0.0f) << i;
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(SoundMixer, PitchGlidesFromTheStartToTheEndFrequency) {
    SoundMixer mixer(Rate);
    mixer.Play(Tone(SoundWave::Square, 200, 800, 1.0f));
    auto samples = Render(mixer, Rate);
    // Evenly in musical pitch: 200 · 4^t Hz, so 200 (4^b - 4^a) / ln 4 cycles between a and b.
    auto expected = [](double a, double b) {
        return 200 * (std::pow(4.0, b) - std::pow(4.0, a)) / std::log(4.0);
    };
    // The three windows expect about 21.5, 40 and 74.7 cycles; one cycle of slack covers those cut
    // at a window's ends. A glide linear in hertz would give about 50 in the middle one.
    EXPECT_NEAR(Cycles(samples, 0, Rate / 10), expected(0, 0.1), 1.0);
    EXPECT_NEAR(Cycles(samples, Rate * 45 / 100, Rate * 55 / 100), expected(0.45, 0.55), 1.0);
    EXPECT_NEAR(Cycles(samples, Rate * 9 / 10, Rate), expected(0.9, 1.0), 1.0);
}

TEST(SoundMixer, VoicesAddUpClipAndMakeWayForNewOnesAtTheLimit) {
    SoundMixer mixer(Rate, 2);
    mixer.Play(Tone(SoundWave::Square, 50, 50, 1.0f, 0.7f));
    mixer.Play(Tone(SoundWave::Square, 50, 50, 1.0f, 0.7f));
    auto loud = Render(mixer, 10);
    // Both squares start high, and 0.7 + 0.7 = 1.4 is cut to 1.
    EXPECT_FLOAT_EQ(loud[0], 1.0f);

    // A third voice ends the oldest; silent and empty sounds add none.
    mixer.Play(Tone(SoundWave::Saw, 50, 50, 0.5f, 0.3f));
    // If this silent sound took a voice it would push out the remaining square. The count would
    // still be 2, so it is the mixed sample below that tells.
    mixer.Play(Tone(SoundWave::Saw, 50, 50, 0.5f, 0.0f));
    mixer.Play(Tone(SoundWave::Saw, 50, 50, 0.0f, 0.3f));
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    auto mixed = Render(mixer, 1);
    // The remaining square is high (0.7) and the saw starts at its bottom (-0.3).
    EXPECT_NEAR(mixed[0], 0.4f, 1e-6f);
}

TEST(SoundMixer, NoiseIsTheSameEveryRunAndDiffersBetweenVoices) {
    auto noise = [] {
        SoundMixer mixer(Rate);
        mixer.Play(Tone(SoundWave::Noise, 2000, 2000, 0.1f));
        return Render(mixer, Rate / 10);
    };
    auto first = noise(), second = noise();
    EXPECT_EQ(first, second);
    float energy = 0;
    for (float sample : first)
        energy += sample * sample;
    EXPECT_GT(energy / static_cast<float>(first.size()), 0.02f);

    // A second voice of the same noise draws other values: together they are not one voice twice.
    Sound quiet = Tone(SoundWave::Noise, 2000, 2000, 0.1f, 0.25f);
    // At volume 0.25 two voices reach 0.5 at most, so any difference from twice the single voice
    // comes from the noise and not from clipping.
    SoundMixer one(Rate), two(Rate);
    one.Play(quiet);
    two.Play(quiet);
    two.Play(quiet);
    auto alone = Render(one, Rate / 10), together = Render(two, Rate / 10);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < alone.size(); ++i)
        differing += std::fabs(together[i] - 2 * alone[i]) > 1e-3f;
    EXPECT_GT(differing, alone.size() / 2);
}

} // namespace
