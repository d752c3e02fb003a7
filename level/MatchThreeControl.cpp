// The swap rule set's player side: touches, selection, the swap, bombs set off by the player,
// mixes, the move search and the hint.

#include "level/MatchThreeGameplay.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/LevelContentAnimator.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/ChipMix.h"
#include "level/ChipMixRecipe.h"
#include "level/MatchingTask.h"
#include "platform/DebugOverlay.h"
#include "platform/EaseCurve.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "utility/KDebug.h"
#include "utility/KMath.h"
#include "utility/RandomExtensions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Sides;
using Platform::Vector2;

namespace {

// Several callers pass a slot that may be null, such as the neighbour past the board's edge, and
// dereference it only after this returns true. Keep it first in every condition that goes on to
// use the slot.
bool Usable(const std::shared_ptr<Slot>& slot) { return RuleSetSupport::IsUsable(slot); }

// A null chip or a plain one fails the cast and gives false, so only a bomb whose activation type
// includes the swap counts as a move without any match.
bool AnswersSwap(const std::shared_ptr<Chip>& chip) {
    auto bomb = std::dynamic_pointer_cast<BombChipBase>(chip);
    return bomb && Answers(bomb->activationType, BombActivationType::Swap);
}

float InOutQuad(float u) { return Platform::EaseCurve::Evaluate(Platform::EaseCurve::InOutQuad, u); }

} // namespace

// Touches.

MatchThreeGameplay::TouchToSwap::TouchToSwap(const std::shared_ptr<MatchThreeGameplay>& owner)
    : gameplay(owner), logic(Logic()) {}

// The touch is stored before the step because Logic reads it from the member, not from an
// argument. Once Logic has ended, through a tap, a swipe or a start off the board, later events of
// the same finger change nothing.
void MatchThreeGameplay::TouchToSwap::OnTouch(const Platform::Touch& latest) {
    touch = latest;
    if (!logic.IsDone())
        logic.Step();
}

// Stepped by hand at each event of the finger, so a wait here lasts until the next event. The
// gameplay is held only within a step: the interpreter belongs to it.
Routine MatchThreeGameplay::TouchToSwap::Logic() {
    // The slot under the finger at the first step. It outlives the waits, and both the tap test
    // and the swipe distance refer to it, wherever the finger goes afterwards.
    std::shared_ptr<Slot> first;
    {
        auto owner = gameplay.lock();
        if (!owner)
            co_return;
        first = owner->SlotUnder(touch.position);
    }
    // A touch that starts off the slots is ignored to its end, even if the finger later moves over
    // a chip.
    if (!first)
        co_return;
    for (;;) {
        {
            auto owner = gameplay.lock();
            if (!owner)
                co_return;
            // Measured from the slot's position and not from where the finger came down, so a
            // finger that lands near the slot's edge needs less travel to count as a swipe.
            const Vector2 offset = owner->ToFieldPosition(touch.position) - first->Position();
            // The tap is tested before the swipe: a finger lifted on its first slot is a tap even
            // when the offset is longer than SwipeLength. Lifted over another slot, it can still
            // be a swipe through the test below.
            if (touch.IsComplete() && owner->SlotUnder(touch.position) == first) {
                owner->TouchClick(touch);
                co_return;
            }
            // The swap starts as soon as the finger has gone far enough, without waiting for the
            // lift. Returning here ends the routine, so one touch makes one swap at most.
            if (offset.Magnitude() > SwipeLength) {
                owner->SwapByPlayer(first, SwipeSide(offset));
                co_return;
            }
        }
        co_yield Kovrel::NextFrame{};
    }
}

// The tests run Right, Top, Left, Bottom, and the first that holds wins the diagonals: (3, 3) and
// (3, -3) give Right, (-3, 3) gives Top, (-3, -3) gives Left. Bottom is what remains, for example
// (1, -3).
SideFlags MatchThreeGameplay::SwipeSide(Vector2 offset) {
    // Within 45 degrees of a side, boundaries included, compared exactly.
    if (offset.x >= std::abs(offset.y))
        return SideFlags::Right;
    if (offset.y >= std::abs(offset.x))
        return SideFlags::Top;
    if (-offset.x >= std::abs(offset.y))
        return SideFlags::Left;
    return SideFlags::Bottom;
}

