#pragma once

#include "board/Effect.h"
#include "utility/Span.h"
#include "utility/Vector.h"

// How a node or feed-line motion advances each frame, on the engine's scaled frame time. One per
// effect: the emitter makes it, the motion steps it (OnFrame, then GetNextPosition), and it keeps
// the motion's own state (speed, time left).
namespace KMatchThree::Core {

class NodeEffectInterpolator : public Kovrel::Effects::IEffectCallback {
public:
    virtual void SetInitialPosition(Platform::Vector2 start) = 0;
    // Advances the interpolator's own state by one frame.
    virtual void OnFrame() {}
    virtual Platform::Vector2 GetNextPosition(Platform::Vector2 current, Platform::Vector2 target) = 0;

protected:
    // The engine's scaled frame time.
    static float FrameTime();
};

// A straight motion whose speed starts at the span's minimum and changes by `acceleration` per
// second within the span.
class NodeEffectLinearInterpolator final : public NodeEffectInterpolator {
public:
    NodeEffectLinearInterpolator(Platform::FloatSpan speedRange, float acceleration)
        : speedRange(speedRange), speed(speedRange.min), acceleration(acceleration) {}

    Platform::FloatSpan speedRange;
    float speed;
    float acceleration;

    void SetInitialPosition(Platform::Vector2) override {}
    void OnFrame() override;
    Platform::Vector2 GetNextPosition(Platform::Vector2 current, Platform::Vector2 target) override;
};

// A motion of fixed duration, whatever the distance, bent sideways by an offset that is largest
// midway.
class NodeEffectCurveInterpolator final : public NodeEffectInterpolator {
public:
    // The offset is (offsetLength, 0) turned counter-clockwise by `angle` degrees.
    NodeEffectCurveInterpolator(float duration, float offsetLength, float angle);

    // Runs down from 1 to 0.
    float time = 1;
    float duration;
    Platform::Vector2 offset;
    Platform::Vector2 initialPosition;

    void SetInitialPosition(Platform::Vector2 start) override { initialPosition = start; }
    void OnFrame() override;
    // (1 - t)(target + offset t) + t start: the start at t = 1, the target at t = 0.
    Platform::Vector2 GetNextPosition(Platform::Vector2 current, Platform::Vector2 target) override;
};

} // namespace KMatchThree::Core
