#pragma once

#include "board/ItemColorInfo.h"
#include "board/PuzzleSimulation.h"
#include "platform/EaseCurve.h"
#include "platform/GridArea.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpaceEntity.h"
#include "utility/Vector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
class ExplosionParameters;
class Level;
class LevelContent;
class LevelGameplay;
class Slot;
class SlotInfo;
class SlotLayerBase;
class Slots;
class UIAreaRect;
} // namespace Core

class Field : public Platform::SpaceEntity {
public:
    // Seeds the field (a stored seed of 0 draws one from the global generator, written into this
    // record, which is the field's own clone) and sets up its context and event hub. A missing
    // level record is a null-reference error.
    static std::shared_ptr<Field> Create(std::shared_ptr<Core::Level> level, std::shared_ptr<Platform::PlaySpace> space);
    ~Field() override;

    // Sets the arguments of the level run's own space kinds in a new field's context (the puzzle
    // space as itself); installed by the level run at start-up. Without it a field's context
    // holds its space as a plain space only.
    using SpaceArguments = std::function<void(Platform::SpaceContext&, const std::shared_ptr<Platform::PlaySpace>&)>;
    static void InstallSpaceArguments(SpaceArguments arguments);

    const std::shared_ptr<Platform::SpaceContext>& GetContext() const { return fieldContext; }
    Platform::RoutineScheduler& Scheduler() { return scheduler; }
    const std::shared_ptr<Platform::PlaySpace>& space() const { return puzzleSpace; }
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
    // The "FieldRect" screen areas taken when the field was shown; none before.
    std::vector<std::shared_ptr<Core::UIAreaRect>> uiAreaRects;

    // One placement of the root: a world position and a uniform scale.
    struct FieldTransform {
        Platform::Vector2 position;
        float scale = 0;
        bool operator==(const FieldTransform&) const = default;
    };

    // Fits the board's edge rectangle into a screen area: the largest scale at which it fits,
    // limited by the area's camSizeRange, with the edge's centre on the area's centre. An area
    // that is missing, destroyed or not active and enabled stands for the first remembered area
    // that is. False (and position zero, scale zero) without a live slot map or without an area.
    bool GetTransform(FieldTransform& result, const std::shared_ptr<Core::UIAreaRect>& area = nullptr) const;
    // Sets the root's world position and its local scale (z stays 0 and 1). Nothing without a root.
    void ApplyTransform(const FieldTransform& placement);
    // The root's position and its local scale's x; zero without a root.
    FieldTransform CurrentTransform() const;

    // Routine: moves the root from where it is to the placement over `duration` seconds of the
    // space clock, shaped by the easing. It waits while another move of this field or a page
    // animation runs, and counts as a page animation itself while it moves.
    Kovrel::Routine Move(FieldTransform targetTransform, float duration, Platform::EaseCurve easing);
    // Routine: takes the screen areas, slides the field in from 10 units to the right of its fit
    // over 1 second, offers the field boosters and snaps to its areas from then on. Without a
    // fit it waits one frame and the field stays invisible.
    Kovrel::Routine Showing();
    // Routine: takes the field boosters back, stops listening to the areas and slides the field
    // out to 10 units left of its fit over 1 second. Without a fit it waits one frame.
    Kovrel::Routine Hiding();
    // Routine: moves to the fit of the moment it is called over 1 second; without a fit it waits
    // one frame.
    Kovrel::Routine RefreshPositionSmooth();
    // Snaps the root to its fit at once, unless a move runs or there is no fit.
    void OnUIRectChanged();
    // Clears every listener of the remembered areas' change events, then forgets the areas.
    void RectClear();

    // The level's area.
    Platform::GridArea Area() const;

