/*
 * Runs the play mode in which the player drags a chain through neighbouring slots and releases it
 * to make a move. Touch handlers grow or shrink the selection kept in `slots`; releasing two or
 * more slots sets stackReleased and queues a MatchingTask, and Matching then plays the chain as a
 * mix or as a line match. stackFilling, stackReleased and stackColor describe the chain between
 * these calls, and DropStack resets them together with the selection. Overlays and the drawn line
 * are derived from the selection, so they are refreshed after it changes.
 */
#include "level/MatchChainGameplay.h"

#include "board/Chip.h"
#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/ItemColorPalette.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/Slots.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "level/LazyColorBake.h"
#include "level/MatchingTask.h"
#include "platform/AssetCatalog.h"
#include "platform/ChainLine.h"
#include "platform/PlaySpace.h"
#include "platform/SceneObject.h"
#include "platform/SideFlags.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "platform/TouchTracker.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <utility>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::SideFlags;
using Platform::Vector2;

namespace {

// The sides the move check looks at from every slot: each pair of neighbours once.
const SideFlags SidesToCheck[] = {SideFlags::Right, SideFlags::Bottom};

bool IsColoured(const std::shared_ptr<SlotContent>& content) {
    return content && dynamic_cast<IColored*>(content.get()) != nullptr;
}

} // namespace

// Combinations.

bool MatchChainGameplay::Combination::IsSuitable(const std::vector<std::shared_ptr<Slot>>& chain) const {
    // Judges the chain by its bounding box and its number of slots, not by its path. Four slots in
    // a row have dx 3 and dy 0, so width 4 and height 1.
    std::vector<Platform::GridPoint> cells;
    for (auto& slot : chain)
        if (slot)
            cells.push_back(slot->coordinate);
    int dx = 0, dy = 0;
    if (!RuleSetSupport::Spans(cells, dx, dy) || static_cast<int>(cells.size()) < count)
        return false;
    // Heights and widths in slots.
    const int height = dy + 1;
    const int width = dx + 1;
    if (height < verticalCount || width < horizontalCount)
        return false;
    // Equal side counts mean that the rule has no preferred direction, and the box's proportions
    // no longer matter.
    if (verticalCount == horizontalCount)
        return true;
    // A square box goes to the vertical rule: with 3 by 3, 3 >= 3 holds and 3 < 3 does not.
    return vertical() ? height >= width : height < width;
}

void MatchChainGameplay::Combination::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("bomb", bomb);
    writer.Write("count", count);
    writer.Write("vertical", verticalCount);
    writer.Write("horizontal", horizontalCount);
}

void MatchChainGameplay::Combination::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("bomb", bomb);
    reader.Read("count", count);
    reader.Read("vertical", verticalCount);
    reader.Read("horizontal", horizontalCount);
}

// The chain.

MatchChainGameplay::MatchChainGameplay()
    : selectBouncing(std::make_shared<ExplosionParameters>()), unselectBouncing(std::make_shared<ExplosionParameters>()) {}

std::unique_ptr<ColorBake> MatchChainGameplay::GetColorBake() const { return std::make_unique<LazyColorBake>(); }

std::vector<std::shared_ptr<Slot>> MatchChainGameplay::selectedSlots() const {
    return slots ? slots->selection : std::vector<std::shared_ptr<Slot>>();
}

std::shared_ptr<Slot> MatchChainGameplay::GetSlot(Vector2 world) const { return RuleSetSupport::SlotUnder(*this, world); }

// Content that is absent or has no ID yields an empty string here, and an empty ID on either side
// ends the search before the recipes are looked at.
std::shared_ptr<ChipMixRecipe> MatchChainGameplay::GetMixRecipe(const std::shared_ptr<Slot>& a,
                                                                const std::shared_ptr<Slot>& b) {
    if (!RuleSetSupport::IsUsable(a) || !RuleSetSupport::IsUsable(b))
        return nullptr;
    auto contentA = a->GetCurrentContent();
    auto contentB = b->GetCurrentContent();
    const std::string idA = contentA ? contentA->GetID().value_or("") : "";
    const std::string idB = contentB ? contentB->GetID().value_or("") : "";
    if (idA.empty() || idB.empty())
        return nullptr;
    return RuleSetSupport::FindRecipe(mixes, idA, idB, missingMixes);
}

