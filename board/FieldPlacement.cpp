// The field's placement on screen: fitting the board into the screen areas that the UI reserves
// for it, the slides in and out, the smooth refit and the snap to a changed area.
#include "board/Field.h"

#include "board/FieldBoosterLists.h"
#include "board/Slots.h"
#include "board/UIAreaRect.h"
#include "platform/PageSwitcher.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/TaggedBehaviour.h"
#include "utility/KMath.h"

#include <algorithm>

namespace KMatchThree {

namespace {

// The distance, in world units, from which the field slides in and to which it slides out.
constexpr float SlideDistance = 10.0f;
constexpr float PlacementDuration = 1.0f;

// Held by a move while it runs: the field counts as moving and the page switcher as animating.
// Held as a guard so that a move stopped half-way leaves neither flag set behind it.
class MoveGuard {
public:
    explicit MoveGuard(Field& field)
        : field(field), token(Platform::PageSwitcher::Current().TakeAnimationToken()) {
        field.animate = true;
    }
    ~MoveGuard() { field.animate = false; }
    // A copy's destructor would clear the flag while the original move was still running.
    MoveGuard(const MoveGuard&) = delete;
    MoveGuard& operator=(const MoveGuard&) = delete;

private:
    // A plain reference is enough because the guard lives inside MoveOf's coroutine frame, whose
    // own shared pointer outlives it.
    Field& field;
    Platform::PageSwitcher::AnimationToken token;
};

bool PageAnimating() { return Platform::PageSwitcher::Current().IsAnimating(); }

bool Usable(const std::shared_ptr<Core::UIAreaRect>& area) {
    return area && !area->IsDestroyed() && area->IsActiveAndEnabled();
}

Field::FieldTransform Interpolate(const Field::FieldTransform& from, const Field::FieldTransform& to,
                                  float t) {
    // Easing values outside 0 to 1 are cut off, so an overshooting curve cannot carry the board
    // past its target. From scale 1 to 2, a t of 0.5 gives 1.5 and a t of 1.2 gives 2.
    t = Kovrel::KMath::Clamp(t, 0.0f, 1.0f);
    return {Platform::Vector2::Lerp(from.position, to.position, t), from.scale + (to.scale - from.scale) * t};
}

} // namespace

// Prefers the given area if it is usable, else takes the first usable one of uiAreaRects. The
// result is reset first, so after a false return it holds the default placement, not an old fit.
bool Field::GetTransform(FieldTransform& result, const std::shared_ptr<Core::UIAreaRect>& area) const {
    result = FieldTransform{};
    if (!slots || !slots->IsAlive())
        return false;
    std::shared_ptr<Core::UIAreaRect> used = Usable(area) ? area : nullptr;
    if (!used) {
        auto found = std::find_if(uiAreaRects.begin(), uiAreaRects.end(), Usable);
        if (found != uiAreaRects.end())
            used = *found;
    }
    if (!used)
        return false;

    Platform::Rect screen = used->WorldRect();
    const Platform::Rect& edge = slots->edge;
    // The smaller ratio lets the whole board fit: an edge of 8 by 10 in an area of 4 by 6 gives
    // min(0.5, 0.6) = 0.5. The area's range may then override this.
    float scale = std::min(screen.width / edge.width, screen.height / edge.height);
    scale = Kovrel::KMath::Clamp(scale, used->camSizeRange.min, used->camSizeRange.max);
    // Puts the scaled centre of the board on the centre of the area. With the edge centred at (3,
    // 4), scale 0.5 and the area centred at (0, 1), the root goes to (-1.5, -1).
    result.position = screen.center() - edge.center() * scale;
    result.scale = scale;
    return true;
}

void Field::ApplyTransform(const FieldTransform& placement) {
    if (!root || root->IsDestroyed())
        return;
    root->SetPosition({placement.position.x, placement.position.y, 0});
    root->SetLocalScale({placement.scale, placement.scale, 1});
}

Field::FieldTransform Field::CurrentTransform() const {
    if (!root || root->IsDestroyed())
        return {};
    Platform::Vector3 position = root->Position();
    // One axis is enough, since ApplyTransform writes the same scale to x and y.
    return {{position.x, position.y}, root->LocalScale().x};
}

Kovrel::Routine Field::Move(FieldTransform targetTransform, float duration, Platform::EaseCurve easing) {
    return MoveOf(std::static_pointer_cast<Field>(shared_from_this()), targetTransform, duration, easing);
}

Kovrel::Routine Field::Showing() { return ShowingOf(std::static_pointer_cast<Field>(shared_from_this())); }

Kovrel::Routine Field::Hiding() { return HidingOf(std::static_pointer_cast<Field>(shared_from_this())); }

Kovrel::Routine Field::RefreshPositionSmooth() {
    return RefreshPositionSmoothOf(std::static_pointer_cast<Field>(shared_from_this()));
}

void Field::OnUIRectChanged() {
    // While a move runs, a snap would be overwritten by the move's next frame, so the change is
    // ignored here; ShowingOf calls this again after its slide.
    if (animate || !root || root->IsDestroyed())
        return;
    FieldTransform fit;
    if (GetTransform(fit))
        ApplyTransform(fit);
}

void Field::RectClear() {
    for (auto& area : uiAreaRects)
        if (area)
            area->onChanged.RemoveAllListeners();
    uiAreaRects.clear();
}

Kovrel::Routine Field::MoveOf(std::shared_ptr<Field> self, FieldTransform targetTransform, float duration,
                              Platform::EaseCurve easing) {
    // Moves queue up here. There is no yield between the end of this wait and the guard, so no
    // other coroutine can start a move in between.
    while (self->animate || PageAnimating())
        co_yield Kovrel::NextFrame{};

    // Read after the wait, because an earlier move may have shifted the board in the meantime.
    FieldTransform current = self->CurrentTransform();
    MoveGuard guard(*self);
    float t = 0;
    while (true) {
        self->ApplyTransform(Interpolate(current, targetTransform, easing.Evaluate(t)));
        co_yield Kovrel::NextFrame{};
        // A move without a clock or without a positive duration has nothing to spread over: it
        // ends after its first frame.
        float frame = self->puzzleSpace ? self->puzzleSpace->Clock().DeltaTime() : 0.0f;
        // With a duration of 1 and frames of 0.25, the board is drawn at t = 0, 0.25, 0.5 and
        // 0.75, then the loop ends.
        t = self->puzzleSpace && duration > 0 ? t + frame / duration : 1.0f;
        // Negated so that a t that is not a number also ends the loop.
        if (!(t < 1))
            break;
    }
    // Lands exactly on the target, whatever the curve gives near its end.
    self->ApplyTransform(targetTransform);
}

Kovrel::Routine Field::ShowingOf(std::shared_ptr<Field> self) {
    auto animating = PageAnimating;
    co_yield Kovrel::WaitWhile(animating);

    self->uiAreaRects = Platform::TaggedBehaviour::Find<Core::UIAreaRect>("FieldRect");
    // Also the placement the board keeps if no area is usable; the booster lists are then not
    // filled and no listener is added.
    self->ApplyTransform(FieldTransform{});
    FieldTransform fit;
    if (!self->GetTransform(fit)) {
        co_yield Kovrel::NextFrame{};
        co_return;
    }
    // Starts 10 units to the right of the fit, so a fit at x = 2 slides in from x = 12. HidingOf
    // leaves on the left side.
    self->ApplyTransform({fit.position + Platform::Vector2(SlideDistance, 0), fit.scale});
    co_yield MoveOf(self, fit, PlacementDuration, Platform::EaseCurve::InCubic);

    Core::FieldBoosterLists::Fill(self);
    // A shared pointer inside the listener would let a UI area keep the field alive.
    std::weak_ptr<Field> listener = self;
    auto snap = [listener] {
        if (auto field = listener.lock())
            field->OnUIRectChanged();
    };
    for (auto& area : self->uiAreaRects) {
        if (!area)
            continue;
        // Cleared first so that showing the field again does not stack a second snap on the same
        // area.
        area->onChanged.RemoveAllListeners();
        area->onChanged.AddListener(snap);
    }
    // Catches an area change made during the slide, before the listeners were attached.
    self->OnUIRectChanged();
}

Kovrel::Routine Field::HidingOf(std::shared_ptr<Field> self) {
    auto animating = PageAnimating;
    co_yield Kovrel::WaitWhile(animating);

    // Done before the fit is tried, so the lists are emptied even when the field has no area to
    // slide from.
    Core::FieldBoosterLists::Clear();
    FieldTransform fit;
    if (!self->GetTransform(fit)) {
        co_yield Kovrel::NextFrame{};
        co_return;
    }
    // Must follow GetTransform, which needs these areas. With the list empty, later fits without
    // an explicit area fail until ShowingOf collects the areas again, so nothing pulls the hidden
    // board back.
    self->RectClear();
    co_yield MoveOf(self, {fit.position - Platform::Vector2(SlideDistance, 0), fit.scale}, PlacementDuration,
                    Platform::EaseCurve::InCubic);
}

Kovrel::Routine Field::RefreshPositionSmoothOf(std::shared_ptr<Field> self) {
    FieldTransform fit;
    if (!self->GetTransform(fit)) {
        co_yield Kovrel::NextFrame{};
        co_return;
    }
    co_yield MoveOf(self, fit, PlacementDuration, Platform::EaseCurve::InOutQuad);
}

} // namespace KMatchThree
