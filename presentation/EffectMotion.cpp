/*
 * Samples size curves, converts headings and changes an effect along with its body. The helpers
 * look up the body and its players anew on each call and skip whatever is missing.
 */
#include "presentation/EffectMotion.h"

#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kovrel::Effects::Motion {

namespace {
// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr float Degrees = 180.0f / std::numbers::pi_v<float>;

std::shared_ptr<Platform::ClipPlayer> ClipPlayerOf(const Effect& effect, const std::string& name) {
    auto body = effect.effectBody();
    auto player = body ? body->Find<Platform::ClipPlayer>() : nullptr;
    return player && player->HasClip(name) ? player : nullptr;
}
} // namespace

float EvaluateCurve(const std::vector<float>& curve, float t) {
    if (curve.empty())
        return 1.0f;
    // Written as a negation so that a NaN also ends here and never reaches the index cast.
    if (curve.size() == 1 || !(t > 0))
        return curve.front();
    if (t >= 1)
        return curve.back();
    // For the curve {1, 3, 2} at t = 0.75 the place is 1.5, halfway from 3 to 2, which gives 2.5.
    const float place = t * static_cast<float>(curve.size() - 1);
    const auto index = static_cast<std::size_t>(place);
    const float part = place - static_cast<float>(index);
    return curve[index] + (curve[index + 1] - curve[index]) * part;
}

float AngleOf(Platform::Vector2 direction) { return std::atan2(direction.y, direction.x) * Degrees; }

Platform::Vector2 Unit(float degrees) {
    const float radians = degrees / Degrees;
    return {std::cos(radians), std::sin(radians)};
}

float DeltaAngle(float from, float to) {
    // The remainder keeps its sign and lies within one turn, so one correction is enough: from 350
    // to 10 it is -340, which becomes 20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

void SetSize(Effect& effect, float size) {
    effect.SetSize(size);
    if (auto object = effect.BodyObject())
        object->SetLocalScale({size, size, 1});
}

void SetDirection(Effect& effect, float degrees) {
    effect.SetDirection(degrees);
    if (auto object = effect.BodyObject())
        object->SetLocalRotation(Platform::Quaternion::AngleZ(degrees));
}

void PlaySound(const Effect& effect, const std::string& name) {
    auto body = effect.effectBody();
    if (auto player = body ? body->Find<Platform::SoundPlayer>() : nullptr)
        player->Play(name);
}

// Takes its arguments by value, because the routine runs on after the caller's own have gone.
Kovrel::Routine PlayClipAndWait(std::shared_ptr<Effect> effect, std::string name) {
    auto player = effect ? ClipPlayerOf(*effect, name) : nullptr;
    if (!player)
        co_return;
    auto wait = player->PlayAndWait(name);
    co_yield std::move(wait);
}

void PlayClip(const Effect& effect, const std::string& name) {
    if (auto player = ClipPlayerOf(effect, name))
        player->Play(name);
}

} // namespace Kovrel::Effects::Motion