std::shared_ptr<ChipMixRecipe> MatchChainGameplay::GetSelectedMixRecipe() {
    auto chain = selectedSlots();
    return chain.size() == 2 ? GetMixRecipe(chain[0], chain[1]) : nullptr;
}

// Goes through the chain in the order of selection, so the bomb lands on the earliest slot that
// holds a default chip. A chain without such a chip gets no bomb, even if a combination fits.
std::shared_ptr<Slot> MatchChainGameplay::GetSlotForBomb() const {
    for (auto& slot : selectedSlots())
        if (auto content = slot->GetCurrentContent(); RuleSetSupport::IsDefault(content) && std::dynamic_pointer_cast<Chip>(content))
            return slot;
    return nullptr;
}

// The order of the stored list decides between several fitting rules. A rule for 4 slots placed
// before one for 5 also takes a chain of 5, so the more demanding rules belong first.
std::shared_ptr<MatchChainGameplay::Combination> MatchChainGameplay::GetCombination() const {
    auto chain = selectedSlots();
    for (auto& combination : combinations)
        if (combination && combination->IsSuitable(chain))
            return combination;
    return nullptr;
}

// A pair with a mix recipe may join whatever its colours, but only as the second slot. Otherwise
// the colour must match every selected slot, not just the last: two slots that both match a third
// but not each other cannot share a chain. Being next to the last slot is checked by SelectSlot.
bool MatchChainGameplay::CanBeSelected(const std::shared_ptr<Slot>& slot) {
    if (!stackFilling || !slot)
        return false;
    auto chain = selectedSlots();
    if (chain.size() == 1 && GetMixRecipe(chain.front(), slot))
        return true;
    const ItemColorInfo colour = slot->GetCurrentColor();
    return std::all_of(chain.begin(), chain.end(),
                       [&](const std::shared_ptr<Slot>& selected) { return selected->GetCurrentColor().IsMatchWith(colour); });
}

bool MatchChainGameplay::TakesTouches() const {
    return IsPlaying() && IsWaitingForPlayerTurn() && !IsLevelComplete() && slots;
}

void MatchChainGameplay::Explode(const std::shared_ptr<Slot>& slot, const std::shared_ptr<ExplosionParameters>& parameters) {
    if (auto board = field(); board && slot)
        board->Explode(slot->Position(), parameters);
}

// Handles one slot under the finger and may be called again and again for the same one. With a
// chain A, B, C, touching C or A changes nothing, touching B takes C off, and a new slot is added
// only if it lies straight beside C and may be selected.
void MatchChainGameplay::SelectSlot(const std::shared_ptr<Slot>& slot) {
    if (!stackFilling || !slot || !slot->GetCurrentColor().IsMatchableColor())
        return;
    auto chain = selectedSlots();
    if (chain.empty()) {
        slots->Select(slot);
        Explode(slot, selectBouncing);
        stackColor = slot->GetCurrentColor();
        OnStackSizeChanged();
    } else {
        const bool inChain = std::find(chain.begin(), chain.end(), slot) != chain.end();
        if (!inChain && CanBeSelected(slot)) {
            const auto& last = chain.back();
            bool beside = false;
            for (SideFlags side : Platform::Sides::Straight())
                if ((*slot)[side] == last)
                    beside = true;
            if (beside) {
                slots->Select(slot);
                Explode(slot, selectBouncing);
                // A chain that began without a known colour takes it from the slot just added;
                // once known, the colour stays while the chain grows.
                if (!stackColor.IsKnown())
                    stackColor = slot->GetCurrentColor();
                OnStackSizeChanged();
            }
        } else if (chain.size() >= 2 && slot == chain[chain.size() - 2]) {
            // The finger went back: the last slot comes off.
            auto last = chain.back();
            // The overlay has to go before the slot is unselected, because OnStackSizeChanged
            // clears only the slots that are still in the chain.
            RuleSetSupport::SetOverlay(last->GetCurrentContent(), nullptr);
            slots->Unselect(last);
            Explode(last, unselectBouncing);
            // The colour is worked out afresh from what remains, since the removed slot may have
            // supplied it. Universal, red, red minus its last slot stays red; minus one more it
            // falls back to universal.
            stackColor = ItemColorInfo::Universal;
            for (auto& selected : selectedSlots())
                if (const ItemColorInfo colour = selected->GetCurrentColor(); colour.type != ItemColor::Universal) {
                    stackColor = colour;
                    break;
                }
            OnStackSizeChanged();
        }
    }
    if (line && colorPalette)
        if (auto object = line->Owner())
            ItemColorPaletteExtensions::Repaint(*object, *colorPalette, stackColor);
    UpdateStackLine();
}