void MatchThreeGameplay::SetupControl(Platform::TouchTracker& touches) {
    touchHandlers.Add(touches, SharedAs<MatchThreeGameplay>(), &MatchThreeGameplay::OnTouchBegin,
                      &MatchThreeGameplay::OnTouch, &MatchThreeGameplay::OnTouchEnd);
}

void MatchThreeGameplay::ClearControl(Platform::TouchTracker& touches) {
    touchHandlers.Remove(touches);
    // A swipe under way when a booster takes the control over is forgotten, not finished later.
    touchToSwap.Clear();
}

// Each finger gets its own interpreter, stored under the finger's number, so two fingers don't mix
// their offsets. Nothing is stepped here; the first step comes with the first OnTouch or
// OnTouchEnd.
void MatchThreeGameplay::OnTouchBegin(const Platform::Touch& touch) {
    touchToSwap.Set(touch.finger, std::make_shared<TouchToSwap>(SharedAs<MatchThreeGameplay>()));
}

// A finger without an interpreter is ignored. That is the case for a touch still down when
// ClearControl emptied the map.
void MatchThreeGameplay::OnTouch(const Platform::Touch& touch) {
    // Held for the step: nothing that runs in it may take the interpreter away meanwhile.
    if (const auto* found = touchToSwap.Find(touch.finger))
        if (auto interpreter = *found)
            interpreter->OnTouch(touch);
}

// The lift is one more event for the interpreter, which recognises it by the touch being complete.
void MatchThreeGameplay::OnTouchEnd(const Platform::Touch& touch) { OnTouch(touch); }

Vector2 MatchThreeGameplay::ToFieldPosition(Vector2 world) const { return RuleSetSupport::ToFieldPosition(*this, world); }

std::shared_ptr<Slot> MatchThreeGameplay::SlotUnder(Vector2 world) const { return RuleSetSupport::SlotUnder(*this, world); }

// The selection holds slots, not chips, so this is whatever chip stands in the first selected slot
// now. It is null when nothing is selected or when that slot no longer holds a chip.
std::shared_ptr<Chip> MatchThreeGameplay::selectedChip() const {
    if (!slots || slots->selection.empty())
        return nullptr;
    return std::dynamic_pointer_cast<Chip>(slots->selection.front()->GetCurrentContent());
}

// Taps.

void MatchThreeGameplay::TouchClick(const Platform::Touch& touch) {
    // A tap may have to wait for a bomb's activation, so it runs as a routine on the field's
    // scheduler. Without a field the tap is dropped.
    if (auto board = field())
        board->Scheduler().Start(TouchClickLogic(touch));
}

// The routine is a static function that takes the owner as a parameter: its frame then keeps the
// rule set alive while it waits, which a member coroutine with a bare `this` would not do. The
// touch is copied for the same reason.
Routine MatchThreeGameplay::TouchClickLogic(Platform::Touch touch) {
    return TouchClickOf(SharedAs<MatchThreeGameplay>(), touch);
}

