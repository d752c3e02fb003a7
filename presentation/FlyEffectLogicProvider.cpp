/*
 * Steers a body towards a moving point frame by frame in two phases, then plays its landing. The
 * first phase turns and accelerates until the body is within the callback's accuracy of the
 * target; the second freezes the target point and glides exactly onto it. Heading, velocity and
 * size carry over from one phase to the next, so the motion has no jump between them. Logic
 * collects the tuning from the body and the callback from the set, and the routine ends at once
 * when either, or the effect's clock, is missing.
 */
#include "presentation/FlyEffectLogicProvider.h"

#include "platform/SpaceClock.h"
#include "presentation/EffectMotion.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/DelayedAccess.h"

#include <algorithm>
#include <cmath>

namespace Kovrel::Effects {

void FlyEffectInfo::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("speed", speed);
    writer.Write("acceleration", acceleration);
    writer.Write("scale", scale);
    writer.Write("rotate", rotate);
}

void FlyEffectInfo::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("speed", speed);
    reader.Read("acceleration", acceleration);
    // An absent "scale" key keeps the curve already held, while a present one replaces it, so an
    // empty list does clear it.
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

// The shared pointers are taken by value: the routine's frame then owns them across every yield,
// and the lambda below can refer to them.
Kovrel::Routine Fly(std::shared_ptr<FlyEffectInfo> info, std::shared_ptr<FlyCallback> callback,
                    std::shared_ptr<Effect> effect) {
    const Platform::SpaceClock* clock = effect ? effect->Clock() : nullptr;
    if (!info || !callback || !clock)
        co_return;
    // On the space clock, not on real time: the target point, and so the slot that is hit,
    // must not depend on how fast the machine runs.
    Kovrel::Utilities::DelayedAccess gate(FlyEffectLogicProvider::RetargetInterval,
                                          Kovrel::Utilities::DelayedAccess::AccessMoment::Delayed, clock);
    if (callback->setupBody)
        callback->setupBody(effect->Body());
    auto& random = effect->Random();
    const float minSpeed = info->speed.min;
    // Raised to at least the minimum because std::clamp needs ordered bounds: a span of 10 to 4
    // flies at a constant 10.
    const float maxSpeed = std::max(info->speed.min, info->speed.max);
    float size = 0;
    float angle = random.Range(0.0f, 360.0f);
    int turn = random.Sign();
    Vector2 velocity = Motion::Unit(angle) * minSpeed;
    // Without a target action the effect's own position is the target. The distance is then 0, so
    // with an accuracy of 0 or more both loops are skipped and the effect arrives where it stands.
    auto pull = [&callback, &effect] { return callback->pullTarget ? callback->pullTarget() : effect->Position(); };
    Vector2 target = pull();
    float angularSpeed = 180;

    while (Vector2::Distance(effect->Position(), target) > callback->accuracy) {
        const float dt = clock->DeltaTime();
        if (gate.GetAccess())
            target = pull();
        const Vector2 toTarget = target - effect->Position();
        float goal = 0;
        // More than 45 degrees off course, the body circles to the chosen side and slows towards
        // the minimum speed. The turning rate keeps growing and is not reset once on course, which
        // tightens the circle so the target cannot be orbited for ever. With dt 0.1 the first such
        // frame raises the rate from 180 to 189 and turns by 18.9 degrees.
        if (std::fabs(Motion::DeltaAngle(angle, Motion::AngleOf(toTarget))) > 45.0f) {
            angularSpeed += 90.0f * dt;
            angle += dt * angularSpeed * static_cast<float>(turn);
            velocity = Motion::Unit(angle) *
                       std::clamp(velocity.Magnitude() - info->acceleration * dt, minSpeed, maxSpeed);
            goal = 1;
        } else {
            // Drawn again in each frame on course, so the last draw decides the side of the next
            // turn.
            turn = random.Sign();
            velocity = Vector2::MoveTowards(velocity, toTarget.Normalized() * maxSpeed, info->acceleration * dt);
            angle = Motion::AngleOf(velocity);
        }
        // Closes a share of 4 * dt of the gap to the goal: a fifth of it at dt 0.05. The size so
        // swells in turns and sinks back on course.
        size += (goal - size) * dt * 4.0f;
        Motion::SetSize(*effect, Motion::EvaluateCurve(info->scale, size));
        effect->SetPosition(effect->Position() + velocity * dt);
        if (info->rotate)
            Motion::SetDirection(*effect, angle);
        co_yield Kovrel::NextFrame{};
    }

    // The final approach: the target point is no longer asked for.
    const float approachSpeed = velocity.Magnitude();
    while ((target - effect->Position()).SqrMagnitude() >= 1e-10f) {
        // A flight with no speed at all would never get there.
        if (!(approachSpeed > 0)) {
            effect->SetPosition(target);
            break;
        }
        const float dt = clock->DeltaTime();
        // The speed that momentum loses is handed to a direct pull at the target. From speed 10
        // with acceleration 5 and dt 0.1, the first frame drifts 0.95 along the old heading and is
        // pulled up to 0.05; after one second both shares are 0.5. MoveTowards does not overshoot,
        // which is what makes the landing exact.
        velocity = Vector2::MoveTowards(velocity, Vector2::Zero(), info->acceleration * dt);
        const Vector2 next = Vector2::MoveTowards(effect->Position() + velocity * dt, target,
                                                  (approachSpeed - velocity.Magnitude()) * dt);
        const float step = Motion::AngleOf(next - effect->Position());
        // Circling lets the angle grow past a full turn, so it is reduced before the comparison.
        // The heading then follows the real step by at most 700 degrees per second, 14 degrees at
        // dt 0.02, instead of snapping to it.
        const float current = std::fmod(angle, 360.0f);
        const float delta = Motion::DeltaAngle(current, step);
        const float limit = 700.0f * dt;
        angle = std::fabs(delta) <= limit ? step : current + (delta > 0 ? limit : -limit);
        if (info->rotate)
            Motion::SetDirection(*effect, angle);
        effect->SetPosition(next);
        size += (0 - size) * dt * 4.0f;
        Motion::SetSize(*effect, Motion::EvaluateCurve(info->scale, size));
        co_yield Kovrel::NextFrame{};
    }
    if (callback->onComplete)
        callback->onComplete();
    Motion::PlaySound(*effect, "Hit");
    auto hit = Motion::PlayClipAndWait(effect, "Hit");
    co_yield std::move(hit);
}

} // namespace

bool FlyEffectLogicProvider::IsSuitable(const EffectBody& body) const { return body.Find<FlyEffectInfo>() != nullptr; }

Kovrel::Routine FlyEffectLogicProvider::Logic(std::shared_ptr<Platform::SpaceContext>, const EffectCallbacks& callbacks,
                                              std::shared_ptr<Effect> effect) const {
    // Fetched before the call below because that call moves the effect away, and the order in
    // which arguments are evaluated is not fixed.
    auto body = effect ? effect->effectBody() : nullptr;
    return Fly(body ? body->Find<FlyEffectInfo>() : nullptr, FindCallback<FlyCallback>(callbacks), std::move(effect));
}

} // namespace KMatchThree::Core