// Clears the overlays of the whole chain before setting at most one, because the bomb's slot and
// kind can change with each slot added or removed. A pair that will mix shows no bomb, as Matching
// prefers the mix. Listeners are told last and so find the overlays up to date.
void MatchChainGameplay::OnStackSizeChanged() {
    auto chain = selectedSlots();
    for (auto& slot : chain)
        RuleSetSupport::SetOverlay(slot->GetCurrentContent(), nullptr);
    if (!GetSelectedMixRecipe())
        if (auto combination = GetCombination())
            if (auto bombSlot = GetSlotForBomb())
                RuleSetSupport::SetOverlay(bombSlot->GetCurrentContent(), RuleSetSupport::BombOverlay(combination->bomb));
    onStackCountChanged.Raise();
}

void MatchChainGameplay::UpdateStackLine() {
    if (!line)
        return;
    std::vector<Vector2> points;
    for (auto& slot : selectedSlots())
        points.push_back(RuleSetSupport::ToWorldPosition(*this, slot->Position()));
    line->SetPoints(std::move(points));
}

// Can be called at any stage, also with nothing selected. The overlays are cleared first, since
// the selection is the list of slots to clear, and the line is updated last so that it ends up
// without points.
void MatchChainGameplay::DropStack() {
    stackFilling = false;
    stackReleased = false;
    for (auto& slot : selectedSlots())
        RuleSetSupport::SetOverlay(slot->GetCurrentContent(), nullptr);
    if (slots)
        slots->ClearSelection();
    UpdateStackLine();
    stackColor = ItemColorInfo::None;
}

// Touches.

void MatchChainGameplay::SetupControl(Platform::TouchTracker& touches) {
    touchHandlers.Add(touches, SharedAs<MatchChainGameplay>(), &MatchChainGameplay::OnTouchBegin,
                      &MatchChainGameplay::OnTouch, &MatchChainGameplay::OnTouchEnd);
}

void MatchChainGameplay::ClearControl(Platform::TouchTracker& touches) {
    touchHandlers.Remove(touches);
    // stackFilling stays set from the release until the matching pass starts, so taking the
    // control away in between drops a released chain as well.
    if (stackFilling)
        DropStack();
}

// Starts an empty chain and selects nothing yet; the first slot is added by OnTouch. A touch that
// begins away from the slots starts no chain, even if the finger later slides onto one.
void MatchChainGameplay::OnTouchBegin(const Platform::Touch& touch) {
    // A released chain waits for its pass; another finger starts none meanwhile.
    if (touch.overUI || stackReleased || !TakesTouches() || !GetSlot(touch.position))
        return;
    slots->ClearSelection();
    stackFilling = true;
    stackColor = ItemColorInfo::Unknown;
    if (line)
        line->Clear();
    onStartFillingStack.Raise();
}

void MatchChainGameplay::OnTouch(const Platform::Touch& touch) {
    if (!stackFilling || touch.overUI || !TakesTouches())
        return;
    Vector2 at = RuleSetSupport::ToFieldPosition(*this, touch.position);
    auto chain = selectedSlots();
    if (!chain.empty()) {
        // A fast finger is pulled back to within one slot of the last one, so it skips none.
        const Vector2 last = chain.back()->Position();
        const Vector2 offset = at - last;
        const float distance = offset.Magnitude();
        // With the last slot at (0, 0), threshold T and the finger at (3T, 0), the factor is 1/3
        // and the point becomes (T, 0). The comparison also keeps a zero distance out of the
        // division. The sum is done in field coordinates, so the point is turned back into world
        // coordinates for GetSlot.
        if (distance > Platform::TouchTracker::PickThreshold)
            at = last + offset * (Platform::TouchTracker::PickThreshold / distance);
    }
    if (auto slot = GetSlot(RuleSetSupport::ToWorldPosition(*this, at)))
        SelectSlot(slot);
}