// The first tap selects a chip. With a chip selected, a tap on the same chip tries to set it off
// as a bomb, a tap on a neighbour swaps the two, and a tap farther away moves the selection there.
Routine MatchThreeGameplay::TouchClickOf(std::shared_ptr<MatchThreeGameplay> self, Platform::Touch touch) {
    // A tap while a swap runs would set off a pass with both chips still moving.
    if (self->IsLevelComplete() || !self->IsWaitingForPlayerTurn() || self->swapping || !self->slots)
        co_return;
    auto tapped = self->SlotUnder(touch.position);
    // Named: g++ 12 cannot keep a braced list alive across a suspension.
    const std::vector<std::shared_ptr<Slot>> alone{tapped};
    // The null test has to come first in effect: the list may hold a null slot when the tap missed
    // the board, and such a tap ends here with the selection untouched.
    if (!tapped || self->TurnBlocker(alone))
        co_return;
    auto chip = std::dynamic_pointer_cast<Chip>(tapped->GetCurrentContent());
    if (!chip)
        co_return;

    // The selected slot is copied out before the selection is cleared, as it is still needed for
    // the distance test. If the slot has lost its chip, this block is skipped and the tapped slot
    // is simply selected.
    if (auto selected = self->selectedChip()) {
        auto selectedSlot = self->slots->selection.front();
        self->slots->ClearSelection();
        if (selected == chip) {
            // g++ 12 destroys a capturing lambda written inside a co_yield expression twice: the
            // callable is named first.
            std::weak_ptr<MatchThreeGameplay> weak = self;
            std::function<void()> countTurn = [weak] {
                if (auto owner = weak.lock())
                    owner->OnNextTurn();
            };
            // When the chip is no bomb that answers a double tap, the routine ends without calling
            // countTurn. The second tap then only takes the selection away and costs no turn.
            co_yield self->ActivateByPlayer(BombActivationType::DoubleTap, std::move(countTurn), alone);
            co_return;
        }
        // Only the coordinates are compared here; SwapOf checks later that the two slots are
        // really linked to each other.
        if (GridPoint::FourSideDistance(selectedSlot->coordinate, tapped->coordinate) == 1) {
            self->SwapByPlayer(selectedSlot, tapped);
            co_return;
        }
    }
    self->slots->Select(tapped);
    if (auto board = self->field())
        board->Explode(tapped->Position(), self->selectBouncing);
}

// Swaps.

void MatchThreeGameplay::SwapByPlayer(const std::shared_ptr<Slot>& slot, SideFlags side) {
    // The neighbour may be null at the edge of the board. The other overload turns that down, so a
    // swipe off the board does nothing.
    if (slot)
        SwapByPlayer(slot, (*slot)[side]);
}

// These tests keep hopeless swaps off the scheduler. SwapOf tests again when it runs, because
// another swap may have begun in between.
void MatchThreeGameplay::SwapByPlayer(const std::shared_ptr<Slot>& slotA, const std::shared_ptr<Slot>& slotB) {
    if (IsLevelComplete() || !IsWaitingForPlayerTurn() || !Usable(slotA) || !Usable(slotB))
        return;
    if (auto board = field())
        board->Scheduler().Start(SwapByPlayerRoutine(slotA, slotB));
}

// True means that the turn must not be played. The state of the game is tested first, then each
// slot of the group must be usable, open to interaction and hold a chip. Callers rely on this:
// after a false result they dereference the slots and their chips without further tests.
bool MatchThreeGameplay::TurnBlocker(const std::vector<std::shared_ptr<Slot>>& group) const {
    if (!IsPlaying() || !AllowToMove())
        return true;
    return std::any_of(group.begin(), group.end(), [](const std::shared_ptr<Slot>& slot) {
        return !Usable(slot) || !slot->IsInteractable() || !std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent());
    });
}

Routine MatchThreeGameplay::SwapByPlayerRoutine(std::shared_ptr<Slot> a, std::shared_ptr<Slot> b) {
    return SwapOf(SharedAs<MatchThreeGameplay>(), std::move(a), std::move(b));
}

std::shared_ptr<ChipMixRecipe> MatchThreeGameplay::FindRecipe(const std::shared_ptr<Chip>& chipA,
                                                              const std::shared_ptr<Chip>& chipB) {
    if (!chipA || !chipB)
        return nullptr;
    return RuleSetSupport::FindRecipe(mixes, chipA->GetID().value_or(""), chipB->GetID().value_or(""), missingMixes);
}

