// The swap rule set's stored form, its match analysis and its matching pass.

#include "level/MatchThreeGameplay.h"

#include "board/ExplosionParameters.h"
#include "board/Field.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelEvents.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/ChipMixRecipe.h"
#include "level/MatchThreeColorBake.h"
#include "level/WaitTask.h"
#include "platform/EaseCurve.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/ExtensionsIEnumerator.h"
#include "utility/KMath.h"
#include "utility/RandomExtensions.h"

#include <algorithm>
#include <climits>

namespace KMatchThree::Core {

using Kovrel::Routine;
using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Sides;

namespace {

bool Usable(const std::shared_ptr<SlotContent>& content) { return content && content->IsAlive(); }

bool IsDefault(const std::shared_ptr<SlotContent>& content) { return RuleSetSupport::IsDefault(content); }

// Null for a missing content and for one without a slot module, so callers can test the slot
// alone.
std::shared_ptr<Slot> SlotOf(const std::shared_ptr<SlotContent>& content) {
    return content && content->slotModule ? content->slotModule->Slot() : nullptr;
}

// All the asked bits must be present, not just some: flags 2 do not have bits 6, while flags 6
// have bits 2. This matters for the masks that join several types.
bool HasBits(int flags, int bits) { return (flags & bits) == bits; }

// Keeps each element at its first occurrence.
template <class T> void Distinct(std::vector<T>& items) {
    std::vector<T> kept;
    kept.reserve(items.size());
    for (auto& item : items)
        if (std::find(kept.begin(), kept.end(), item) == kept.end())
            kept.push_back(item);
    items = std::move(kept);
}

} // namespace

// Accepts every content. GetCenteredSlot treats an empty function the same way.
const MatchThreeGameplay::Solution::Condition MatchThreeGameplay::Solution::NullCondition =
    [](const std::shared_ptr<SlotContent>&) { return true; };

MatchThreeGameplay::MatchThreeGameplay()
    : swapBouncing(std::make_shared<ExplosionParameters>()),
      matchBouncing(std::make_shared<ExplosionParameters>()),
      selectBouncing(std::make_shared<ExplosionParameters>()) {}

std::unique_ptr<ColorBake> MatchThreeGameplay::GetColorBake() const { return std::make_unique<MatchThreeColorBake>(); }

// Combinations.

bool MatchThreeGameplay::Combination::Fits(const Solution& solution, bool squaresMatch) const {
    // The count is a minimum: a rule for 4 also fits a match of 5. Rules for larger matches
    // therefore have to stand earlier in the list, since the first that fits is taken.
    if (count > solution.count())
        return false;
    const int flags = static_cast<int>(type);
    // This mask is tested before the others, so such a rule asks for nothing but the count.
    if (HasBits(flags, static_cast<int>(Type::Any)))
        return true;
    // A square rule needs the setting as well as the shape, so it fits nothing while square
    // matches are turned off.
    if (HasBits(flags, static_cast<int>(Type::Square)) && !(squaresMatch && solution.Has(SolutionType::Square)))
        return false;
    // A type that lacks even one bit of Lined is accepted here. The tests below run only for types
    // that contain the whole mask.
    if (!HasBits(flags, static_cast<int>(Type::Lined)))
        return true;
    const bool horizontal = solution.Has(SolutionType::Horizontal);
    const bool vertical = solution.Has(SolutionType::Vertical);
    if (HasBits(flags, static_cast<int>(Type::Horizontal)) && !horizontal)
        return false;
    if (HasBits(flags, static_cast<int>(Type::Vertical)) && !vertical)
        return false;
    // Equal values mean either a row crossed with a column or no line at all; neither is a single
    // line.
    if (HasBits(flags, static_cast<int>(Type::SingleLine)) && horizontal == vertical)
        return false;
    return true;
}

void MatchThreeGameplay::Combination::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("bomb", bomb);
    writer.Write("count", count);
    writer.Write("ctype", type);
}

void MatchThreeGameplay::Combination::Deserialize(Kovrel::Serialization::Reader& reader) {
    reader.Read("bomb", bomb);
    reader.Read("count", count);
    reader.Read("ctype", type);
}

