/*
 * Turns a tap on a slot into one turn. The touch handlers only remember the slot under the finger
 * and, when it is lifted there, queue a matching task; the matching coroutine then takes the slot
 * and plays it, trying a bomb mix with a straight neighbour first and a group of touching,
 * matching colours second. Two shared fields carry the tap from touch to pass: matchingSlot holds
 * the slot and tapQueued marks a finished tap, and the start of a task of another kind clears
 * both. The same group search and combination test also drive the bomb overlays shown while the
 * gameplay waits for a move.
 */
#include "level/MatchClickGameplay.h"

#include "board/Chip.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelEvents.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "level/LazyColorBake.h"
#include "level/MatchingTask.h"
#include "level/WaitTask.h"
#include "platform/EngineTime.h"
#include "platform/SideFlags.h"
#include "platform/SpaceContext.h"
#include "platform/TouchTracker.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KMath.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Vector2;

namespace {

bool IsColoured(const std::shared_ptr<SlotContent>& content) {
    return content && dynamic_cast<IColored*>(content.get()) != nullptr;
}

// Holds the chips where the gather puts them, however the pass ends.
class GatherLock {
public:
    // Takes only chips that are not locked yet, so the destructor never releases a lock that was
    // set elsewhere. The shared pointers keep the chips alive until then.
    explicit GatherLock(const std::vector<std::shared_ptr<SlotContent>>& contents) {
        for (auto& content : contents)
            if (auto chip = std::dynamic_pointer_cast<Chip>(content); chip && !chip->lockPosition) {
                chip->lockPosition = true;
                chips.push_back(std::move(chip));
            }
    }
    ~GatherLock() {
        for (auto& chip : chips)
            chip->lockPosition = false;
    }
    // A copy would unlock the same chips when it died, while the first lock was still in use.
    GatherLock(const GatherLock&) = delete;
    GatherLock& operator=(const GatherLock&) = delete;

private:
    std::vector<std::shared_ptr<Chip>> chips;
};

} // namespace

// Combinations.

bool MatchClickGameplay::Combination::IsSuitable(const std::vector<std::shared_ptr<SlotContent>>& contents) const {
    // The shape is measured from the grid centres of the slot modules, so contents that have left
    // their slots count neither for the size nor for the spans.
    std::vector<GridPoint> centres;
    for (auto& content : contents)
        if (content && content->slotModule)
            centres.push_back(content->slotModule->Center());
    int dx = 0, dy = 0;
    if (!RuleSetSupport::Spans(centres, dx, dy) || static_cast<int>(centres.size()) < count)
        return false;
    if (dy < vertCount || dx < horizCount)
        return false;
    // The larger of the two counts gives the orientation, and a square shape goes to the vertical
    // side. With vertCount 1 and horizCount 3, a row of three (dx 3, dy 1) fits, but a 3 by 3
    // block does not, since 3 < 3 fails; with the counts swapped the block fits, since 3 >= 3.
    if (vertCount == horizCount)
        return true;
    return vertCount < horizCount ? dy < dx : dy >= dx;
}

void MatchClickGameplay::Combination::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("bomb", bomb);
    writer.Write("count", count);
    writer.Write("vertCount", vertCount);
    writer.Write("horizCount", horizCount);
}

void MatchClickGameplay::Combination::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("bomb", bomb);
    reader.Read("count", count);
    reader.Read("vertCount", vertCount);
    reader.Read("horizCount", horizCount);
}

// Both pushes exist from the start because OnTouch and MatchingOf hand them to the field without a
// null check.
MatchClickGameplay::MatchClickGameplay()
    : clickBouncing(std::make_shared<ExplosionParameters>()), matchBouncing(std::make_shared<ExplosionParameters>()) {}

std::unique_ptr<ColorBake> MatchClickGameplay::GetColorBake() const { return std::make_unique<LazyColorBake>(); }

// Groups.

