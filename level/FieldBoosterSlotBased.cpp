/*
 * Runs boosters that wait for the player to tap a slot and then act on it. Logic clears the normal
 * control, shows the message and subscribes OnClick to the touch tracker; OnClick only records
 * targetSlot, which Logic polls each frame before it checks, pays and hands the slot to SlotLogic.
 * Deactivation takes the subscription, the target and the message back and restores control. The
 * hit-based kind fills in SlotLogic with an animation whose callbacks start hits, and holds the
 * matching pool until all of them are done.
 */
#include "level/FieldBoosterSlotBased.h"

#include "board/Field.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/Slots.h"
#include "level/FieldBoosterSet.h"
#include "level/FieldRectController.h"
#include "level/MatchingTask.h"
#include "platform/PlaySpace.h"
#include "platform/SpaceContext.h"
#include "platform/TouchTracker.h"

namespace KMatchThree::Core {

namespace {

bool Live(const std::shared_ptr<Slot>& slot) { return slot && slot->IsAlive(); }

} // namespace

void FieldBoosterSlotBased::OnClick(const Platform::Touch& touch) {
    auto control = caughtControl.lock();
    auto board = field();
    // Touches over the UI are dropped, so pressing a button does not also pick a slot behind it.
    if (!control || !board || !board->slots || touch.overUI)
        return;
    std::vector<std::shared_ptr<Slot>> candidates;
    for (auto& [coordinate, slot] : board->slots->all)
        if (slot && slot->IsAvaliableForClick(0))
            candidates.push_back(slot);
    // The filter is applied after the nearest slot is found: if that one is refused, the tap
    // chooses nothing rather than the next nearest slot.
    auto slot = control->Nearest(candidates, touch.position, Platform::TouchTracker::PickThreshold);
    if (Live(slot) && FilterSlot(*slot))
        targetSlot = slot;
}

void FieldBoosterSlotBased::CountTurn() {
    auto context = Context();
    auto set = context ? context->GetMember<FieldBoosterSetBase>() : nullptr;
    if (set && set->countsTurn)
        if (auto levelGameplay = gameplay())
            levelGameplay->OnNextTurn();
}

Kovrel::Routine FieldBoosterSlotBased::Logic() { return LogicOf(SharedAs<FieldBoosterSlotBased>()); }

Kovrel::Routine FieldBoosterSlotBased::LogicOf(std::shared_ptr<FieldBoosterSlotBased> self) {
    // Paired with RestoreControl at the end of DeactivationOf. The early returns below need no
    // restoring of their own, since Working runs Deactivation after Logic whichever way it
    // returned.
    if (auto levelGameplay = self->gameplay())
        levelGameplay->ClearControl();
    auto space = self->Space();
    if (auto rects = space ? space->Context()->GetMember<FieldRectController>() : nullptr) {
        rects->SetMessageState(self.get(), true);
        while (rects->IsAnimating())
            co_yield Kovrel::NextFrame{};
    }
    if (space) {
        // Held through the space that owns it.
        std::shared_ptr<Platform::TouchTracker> touches(space, &space->Touches());
        // This weak reference shares the space's ownership, so it expires together with the space,
        // and OnClick and DeactivationOf then leave the tracker alone.
        self->caughtControl = touches;
        std::weak_ptr<FieldBoosterSlotBased> weak = self;
        self->clickToken = touches->onTouchEnd.Add([weak](const Platform::Touch& touch) {
            if (auto booster = weak.lock())
                booster->OnClick(touch);
        });
    }
    // Released before the wait for a tap, which can last as long as the player likes, so the
    // booster does not keep the space alive.
    space.reset();

    // Ends on a tapped slot that is still alive or on Deactivate. In the second case the target is
    // normally empty, and the check below returns before anything is spent.
    while (self->IsActivated() && !Live(self->targetSlot))
        co_yield Kovrel::NextFrame{};

    auto target = self->targetSlot;
    auto levelGameplay = self->gameplay();
    // Only between moves: a field that is still falling, or a level that has ended, is left alone.
    if (!Live(target) || !levelGameplay || !levelGameplay->IsWaitingForPlayerTurn() || !self->CanBeRedeemed())
        co_return;
    // Payment comes before the effect: a failed Redeem ends the use with the slot untouched, and a
    // turn is counted only once an item was spent. Without autoredeem neither happens here.
    if (self->IsAutoredeem()) {
        if (!self->Redeem())
            co_return;
        self->CountTurn();
    }
    levelGameplay->HideHint();
    levelGameplay.reset();
    auto slotLogic = self->SlotLogic(target);
    co_yield std::move(slotLogic);
}

Kovrel::Routine FieldBoosterSlotBased::Deactivation() { return DeactivationOf(SharedAs<FieldBoosterSlotBased>()); }

Kovrel::Routine FieldBoosterSlotBased::DeactivationOf(std::shared_ptr<FieldBoosterSlotBased> self) {
    // The member is emptied as it is read, so a repeated call finds no tracker to unsubscribe
    // from; the same holds when the space is already gone.
    if (auto control = std::exchange(self->caughtControl, {}).lock())
        control->onTouchEnd.Remove(self->clickToken);
    self->clickToken = 0;
    self->targetSlot.reset();
    auto space = self->Space();
    if (auto rects = space ? space->Context()->GetMember<FieldRectController>() : nullptr) {
        rects->SetMessageState(self.get(), false);
        while (rects->IsAnimating())
            co_yield Kovrel::NextFrame{};
    }
    // Control comes back only after the message has finished moving out, as the last step.
    if (auto levelGameplay = self->gameplay())
        levelGameplay->RestoreControl();
}

// The hit boosters.

bool FieldBoosterHitBased::FilterSlot(const Slot& slot) const {
    // An empty slot or a content that cannot be destroyed is refused at the tap, so the booster is
    // not spent on it and goes on waiting.
    auto content = slot.GetCurrentContent();
    return content && content->IsAlive() && dynamic_cast<IDestroyable*>(content.get());
}

Kovrel::Routine FieldBoosterHitBased::SlotLogic(std::shared_ptr<Slot> slot) {
    return SlotLogicOf(SharedAs<FieldBoosterHitBased>(), std::move(slot));
}

Kovrel::Routine FieldBoosterHitBased::SlotLogicOf(std::shared_ptr<FieldBoosterHitBased> self,
                                                   std::shared_ptr<Slot> slot) {
    std::weak_ptr<Field> fieldRef = self->field();
    auto levelGameplay = self->gameplay();
    if (fieldRef.expired() || !levelGameplay)
        co_return;
    // The matching pass is requested before the wait for the pool, and the ticket taken after it
    // then holds that pass.
    levelGameplay->NextTask<MatchingTask>();
    levelGameplay.reset();
    std::shared_ptr<MatchingPool> pool = MatchingPool::Get(*fieldRef.lock()->GetContext());
    {
        auto open = pool->WaitOpen();
        co_yield std::move(open);
    }
    // Keeps the pass open until the animation and every hit it set off have ended.
    auto ticket = pool->Use();
    self->SetPosition(slot->Position());

    struct Hits {
        bool hit = false;
        std::vector<Platform::RoutineHandle> running;
    };
    // Shared with the callback, which may be called after this routine's own frame is gone.
    auto hits = std::make_shared<Hits>();
    std::weak_ptr<FieldBoosterHitBased> weak = self;
    auto onHit = [weak, fieldRef, slot, hits](const std::optional<std::string>&) {
        // Set ahead of the checks, so the first wait below ends even if the booster or the field
        // has died and no hit can start. Each call starts a hit of its own: an animation that
        // calls back three times hits the slot three times.
        hits->hit = true;
        auto booster = weak.lock();
        auto board = fieldRef.lock();
        if (!booster || !board)
            return;
        if (auto handle = board->Scheduler().Start(booster->HitSlot(slot)))
            hits->running.push_back(handle);
    };
    Platform::RoutineHandle animation;
    if (auto board = fieldRef.lock())
        animation = board->Scheduler().Start(self->PlayAnimation(onHit));

    // An empty handle, a finished routine and a vanished field all count as not running, so the
    // waits below end in each of these cases.
    auto running = [&fieldRef](Platform::RoutineHandle handle) {
        auto board = fieldRef.lock();
        return board && handle && board->Scheduler().IsRunning(handle);
    };
    while (!hits->hit && running(animation))
        co_yield Kovrel::NextFrame{};
    // An animation that ended without a callback (or none at all) still hits once.
    if (!hits->hit)
        onHit(std::nullopt);
    // A callback late in the animation can still add a hit, so finished hits are removed and both
    // conditions tested again every frame until neither the animation nor a hit is left.
    for (;;) {
        std::erase_if(hits->running, [&running](Platform::RoutineHandle handle) { return !running(handle); });
        if (!running(animation) && hits->running.empty())
            break;
        co_yield Kovrel::NextFrame{};
    }
    ticket.Dispose();
}

} // namespace KMatchThree::Core