// Bomb placement.

std::shared_ptr<Slot> MatchThreeGameplay::Solution::GetCenteredSlot(const Condition& condition) const {
    auto meets = [&](const std::shared_ptr<SlotContent>& content) { return !condition || condition(content); };
    auto rules = owner.lock();

    // Only a match that leaves a bomb prefers the chips of the last swap. The matching pass
    // therefore sets `bomb` before it asks a second time, and the first call goes straight to the
    // shape of the match.
    if (bomb && rules)
        for (auto& content : contents)
            if (meets(content) && std::any_of(rules->lastSwaped.begin(), rules->lastSwaped.end(),
                                              [&](const std::shared_ptr<Chip>& chip) { return chip.get() == content.get(); }))
                if (auto slot = SlotOf(content))
                    return slot;

    // A square has no middle chip, so the slot from which it was found is used. If its content
    // does not meet the condition, a random content that does is drawn, and if none does, any
    // content of the match.
    if (Has(SolutionType::Square)) {
        auto own = rules && rules->slots ? rules->slots->Get(center) : nullptr;
        if (own) {
            auto current = own->GetCurrentContent();
            if (current && meets(current))
                return own;
        }
        // The first content is read below to reach the field and its random source, so an empty
        // match has to leave here.
        if (contents.empty())
            return nullptr;
        std::vector<std::shared_ptr<SlotContent>> meeting;
        for (auto& content : contents)
            if (meets(content))
                meeting.push_back(content);
        auto board = contents.front()->field();
        auto picked = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(meeting.empty() ? contents : meeting,
                                                                            board ? &board->Random() : nullptr);
        return SlotOf(picked);
    }

    // The content whose farthest fellow is nearest: the middle of a line.
    std::shared_ptr<Slot> best;
    // In a row with x from 1 to 5 the farthest fellows are 4, 3, 2, 3 and 4 steps away, so the
    // chip at 3 wins. In a row of four the two inner chips tie at 2, and the strict comparison
    // keeps the one listed first. The result is null when no content meets the condition.
    int bestReach = INT_MAX;
    for (auto& content : contents) {
        auto slot = SlotOf(content);
        if (!slot || !meets(content))
            continue;
        int reach = 0;
        for (auto& other : contents) {
            auto otherSlot = SlotOf(other);
            // Contents that fail the condition are left out of the distances too, so the middle is
            // that of the suitable chips and not of the whole match.
            if (other == content || !otherSlot || !meets(other))
                continue;
            reach = std::max(reach, GridPoint::FourSideDistance(slot->coordinate, otherSlot->coordinate));
        }
        if (reach < bestReach) {
            bestReach = reach;
            best = slot;
        }
    }
    return best;
}

// Match analysis.

std::shared_ptr<SlotContent> MatchThreeGameplay::MatchingContentAt(GridPoint at, const ItemColorInfo& colorInfo) const {
    // `slots` is used without a test here because MatchAnaliz has already made it. A null result,
    // from a hole, the edge, a dead content or another colour, is what ends a run.
    auto slot = slots->Get(at);
    if (!slot || !slot->IsAlive())
        return nullptr;
    auto content = slot->GetCurrentContent();
    if (!Usable(content) || !dynamic_cast<IColored*>(content.get()) || !content->colorInfo().IsMatchWith(colorInfo))
        return nullptr;
    return content;
}

