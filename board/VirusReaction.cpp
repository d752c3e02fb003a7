/*
 * Spreads viruses by one chip per touching group and run. React collects the slots of all viruses
 * on the field, splits them into groups, and for each group swaps one neighbouring chip for a
 * clone of the stored virus. The hit flag decides whether a run does anything: a virus's
 * destruction sets it, and OnStartTask clears it when a WaitTask begins. StopListening serves both
 * ways out, kill and removal, and the emptied token makes a second call harmless.
 */
#include "board/VirusReaction.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/TaskKind.h"
#include "board/Virus.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "utility/RandomExtensions.h"

#include <algorithm>
#include <vector>

namespace KMatchThree::Core {

namespace {

using SlotList = std::vector<std::shared_ptr<Slot>>;

bool Holds(const SlotList& list, const std::shared_ptr<Slot>& slot) {
    return std::find(list.begin(), list.end(), slot) != list.end();
}

// The slots of `remaining` that touch the group on a side, added one at a time in the order of
// `remaining`, until none is left; the group's slots leave `remaining`.
SlotList TakeGroup(SlotList& remaining) {
    // Needs a non-empty list, as the first slot seeds the group.
    SlotList group{remaining.front()};
    remaining.erase(remaining.begin());
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = remaining.begin(); it != remaining.end(); ++it) {
            bool touches = std::any_of(group.begin(), group.end(), [&](const std::shared_ptr<Slot>& member) {
                return Platform::GridPoint::FourSideDistance(member->coordinate, (*it)->coordinate) == 1;
            });
            if (touches) {
                group.push_back(*it);
                remaining.erase(it);
                grown = true;
                // The erase invalidates the iterator, so the scan starts over, which also rechecks
                // slots passed earlier. With (0,0), (2,0), (1,0) in the list, (2,0) touches
                // nothing at first and joins once (1,0) is in.
                break;
            }
        }
    }
    return group;
}

} // namespace

void VirusReaction::OnAddToSpace(Platform::PlaySpace& space) {
    Reaction::OnAddToSpace(space);
    // A token already held means the reaction is listening; a second one would overwrite it and
    // leave the first subscription without a way to be removed.
    if (!events || taskToken) return;
    std::weak_ptr<VirusReaction> weak = SharedAs<VirusReaction>();
    taskToken = events->onStartTask.Add([weak](const std::shared_ptr<LevelGameplayTask>& task) {
        if (auto self = weak.lock()) self->OnStartTask(task);
    });
}

void VirusReaction::OnKill() {
    StopListening();
    Reaction::OnKill();
}

void VirusReaction::OnRemoveFromSpace(Platform::PlaySpace& space) {
    StopListening();
    Reaction::OnRemoveFromSpace(space);
}

void VirusReaction::StopListening() {
    if (events && taskToken) events->onStartTask.Remove(*taskToken);
    taskToken.reset();
}

void VirusReaction::OnStartTask(const std::shared_ptr<LevelGameplayTask>& task) {
    if (task && IsTaskOfKind(*task, "KMatchThree.Core.WaitTask")) hit = false;
}

Kovrel::Routine VirusReaction::React() {
    // The routine holds a shared pointer to the reaction, so the reaction outlives the routine's
    // pauses.
    return ReactOf(SharedAs<VirusReaction>());
}

Kovrel::Routine VirusReaction::ReactOf(std::shared_ptr<VirusReaction> self) {
    auto context = self->Context();
    auto owner = self->field();
    if (!context || !owner) co_return;
    auto viruses = context->GetMembers<Virus>();
    // New viruses are copies of the storage's first one, whatever virus spreads.
    auto prototype = LevelContent::GetItem<Virus>();
    // Checked before the hit flag, so the reaction also ends on a move that hit the last virus.
    if (viruses.empty() || !prototype) {
        self->Kill();
        co_return;
    }
    if (self->hit) co_return;

    SlotList virusSlots;
    for (auto& virus : viruses)
        if (virus->slotModule)
            for (auto& slot : virus->slotModule->Slots())
                virusSlots.push_back(slot);
    if (virusSlots.empty()) co_return;

    // The viruses made here are not among the groups, so they spread from the next run on.
    SlotList remaining = virusSlots;
    SlotList taken;
    while (!remaining.empty()) {
        SlotList group = TakeGroup(remaining);
        SlotList candidates;
        for (auto& member : group)
            for (auto& [side, weak] : member->nearSlot) {
                auto near = weak.lock();
                // A slot beside two members of the group is listed once, and a slot taken earlier
                // in this run cannot be picked by a later group.
                if (!Platform::Sides::IsStraight(side) || !near || Holds(candidates, near) ||
                    Holds(virusSlots, near) || Holds(taken, near))
                    continue;
                if (std::dynamic_pointer_cast<Chip>(near->GetCurrentContent())) candidates.push_back(near);
            }
        auto pick = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(candidates, &self->Random());
        // A group with no chip beside it does not spread; the remaining groups still get their
        // turn.
        if (!pick) continue;
        taken.push_back(pick);
        // Eaten: no hit, no score, no destruction of its own.
        pick->GetCurrentContent()->HideAndKill();
        auto grown = Kovrel::Serialization::ISerializableExtensions::Clone(prototype);
        owner->AddContent(grown);
        grown->SetPosition(pick->Position());
        pick->AddContent(grown);
        owner->Explode(pick->Position(), grown->eating);
    }
    // Reached even when no group found a chip to take; the early exits above yield no result.
    co_yield Reactor::Result::CompleteToGravity;
}

} // namespace KMatchThree::Core
