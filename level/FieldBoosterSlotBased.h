#pragma once

#include "level/FieldBooster.h"
#include "utility/Event.h"

#include <memory>

namespace Platform {
struct Touch;
class TouchTracker;
} // namespace Platform

// A field booster that fires on a slot. While it is activated the gameplay's touch control is
// detached, the field area makes room for the booster's panel, and a tap (a touch that ends on
// the field) on a slot the kind admits chooses it; the booster then fires there, provided the
// gameplay is waiting for the player's move and an item is owned. Deactivation gives the touch
// control back through the gameplay's own set-up. Kinds that spend on firing (IsAutoredeem) spend
// before their animation; the others spend when their logic succeeds.
namespace KMatchThree::Core {

class LevelGameplay;
class Slot;

class FieldBoosterSlotBased : public FieldBooster {
public:
    std::shared_ptr<Slot> targetSlot;

    virtual bool FilterSlot(const Slot& slot) const = 0;
    virtual Kovrel::Routine SlotLogic(std::shared_ptr<Slot> slot) = 0;
    virtual bool IsAutoredeem() const = 0;

    using FieldBooster::OnClick;
    // The touch handler: the slot nearest the touch, closer than one slot, becomes the target
    // when it is alive and the kind admits it.
    void OnClick(const Platform::Touch& touch);

    Kovrel::Routine Logic() override;
    Kovrel::Routine Deactivation() override;

protected:
    // Reports a use that spent an item as the player's turn, when the level's field booster set
    // counts uses as turns.
    void CountTurn();

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<FieldBoosterSlotBased> self);
    static Kovrel::Routine DeactivationOf(std::shared_ptr<FieldBoosterSlotBased> self);

    std::weak_ptr<Platform::TouchTracker> caughtControl;
    Kovrel::EventToken clickToken = 0;
};

// The slot boosters that hit: they open a matching pass, hold a ticket of it, and play their
// animation at the slot; every callback the animation raises hits the slot with a fresh copy of
// the stored hit (once at its end when it raised none, also when there is no animation). The
// ticket goes back once the animation and every hit it set off have ended.
class FieldBoosterHitBased : public FieldBoosterSlotBased {
public:
    // A slot whose current content is alive and destroyable.
    bool FilterSlot(const Slot& slot) const override;
    bool IsAutoredeem() const override { return true; }
    Kovrel::Routine SlotLogic(std::shared_ptr<Slot> slot) override;

protected:
    // One hit of the slot; run on the field's scheduler.
    virtual Kovrel::Routine HitSlot(std::shared_ptr<Slot> slot) = 0;

private:
    static Kovrel::Routine SlotLogicOf(std::shared_ptr<FieldBoosterHitBased> self, std::shared_ptr<Slot> slot);
};

} // namespace KMatchThree::Core
