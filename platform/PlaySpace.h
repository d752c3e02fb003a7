#pragma once

#include "platform/RoutineScheduler.h"
#include "platform/SpaceClock.h"
#include "platform/TouchTracker.h"
#include "platform/ViewCamera.h"
#include "utility/Event.h"

#include <memory>
#include <string>
#include <vector>

// A space of entities: a level's puzzle space or the level map. It owns what is placed in it,
// has a context of its own, a scene root under which bodies hang, a scheduler and a scaled clock
// that advance once per frame, a camera and the touch lookup. Whoever runs frames calls Step.
namespace Platform {

class SceneObject;
class SpaceContext;
class SpaceEntity;

class PlaySpace : public std::enable_shared_from_this<PlaySpace> {
public:
    explicit PlaySpace(std::string name);
    virtual ~PlaySpace();
    PlaySpace(const PlaySpace&) = delete;
    PlaySpace& operator=(const PlaySpace&) = delete;

    const std::string& Name() const { return name; }
    const std::shared_ptr<SpaceContext>& Context() const { return context; }
    const std::shared_ptr<SceneObject>& Root() const { return root; }
    RoutineScheduler& Scheduler() { return scheduler; }
    SpaceClock& Clock() { return clock; }
    ViewCamera& Camera() { return camera; }
    // The camera as a pointer that shares the space's life (hold it weakly to follow the camera
    // only while the space lives). Needs the space to be held by a shared pointer.
    std::shared_ptr<ViewCamera> SharedCamera() { return {shared_from_this(), &camera}; }
    TouchTracker& Touches() { return touches; }

    // Places an entity in the space: it joins the space's context (Initialize), gets the space,
    // OnAddToSpace, is announced through onItemAdded, and is enabled. Nothing when it is listed.
    void Add(const std::shared_ptr<SpaceEntity>& entity);
    // Takes an entity out: disabled, OnRemoveFromSpace, out of the context, space cleared.
    void Remove(SpaceEntity& entity);
    // Every entity placed in the space, in the order they came.
    const std::vector<std::shared_ptr<SpaceEntity>>& Items() const { return items; }

    // One frame: the clock advances, the touch control raises its events, the scheduler steps,
    // then every entity that takes part in the update gets UpdateFrame, in order; touches end
    // their frame last.
    void Step(float unscaledDelta);

    // Kills everything in the space and stops its routines.
    void Destroy();
    // The completion step: the framework calls it once the new space is listed (Spaces), and the
    // space starts what it runs. Nothing here.
    virtual void Complete() {}

    Kovrel::Event<const std::shared_ptr<SpaceEntity>&> onItemAdded;

private:
    std::string name;
    std::shared_ptr<SpaceContext> context;
    std::shared_ptr<SceneObject> root;
    RoutineScheduler scheduler;
    SpaceClock clock;
    ViewCamera camera;
    TouchTracker touches;
    std::vector<std::shared_ptr<SpaceEntity>> items;
};

} // namespace Platform
