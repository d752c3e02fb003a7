/*
 * Stretches a line from the effect toward a target that may move, holds it, then closes it. Logic
 * picks the callbacks and hands them to Stretch, which ends at once without a target or a line;
 * the interpolator, completion and hold are optional.
 */
#include "presentation/FeedLineEffect.h"

#include "board/EffectTargetProvider.h"
#include "board/NodeEffectInterpolator.h"
#include "platform/ChainLine.h"
#include "platform/SceneObject.h"
#include "presentation/EffectMotion.h"

namespace Kovrel::Effects {

namespace {

using KMatchThree::Core::EffectTargetProvider;
using KMatchThree::Core::NodeEffectInterpolator;
using KMatchThree::Core::NodeEffectLinearInterpolator;

std::shared_ptr<Platform::ChainLine> LineOf(const EffectBody& body) {
    auto object = body.Owner();
    return object ? object->GetComponentInChildren<Platform::ChainLine>(true) : nullptr;
}

Kovrel::Routine Stretch(std::shared_ptr<EffectTargetProvider> target,
                        std::shared_ptr<NodeEffectInterpolator> interpolator, std::shared_ptr<CompleteCallback> complete,
                        std::shared_ptr<FeedLineCallback> hold, std::shared_ptr<Effect> effect) {
    auto body = effect ? effect->effectBody() : nullptr;
    auto line = body ? LineOf(*body) : nullptr;
    if (!target || !line)
        co_return;
    if (!interpolator)
        interpolator = std::make_shared<NodeEffectLinearInterpolator>(Platform::FloatSpan{5, 5}, 0.0f);
    interpolator->SetInitialPosition(effect->Position());
    Platform::Vector2 end = effect->Position();
    // Both ends start at the effect, so the line has no length until the first pass moves point 1.
    line->SetPoints({Platform::Vector2::Zero(), Platform::Vector2::Zero()});
    while (target->HasTarget()) {
        const Platform::Vector2 point = target->GetPosition();
        interpolator->OnFrame();
        end = interpolator->GetNextPosition(end, point);
        // Points are relative to the effect. With the effect at (2, 1) and the end at (5, 5),
        // point 1 is (3, 4) and the tiling length 5.
        line->tilingLength = Platform::Vector2::Distance(effect->Position(), end);
        line->SetPoint(1, end - effect->Position());
        // Squared, so this is a distance of about 0.00001.
        if ((point - end).SqrMagnitude() < 1e-10f) {
            if (target->onReachTarget)
                target->onReachTarget();
            break;
        }
        co_yield Kovrel::NextFrame{};
    }
    // Also reached when the target disappears on the way, whereas onReachTarget is raised on
    // arrival alone.
    if (complete && complete->onComplete)
        complete->onComplete();
    // The flag is read anew each frame, so the line stays until whoever shares the callback clears
    // it.
    if (hold)
        while (hold->hold)
            co_yield Kovrel::NextFrame{};
    // Started first, because the routine below waits for the clip to end.
    Motion::PlaySound(*effect, "Destroying");
    auto closing = Motion::PlayClipAndWait(effect, "Destroying");
    co_yield std::move(closing);
}

} // namespace

bool FeedLineEffect::IsSuitable(const EffectBody& body) const { return body.Find<FeedLineEffectTag>() != nullptr; }

Kovrel::Routine FeedLineEffect::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks& callbacks,
                                      std::shared_ptr<Effect> effect) const {
    return Stretch(FindCallback<EffectTargetProvider>(callbacks), FindCallback<NodeEffectInterpolator>(callbacks),
                   FindCallback<CompleteCallback>(callbacks), FindCallback<FeedLineCallback>(callbacks),
                   std::move(effect));
}

} // namespace Kovrel::Effects