// Looks for a match through this one slot: straight runs to each side, and squares if they are on.
// The runs and square cells are kept in members that every call overwrites, so a result must be
// copied into a Solution before the next call. Null means no match.
std::shared_ptr<MatchThreeGameplay::Solution> MatchThreeGameplay::MatchAnaliz(const std::shared_ptr<Slot>& slot) {
    if (!slot || !slot->IsAlive() || !slots)
        return nullptr;
    auto content = slot->GetCurrentContent();
    auto* colored = Usable(content) ? dynamic_cast<IColored*>(content.get()) : nullptr;
    if (!colored)
        return nullptr;
    // A copy, since a universal chip has its colour changed below while the analysis goes on.
    const ItemColorInfo colour = colored->colorInfo();

    if (colour.type == ItemColor::Universal) {
        // The colour of each known straight neighbour in turn; the largest match wins.
        std::vector<std::shared_ptr<Solution>> kept;
        // The chip takes on the colour of each known neighbour and is analysed again. The inner
        // call sees a known colour and goes down the plain path, so the recursion is one level
        // deep. The solution found keeps the borrowed colour, which later goes to the bomb and the
        // score effect.
        for (SideFlags side : Sides::Straight()) {
            auto near = (*slot)[side];
            auto nearContent = near ? near->GetCurrentContent() : nullptr;
            auto* nearColored = nearContent ? dynamic_cast<IColored*>(nearContent.get()) : nullptr;
            if (!nearColored || !nearColored->colorInfo().IsKnown())
                continue;
            colored->SetColorInfo(nearColored->colorInfo());
            if (auto found = MatchAnaliz(slot))
                kept.push_back(std::move(found));
        }
        // The colour must be put back before returning, whatever was found, or the chip would stay
        // in the last colour tried.
        colored->SetColorInfo(ItemColorInfo::Universal);
        return Kovrel::Extensions::ExtensionsIEnumerator::GetMax(
            kept, [](const std::shared_ptr<Solution>& solution) { return solution->potential; });
    }

    const GridPoint origin = slot->coordinate;
    const auto& straight = Sides::Straight();
    for (std::size_t i = 0; i < straight.size(); ++i) {
        auto& run = runs[i];
        run.clear();
        const GridPoint step = Sides::Offset(straight[i]);
        // Starts one step away, so the slot itself is in none of the runs. Each content is
        // compared with the starting colour, not with the one before it, and the run ends at the
        // first that fails.
        for (GridPoint at = origin + step;; at = at + step) {
            auto found = MatchingContentAt(at, colour);
            if (!found)
                break;
            run.push_back(std::move(found));
        }
    }
    // Cleared even when squares are off, because the test for a square below only asks whether
    // this list is empty.
    squareCells.clear();
    if (squaresMatch)
        for (SideFlags side : straight) {
            // The three cells form a square with the starting slot. One that does not match
            // discards the whole corner, and up to four corners can be added.
            std::shared_ptr<SlotContent> cells[3];
            bool whole = true;
            for (int turn = 0; turn < 3 && whole; ++turn) {
                cells[turn] = MatchingContentAt(origin + Sides::Offset(Sides::Rotate(side, turn)), colour);
                whole = cells[turn] != nullptr;
            }
            if (whole)
                squareCells.insert(squareCells.end(), std::begin(cells), std::end(cells));
        }

    // Runs by side: Right 0, Top 1, Left 2, Bottom 3.
    const bool horizontal = runs[0].size() + runs[2].size() >= 2;
    const bool vertical = runs[1].size() + runs[3].size() >= 2;
    const bool square = !squareCells.empty();
    if (!horizontal && !vertical && !square)
        return nullptr;

    // The starting content goes first. The order matters later, when GetCenteredSlot settles a tie
    // by the earliest content.
    std::vector<std::shared_ptr<SlotContent>> found{content};
    auto append = [&found](const std::vector<std::shared_ptr<SlotContent>>& part) {
        found.insert(found.end(), part.begin(), part.end());
    };
    int type = 0;
    // Only an axis that makes a line adds its chips. With a row of three and one matching chip
    // above the start, the chip above stays out of the match. The type bits add up, so a row and a
    // column together carry both.
    if (horizontal) {
        append(runs[0]);
        append(runs[2]);
        type |= static_cast<int>(SolutionType::Horizontal);
    }
    if (vertical) {
        append(runs[1]);
        append(runs[3]);
        type |= static_cast<int>(SolutionType::Vertical);
    }
    if (square) {
        append(squareCells);
        type |= static_cast<int>(SolutionType::Square);
    }
    auto solution = std::make_shared<Solution>(found, Context(), SharedAs<MatchThreeGameplay>());
    solution->type = static_cast<SolutionType>(type);
    // Remembered for squares, whose bomb goes to this slot when its content allows it.
    solution->center = origin;
    solution->colorInfo = colour;
    return solution;
}