std::vector<std::shared_ptr<Slot>> MatchClickGameplay::Matcher(std::vector<std::shared_ptr<Slot>> group,
                                                               const std::shared_ptr<Slot>& centre) {
    // A depth-first flood fill: the group found so far goes in and comes back with this slot and
    // what can be reached from it. The slot itself is not looked up in the group, so a caller must
    // not pass one that is already there. An empty or colourless slot returns the group as it
    // came.
    if (!centre)
        return group;
    auto content = centre->GetCurrentContent();
    if (!IsColoured(content))
        return group;
    group.push_back(centre);
    // Neighbours are compared with this slot, not with the one where the search began, so a
    // content that matches two colours can join them into one group.
    const ItemColorInfo colour = content->colorInfo();
    // The neighbour map in its order; a wall has taken the slot behind it out.
    std::vector<std::shared_ptr<Slot>> nears;
    for (auto& [side, weak] : centre->nearSlot)
        if (Platform::Sides::IsStraight(side))
            if (auto near = weak.lock())
                nears.push_back(std::move(near));
    for (auto& near : nears) {
        // Tested inside the loop because the call for an earlier neighbour may have reached this
        // one. In a 2 by 2 block of one colour, the first neighbour's branch goes round through
        // the far corner and brings the second neighbour in.
        if (std::find(group.begin(), group.end(), near) != group.end())
            continue;
        auto nearContent = near->GetCurrentContent();
        if (IsColoured(nearContent) && nearContent->colorInfo().IsMatchWith(colour))
            group = Matcher(std::move(group), near);
    }
    return group;
}

std::vector<std::vector<std::shared_ptr<Slot>>> MatchClickGameplay::FindMoves() {
    std::vector<std::vector<std::shared_ptr<Slot>>> found;
    if (!slots)
        return found;
    // Slots still to be searched from. A content that covers several slots adds each of them once.
    std::vector<std::shared_ptr<Slot>> starts;
    for (auto& [coordinate, slot] : slots->all) {
        auto content = slot->GetCurrentContent();
        if (!IsColoured(content) || !content->slotModule)
            continue;
        for (auto& covered : content->slotModule->Slots())
            if (covered && std::find(starts.begin(), starts.end(), covered) == starts.end())
                starts.push_back(covered);
    }
    while (!starts.empty()) {
        auto start = starts.front();
        auto group = Matcher({}, start);
        // Erased apart from the group, because Matcher gives an empty group when the start slot's
        // current content is not coloured, and the loop would then never end.
        std::erase(starts, start);
        for (auto& slot : group)
            std::erase(starts, slot);
        if (group.size() >= 2)
            found.push_back(std::move(group));
    }
    return found;
}

std::shared_ptr<ChipMixRecipe> MatchClickGameplay::FindMix(const std::shared_ptr<Slot>& slot,
                                                           std::shared_ptr<Chip>& partner) {
    // The partner is set only together with a returned recipe; on every other way out it is null.
    partner = nullptr;
    if (!RuleSetSupport::IsUsable(slot))
        return nullptr;
    auto bomb = std::dynamic_pointer_cast<BombChipBase>(slot->GetCurrentContent());
    if (!bomb)
        return nullptr;
    const std::string bombID = bomb->GetID().value_or("");
    // The neighbour chips by their pair with the bomb, the first chip of each pair kept.
    std::vector<std::pair<std::string, std::shared_ptr<Chip>>> pairs;
    for (SideFlags side : Platform::Sides::Straight()) {
        auto near = (*slot)[side];
        auto chip = near ? std::dynamic_pointer_cast<Chip>(near->GetCurrentContent()) : nullptr;
        if (!chip)
            continue;
        const std::string id = chip->GetID().value_or("");
        if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == id; }))
            pairs.emplace_back(id, chip);
    }
    // The recipe list decides before the neighbours do: an earlier recipe wins even when a later
    // one fits a neighbour that comes sooner in side order.
    for (auto& recipe : mixes) {
        if (!recipe)
            continue;
        for (auto& [id, chip] : pairs)
            if (recipe->Equals(bombID, id)) {
                // Leaves only the neighbour loop. The missing mix belongs to the recipe, so
                // another neighbour would not help, but the next recipe may.
                if (!RuleSetSupport::HasMix(*recipe, missingMixes))
                    break;
                partner = chip;
                return recipe;
            }
    }
    return nullptr;
}

// Makes the same two tests as MatchingOf, so a tap that would play neither a mix nor a group of
// two never queues a pass.
bool MatchClickGameplay::WillPlay(const std::shared_ptr<Slot>& slot) {
    std::shared_ptr<Chip> partner;
    return FindMix(slot, partner) || Matcher({}, slot).size() >= 2;
}

