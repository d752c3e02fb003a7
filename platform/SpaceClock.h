#pragma once

#include "utility/IClock.h"

namespace Platform {

// The scaled game clock of one space (a level's puzzle space, the level map). It advances only
// when the space steps a frame, by that frame's real step capped at MaxDeltaTime and then scaled,
// so a hitch never turns into one long jump of play while a raised scale (the fast-forward of a
// level's end) always runs that many times as fast. As an IClock it reads the scaled time; waits
// on real time read Unscaled().
class SpaceClock final : public Kovrel::IClock {
public:
    static constexpr float DefaultMaxDeltaTime = 1.0f / 3.0f;

    SpaceClock() = default;
    SpaceClock(const SpaceClock&) = delete;
    SpaceClock& operator=(const SpaceClock&) = delete;

    // Steps one frame of `unscaledDelta` real seconds (not negative, finite).
    void Advance(float unscaledDelta);

    float Scale() const { return scale; }
    // Not negative, finite.
    void SetScale(float value);
    float MaxDeltaTime() const { return maxDeltaTime; }
    // Above zero, finite.
    void SetMaxDeltaTime(float value);

    // The scaled, capped step of the last frame.
    float DeltaTime() const { return deltaTime; }
    // The real step of the last frame.
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    // The sums of those steps since the clock was made.
    double Time() const { return time; }
    double UnscaledTime() const { return unscaledTime; }

    double Now() const override { return time; }
    const Kovrel::IClock& Unscaled() const { return unscaledView; }

private:
    friend class EngineTime;

    // Back to the state of a new clock.
    void Restart() {
        scale = 1.0f;
        maxDeltaTime = DefaultMaxDeltaTime;
        deltaTime = unscaledDeltaTime = 0.0f;
        time = unscaledTime = 0.0;
    }

    class UnscaledView final : public Kovrel::IClock {
    public:
        explicit UnscaledView(const SpaceClock& owner) : owner(owner) {}
        double Now() const override { return owner.unscaledTime; }

    private:
        const SpaceClock& owner;
    };

    float scale = 1.0f;
    float maxDeltaTime = DefaultMaxDeltaTime;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    UnscaledView unscaledView{*this};
};

} // namespace Platform
