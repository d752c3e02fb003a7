#pragma once

#include "platform/Component.h"

#include <cstdint>

// A particle emitter on a body, as far as play and the headless face need it: it plays for
// `duration` seconds of engine time (or for ever when looping), emits while its emission is on,
// and stays alive while it plays or particles emitted in the last `startLifetime` seconds remain.
// The window may draw its particles; headless it only keeps time. Main thread only.
namespace Platform {

class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    // Stored.
    float duration = 1;
    float startLifetime = 1;
    bool looping = false;

    bool emission = true;
    // The seed of the particles' own draws; set before it plays.
    std::int32_t randomSeed = 0;

    // Starts playing; nothing while it plays, unless it was cleared since it started.
    void Play();
    // Stops emitting; the particles already out live on.
    void Stop();
    // Removes the particles now.
    void Clear();
    bool IsPlaying() const;
    // Playing, or particles remain.
    bool IsAlive() const;

    // The component's keys, then "duration", "startLifetime", "looping".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    // When the last particle came out; below 0 before it ever played.
    double EmittedUntil() const;

    // Engine times at which it started playing, was stopped and was cleared.
    double playedAt = -1;
    double stoppedAt = -1;
    double clearedAt = -1;
    bool playing = false;
};

} // namespace Platform