// With a recipe, chip A slides onto chip B and the two become a mix. Otherwise the chips trade
// places on arcs, the slots exchange contents, and the swap stands if it sets off a bomb or makes
// a match at either end. If not, everything is played backwards. Only a swap that stands counts as
// a turn.
Routine MatchThreeGameplay::SwapOf(std::shared_ptr<MatchThreeGameplay> self, std::shared_ptr<Slot> a,
                                   std::shared_ptr<Slot> b) {
    // The flag is tested inside the routine because two swaps can both be queued before either has
    // run; the second one stops here.
    if (self->swapping || a == b)
        co_return;
    const std::vector<std::shared_ptr<Slot>> pair{a, b};
    if (self->TurnBlocker(pair))
        co_return;
    // Coordinates one step apart are not enough. Each slot must also name the other on the facing
    // side, so that a pair whose link is missing or goes one way only cannot be swapped.
    bool neighbours = false;
    if (GridPoint::FourSideDistance(a->coordinate, b->coordinate) == 1)
        for (SideFlags side : Sides::Straight())
            if ((*a)[side] == b && (*b)[Sides::Mirror(side)] == a)
                neighbours = true;
    if (!neighbours)
        co_return;
    auto board = self->field();
    if (!board)
        co_return;
    auto chipA = std::dynamic_pointer_cast<Chip>(a->GetCurrentContent());
    auto chipB = std::dynamic_pointer_cast<Chip>(b->GetCurrentContent());

    // Let go of the chips and of the flag however the swap ends, stopped half-way included.
    struct Swapping {
        // A plain reference is enough, since `self` is a parameter of the coroutine and parameters
        // are destroyed after the locals of the body.
        MatchThreeGameplay& rules;
        std::shared_ptr<Chip> first;
        std::shared_ptr<Chip> second;
        Swapping(MatchThreeGameplay& rules, std::shared_ptr<Chip> first, std::shared_ptr<Chip> second)
            : rules(rules), first(std::move(first)), second(std::move(second)) {
            // While the flag is up, SwapOf refuses a second swap and TouchClickOf ignores taps.
            rules.swapping = true;
            this->first->lockPosition = true;
            this->second->lockPosition = true;
        }
        ~Swapping() {
            first->lockPosition = false;
            second->lockPosition = false;
            rules.swapping = false;
        }
        Swapping(const Swapping&) = delete;
        Swapping& operator=(const Swapping&) = delete;
    } swapping(*self, chipA, chipB);

    bool success = false;
    // The end points and the duration are read once, before anything moves, so the way forward and
    // the way back run over the same path and time.
    const Vector2 posA = a->Position();
    const Vector2 posB = b->Position();
    const float duration = self->swapDuration;
    float progress = 0;
    auto& engine = Platform::EngineTime::Current();
    auto recipe = self->FindRecipe(chipA, chipB);

    if (self->lcAnimator)
        self->lcAnimator->PlaySound("SwapBegin");
    board->Explode(posA, self->swapBouncing);

    if (recipe) {
        // Only chip A moves in a mix. The slots' contents are not exchanged in this branch, so if
        // the mix cannot be made, putting chip A back at its old position is all the undoing
        // needed here.
        auto slide = RuleSetSupport::Slide(chipA, posA, posB, duration, [&engine] { return engine.DeltaTime(); });
        co_yield std::move(slide);
        success = RuleSetSupport::MakeMix(*self, *recipe, chipA, chipB) != nullptr;
        if (!success)
            chipA->SetPosition(posA);
    } else {
        // The arc runs across the swap: sideways for a vertical one, upwards for a horizontal one.
        const Vector2 across = a->coordinate.x == b->coordinate.x ? Vector2(1, 0) : Vector2(0, 1);
        // Halfway through, the eased value is 0.5, both chips are at the midpoint and the sine is
        // 1, so one is a full swapOffset to one side and the other as far to the opposite side.
        // They pass each other two offsets apart. The sign picks the side for each direction of
        // travel.
        auto place = [&](float sign) {
            // A zero duration would divide by zero, so it counts as finished. The ratio can pass 1
            // on the way back: with a duration of 0.2 and frames of 0.03 the forward loop leaves
            // progress at 0.21, a ratio of 1.05. The clamp below keeps the chips from running past
            // their ends.
            const float e = duration > 0 ? InOutQuad(progress / duration) : 1.0f;
            const float lift = std::sin(std::numbers::pi_v<float> * e) * self->swapOffset;
            const float c = Kovrel::KMath::Clamp01(e);
            chipA->SetPosition(posA + (posB - posA) * c + across * (lift * sign));
            chipB->SetPosition(posB + (posA - posB) * c - across * (lift * sign));
        };
        while (progress < duration) {
            place(1);
            progress += engine.DeltaTime();
            co_yield Kovrel::NextFrame{};
        }
        // The loop draws before it adds the frame's time, so its last picture falls short of the
        // end. The exact end positions are set here.
        chipA->SetPosition(posB);
        chipB->SetPosition(posA);
        // The exchange comes before the bomb and match tests, because both read the contents of
        // the slots and not the positions of the chips.
        a->AddContent(chipB);
        b->AddContent(chipA);

        bool activated = false;
        // The callback may refer to locals since the routine waits for the activation to end and
        // its frame outlives the call. It runs only when a bomb was really hit, so `activated`
        // also tells whether the match test is still needed.
        std::function<void()> activate = [&activated, &success] { activated = success = true; };
        co_yield self->ActivateByPlayer(BombActivationType::Swap, std::move(activate), pair);
        if (!activated) {
            // Both ends are analysed, as either chip may complete a match at its new place; one
            // match is enough to keep the swap.
            auto here = self->MatchAnaliz(a);
            auto there = self->MatchAnaliz(b);
            success = (here && here->count() > 0) || (there && there->count() > 0);
            if (!success) {
                if (self->lcAnimator)
                    self->lcAnimator->PlaySound("SwapFailed");
                board->Explode(posA, self->swapBouncing);
                // Back from where the forward move ended, the arcs on the other side.
                while (progress > 0) {
                    place(-1);
                    progress -= engine.DeltaTime();
                    co_yield Kovrel::NextFrame{};
                }
                // The last step back is not drawn exactly either, so the start positions are set
                // outright. With a zero duration the loop above does not run at all and these two
                // lines do the whole return.
                chipA->SetPosition(posA);
                chipB->SetPosition(posB);
                b->AddContent(chipB);
                a->AddContent(chipA);
            }
        }
    }

    // A failed swap reaches this point with success false: it costs no turn and leaves the earlier
    // pair in lastSwaped. For a swap that stands, GetCenteredSlot looks for these two chips, so
    // that a new bomb appears in a slot the player moved.
    if (success) {
        self->OnNextTurn();
        self->lastSwaped = {chipA, chipB};
    }
}

