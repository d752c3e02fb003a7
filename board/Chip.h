#pragma once

#include "board/SlotContent.h"
#include "platform/RoutineScheduler.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <memory>
#include <vector>

namespace Platform {
class SceneObject;
}

// Chips: the slot contents that fall (plain chips, bombs, blocker chips, viruses, ingredients).
// Falling has two levels. The model step (GravityReaction) moves the chip from slot to slot at
// once, as far as the field's chip physic lets it; the visual step is a routine of the chip on
// the field's scheduler that carries the chip's position along the slots it passed, faster the
// longer it falls, and lands it. The gravity task starts the routine of every chip at the start of
// a fall, waits until every chip is stable, stops them and waits until no routine runs.
//
// Two falling chips never slide through the same slot at once: they take turns on a lock of the
// slot (SlotLocker, one per field). A chip's icon bounces on impulses from explosions and
// landings; the bounce is visual only and never moves the chip or changes its slot.
namespace KMatchThree::Core {

class ChipPhysic;
class Slot;

class Chip : public SlotContent {
public:
    // The locks of slots that falling chips pass through, shared by every chip of a field (an
    // argument of the field context, made by the first falling routine that finds none). Locks
    // have no owner: any routine may unlock any slot.
    class SlotLocker : public Kovrel::Object, public std::enable_shared_from_this<SlotLocker> {
    public:
        std::vector<std::shared_ptr<Slot>> lockedSlots;

        // False when the slot is locked already; else locks it. A missing slot has nothing to
        // lock and passes.
        bool Lock(const std::shared_ptr<Slot>& slot);
        void Unlock(const std::shared_ptr<Slot>& slot);
        bool IsLocked(const std::shared_ptr<Slot>& slot) const;
        // Tries Lock at once, then once per frame until it succeeds. The locker must be held by a
        // shared pointer (the routine keeps it alive).
        Kovrel::Routine Locking(std::shared_ptr<Slot> slot);

    private:
        static Kovrel::Routine LockingOf(std::shared_ptr<SlotLocker> self, std::shared_ptr<Slot> slot);
    };

    // True while the falling routine carries the chip toward its slot.
    bool falling = false;
    // The bouncing part of the body: its child named "Icon"; none without one.
    std::shared_ptr<Platform::SceneObject> icon;
    // The landing reaction is due at the next landing; every model step sets it again.
    bool toLand = true;
    // Holds the visual step while set (a swap moving the chip by hand).
    bool lockPosition = false;
    // The running falling routine on the field's scheduler; empty while none runs.
    Platform::RoutineHandle simulationProcess;
    // The falling routine goes on while set.
    bool simulationAllowed = false;
    // The slots entered in model steps and not yet reached visually, oldest first.
    std::vector<std::weak_ptr<Slot>> fallingPath;
    // The icon's bounce velocity.
    Platform::Vector2 impuls;
    // The running bounce routine on the space's scheduler; empty while none runs.
    Platform::RoutineHandle bouncing;

    // The field's chip physic, taken when the chip joined the field. Held weakly: the field owns
    // the physic, and the physic reaches the chips through the slot map.
    std::shared_ptr<ChipPhysic> physic() const { return physicRef.lock(); }
    void SetPhysic(const std::shared_ptr<ChipPhysic>& value) { physicRef = value; }

    // The slot the physic sends the chip to from its own slot; none for a dead chip, a chip
    // without a physic, or a slot that is dead, blocked or has no falling direction.
    std::shared_ptr<Slot> GetNextSlot() const;
    bool IsStable() const { return GetNextSlot() == nullptr; }
    // The model step: moves the chip from slot to slot as long as the physic answers one; true
    // when it moved. Directions that form a cycle are torn at the slot where the walk exceeded
    // the number of slots of the field (logged).
    bool GravityReaction();
    // Appends the chip's current slot to the falling path.
    void NewWaypoint();

    // Starts the falling routine on the field's scheduler unless one runs for this live chip;
    // nothing off a field.
    void StartSimulation();
    // The routine stops at its next idle point, after the running motion has finished.
    void StopSimulation() { simulationAllowed = false; }
    // A falling routine runs and the chip is alive.
    bool IsSimulating() const;

    // Adds to the icon's bounce (cut to the physic's largest impulse) and starts the bounce on
    // the space's scheduler. Nothing unless the chip is alive, the physic's bouncing is on, the
    // chip has an icon and the simulation allows animations.
    void AddImpuls(Platform::Vector2 value);

    // The landing reaction: "Landing", and with the physic's bouncing the push around the chip.
    virtual void OnLand();

    // A chip entering a slot evicts the chips there.
    bool IsUniqueContent() const override { return true; }
    const Kovrel::Utilities::TypeInfo& GetContentBaseType() const override;
    // Takes the field's physic first, then the slot content steps, then the icon.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    // The slot content steps; the bounce stops and the icon is put back in its rest pose, so that
    // a pooled body comes back clean.
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

protected:
    Chip() = default;

private:
    static Kovrel::Routine SimulationProcess(std::shared_ptr<Chip> self);
    static Kovrel::Routine Bounce(std::shared_ptr<Chip> self);
    std::shared_ptr<Slot> TakeWaypoint();
    std::size_t SlotCount() const;

    std::weak_ptr<ChipPhysic> physicRef;
};

} // namespace KMatchThree::Core