void MatchChainGameplay::OnTouchEnd(const Platform::Touch& touch) {
    (void)touch;
    if (!stackFilling || stackReleased)
        return;
    auto chain = selectedSlots();
    // Raised before the length is checked, so listeners also hear of releases that turn out to be
    // no move.
    onReleaseStack.Raise(chain);
    // A single slot is no move: it is dropped and the wait goes on.
    if (chain.size() < 2 || !TakesTouches()) {
        DropStack();
        return;
    }
    // Set before the task is queued, because the pass treats a chain without this flag as
    // unfinished and drops it.
    stackReleased = true;
    NextTask<MatchingTask>();
}

// Matching.

Routine MatchChainGameplay::Matching() { return MatchingOf(SharedAs<MatchChainGameplay>()); }

// Decides what a queued pass does with the chain. The release flag is consumed before the first
// exit, so one release can pay for one pass at most. The turn is counted before the chain is
// played, and a mix takes precedence over a line match.
Routine MatchChainGameplay::MatchingOf(std::shared_ptr<MatchChainGameplay> self) {
    self->stackFilling = false;
    // Only a chain the finger let go of is a move: a pass that a script queued mid-drag drops it.
    const bool released = std::exchange(self->stackReleased, false);
    if (self->selectedSlots().size() < 2 || !released) {
        self->DropStack();
        co_return;
    }
    // The chain stays on screen; the wait that follows ends the level.
    if (!self->AllowToMove())
        co_return;
    self->OnNextTurn();
    if (self->GetSelectedMixRecipe()) {
        auto mixing = self->Mixing();
        co_yield std::move(mixing);
    } else {
        auto matching = self->LineMatching();
        co_yield std::move(matching);
    }
    // Has to wait for the play to end: LineMatching still reads stackColor for the bomb after its
    // last hit, and DropStack resets it.
    self->DropStack();
}

Routine MatchChainGameplay::LineMatching() { return LineMatchingOf(SharedAs<MatchChainGameplay>()); }

Routine MatchChainGameplay::LineMatchingOf(std::shared_ptr<MatchChainGameplay> self) {
    auto context = self->Context();
    if (!context)
        co_return;
    // Chain, bomb slot and combination are fixed before the first hit. The loop unselects the
    // slots and the hits may change their contents, so asking for them later would give other
    // answers.
    const auto chain = self->selectedSlots();
    auto bombSlot = self->GetSlotForBomb();
    auto combination = self->GetCombination();
    auto hit = HitContext::Create(*context, chain, HitReason::Matching);
    // Raised before the hits, so they reach a bomb that the last chain left; the bomb of this
    // chain is born in this cycle and spared by what these hits set off.
    const int birth = ++self->matchDate;
    auto* clock = self->Clock();
    // Runs from the last selected slot back to the first, so the drawn line shortens from the
    // finger's end. Unselecting before UpdateStackLine is what removes the point.
    for (auto slot = chain.rbegin(); slot != chain.rend(); ++slot) {
        (*slot)->HitAndScore(hit);
        if (self->slots)
            self->slots->Unselect(*slot);
        self->Explode(*slot, self->unselectBouncing);
        self->UpdateStackLine();
        if (clock && self->simulation && self->simulation->AllowToWait())
            co_yield Kovrel::WaitForSeconds(HitPace, *clock);
    }
    if (!bombSlot || !combination || !combination->bomb)
        co_return;
    auto prototype = LevelContent::GetItem<Chip>(*combination->bomb);
    std::optional<ItemColorInfo> colour;
    // The bomb is given a colour only when the chain had a definite one; otherwise PlaceBomb
    // receives an empty optional.
    if (self->stackColor.type == ItemColor::Known)
        colour = self->stackColor;
    RuleSetSupport::PlaceBomb(*self, prototype, bombSlot, birth, colour);
}