// Bombs set off by the player.

Routine MatchThreeGameplay::ActivateByPlayer(BombActivationType activationType, std::function<void()> onSuccess,
                                             std::vector<std::shared_ptr<Slot>> group) {
    return ActivateOf(SharedAs<MatchThreeGameplay>(), activationType, std::move(onSuccess), std::move(group));
}

// If the turn is blocked, there is no context, or no bomb in the group answers this kind of
// activation, the routine ends without calling onSuccess. Callers use that silence as the answer
// "no bomb".
Routine MatchThreeGameplay::ActivateOf(std::shared_ptr<MatchThreeGameplay> self, BombActivationType activationType,
                                       std::function<void()> onSuccess, std::vector<std::shared_ptr<Slot>> group) {
    if (self->TurnBlocker(group))
        co_return;
    auto context = self->Context();
    if (!context)
        co_return;
    // A bomb that is the content of several slots of the group is listed once, so it is hit once.
    std::vector<std::shared_ptr<BombChipBase>> bombs;
    for (auto& slot : group) {
        auto bomb = std::dynamic_pointer_cast<BombChipBase>(slot->GetCurrentContent());
        if (bomb && Answers(bomb->activationType, activationType) &&
            std::find(bombs.begin(), bombs.end(), bomb) == bombs.end())
            bombs.push_back(std::move(bomb));
    }
    // This return must stay ahead of NextTask: an ordinary swap passes through here too, and it
    // must not queue a pass before its match test has succeeded.
    if (bombs.empty())
        co_return;

    // Queuing the pass also ends the wait for the move.
    self->NextTask<MatchingTask>();
    auto pool = MatchingPool::Get(*context);
    // The ticket is taken only after the pool has opened, and it lives to the end of the routine,
    // so it covers the hits and the callback.
    co_yield pool->WaitOpen();
    MatchingPool::Ticket ticket = pool->Use();
    // The slots are collected after the wait, so they are those the bombs occupy at the moment of
    // the hit. All the bombs share one hit over the joint group, with each slot named once.
    std::vector<std::shared_ptr<Slot>> bombSlots;
    for (auto& bomb : bombs)
        if (bomb->slotModule)
            for (auto& slot : bomb->slotModule->Slots())
                if (std::find(bombSlots.begin(), bombSlots.end(), slot) == bombSlots.end())
                    bombSlots.push_back(slot);
    // The player's reason lets a bomb made in this very pass go off.
    auto hit = HitContext::Create(*context, bombSlots, HitReason::Player);
    for (auto& bomb : bombs)
        bomb->HitAndScore(hit);
    if (onSuccess)
        onSuccess();
}

