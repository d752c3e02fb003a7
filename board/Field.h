#pragma once

#include "board/PuzzleSimulation.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceEntity.h"

#include <memory>

namespace Platform {
class SceneObject;
class SpaceContext;
class PlaySpace;
class ViewCamera;
} // namespace Platform

// The running board of one level inside its puzzle space. It owns a context of its own
// ("LevelField") in which every content of the board is registered, a random generator derived
// from the level's seed, a scheduler of its own stepped once per frame, the per-level event hub,
// the current simulation switches and the scene root under which the bodies of its contents hang.
// Contents enter and leave the board only through AddContent and RemoveContent.
namespace KMatchThree {

class LevelEvents;

namespace Core {
class Level;
class LevelContent;
class LevelGameplay;
class PuzzleSpace;
class SlotLayerBase;
class Slots;
} // namespace Core

class Field : public Platform::SpaceEntity {
public:
    // Seeds the field (a stored seed of 0 draws one from the global generator, written into this
    // record, which is the field's own clone) and sets up its context and event hub. A missing
    // level record is a null-reference error.
    static std::shared_ptr<Field> Create(std::shared_ptr<Core::Level> level, std::shared_ptr<Core::PuzzleSpace> space);
    ~Field() override;

    const std::shared_ptr<Platform::SpaceContext>& GetContext() const { return fieldContext; }
    Platform::RoutineScheduler& Scheduler() { return scheduler; }
    const std::shared_ptr<Core::PuzzleSpace>& space() const { return puzzleSpace; }
    // The camera of the space the field is in; none outside a space.
    Platform::ViewCamera* camera() const;

    std::shared_ptr<Core::Level> level;
    std::shared_ptr<LevelEvents> events;
    std::shared_ptr<Core::LevelGameplay> gameplay;
    std::shared_ptr<Core::Slots> slots;
    std::shared_ptr<Platform::SceneObject> root;
    bool complete = false;
    bool animate = false;
    std::shared_ptr<Core::SlotLayerBase> interactionLayer;

    // Registers a content (context, field and space, a generator drawn from the field's,
    // simulation, OnAddToSpace, the space's item-added event, enabled, body under the root).
    // Registering a content twice changes nothing.
    void AddContent(const std::shared_ptr<Core::LevelContent>& content);
    // Unregisters a content of this field's space: disabled, OnRemoveFromSpace, out of the
    // context, space and field cleared.
    void RemoveContent(Core::LevelContent& content);

    const std::shared_ptr<Core::PuzzleSimulation>& simulation() const { return currentSimulation; }
    // Sets the simulation without telling anybody.
    void SetSimulationQuiet(std::shared_ptr<Core::PuzzleSimulation> value) { currentSimulation = std::move(value); }
    // Sets the simulation and tells every simulation-sensitive content, in registry order.
    void SetSimulation(std::shared_ptr<Core::PuzzleSimulation> value);

    bool WantsUpdate() const override { return true; }
    // Steps the field's scheduler once.
    void UpdateFrame(Platform::PlaySpace& space) override;
    // Advances the space clock one frame, then steps the scheduler (fast-forwarding the end).
    void ForceUpdate();

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

private:
    Field() = default;

    Platform::RoutineScheduler scheduler;
    std::shared_ptr<Platform::SpaceContext> fieldContext;
    std::shared_ptr<Core::PuzzleSpace> puzzleSpace;
    std::shared_ptr<Core::PuzzleSimulation> currentSimulation;
};

} // namespace KMatchThree
