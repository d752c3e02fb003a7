/*
 * Poses an object between two sets of values according to how high its pivot stands in the
 * camera's view. InitializeLocation supplies the camera and Follow subscribes to its moves; each
 * move runs OnCameraMove, which turns the pivot's viewport height into eased progress and hands it
 * to Apply. The subscription exists only while moveToken is set, and it is dropped on disable, on
 * a change of camera and on destruction. Capture works the other way, reading the object's present
 * pose into one end's values.
 */
#include "meta/ParallaxTweenAnimator.h"

#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/SpriteRenderer.h"
#include "platform/ViewCamera.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cmath>

namespace KMatchThree::Seasons {

namespace {

// Progress is not clamped, so an overshooting curve goes past the end: from 0 to 10 at 1.1 gives
// 11.
Platform::Vector3 Along(Platform::Vector3 from, Platform::Vector3 to, float e) { return from + (to - from) * e; }

// The turn from one angle to another the shorter way round, in -180..180 degrees. The difference
// is wrapped by a true modulo, so 350 to 10 turns +20.
float ShortTurn(float from, float to) {
    // fmod keeps the sign of the difference: 350 to 10 gives -340, which becomes 20 after adding
    // 360. In the other direction, 10 to 350 gives 340 and returns -20. A half turn stays at +180.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0)
        d += 360;
    return d > 180 ? d - 360 : d;
}

} // namespace

// The move token is left out along with the camera, because the subscription behind it calls the
// source object and is the source's to remove.
ParallaxTweenAnimator::ParallaxTweenAnimator(const ParallaxTweenAnimator& other)
    : Kovrel::Object(other), Kovrel::Serialization::ISerializable(other), ComponentOf(other),
      ILevelMapLocationComponent(other), pivot(other.pivot), top(other.top), bottom(other.bottom),
      easing(other.easing), position(other.position), topPosition(other.topPosition),
      bottomPosition(other.bottomPosition), rotation(other.rotation), topRotation(other.topRotation),
      bottomRotation(other.bottomRotation), scale(other.scale), topScale(other.topScale),
      bottomScale(other.bottomScale), color(other.color), topColor(other.topColor), bottomColor(other.bottomColor) {}

// The camera's handler captures `this`, so it has to be removed before the object goes away.
ParallaxTweenAnimator::~ParallaxTweenAnimator() { StopFollowing(); }

void ParallaxTweenAnimator::InitializeLocation(const std::shared_ptr<Platform::SpaceContext>& context) {
    // Must come before the camera is replaced: the token can only be removed from the camera that
    // issued it.
    StopFollowing();
    camera = context ? context->GetArgument<Platform::ViewCamera>() : nullptr;
    // A disabled animator just keeps the camera; OnEnable subscribes later.
    if (IsActiveAndEnabled())
        Follow();
}

void ParallaxTweenAnimator::OnEnable() { Follow(); }

void ParallaxTweenAnimator::OnDisable() { StopFollowing(); }

void ParallaxTweenAnimator::Follow() {
    auto live = camera.lock();
    // An existing token means it is already subscribed, so when OnEnable and InitializeLocation
    // both lead here, only one handler is added.
    if (!live || moveToken)
        return;
    moveToken = live->onMove.Add([this] { OnCameraMove(); });
    // A location made while the camera moves missed that move: it takes its pose at once.
    OnCameraMove();
}

void ParallaxTweenAnimator::StopFollowing() {
    if (!moveToken)
        return;
    // If the camera is gone, its event went with it, and clearing the token is enough.
    if (auto live = camera.lock())
        live->onMove.Remove(*moveToken);
    moveToken.reset();
}

std::shared_ptr<Platform::SceneObject> ParallaxTweenAnimator::Pivot() const {
    auto owner = Owner();
    if (!owner || pivot.empty())
        return owner;
    auto found = owner->Find(pivot);
    // A path that finds nothing falls back to the animator's own object.
    return found ? found : owner;
}

float ParallaxTweenAnimator::Progress(float viewportHeight) const {
    // Equal ends would divide by zero, so they count as the bottom. With bottom 0.25 and top 0.75,
    // a height of 0.5 gives 0.5 and anything above 0.75 gives 1. Top may also lie below bottom:
    // with 0.2 and 0.8, progress grows as the height falls.
    float t = top == bottom ? 0 : std::clamp((viewportHeight - bottom) / (top - bottom), 0.0f, 1.0f);
    return easing.Evaluate(t);
}

void ParallaxTweenAnimator::OnCameraMove() {
    auto live = camera.lock();
    auto from = Pivot();
    if (!live || !from)
        return;
    Apply(Progress(live->WorldToViewport(from->Position().XY()).y));
}

void ParallaxTweenAnimator::Apply(float e) {
    auto owner = Owner();
    if (!owner)
        return;
    // Only rotation uses the clamped value. From 350 to 10 at 0.5 it sets 360, halfway along the
    // short turn of 20, and at 1.2 it stops at 370, the same direction as 10.
    float u = std::clamp(e, 0.0f, 1.0f);
    if (position)
        owner->SetLocalPosition(Along(bottomPosition, topPosition, e));
    if (rotation)
        owner->SetLocalRotation(Platform::Quaternion::AngleZ(bottomRotation + u * ShortTurn(bottomRotation, topRotation)));
    if (scale)
        owner->SetLocalScale(Along(bottomScale, topScale, e));
    if (color)
        if (auto sprite = owner->GetComponent<Platform::SpriteRenderer>())
            sprite->SetColor(Platform::Color::Lerp(bottomColor, topColor, e));
}

// The end value goes straight to Apply, bypassing both the camera and the easing curve.
void ParallaxTweenAnimator::ApplyTop() { Apply(1); }

void ParallaxTweenAnimator::ApplyBottom() { Apply(0); }

void ParallaxTweenAnimator::SetTopFromCurrent() { Capture(topPosition, topRotation, topScale, topColor); }

void ParallaxTweenAnimator::SetBottomFromCurrent() { Capture(bottomPosition, bottomRotation, bottomScale, bottomColor); }

// Reads every channel, including those switched off. Without a sprite renderer the stored colour
// is left as it was.
void ParallaxTweenAnimator::Capture(Platform::Vector3& at, float& angle, Platform::Vector3& size, Platform::Color& tint) const {
    auto owner = Owner();
    if (!owner)
        return;
    at = owner->LocalPosition();
    angle = owner->LocalRotation().ZAngle();
    size = owner->LocalScale();
    if (auto sprite = owner->GetComponent<Platform::SpriteRenderer>())
        tint = sprite->GetColor();
}

void ParallaxTweenAnimator::Inverse() {
    std::swap(topPosition, bottomPosition);
    std::swap(topRotation, bottomRotation);
    std::swap(topScale, bottomScale);
}

void ParallaxTweenAnimator::Serialize(Kovrel::Serialization::Writer& writer) const {
    Component::Serialize(writer);
    writer.Write("pivot", pivot);
    writer.Write("top", top);
    writer.Write("bottom", bottom);
    // Only the curve's kind is written; Deserialize rebuilds the easing from it.
    writer.Write("easing", easing.GetKind());
    writer.Write("position", position);
    writer.Write("topPosition", topPosition);
    writer.Write("bottomPosition", bottomPosition);
    writer.Write("rotation", rotation);
    writer.Write("topRotation", topRotation);
    writer.Write("bottomRotation", bottomRotation);
    writer.Write("scale", scale);
    writer.Write("topScale", topScale);
    writer.Write("bottomScale", bottomScale);
    writer.Write("color", color);
    writer.Write("topColor", topColor);
    writer.Write("bottomColor", bottomColor);
}

void ParallaxTweenAnimator::Deserialize(Kovrel::Serialization::Reader& reader) {
    Component::Deserialize(reader);
    reader.Read("pivot", pivot);
    reader.Read("top", top);
    reader.Read("bottom", bottom);
    // Starts from the present kind, so the easing stays the same if the read leaves the variable
    // untouched.
    Platform::EaseCurve::Kind kind = easing.GetKind();
    reader.Read("easing", kind);
    easing = kind;
    reader.Read("position", position);
    reader.Read("topPosition", topPosition);
    reader.Read("bottomPosition", bottomPosition);
    reader.Read("rotation", rotation);
    reader.Read("topRotation", topRotation);
    reader.Read("bottomRotation", bottomRotation);
    reader.Read("scale", scale);
    reader.Read("topScale", topScale);
    reader.Read("bottomScale", bottomScale);
    reader.Read("color", color);
    reader.Read("topColor", topColor);
    reader.Read("bottomColor", bottomColor);
}

} // namespace KMatchThree::Seasons