// Moves.

bool MatchThreeGameplay::IsThereAnyPotentialTurns() {
    // The generator runs only up to its first move, so the answer is cheap when a move exists.
    // Dropping it half-way leaves the board intact, because each trial swap is undone before a
    // move is yielded.
    auto moves = FindMoves();
    return moves.begin() != std::default_sentinel;
}

Kovrel::Generator<std::shared_ptr<MatchThreeGameplay::Move>> MatchThreeGameplay::FindMoves() {
    return FindMovesOf(SharedAs<MatchThreeGameplay>());
}

// Looking only to the right and to the top tries each pair of neighbours once: a full 3 by 3 board
// has 6 pairs across and 6 upright, 12 in all. The horizontal pairs come first.
Kovrel::Generator<std::shared_ptr<MatchThreeGameplay::Move>>
MatchThreeGameplay::FindMovesOf(std::shared_ptr<MatchThreeGameplay> self) {
    if (!self->slots)
        co_return;
    // The slots are copied out first, so no iterator into the map is held while the generator is
    // suspended and its caller runs.
    std::vector<std::shared_ptr<Slot>> order;
    order.reserve(self->slots->all.Count());
    for (auto& [coordinate, slot] : self->slots->all)
        order.push_back(slot);
    auto context = self->Context();

    for (SideFlags axis : {SideFlags::Right, SideFlags::Top}) {
        for (auto& slot : order) {
            if (!Usable(slot) || !slot->IsInteractable())
                continue;
            auto near = (*slot)[axis];
            if (!Usable(near) || !near->IsInteractable())
                continue;
            auto chipA = std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent());
            auto chipB = std::dynamic_pointer_cast<Chip>(near->GetCurrentContent());
            if (!chipA || !chipB)
                continue;
            Move trial{slot->coordinate, near->coordinate, nullptr, 0};

            const bool mix = self->FindRecipe(chipA, chipB) != nullptr;
            // These moves work without any match, so they get a fixed weight and no trial swap. A
            // pair that is both a mix and a bomb move counts as a mix, in line with SwapOf, which
            // looks for a recipe first. The solution lists just the two chips, and those are what
            // a hint flashes.
            if (mix || AnswersSwap(chipA) || AnswersSwap(chipB)) {
                trial.potencial = mix ? MixMoveWeight : BombMoveWeight;
                trial.solution = std::make_shared<Solution>(std::vector<std::shared_ptr<SlotContent>>{chipA, chipB},
                                                            context, self);
                co_yield std::make_shared<Move>(std::move(trial));
                continue;
            }
            // Swapping two chips of the very same colour changes nothing; a universal chip beside a
            // known one does.
            if (dynamic_cast<IColored*>(chipA.get()) && dynamic_cast<IColored*>(chipB.get()) &&
                chipA->colorInfo() == chipB->colorInfo())
                continue;

            // No yield may come between the two calls: the board holds the swapped chips here, and
            // the caller would see it in that state. The second call restores it even when no
            // match was found.
            self->TemporarySwap(trial);
            auto here = self->MatchAnaliz(slot);
            auto there = self->MatchAnaliz(near);
            self->TemporarySwap(trial);
            // The weight is the sum of the matches at both ends, but one solution is kept: the
            // heavier, or the one at the far slot when they are equal.
            trial.potencial = (here ? here->potential : 0) + (there ? there->potential : 0);
            if (trial.potencial <= 0)
                continue;
            trial.solution = here && (!there || here->potential > there->potential) ? here : there;
            co_yield std::make_shared<Move>(std::move(trial));
        }
    }
}