// The search starts from each slot, so one row of three equal chips is found three times, once
// from each chip. MatchSolutionsOf removes the overlaps.
std::vector<std::shared_ptr<MatchThreeGameplay::Solution>> MatchThreeGameplay::FindSolutions() {
    std::vector<std::shared_ptr<Solution>> found;
    if (!slots)
        return found;
    for (auto& [coordinate, slot] : slots->all)
        if (auto solution = MatchAnaliz(slot))
            found.push_back(std::move(solution));
    return found;
}

bool MatchThreeGameplay::IsThereAnySolutions() {
    if (!slots)
        return false;
    for (auto& [coordinate, slot] : slots->all)
        if (MatchAnaliz(slot))
            return true;
    return false;
}

// The matching pass.

Routine MatchThreeGameplay::Matching() { return MatchingOf(SharedAs<MatchThreeGameplay>()); }

// Plays the matches found at this moment. With none, the routine ends at once and matchDate stays
// as it was.
Routine MatchThreeGameplay::MatchingOf(std::shared_ptr<MatchThreeGameplay> self) {
    auto solutions = self->FindSolutions();
    if (!solutions.empty())
        co_yield self->MatchSolutions(std::move(solutions));
}

Routine MatchThreeGameplay::MatchSolutions(std::vector<std::shared_ptr<Solution>> solutions) {
    return MatchSolutionsOf(SharedAs<MatchThreeGameplay>(), std::move(solutions));
}