std::shared_ptr<MatchClickGameplay::Combination>
MatchClickGameplay::CombinationOf(const std::vector<std::shared_ptr<SlotContent>>& contents) const {
    // The first fit wins, so a stricter rule has to stand before a looser one: with equal shape
    // counts, a rule for 4 listed ahead of a rule for 6 would also take every group of six.
    for (auto& combination : combinations)
        if (combination && combination->IsSuitable(contents))
            return combination;
    return nullptr;
}

void MatchClickGameplay::ShowOverlay() {
    for (auto& group : FindMoves()) {
        std::vector<std::shared_ptr<SlotContent>> contents;
        for (auto& slot : group)
            if (auto content = slot->GetCurrentContent())
                contents.push_back(std::move(content));
        auto combination = CombinationOf(contents);
        auto sprite = combination ? RuleSetSupport::BombOverlay(combination->bomb) : nullptr;
        if (!sprite)
            continue;
        for (auto& content : contents)
            RuleSetSupport::SetOverlay(content, sprite);
    }
}

// Goes over all contents of the field instead of the groups that were shown, since ShowOverlay
// keeps no record and the groups may have changed since.
void MatchClickGameplay::HideOverelay() {
    if (!slots)
        return;
    for (auto& [coordinate, slot] : slots->all)
        for (auto& content : slot->GetAllContent())
            RuleSetSupport::SetOverlay(content, nullptr);
}

// Touches.

void MatchClickGameplay::SetupControl(Platform::TouchTracker& touches) {
    // No handler is given for the beginning of a touch: OnTouch picks the slot up by itself and
    // follows the finger.
    touchHandlers.Add<MatchClickGameplay>(touches, SharedAs<MatchClickGameplay>(), nullptr, &MatchClickGameplay::OnTouch,
                                          &MatchClickGameplay::OnTouchEnd);
}

void MatchClickGameplay::ClearControl(Platform::TouchTracker& touches) {
    touchHandlers.Remove(touches);
    // A matching task that is already queued then finds no tap and plays nothing.
    matchingSlot = nullptr;
    tapQueued = false;
}

bool MatchClickGameplay::TakesTouches(const Platform::Touch& touch) const {
    return !touch.overUI && !IsLevelComplete() && IsWaitingForPlayerTurn() && slots;
}

void MatchClickGameplay::OnTouch(const Platform::Touch& touch) {
    if (!TakesTouches(touch))
        return;
    auto slot = RuleSetSupport::SlotUnder(*this, touch.position);
    // The same slot is passed over so that the push comes once per slot entered, not with each
    // touch event. Off the field the last slot stays remembered, and OnTouchEnd compares it with
    // the slot under the finger.
    if (!slot || slot == matchingSlot)
        return;
    matchingSlot = slot;
    if (auto board = field())
        board->Explode(slot->Position(), clickBouncing);
}

void MatchClickGameplay::OnTouchEnd(const Platform::Touch& touch) {
    // Once a tap is queued the slot is the pass's.
    if (tapQueued)
        return;
    // The state is tested again at the lift, since the wait for a move may have ended while the
    // finger was down. WillPlay comes last because it searches the field.
    if (TakesTouches(touch) && matchingSlot && RuleSetSupport::SlotUnder(*this, touch.position) == matchingSlot &&
        WillPlay(matchingSlot)) {
        tapQueued = true;
        // A pass already queued (by a script) plays the tap.
        if (!std::dynamic_pointer_cast<MatchingTask>(GetNextTask()))
            NextTask<MatchingTask>();
        // Returns before the reset below: the pass still needs matchingSlot.
        return;
    }
    // Off the field, on another slot, or on a tap that plays nothing: nothing is left for a pass.
    matchingSlot = nullptr;
}

// Called through the level events at each task start. Overlays live only as long as the wait for a
// move, and a tap survives only into a matching task.
void MatchClickGameplay::OnStartTask(const std::shared_ptr<LevelGameplayTask>& task) {
    if (std::dynamic_pointer_cast<WaitTask>(task))
        ShowOverlay();
    else
        HideOverelay();
    if (!std::dynamic_pointer_cast<MatchingTask>(task)) {
        matchingSlot = nullptr;
        tapQueued = false;
    }
}

