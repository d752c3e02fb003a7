/*
 * Chases a target that may move, one step per frame, and closes the same way whether the effect
 * arrives or the target is lost. Logic picks the three callbacks out of the set by type, of which
 * only the target provider is required.
 */
#include "presentation/NodeEffect.h"

#include "board/EffectTargetProvider.h"
#include "board/NodeEffectInterpolator.h"
#include "presentation/EffectMotion.h"

namespace Kovrel::Effects {

namespace {

using KMatchThree::Core::EffectTargetProvider;
using KMatchThree::Core::NodeEffectInterpolator;
using KMatchThree::Core::NodeEffectLinearInterpolator;

// Compares squares to save a root: the limit is 0.00001 units.
bool Arrived(Platform::Vector2 point, Platform::Vector2 target) { return (target - point).SqrMagnitude() < 1e-10f; }

Kovrel::Routine Move(std::shared_ptr<EffectTargetProvider> target, std::shared_ptr<NodeEffectInterpolator> interpolator,
                     std::shared_ptr<CompleteCallback> complete, std::shared_ptr<Effect> effect) {
    if (!target || !effect)
        co_return;
    if (!interpolator)
        interpolator = std::make_shared<NodeEffectLinearInterpolator>(Platform::FloatSpan{5, 5}, 0.0f);
    // Must come before the first step, so that the interpolator knows where the motion began.
    interpolator->SetInitialPosition(effect->Position());
    while (target->HasTarget()) {
        // Read once per frame, so the step and the arrival test use the same point even if the
        // target moves.
        const Platform::Vector2 point = target->GetPosition();
        interpolator->OnFrame();
        effect->SetPosition(interpolator->GetNextPosition(effect->Position(), point));
        if (Arrived(effect->Position(), point)) {
            if (target->onReachTarget)
                target->onReachTarget();
            break;
        }
        co_yield Kovrel::NextFrame{};
    }
    if (complete && complete->onComplete)
        complete->onComplete();
    // Neither is waited for: the routine ends with both just started.
    Motion::PlayClip(*effect, "Destroying");
    Motion::PlaySound(*effect, "Destroying");
}

} // namespace

bool NodeEffect::IsSuitable(const EffectBody& body) const { return body.Find<NodeEffectTag>() != nullptr; }

Kovrel::Routine NodeEffect::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks& callbacks,
                                  std::shared_ptr<Effect> effect) const {
    return Move(FindCallback<EffectTargetProvider>(callbacks), FindCallback<NodeEffectInterpolator>(callbacks),
                FindCallback<CompleteCallback>(callbacks), std::move(effect));
}

} // namespace Kovrel::Effects