// The pass picks matches that do not overlap, chooses their bombs while the board is untouched,
// hits and scores each match, puts the bombs down, then slides the plain chips together. Later
// steps need the earlier ones finished for every match, which is why it loops over them several
// times.
Routine MatchThreeGameplay::MatchSolutionsOf(std::shared_ptr<MatchThreeGameplay> self,
                                             std::vector<std::shared_ptr<Solution>> solutions) {
    auto board = self->field();
    auto context = self->Context();
    if (!self->IsPlaying() || !board || !context || !self->slots)
        co_return;

    // Acceptance below is greedy, so the heaviest match has to come first or a smaller one could
    // take its chips. Equal ones keep the order in which they were found.
    std::stable_sort(solutions.begin(), solutions.end(),
                     [](const std::shared_ptr<Solution>& a, const std::shared_ptr<Solution>& b) {
                         return a->potential > b->potential;
                     });

    // Occupancy by coordinate: a match is accepted only while every one of its contents is free.
    auto level = context->GetArgument<Level>();
    const Platform::GridArea area = level ? level->Area() : board->Area();
    // A negative count would turn into a huge size, hence the floor of zero.
    std::vector<char> free(static_cast<std::size_t>(std::max(area.Count(), 0)), 0);
    // Cells are stored row by row from the area's corner. For an area at (2, 1) with a width of 5,
    // the point (4, 3) gives (3 - 1) * 5 + (4 - 2) = 12. A point outside gives null, and a match
    // with such a content is refused.
    auto cell = [&](GridPoint at) -> char* {
        if (!area.Contains(at))
            return nullptr;
        return &free[static_cast<std::size_t>((at.y - area.Position().y) * area.Width() + (at.x - area.Position().x))];
    };
    for (auto& [coordinate, slot] : self->slots->all)
        if (dynamic_cast<IColored*>(slot->GetCurrentContent().get()))
            if (char* place = cell(coordinate))
                *place = 1;
    auto centreOf = [](const std::shared_ptr<SlotContent>& content) {
        return content->slotModule && content->slotModule->HasSlot() ? content->slotModule->Center() : GridPoint::Null();
    };
    std::vector<std::shared_ptr<Solution>> accepted;
    for (auto& solution : solutions) {
        // All the contents are tested before any cell is cleared, so a refused match leaves its
        // free chips to lighter ones. In a row of five found from each chip, the first accepted
        // clears the five cells and the other four fail.
        bool whole = std::all_of(solution->contents.begin(), solution->contents.end(), [&](const auto& content) {
            char* place = cell(centreOf(content));
            return place && *place;
        });
        if (!whole)
            continue;
        for (auto& content : solution->contents)
            *cell(centreOf(content)) = 0;
        accepted.push_back(solution);
    }

    // One number for the whole pass, handed to every bomb it places.
    const int birth = ++self->matchDate;

    for (auto& solution : accepted) {
        // Needed even without a bomb: this is the slot where the chips of the match gather and
        // where the push goes off.
        solution->bombSlot = solution->GetCenteredSlot();
        auto rule = std::find_if(self->combinations.begin(), self->combinations.end(),
                                 [&](const std::shared_ptr<Combination>& combination) {
                                     return combination && combination->Fits(*solution, self->squaresMatch);
                                 });
        // The search ends at the first rule that fits, even one that names no bomb, so such a rule
        // early in the list keeps later ones from giving a bomb.
        if (rule == self->combinations.end() || !(*rule)->bomb)
            continue;
        // The bomb has to be set before the slot is chosen again, since that is what makes
        // GetCenteredSlot prefer the swapped chips. The second choice considers plain chips; if it
        // comes back null, no bomb is placed for this match.
        solution->bomb = LevelContent::GetItem<Chip>(*(*rule)->bomb);
        if (solution->bomb)
            solution->bombSlot = solution->GetCenteredSlot(IsDefault);
    }

    for (auto& solution : accepted) {
        std::vector<std::shared_ptr<Slot>> group;
        std::vector<std::vector<std::shared_ptr<Slot>>> slotsOf;
        slotsOf.reserve(solution->contents.size());
        for (auto& content : solution->contents) {
            // The slots of every content are noted before the first hit, because a hit may take
            // contents out of their slots and the loop below still needs them.
            slotsOf.push_back(content->slotModule ? content->slotModule->Slots() : std::vector<std::shared_ptr<Slot>>());
            group.insert(group.end(), slotsOf.back().begin(), slotsOf.back().end());
        }
        // A slot may be reached through more than one content; the group given to the hit names it
        // once.
        Distinct(group);
        auto hit = HitContext::Create(*context, group, HitReason::Matching);
        int points = 0;
        for (std::size_t i = 0; i < solution->contents.size(); ++i) {
            // Made in this very pass or not, a matched content is hit.
            solution->contents[i]->birthDate = -1;
            for (auto& slot : slotsOf[i])
                points += slot->Hit(hit);
        }
        auto centre = solution->bombSlot;
        // The random slot serves only the score effect and the highlight. bombSlot itself stays
        // null, so the gathering and the push skip this match.
        if (!centre)
            centre = Kovrel::Extensions::ExtensionsIEnumerator::GetRandom(*hit->group(), &self->Random());
        if (self->score)
            self->score->AddScore(points);
        if (self->events)
            self->events->onMatchSoultion.Raise(solution);
        if (centre) {
            centre->ShowScoreEffect(points, solution->colorInfo);
            board->Highlight(*hit->group(), centre);
        }
    }
    if (accepted.empty())
        co_return;

    // Bombs are put down after every match has been hit, so the hits above meet the contents that
    // were matched and not a bomb just made.
    for (auto& solution : accepted) {
        if (solution->bomb && solution->bombSlot)
            RuleSetSupport::PlaceBomb(*self, solution->bomb, solution->bombSlot, birth, solution->colorInfo);
    }

    // The plain chips of every match slide into its bomb slot while they are destroyed.
    auto* clock = self->Clock();
    // Without animations or a clock the slide is left out, but the pushes below still happen.
    if (self->simulation && self->simulation->AllowAnimations() && clock) {
        // The step is twice the clock's time, so the slide takes half a second: at 60 frames a
        // second it moves on by 1/30 a frame, about 30 frames in all.
        for (float t = 0; t <= 1;) {
            // The chips start slowly and speed up: halfway through the time, at 0.5, they have
            // covered 0.125 of the way.
            const float e = Kovrel::KMath::Clamp01(Platform::EaseCurve::Evaluate(Platform::EaseCurve::InCubic, t));
            for (auto& solution : accepted) {
                if (!solution->bombSlot)
                    continue;
                const Platform::Vector2 target = solution->bombSlot->Position();
                for (auto& content : solution->contents) {
                    // Tested anew in every frame, because chips die or lose their slots while the
                    // slide runs. Contents that are not plain, such as a matched bomb, stay where
                    // they are.
                    if (!content->IsAlive() || !IsDefault(content) || !content->slotModule || !content->slotModule->HasSlot())
                        continue;
                    // The start is the chip's slot and not its current position, so the eased
                    // share applies to the whole way and does not build up from frame to frame.
                    const Platform::Vector2 from = content->slotModule->Slot()->Position();
                    content->SetPosition(from + (target - from) * e);
                }
            }
            co_yield Kovrel::NextFrame{};
            t += 2 * clock->DeltaTime();
        }
    }

    for (auto& solution : accepted)
        if (solution->bombSlot)
            board->Explode(solution->bombSlot->Position(), self->matchBouncing);
}