// Matching.

Routine MatchClickGameplay::Matching() { return MatchingOf(SharedAs<MatchClickGameplay>()); }

// Static, with the gameplay as a shared pointer parameter: the coroutine frame holds it, so the
// object outlives every suspension.
Routine MatchClickGameplay::MatchingOf(std::shared_ptr<MatchClickGameplay> self) {
    // Taken: every later pass (after the fall) finds none.
    auto tapped = std::exchange(self->matchingSlot, nullptr);
    // A finger still down (or lifted elsewhere) has played nothing.
    if (!std::exchange(self->tapQueued, false))
        tapped = nullptr;
    auto context = self->Context();
    auto board = self->field();
    if (!tapped || !context || !board)
        co_return;
    auto& engine = Platform::EngineTime::Current();

    std::shared_ptr<Chip> partner;
    if (auto recipe = self->FindMix(tapped, partner)) {
        auto bomb = std::dynamic_pointer_cast<Chip>(tapped->GetCurrentContent());
        // A mix counts as a turn before its animation, while a group counts only at the end of the
        // pass.
        self->OnNextTurn();
        // The neighbour slides onto the tapped bomb, so the mix arises where the player tapped.
        const Vector2 posA = partner->slotModule ? partner->slotModule->Position() : partner->Position();
        const Vector2 posB = bomb->slotModule ? bomb->slotModule->Position() : bomb->Position();
        std::function<float()> frameTime = [&engine] { return engine.DeltaTime(); };
        auto slide = RuleSetSupport::Slide(partner, posA, posB, MixDuration, std::move(frameTime));
        co_yield std::move(slide);
        auto mix = RuleSetSupport::MakeMix(*self, *recipe, partner, bomb);
        // Keeps the pass open until the mix has finished, so the matching task does not end under
        // it.
        while (mix && mix->IsAlive())
            co_yield Kovrel::NextFrame{};
        co_return;
    }

    // Searched anew, because the field may have changed since the tap was queued. A group of fewer
    // than two ends the pass without costing a turn.
    const auto group = self->Matcher({}, tapped);
    if (group.size() < 2)
        co_return;
    auto hit = HitContext::Create(*context, group, HitReason::Matching);
    const int birth = ++self->matchDate;

    // The distinct plain chips of the group: a content found in several slots is gathered once.
    std::vector<std::shared_ptr<SlotContent>> plain;
    for (auto& slot : group)
        if (auto content = slot->GetCurrentContent();
            RuleSetSupport::IsDefault(content) && std::find(plain.begin(), plain.end(), content) == plain.end())
            plain.push_back(std::move(content));

    // The plain chip nearest to the tapped slot gathers the group when the tap was on a special one.
    auto gathering = tapped;
    if (!plain.empty() && !RuleSetSupport::IsDefault(tapped->GetCurrentContent())) {
        // Only contents in a single slot can be the gathering place. On equal distances the first
        // in group order stays: with 2, 1 and 1 the second chip is chosen. If none qualifies, the
        // tapped slot remains.
        int nearest = INT_MAX;
        for (auto& content : plain) {
            auto* single = dynamic_cast<SingleSlotModule*>(content->slotModule.get());
            auto slot = single ? single->Slot() : nullptr;
            if (!slot)
                continue;
            const int distance = GridPoint::FourSideDistance(single->Center(), tapped->coordinate);
            if (distance < nearest) {
                nearest = distance;
                gathering = slot;
            }
        }
    }
    const Vector2 target = gathering->Position();
    board->Explode(target, self->matchBouncing);

    // Set before the first suspension and held to the end of the coroutine, so it covers the
    // frames of the gather as well as the hits and the last placing.
    GatherLock lock(plain);
    // Without animations the chips skip the way and are put on the target after the hits.
    if (self->simulation && self->simulation->AllowAnimations()) {
        // The loop ends before a position for t = 1 is drawn: with steps of 0.4 the frames show 0,
        // 0.4 and 0.8, and the placing after the hits closes the gap.
        for (float t = 0; t < 1;) {
            for (auto& content : plain)
                if (content->IsAlive() && content->slotModule && content->slotModule->HasSlot()) {
                    // The start is read from the slot module, not from the moving chip, so t = 0.4
                    // means 40 percent of the whole way and not of what is left. The checks run
                    // each frame because a chip can die or lose its slot between frames.
                    const Vector2 from = content->slotModule->Position();
                    content->SetPosition(from + (target - from) * Kovrel::KMath::Clamp01(t));
                }
            co_yield Kovrel::NextFrame{};
            t += GatherSpeed * engine.UnscaledDeltaTime();
        }
    }

    int points = 0;
    for (auto& slot : group)
        points += slot->Hit(hit);
    if (points > 0) {
        if (self->score)
            self->score->AddScore(points);
        gathering->ShowScoreEffect(points, gathering->GetCurrentColor());
    }

    // A group of special chips alone leaves no bomb, as the bomb takes its colour from the first
    // plain chip. The list keeps that chip's object valid even if the hit has destroyed it.
    if (!plain.empty()) {
        // Read again from the slots, because the hits may have changed what they hold; the
        // combination is judged by this state.
        std::vector<std::shared_ptr<SlotContent>> after;
        for (auto& slot : group)
            if (auto content = slot->GetCurrentContent())
                after.push_back(std::move(content));
        auto combination = self->CombinationOf(after);
        if (combination && combination->bomb) {
            auto prototype = LevelContent::GetItem<Chip>(*combination->bomb);
            RuleSetSupport::PlaceBomb(*self, prototype, gathering, birth, plain.front()->colorInfo());
        }
    }
    for (auto& content : plain)
        if (content->IsAlive())
            content->SetPosition(target);
    self->OnNextTurn();
}

