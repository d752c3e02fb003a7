/*
 * Computes an effect's position frame by frame in two ways: by a speed that accelerates within
 * limits, or by a share of time left that blends start and target. OnFrame must run before
 * GetNextPosition, which reads the state it updates.
 */
#include "board/NodeEffectInterpolator.h"

#include "platform/EngineTime.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KMatchThree::Core {

float NodeEffectInterpolator::FrameTime() { return Platform::EngineTime::Current().DeltaTime(); }

void NodeEffectLinearInterpolator::OnFrame() {
    // The upper limit is raised to the lower one when the span is reversed, since std::clamp
    // requires ordered bounds.
    speed = std::clamp(speed + acceleration * FrameTime(), speedRange.min, std::max(speedRange.min, speedRange.max));
}

Platform::Vector2 NodeEffectLinearInterpolator::GetNextPosition(Platform::Vector2 current, Platform::Vector2 target) {
    // Speed 5 and a frame of 0.1 give a step of 0.5, so a distance of 0.4 ends exactly on the
    // target.
    const float step = speed * FrameTime();
    if (current == target || (step >= 0 && Platform::Vector2::Distance(current, target) <= step))
        return target;
    return Platform::Vector2::MoveTowards(current, target, step);
}

NodeEffectCurveInterpolator::NodeEffectCurveInterpolator(float duration, float offsetLength, float angle)
    : duration(duration) {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    offset = {offsetLength * std::cos(radians), offsetLength * std::sin(radians)};
}

void NodeEffectCurveInterpolator::OnFrame() {
    // A duration of 0 or less arrives at the first frame.
    const float next = duration > 0 ? time - FrameTime() / duration : 0.0f;
    time = std::clamp(next, 0.0f, 1.0f);
}

Platform::Vector2 NodeEffectCurveInterpolator::GetNextPosition(Platform::Vector2, Platform::Vector2 target) {
    const float t = time;
    // The offset ends up weighted by t(1 - t), at most a quarter at t = 0.5: a length of 8 bends
    // the path by 2.
    const Platform::Vector2 bent = target + offset * t;
    return bent * (1 - t) + initialPosition * t;
}

} // namespace KMatchThree::Core
