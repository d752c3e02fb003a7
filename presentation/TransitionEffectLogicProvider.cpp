/*
 * Moves an effect's body from where it stands to the callback's destination, frame by frame, with
 * the tuning stored on the body. Logic looks up the tuning and the callback and hands both to
 * Glide, a coroutine that draws its random values once, steps until the path is done, then plays
 * the arrival and reports completion. The tuning's Serialize and Deserialize share their key names
 * and must change together.
 */
#include "presentation/TransitionEffectLogicProvider.h"

#include "platform/SpaceClock.h"
#include "presentation/EffectMotion.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace Kovrel::Effects {

void TransitionEffectInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("speed", speed);
    writer.Write("offsetDistace", offsetDistace);
    writer.Write("offsetAngle", offsetAngle);
    writer.Write("easing", easing.GetKind());
    writer.Write("scale", scale);
    writer.Write("rotate", rotate);
}

void TransitionEffectInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("speed", speed);
    reader.Read("offsetDistace", offsetDistace);
    reader.Read("offsetAngle", offsetAngle);
    auto kind = easing.GetKind();
    reader.Read("easing", kind);
    easing = kind;
    // Without a stored "scale" the current curve stays; a stored one replaces it whole, since
    // appending to the old points would mix two curves.
    if (reader.FindEntry("scale")) {
        scale.clear();
        for (float value : reader.ReadCollection<float>("scale"))
            scale.push_back(value);
    }
    reader.Read("rotate", rotate);
}

} // namespace Kovrel::Effects

namespace KMatchThree::Core {

namespace {

using namespace Kovrel::Effects;
using Platform::Vector2;

// Without tuning or a clock it ends at once, and neither setupBody nor onComplete runs.
Kovrel::Routine Glide(std::shared_ptr<TransitionEffectInfo> info, std::shared_ptr<TransitionCallback> callback,
                      std::shared_ptr<Effect> effect) {
    const Platform::SpaceClock* clock = effect ? effect->Clock() : nullptr;
    if (!info || !clock)
        co_return;
    // A default callback stands in for a missing one, so the glide still runs, to that callback's
    // default destinationPoint.
    if (!callback)
        callback = std::make_shared<TransitionCallback>();
    if (callback->setupBody)
        callback->setupBody(effect->Body());
    auto& random = effect->Random();
    const Vector2 start = effect->Position();
    const Vector2 destination = callback->destinationPoint;
    // The three draws come from one generator, so their order decides which value each gets;
    // reordering them changes the path for the same generator state.
    const float offsetAngle = random.Range(info->offsetAngle.min, info->offsetAngle.max);
    const float offsetLength = random.Range(info->offsetDistace.min, info->offsetDistace.max);
    const float pathSpeed = random.Range(info->speed.min, info->speed.max);
    const Vector2 offset = Motion::Unit(offsetAngle) * offsetLength;
    // Progress per second, taking the straight distance plus the bend's length as the path's
    // length: distance 8, bend 2 and speed 5 give 5 / 10 = 0.5, an arrival after two seconds.
    const float rate = pathSpeed / ((destination - start).Magnitude() + offset.Magnitude());
    // A path of no length has no rate to move by: it is there after its first frame.
    const bool instant = !std::isfinite(rate);
    float t = 0;
    while (true) {
        const float eased = info->easing.Evaluate(t);
        const Vector2 before = effect->Position();
        // The bend fades with the raw t, so the aim ends exactly on the destination. From (0, 0)
        // to (8, 0) with offset (0, 2), linear easing at t = 0.5 aims at (8, 1) and stands at (4,
        // 0.5).
        const Vector2 bent = destination + offset * (1 - t);
        effect->SetPosition(Vector2::LerpUnclamped(start, bent, std::clamp(eased, 0.0f, 1.0f)));
        // The size follows the unclamped progress, so an easing that overshoots 1 shows in the
        // size but not in the position.
        Motion::SetSize(*effect, Motion::EvaluateCurve(info->scale, eased));
        // A frame without movement has no direction to take, so the body keeps the one it had.
        if (info->rotate && effect->Position() != before)
            Motion::SetDirection(*effect, Motion::AngleOf(effect->Position() - before));
        co_yield Kovrel::NextFrame{};
        t += clock->DeltaTime() * rate;
        // NaN counts as there, as does the end of the path.
        if (instant || !(t < 1))
            break;
    }
    // The loop leaves before drawing its last step, so the end position and size are set here.
    effect->SetPosition(destination);
    Motion::SetSize(*effect, Motion::EvaluateCurve(info->scale, 1));
    Motion::PlaySound(*effect, "Hit");
    auto hit = Motion::PlayClipAndWait(effect, "Hit");
    co_yield std::move(hit);
    if (callback->onComplete)
        callback->onComplete();
}

} // namespace

bool TransitionEffectLogicProvider::IsSuitable(const EffectBody& body) const {
    return body.Find<TransitionEffectInfo>() != nullptr;
}

Kovrel::Routine TransitionEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>,
                                                     const EffectCallbacks& callbacks,
                                                     std::shared_ptr<Effect> effect) const {
    // The body is taken before the call because the effect is moved away among the arguments.
    auto body = effect ? effect->effectBody() : nullptr;
    return Glide(body ? body->Find<TransitionEffectInfo>() : nullptr, FindCallback<TransitionCallback>(callbacks),
                 std::move(effect));
}

} // namespace KMatchThree::Core