Routine MatchChainGameplay::Mixing() { return MixingOf(SharedAs<MatchChainGameplay>()); }

// The first selected chip slides onto the second, and the mix is made once it has arrived. The
// recipe is looked up before the slots are unselected, because the lookup needs exactly two
// selected slots.
Routine MatchChainGameplay::MixingOf(std::shared_ptr<MatchChainGameplay> self) {
    const auto chain = self->selectedSlots();
    if (chain.size() != 2)
        co_return;
    auto recipe = self->GetSelectedMixRecipe();
    for (auto& slot : chain) {
        self->slots->Unselect(slot);
        self->Explode(slot, self->unselectBouncing);
    }
    self->UpdateStackLine();
    if (!recipe)
        co_return;
    auto chipA = std::dynamic_pointer_cast<Chip>(chain[0]->GetCurrentContent());
    auto chipB = std::dynamic_pointer_cast<Chip>(chain[1]->GetCurrentContent());
    if (!chipA || !chipB)
        co_return;
    auto* clock = self->Clock();
    std::function<float()> frameTime = [clock] { return clock ? clock->DeltaTime() : 0.0f; };
    auto slide = RuleSetSupport::Slide(chipA, chipA->Position(), chipB->Position(), MixDuration, std::move(frameTime));
    co_yield std::move(slide);
    auto mix = RuleSetSupport::MakeMix(*self, *recipe, chipA, chipB);
    // Holds the pass until the mix has ended, looking once per frame, so the chain is not dropped
    // and the pass does not finish under a running mix. A null mix ends the wait at once.
    while (mix && mix->IsAlive())
        co_yield Kovrel::NextFrame{};
}

// Moves.

bool MatchChainGameplay::IsThereAnyPotentialTurns() {
    if (!slots)
        return false;
    for (auto& [coordinate, slot] : slots->all) {
        auto content = slot->GetCurrentContent();
        if (!IsColoured(content))
            continue;
        const ItemColorInfo colour = content->colorInfo();
        for (SideFlags side : SidesToCheck) {
            auto near = (*slot)[side];
            if (!RuleSetSupport::IsUsable(near))
                continue;
            auto nearContent = near->GetCurrentContent();
            if (IsColoured(nearContent) && colour.IsMatchWith(nearContent->colorInfo()))
                return true;
        }
    }
    return false;
}

// Joining the space.

void MatchChainGameplay::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGameplay::OnAddToSpace(space);
    // An existing line is kept, so joining again does not create a second one. With no name, or
    // when nothing can be instantiated, `line` stays null and the chain works without being drawn.
    if (!line && lineName && !lineName->empty())
        if (auto object = Platform::AssetCatalog::Main().Instantiate(*lineName, space.Root()))
            line = object->GetComponentInChildren<Platform::ChainLine>(true);
}

void MatchChainGameplay::OnRemoveFromSpace(Platform::PlaySpace& space) {
    LevelGameplay::OnRemoveFromSpace(space);
    if (line)
        if (auto object = line->Owner())
            object->Destroy();
    // Emptying the pointer lets the next OnAddToSpace create a new line.
    line.reset();
}

// Stored form.

void MatchChainGameplay::Serialize(Kovrel::Serialization::Writer& writer) const {
    LevelGameplay::Serialize(writer);
    // The key "line" holds the asset's name, not the live object; the selection and the state of
    // the drag are not stored.
    writer.Write("line", lineName);
    writer.Write("selectBouncing", selectBouncing);
    writer.Write("unselectBouncing", unselectBouncing);
    writer.Write("combinations", combinations);
    writer.Write("mixes", mixes);
}

void MatchChainGameplay::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGameplay::Deserialize(reader);
    reader.Read("line", lineName);
    reader.Read("selectBouncing", selectBouncing);
    reader.Read("unselectBouncing", unselectBouncing);
    RuleSetSupport::ReadRules(reader, "combinations", combinations);
    RuleSetSupport::ReadRules(reader, "mixes", mixes);
}

} // namespace KMatchThree::Core