// Joining the field.

void MatchThreeGameplay::OnAddToSpace(Platform::PlaySpace& space) {
    LevelGameplay::OnAddToSpace(space);
    // The token guards against subscribing twice when the rule set is added again without having
    // been removed.
    if (events && !startTaskToken) {
        // The handler holds the rule set weakly, so a subscription does not keep it alive; after
        // it is gone the handler does nothing.
        std::weak_ptr<MatchThreeGameplay> weak = SharedAs<MatchThreeGameplay>();
        startTaskToken = events->onStartTask.Add([weak](const std::shared_ptr<LevelGameplayTask>& task) {
            if (auto self = weak.lock())
                self->OnStartTask(task);
        });
    }
}

void MatchThreeGameplay::OnRemoveFromSpace(Platform::PlaySpace& space) {
    LevelGameplay::OnRemoveFromSpace(space);
    if (startTaskToken && events)
        events->onStartTask.Remove(*startTaskToken);
    // With the token gone, a later OnAddToSpace can subscribe again.
    startTaskToken.reset();
}

// Each wait for the player starts with nothing selected, so a tap cannot pair up with a chip
// chosen before the last turn was played out.
void MatchThreeGameplay::OnStartTask(const std::shared_ptr<LevelGameplayTask>& task) {
    if (slots && std::dynamic_pointer_cast<WaitTask>(task))
        slots->ClearSelection();
}

// Stored form.

void MatchThreeGameplay::Serialize(Kovrel::Serialization::Writer& writer) const {
    // The base class writes its part first. Deserialize has to use the same keys, and some differ
    // from the fields: squaresMatch is stored as "squares".
    LevelGameplay::Serialize(writer);
    writer.Write("squares", squaresMatch);
    writer.Write("swapDuration", swapDuration);
    writer.Write("swapOffset", swapOffset);
    writer.Write("swapBouncing", swapBouncing);
    writer.Write("matchBouncing", matchBouncing);
    writer.Write("selectBouncing", selectBouncing);
    writer.Write("combinations", combinations);
    writer.Write("mixes", mixes);
}

void MatchThreeGameplay::Deserialize(Kovrel::Serialization::Reader& reader) {
    LevelGameplay::Deserialize(reader);
    reader.Read("squares", squaresMatch);
    reader.Read("swapDuration", swapDuration);
    reader.Read("swapOffset", swapOffset);
    reader.Read("swapBouncing", swapBouncing);
    reader.Read("matchBouncing", matchBouncing);
    reader.Read("selectBouncing", selectBouncing);
    // The two rule lists go through a shared helper instead of a plain read. Their order carries
    // meaning, as the first combination that fits a match decides its bomb.
    RuleSetSupport::ReadRules(reader, "combinations", combinations);
    RuleSetSupport::ReadRules(reader, "mixes", mixes);
}

} // namespace KMatchThree::Core