    // Routine: builds the board from the level record, in slices of about 25 ms of real time
    // (it yields after a created slot, a filled slot or an added extension once the time gate
    // opens, the first time at once). In order: the level script and a clone of its colour
    // settings with their own palette into the context; the gameplay, which bakes the colours
    // and makes the slot map; the chip physic; the generator controller; the slots of the
    // default layer; their contents; the first bake; the extensions. The root stays inactive
    // meanwhile and becomes the reference of the space's touches at the end. A level that cannot
    // be built (no level script, no colour settings or palette, no gameplay or physic prototype
    // of the named kind, no default layer) is logged once and the build stops there.
    Kovrel::Routine BuildStage();
    // Starts the gameplay of the field context; nothing without one.
    void Start();
    // A new slot of the description's coordinate at its cell's centre, entered into the slot
    // map and registered; none without a slot map or when the map has a slot there already.
    std::shared_ptr<Core::Slot> CreateSlot(const Core::SlotInfo& slotInfo);
    // Clones, designs, places and registers every slot content of the description and puts it
    // into the slot, in the description's order; designs without a slot content prototype are
    // skipped.
    void FillSlot(const std::shared_ptr<Core::Slot>& slot, const Core::SlotInfo& slotInfo);
    // CreateSlot, then FillSlot; the slot (none when none was created).
    std::shared_ptr<Core::Slot> CreateAndFillSlot(const Core::SlotInfo& slotInfo);
    // True without an interaction layer, else whether that layer holds the slot's coordinate.
    bool IsInteractable(const Core::Slot& slot) const;

    // Emits the gameplay's slot-highlight effect at the centre slot with the slots, the centre
    // and the colour; nothing while effects are off or when the gameplay names no highlight.
    void Highlight(const std::vector<std::shared_ptr<Core::Slot>>& group, const std::shared_ptr<Core::Slot>& center,
                   const Core::ItemColorInfo& colorInfo = Core::ItemColorInfo::None);
    // Routine: shows the text on the label tagged "Feedback" and waits for its "Show" clip, or
    // one second of the space clock when the label has no clip player; ends at once without a
    // label.
    Kovrel::Routine Feedback(std::string text);

    // Registers a content (context, field and space, a generator drawn from the field's,
    // simulation, OnAddToSpace, the space's item-added event, enabled, body under the root).
    // Registering a content twice changes nothing; a content that dies while it joins (in its
    // own OnAddToSpace) is neither announced nor enabled nor placed under the root.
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

    // Pushes the chips that are the current content of their slot away from the centre: within
    // radius * 0.7 units, an impulse of offset * force * k * k with k falling from 1 at the centre
    // to 0 at the rim. Visual only; nothing without parameters, with no reach, or while the
    // simulation forbids effects.
    void Explode(Platform::Vector2 center, const std::shared_ptr<Core::ExplosionParameters>& parameters);

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    void Serialize(Kovrel::Serialization::Writer&) const override {}
    void Deserialize(Kovrel::Serialization::Reader&) override {}

private:
    Field() = default;

    static Kovrel::Routine MoveOf(std::shared_ptr<Field> self, FieldTransform targetTransform, float duration,
                                  Platform::EaseCurve easing);
    static Kovrel::Routine ShowingOf(std::shared_ptr<Field> self);
    static Kovrel::Routine HidingOf(std::shared_ptr<Field> self);
    static Kovrel::Routine RefreshPositionSmoothOf(std::shared_ptr<Field> self);
    static Kovrel::Routine BuildStageOf(std::shared_ptr<Field> self);
    static Kovrel::Routine FeedbackOf(std::shared_ptr<Field> self, std::string text);
    // Logs that the level cannot be built and why.
    void BuildFailure(const std::string& reason) const;

    Platform::RoutineScheduler scheduler;
    std::shared_ptr<Platform::SpaceContext> fieldContext;
    // The space of the level (the puzzle space when the level runs); none in a bare test field.
    std::shared_ptr<Platform::PlaySpace> puzzleSpace;
    std::shared_ptr<Core::PuzzleSimulation> currentSimulation;
};

} // namespace KMatchThree