// The move is looked up by coordinates and the chips are read afresh on each call, so calling it
// twice with the same move puts both back. If either slot has no chip, nothing is changed. Chip
// positions are not set here.
void MatchThreeGameplay::TemporarySwap(const Move& move) {
    if (!slots)
        return;
    auto slotA = slots->Get(move.A);
    auto slotB = slots->Get(move.B);
    auto chipA = slotA ? slotA->GetContent<Chip>() : nullptr;
    auto chipB = slotB ? slotB->GetContent<Chip>() : nullptr;
    if (!chipA || !chipB)
        return;
    chipA->BreakParent();
    chipB->BreakParent();
    slotA->AddContent(chipB);
    slotB->AddContent(chipA);
}

// Hints.

std::vector<std::shared_ptr<MatchThreeGameplay::Move>> MatchThreeGameplay::HintMoves() {
    std::vector<std::shared_ptr<Move>> moves;
    for (auto& move : FindMoves())
        moves.push_back(move);
    // A stable sort keeps moves of equal weight in the order of the search, which decides which of
    // them claims shared chips first.
    std::stable_sort(moves.begin(), moves.end(), [](const std::shared_ptr<Move>& x, const std::shared_ptr<Move>& y) {
        return x->potencial > y->potencial;
    });
    // Moves that share no content with a heavier one (or an equal one found before).
    std::vector<std::shared_ptr<Move>> kept;
    std::vector<SlotContent*> taken;
    // Only kept moves claim their chips. With weights 9, 7 and 5, where the second shares a chip
    // with the first and the third only with the second, the moves of 9 and 5 are kept.
    for (auto& move : moves) {
        // Dropping moves without a solution here lets ShowHint read the solution of its pick
        // without a test.
        if (!move->solution)
            continue;
        const auto& contents = move->solution->contents;
        bool shares = std::any_of(contents.begin(), contents.end(), [&](const std::shared_ptr<SlotContent>& content) {
            return std::find(taken.begin(), taken.end(), content.get()) != taken.end();
        });
        if (shares)
            continue;
        kept.push_back(move);
        for (auto& content : contents)
            taken.push_back(content.get());
    }
    return kept;
}

void MatchThreeGameplay::ShowHint() {
    // The pick is random among all the kept moves, light ones included, not always the heaviest.
    // Nothing flashes when there is no move.
    auto picked = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(HintMoves(), &Random());
    if (picked)
        for (auto& content : picked->solution->contents)
            content->Flashing();
}

void MatchThreeGameplay::HideHint() {
    if (!slots)
        return;
    // No record is kept of which hint was shown, so every content on the board is told to stop.
    for (auto& [coordinate, slot] : slots->all)
        if (auto content = slot->GetCurrentContent())
            content->StopFlashing();
}

void MatchThreeGameplay::OnDebugPipeline() {
    LevelGameplay::OnDebugPipeline();
    Platform::DebugOverlay::SetEntry("Gameplay", "Swapping", swapping ? "True" : "False");
}

} // namespace KMatchThree::Core
