/*
 * Keeps a running count of one chip kind and answers whether one more is allowed. The count is
 * taken afresh from the slot map when a gravity task starts and rises by one with each matching
 * generation event; nothing lowers it in between. Design variables supply the ID and the cap,
 * while joining and leaving the field connect and disconnect the events and the controller's list.
 */
#include "board/ChipLimiter.h"

#include "board/Chip.h"
#include "board/ChipGeneratorController.h"
#include "board/ContentInfoVariable.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/Slots.h"
#include "board/TaskKind.h"
#include "board/ContentIDVariable.h"
#include "board/LevelGameplay.h"
#include "platform/SpaceContext.h"

#include <algorithm>

namespace KMatchThree::Core {

using Kovrel::Utilities::TypeOf;


bool ChipLimiter::IsAllowed(const LevelContent& content) const {
    if (!chipID || content.GetID() != chipID)
        return true;
    // With a cap of 3, counts 0, 1 and 2 pass and 3 is refused; a cap of 0 refuses the chip from
    // the start.
    return currentCount < count;
}

Kovrel::Routine ChipLimiter::GetVariblesTypes() const {
    co_yield LevelExtension::GetVariblesTypes();
    co_yield &TypeOf<ContentIDVariable>();
    co_yield &TypeOf<CountVariable>();
}

void ChipLimiter::SetupVariable(const std::shared_ptr<ContentInfoVariable>& variable) {
    LevelExtension::SetupVariable(variable);
    if (auto id = std::dynamic_pointer_cast<ContentIDVariable>(variable))
        chipID = id->id;
    else if (auto cap = std::dynamic_pointer_cast<CountVariable>(variable))
        count = cap->value;
}

void ChipLimiter::OnAddToSpace(Platform::PlaySpace& space) {
    LevelExtension::OnAddToSpace(space);
    auto context = Context();
    if (!context)
        return;
    slotsRef = context->GetMember<Slots>();
    // The handlers capture a weak pointer, so a subscription does not keep the limiter alive, and
    // a handler that outlives it does nothing.
    std::weak_ptr<ChipLimiter> weak = SharedAs<ChipLimiter>();
    // The token check prevents a second subscription, which would count every generated chip
    // twice.
    if (events && !taskToken) {
        taskToken = events->onStartTask.Add([weak](const std::shared_ptr<LevelGameplayTask>& task) {
            auto self = weak.lock();
            if (self && task && IsTaskOfKind(*task, "KMatchThree.Core.GravityTask"))
                self->Recount();
        });
        generateToken = events->onGenerate.Add([weak](const std::shared_ptr<Chip>& chip) {
            if (auto self = weak.lock(); self && chip)
                self->OnGenerate(*chip);
        });
    }
    auto found = context->GetMember<ChipGeneratorController>();
    controllerRef = found;
    if (!found)
        return;
    auto self = SharedAs<ChipLimiter>();
    if (std::find(found->limiters.begin(), found->limiters.end(), self) == found->limiters.end())
        found->limiters.push_back(self);
}

void ChipLimiter::OnRemoveFromSpace(Platform::PlaySpace& space) {
    if (events) {
        if (taskToken)
            events->onStartTask.Remove(*taskToken);
        if (generateToken)
            events->onGenerate.Remove(*generateToken);
    }
    // Cleared tokens let the limiter subscribe again if it joins a field later.
    taskToken.reset();
    generateToken.reset();
    if (auto registered = controller()) {
        auto& list = registered->limiters;
        list.erase(std::remove_if(list.begin(), list.end(), [this](auto& item) { return item.get() == this; }),
                   list.end());
    }
    controllerRef.reset();
    LevelExtension::OnRemoveFromSpace(space);
}

void ChipLimiter::Recount() {
    // Zeroing comes before the checks, so a limiter without a map or an ID ends at 0 instead of
    // keeping an old count.
    currentCount = 0;
    auto map = slots();
    if (!map || !chipID)
        return;
    for (auto& [coordinate, slot] : map->all) {
        if (!slot || !slot->visible())
            continue;
        if (auto chip = slot->GetContent<Chip>(); chip && chip->GetID() == chipID)
            ++currentCount;
    }
}

void ChipLimiter::OnGenerate(const LevelContent& chip) {
    if (chipID && chip.GetID() == chipID)
        ++currentCount;
}

} // namespace KMatchThree::Core
