/*
 * Keeps a list of slots with summed ratings and a separate list of slots that are already aimed
 * at. Refresh rebuilds the ratings from the context's providers, and GetTopRated picks the best
 * ones that are not busy. JumpTarget ties these together for one flight: refresh, free the old
 * slot, draw a new one, mark it busy, then follow its content. Busy marks survive a refresh, so
 * whoever sets one has to clear it.
 */
#include "level/SlotRating.h"

#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/JumpingBomb.h"
#include "platform/SpaceContext.h"
#include "utility/KRandom.h"
#include "utility/RandomExtensions.h"

#include <algorithm>

namespace KMatchThree::Core {

// Looks for an existing rating first, so repeated calls on a context share one. A new rating goes
// through the field when the slots know theirs, and straight into the context otherwise. A null
// context gives null.
std::shared_ptr<SlotRating> SlotRating::CreateOrFind(const std::shared_ptr<Platform::SpaceContext>& context) {
    if (!context)
        return nullptr;
    if (auto found = context->GetMember<SlotRating>())
        return found;
    auto made = std::make_shared<SlotRating>();
    auto slots = context->GetArgument<Slots>();
    if (auto owner = slots ? slots->field() : nullptr)
        owner->AddContent(made);
    else
        context->Add(made);
    return made;
}

void SlotRating::OnAddToSpace(Platform::PlaySpace& space) {
    LevelContent::OnAddToSpace(space);
    // The token check prevents a second subscription. The callback captures a bare this, so the
    // subscription must not outlive the rating; OnRemoveFromSpace ends it.
    if (events && !destroyingToken)
        destroyingToken = events->onStartDestroying.Add(
            [this](const std::shared_ptr<SlotContent>& content, const std::shared_ptr<HitContext>&) {
                if (!content || !content->slotModule)
                    return;
                // A content may cover several slots, and the entries of all of them are dropped.
                for (auto& slot : content->slotModule->Slots())
                    std::erase_if(rating, [&slot](const auto& entry) { return entry.first == slot; });
            });
}

void SlotRating::OnRemoveFromSpace(Platform::PlaySpace& space) {
    if (events && destroyingToken)
        events->onStartDestroying.Remove(*destroyingToken);
    destroyingToken.reset();
    LevelContent::OnRemoveFromSpace(space);
}

const Kovrel::Utilities::TypeInfo& SlotRating::GetContentBaseType() const {
    return Kovrel::Utilities::TypeOf<SlotRating>();
}

void SlotRating::Refresh() {
    auto context = Context();
    auto levelGameplay = context ? context->GetMember<LevelGameplay>() : nullptr;
    // Without a gameplay the previous ratings stay in place; without slots, further down, the list
    // is left empty.
    if (!levelGameplay)
        return;
    // Must be set before the providers are asked, because RateSlot compares birth dates with it.
    lastMatchDate = levelGameplay->matchDate;
    rating.clear();
    auto slots = context->GetArgument<Slots>();
    if (!slots)
        return;
    const auto providers = context->GetMembers<ISlotRatingProvider>();
    for (auto& [coordinate, slot] : slots->all) {
        // A slot is skipped only when the hidden entry at its coordinate is this very slot.
        if (const auto* hidden = slots->hidden.Find(coordinate); hidden && *hidden == slot)
            continue;
        int sum = 0;
        // Refused is an ordinary number in the sum, not a veto: -9999 with a goal's 5 gives -9994.
        // Such a slot ranks far below the others but stays in the list.
        for (auto& provider : providers)
            sum += provider->RateSlot(slot);
        rating.emplace_back(slot, sum);
    }
}

int SlotRating::RateSlot(const std::shared_ptr<Slot>& slot) {
    auto content = slot ? slot->GetCurrentContent() : nullptr;
    if (!content || !content->IsAlive())
        return Refused;
    if (std::dynamic_pointer_cast<JumpingBomb>(content))
        return Refused;
    // With a last match date of 7, content born at 7 is refused and content born at 6 may be
    // rated.
    if (content->birthDate >= lastMatchDate)
        return Refused;
    if (std::dynamic_pointer_cast<BombChipBase>(content))
        return 1;
    return 0;
}

std::vector<std::shared_ptr<Slot>> SlotRating::GetTopRated() const {
    // The first pass finds the highest value among free slots, the second collects its holders.
    // With ratings 1, 1 and 0 and the first slot busy, only the second slot is returned.
    std::optional<int> top;
    for (auto& [slot, value] : rating)
        if (!IsBusy(slot) && (!top || value > *top))
            top = value;
    std::vector<std::shared_ptr<Slot>> best;
    if (!top)
        return best;
    for (auto& [slot, value] : rating)
        if (value == *top && !IsBusy(slot))
            best.push_back(slot);
    return best;
}

void SlotRating::SetBusy(const std::shared_ptr<Slot>& slot, bool isBusy) {
    // Ignoring an unchanged state keeps each slot in the list at most once. Marks are not counted:
    // one release clears the slot however often it was marked.
    if (!slot || IsBusy(slot) == isBusy)
        return;
    if (isBusy)
        busySlots.push_back(slot);
    else
        std::erase(busySlots, slot);
}

bool SlotRating::IsBusy(const std::shared_ptr<Slot>& slot) const {
    return std::find(busySlots.begin(), busySlots.end(), slot) != busySlots.end();
}

std::optional<int> SlotRating::TryToRate(const std::shared_ptr<Slot>& slot) const {
    for (auto& [rated, value] : rating)
        if (rated == slot)
            return value;
    // An unrated slot gives no value, which differs from a rating of 0.
    return std::nullopt;
}

// Jump targets.

void JumpTarget::Choose() {
    if (!rating)
        return;
    rating->Refresh();
    // The old slot is freed before the draw, so it can be chosen again.
    Free();
    target = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(rating->GetTopRated(), random.get());
    // When nothing is drawn, tracked keeps the earlier content, which Point then falls back on.
    if (target) {
        rating->SetBusy(target, true);
        tracked = target->GetCurrentContent();
    }
}

void JumpTarget::Free() {
    if (rating && target)
        rating->SetBusy(target, false);
}

Platform::Vector2 JumpTarget::Point() {
    // The content is followed rather than the slot, so the point moves along when the content
    // does.
    if (tracked && tracked->IsAlive() && !tracked->destroying())
        return tracked->Position();
    Choose();
    return tracked ? tracked->Position() : Platform::Vector2{};
}

} // namespace KMatchThree::Core
