#pragma once

#include "utility/Event.h"
#include "utility/Vector.h"

#include <limits>
#include <memory>
#include <vector>

// The touch control of a space's camera: the touches of the current frame (finger, world
// position, whether the touch is over the UI, its phase) and the events the rule sets listen to.
// The window feeds it from mouse and touch events, tests inject touches directly; whoever runs the
// frame calls Update once at its start (the space does) and EndFrame at its end.
//
// Update raises, for every finger: onTouchBegin in the frame it goes down, onTouch in every frame
// while it is down (from the frame of the begin on, whether it moved or not), and onTouchEnd in
// the frame it is lifted, after its last onTouch. The UI's input marks the touches over the UI
// before the frame's events (UIInput::Process). Positions can be read relative to a reference
// transform (the field's root), and Nearest picks what lies under a touch in that space.
namespace Platform {

class SceneObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger = 0;
    Vector2 position;
    bool overUI = false;
    TouchPhase phase = TouchPhase::Began;

    // The finger was lifted (or the touch was taken away).
    bool IsComplete() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

class TouchTracker {
public:
    // The distance within which a touch picks a slot: one slot's size.
    static constexpr float PickThreshold = 0.7f;

    // Records a touch for this frame, one per finger. A later touch of the finger replaces the
    // earlier one, except that a begin is kept (at the later position) and an end that comes in
    // the frame of its begin waits for the next frame, so no begin is lost.
    void Inject(Touch touch);
    const std::vector<Touch>& Touches() const { return touches; }
    // The touch of a finger this frame, or none.
    const Touch* Find(int finger) const;
    // Raises the frame's events, in finger order of arrival.
    void Update();
    // Ends the frame: ended and cancelled touches go, the others stand still until moved, and
    // ends that waited come in.
    void EndFrame();
    // Forgets every touch, including the waiting ones, without events.
    void Clear();

    Kovrel::Event<const Touch&> onTouchBegin;
    Kovrel::Event<const Touch&> onTouch;
    Kovrel::Event<const Touch&> onTouchEnd;

    void SetReference(const std::shared_ptr<SceneObject>& transform) { reference = transform; }
    std::shared_ptr<SceneObject> Reference() const { return reference.lock(); }
    // A world position in the reference transform's space (the world itself without one).
    Vector2 ToReference(Vector2 world) const;
    // The candidate whose Position() (in the reference transform's space) is nearest to the
    // world position and closer than the threshold; none. Candidates that are none are skipped;
    // of equally near ones the first wins.
    template <class Range>
    auto Nearest(const Range& candidates, Vector2 world, float threshold = PickThreshold) const ->
        typename Range::value_type;

private:
    std::vector<Touch> touches;
    std::vector<Touch> waiting;
    // The fingers whose begin was raised and whose end was not yet.
    std::vector<int> down;
    std::weak_ptr<SceneObject> reference;
};

template <class Range>
auto TouchTracker::Nearest(const Range& candidates, Vector2 world, float threshold) const ->
    typename Range::value_type {
    Vector2 local = ToReference(world);
    typename Range::value_type best{};
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& candidate : candidates) {
        if (!candidate)
            continue;
        float distance = Vector2::Distance(candidate->Position(), local);
        if (distance < threshold && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Platform
