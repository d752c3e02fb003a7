/*
 * Turns the tracker's touches into clicks and drags on UI components. Each pass of Process
 * hit-tests a touch against the live roots, remembers at its start which targets it landed on, and
 * uses that memory in the later phases to send a drag, a drag's end or a click. The press table,
 * keyed by finger, is the one piece of state kept between passes. Handlers run in the middle of a
 * pass, so components are held weakly and checked again before each call.
 */
#include "platform/UIInput.h"

#include "platform/SceneObject.h"
#include "platform/TouchTracker.h"
#include "platform/UIGraphic.h"
#include "platform/UIPointer.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"

#include <map>

namespace Platform {

namespace {

// The targets are weak so that a press does not keep a closed popup's components alive. A locked
// pointer may still be a destroyed component, which is why IsDestroyed is asked as well.
struct Press {
    std::weak_ptr<Component> tap;
    std::weak_ptr<Component> drag;
    Vector2 start;
    Vector2 last;
    bool dragging = false;
};

std::map<int, Press>& Presses() {
    static std::map<int, Press> presses;
    return presses;
}

bool CatchesTouches(const SceneObject& object) {
    for (auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled())
            continue;
        if (auto graphic = std::dynamic_pointer_cast<UIGraphic>(component); graphic && graphic->raycastTarget)
            return true;
        if (dynamic_cast<IUIPointerTarget*>(component.get()) || dynamic_cast<IUIDragTarget*>(component.get()))
            return true;
    }
    return false;
}

// Visits the parent before its children and overwrites `hit`, so the last match, the one drawn on
// top, wins. Children are tried even when the parent's rectangle misses the point, so a child that
// sticks out can be hit. An inactive object cuts off its whole subtree.
void Walk(const std::shared_ptr<SceneObject>& object, Vector2 world, std::shared_ptr<SceneObject>& hit) {
    if (!object->ActiveSelf() || object->IsDestroyed())
        return;
    if (auto rect = object->GetComponent<UIRect>(); rect && CatchesTouches(*object) && rect->WorldRect().Contains(world))
        hit = object;
    for (auto& child : object->Children())
        Walk(child, world, hit);
}

// The first component of kind T that takes touches, on the object or above it up to the root.
template <class T> std::shared_ptr<Component> TargetAbove(std::shared_ptr<SceneObject> object) {
    for (; object; object = object->Parent()) {
        for (auto& component : object->Components())
            if (auto* target = dynamic_cast<T*>(component.get()); target && component->IsActiveAndEnabled())
                return component;
        // Checked after the object's own components, so the root's object can itself be the target
        // but nothing above it can.
        if (object->GetComponent<UIRoot>())
            break;
    }
    return nullptr;
}

// A null component gives false, since the cast of a null pointer is null and the rest is not
// evaluated.
bool Interactable(const std::shared_ptr<Component>& component) {
    auto* target = dynamic_cast<IUIPointerTarget*>(component.get());
    return target && !component->IsDestroyed() && target->IsInteractable();
}

bool Draggable(const std::shared_ptr<Component>& component) {
    auto* target = dynamic_cast<IUIDragTarget*>(component.get());
    return target && !component->IsDestroyed() && target->IsDraggable();
}

} // namespace

std::shared_ptr<SceneObject> UIInput::HitTest(Vector2 world) {
    std::shared_ptr<SceneObject> hit;
    for (auto& root : UIRoot::All()) {
        auto object = root->Owner();
        if (object && object->ActiveInHierarchy() && root->IsEnabled())
            Walk(object, world, hit);
    }
    return hit;
}

// Does not ask IsInteractable, so a target that refuses clicks at the moment is still returned.
std::shared_ptr<IUIPointerTarget> UIInput::PointerTargetAt(Vector2 world) {
    auto component = TargetAbove<IUIPointerTarget>(HitTest(world));
    return std::dynamic_pointer_cast<IUIPointerTarget>(component);
}

std::shared_ptr<IUIDragTarget> UIInput::DragTargetAt(Vector2 world) {
    auto component = TargetAbove<IUIDragTarget>(HitTest(world));
    return std::dynamic_pointer_cast<IUIDragTarget>(component);
}

void UIInput::Process(TouchTracker& touches) {
    auto& presses = Presses();
    // Runs over a copy, because Inject below goes back to the tracker while the loop is still
    // going.
    for (const Touch& seen : std::vector(touches.Touches())) {
        Touch touch = seen;
        auto hit = HitTest(touch.position);
        // A touch that began on the UI stays the UI's while it lasts.
        auto held = [&] {
            // A press that found no target does not hold its touch; nor does one whose targets are
            // both gone.
            auto pressed = presses.find(touch.finger);
            return pressed != presses.end() && (!pressed->second.tap.expired() || !pressed->second.drag.expired());
        };
        bool overUI = hit != nullptr || held();
        switch (touch.phase) {
        case TouchPhase::Began: {
            Press press;
            press.tap = TargetAbove<IUIPointerTarget>(hit);
            press.drag = TargetAbove<IUIDragTarget>(hit);
            press.start = press.last = touch.position;
            presses[touch.finger] = press;
            overUI = overUI || held();
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            auto found = presses.find(touch.finger);
            if (found == presses.end())
                break;
            Press& press = found->second;
            auto drag = press.drag.lock();
            // The distance is measured from the start, but the move sent is measured from the last
            // position. With a limit of 0.15, a finger at 0, then 0.1, then 0.2 starts dragging at
            // 0.2, and the first OnDrag gets 0.1.
            if (!press.dragging && drag && (touch.position - press.start).Magnitude() > TapDistance &&
                Draggable(drag)) {
                press.dragging = true;
                // Dropping the tap keeps a finger that drags away and returns from clicking.
                press.tap.reset();
            }
            if (press.dragging && drag && Draggable(drag))
                dynamic_cast<IUIDragTarget*>(drag.get())->OnDrag(touch.position - press.last);
            // Kept up to date even while nothing is dragged, so that a drag starting late does not
            // jump by the whole way moved so far.
            press.last = touch.position;
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            auto found = presses.find(touch.finger);
            if (found == presses.end())
                break;
            // Copied and erased before any handler runs, so a handler that calls Reset does not
            // disturb the press in use.
            Press press = found->second;
            presses.erase(found);
            // A started drag gets its end on a cancelled touch too, and even if the target has
            // stopped being draggable; only the last move depends on that.
            if (auto drag = press.drag.lock(); press.dragging && drag && !drag->IsDestroyed()) {
                auto* target = dynamic_cast<IUIDragTarget*>(drag.get());
                if (touch.position != press.last && Draggable(drag))
                    target->OnDrag(touch.position - press.last);
                target->OnDragEnd();
            }
            auto tap = press.tap.lock();
            if (touch.phase == TouchPhase::Ended && !press.dragging && tap &&
                tap == TargetAbove<IUIPointerTarget>(hit) && Interactable(tap))
                dynamic_cast<IUIPointerTarget*>(tap.get())->OnPointerClick(touch.position);
            break;
        }
        }
        if (overUI != touch.overUI) {
            touch.overUI = overUI;
            touches.Inject(touch);
        }
    }
}

// Drags in progress are dropped without an OnDragEnd.
void UIInput::Reset() { Presses().clear(); }

} // namespace Platform