bool MatchClickGameplay::IsThereAnyPotentialTurns() {
    if (!slots)
        return false;
    // Looks only for one matching pair, which is enough for a group of two, and so avoids a full
    // search. Each slot takes its turn as the first of a pair, so one matchable colour among the
    // two is sufficient.
    for (auto& [coordinate, slot] : slots->all) {
        auto content = slot->GetCurrentContent();
        if (IsColoured(content) && content->colorInfo().IsMatchableColor())
            for (SideFlags side : Platform::Sides::Straight()) {
                auto near = (*slot)[side];
                auto nearContent = near ? near->GetCurrentContent() : nullptr;
                if (IsColoured(nearContent) && content->colorInfo().IsMatchWith(nearContent->colorInfo()))
                    return true;
            }
    }
    // A bomb is a move only beside a chip that a recipe names with it.
    std::shared_ptr<Chip> partner;
    for (auto& [coordinate, slot] : slots->all)
        if (FindMix(slot, partner))
            return true;
    return false;
}

// Joining the space.

void MatchClickGameplay::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGameplay::OnAddToSpace(space);
    // The token guards against a second subscription when the gameplay joins again without having
    // been removed.
    if (events && !startTaskToken) {
        // The handler holds a weak pointer, so the subscription does not keep the gameplay alive.
        std::weak_ptr<MatchClickGameplay> weak = SharedAs<MatchClickGameplay>();
        startTaskToken = events->onStartTask.Add([weak](const std::shared_ptr<LevelGameplayTask>& task) {
            if (auto self = weak.lock())
                self->OnStartTask(task);
        });
    }
}

void MatchClickGameplay::OnRemoveFromSpace(Platform::PlaySpace& space) {
    // Unsubscribes before the base's removal, the reverse of the joining order. The token is
    // cleared even when the events are gone, so a later joining subscribes anew.
    if (startTaskToken && events)
        events->onStartTask.Remove(*startTaskToken);
    startTaskToken.reset();
    LevelGameplay::OnRemoveFromSpace(space);
}

// Stored form.

void MatchClickGameplay::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelGameplay::Serialize(writer);
    writer.Write("clickBouncing", clickBouncing);
    writer.Write("matchBouncing", matchBouncing);
    writer.Write("combinations", combinations);
    writer.Write("mixes", mixes);
}

// Reads the same keys that Serialize writes, the base's part first; the two rule lists go through
// ReadRules instead of a plain read.
void MatchClickGameplay::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGameplay::Deserialize(reader);
    reader.Read("clickBouncing", clickBouncing);
    reader.Read("matchBouncing", matchBouncing);
    RuleSetSupport::ReadRules(reader, "combinations", combinations);
    RuleSetSupport::ReadRules(reader, "mixes", mixes);
}

} // namespace KMatchThree::Core
