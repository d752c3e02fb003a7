/*
 * Checks how a jumping bomb chooses a slot, flies to it and what the landing scores. One rating
 * per field, found through the field's context, gives the slots their values; a target draws among
 * the best and marks its choice busy, so flights under way together aim at different slots. The
 * tests of bombs and mixes open the matching pool, start a hit or a mix's logic, and step the
 * level until the pool is empty, since that is when the flights are over. Scores and bodies are
 * compared after that.
 */
#include "board/HitContext.h"
#include "board/LevelGameplay.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "level/ISlotRatingProvider.h"
#include "level/JumpingBomb.h"
#include "level/JumpingMix.h"
#include "level/MixableChipMix.h"
#include "level/SlotRating.h"
#include "platform/SpaceContext.h"
#include "tests/level/BombPlacement.h"
#include "tests/level/SwapFixtures.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Jumping bombs: the field's shared rating and its targets, the flights of the bomb and of the
// jumping mix, and what they score.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Rows = std::vector<std::string>;

// No two neighbours share a colour, across or up and down, so the board starts without a line of
// equal chips and what gets destroyed is the bombs' doing.
const Rows Quiet{"abcda", "cdabc", "abcda", "cdabc", "abcda"};

// A hit here comes without a turn of the game, so the playing state and the open pool have to be
// set by hand first. The caller disposes of the pool at the end.
std::shared_ptr<MatchingPool> OpenPool(SwapLevel& level) {
    level.gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*level.field->GetContext());
    pool->Open();
    return pool;
}

// A goal's share of the rating: `bonus` on one slot.
class FavouredSlot final : public LevelExtension, public ISlotRatingProvider {
public:
    GridPoint favoured;
    int bonus = 100;
    // Other slots get 0, which leaves their rating as the content alone makes it.
    int RateSlot(const std::shared_ptr<Slot>& slot) override { return slot->coordinate == favoured ? bonus : 0; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

// Plain points in the order of the slots, so a result can be compared with a written list and with
// one from another level.
std::vector<GridPoint> Coordinates(const std::vector<std::shared_ptr<Slot>>& slots) {
    std::vector<GridPoint> found;
    for (auto& slot : slots)
        found.push_back(slot->coordinate);
    return found;
}

// Runs a mix's logic where the pass would, until it and every ticket it took are done.
void Act(SwapLevel& level, const std::shared_ptr<ChipMix>& mix, const std::shared_ptr<MatchingPool>& pool) {
    auto logic = level.field->Scheduler().Start(mix->Logic());
    // Both halves are needed: the logic may end while flights still hold tickets, and the pool is
    // empty before the first ticket is taken.
    level.RunUntil([&] { return !level.field->Scheduler().IsRunning(logic) && pool->IsEmpty(); }, 600);
}

TEST(SlotRating, RatesBombsOverChipsAndRefusesJumpersEmptySlotsAndNewContent) {
    // The last string is the row y = 0, so the dot leaves the slot at 1,0 without a chip.
    SwapLevel level({"abc", "bca", "c.b"});
    Place(level, 2, 2, "Bomb", ItemColorInfo::ByID(0));
    Place(level, 0, 2, "Jumping");
    auto fresh = level.ContentAt(1, 1);
    // Content whose birth date equals the current match date counts as new, and the rating refuses
    // its slot.
    fresh->birthDate = level.gameplay->matchDate;
    auto rating = SlotRating::CreateOrFind(level.field->GetContext());
    // A second call must find the first one's rating. With two of them, a slot marked busy in one
    // would look free in the other.
    EXPECT_EQ(SlotRating::CreateOrFind(level.field->GetContext()), rating);
    rating->Refresh();
    struct Case {
        GridPoint slot;
        int value;
    };
    // A colour bomb's slot rates 1 and a plain chip's 0, while the jumper, the empty slot and the
    // new chip are refused with -9999.
    for (auto test : {Case{{2, 2}, 1}, Case{{0, 2}, -9999}, Case{{1, 0}, -9999}, Case{{1, 1}, -9999}, Case{{0, 0}, 0}})
        EXPECT_EQ(rating->TryToRate(level.At(test.slot.x, test.slot.y)), test.value) << test.slot.x << "," << test.slot.y;
    EXPECT_EQ(Coordinates(rating->GetTopRated()), (std::vector<GridPoint>{{2, 2}}));
    // A goal's share counts too; a busy slot is passed over.
    auto goal = std::make_shared<FavouredSlot>();
    // A bonus of 100 lifts the plain chip at 0,0 from 0 to 100, above the bomb's 1. Once 0,0 is
    // busy, the bomb is the best again.
    goal->favoured = {0, 0};
    level.field->AddContent(goal);
    // The goal joined after the last refresh, so the values are made anew before its share is
    // checked.
    rating->Refresh();
    EXPECT_EQ(rating->TryToRate(level.At(0, 0)), 100);
    rating->SetBusy(level.At(0, 0), true);
    EXPECT_EQ(Coordinates(rating->GetTopRated()), (std::vector<GridPoint>{{2, 2}}));
    // A content that starts being destroyed takes its slot out of the rating.
    auto pool = OpenPool(level);
    level.ContentAt(2, 2)->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(2, 2), HitReason::Player));
    level.RunUntil([&] { return !rating->TryToRate(level.At(2, 2)); }, 20);
    EXPECT_FALSE(rating->TryToRate(level.At(2, 2)));
    // Everything refused: the refused are the top.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (auto content = level.ContentAt(x, y))
                content->birthDate = level.gameplay->matchDate;
    // Without the bonus nothing lifts 0,0 above the rest. All the slots then hold the same
    // refusal, and the top is the whole rating instead of an empty list.
    goal->bonus = 0;
    rating->SetBusy(level.At(0, 0), false);
    rating->Refresh();
    EXPECT_EQ(rating->GetTopRated().size(), rating->Ratings().size());
    // The bomb set off above may still be at work, so the pool is left to empty before it is
    // disposed of.
    level.RunUntil([&] { return pool->IsEmpty(); }, 200);
    pool->Dispose();
}

TEST(JumpTarget, DrawsAmongTheTopReproduciblyKeepsFlightsApartAndRetargets) {
    // Runs the whole scene on a fresh level for one seed and returns three points: the first
    // target, the one that replaced it, and the second flight's target.
    auto draw = [](std::int64_t seed) {
        SwapLevel level(Quiet);
        auto rating = SlotRating::CreateOrFind(level.field->GetContext());
        JumpTarget first(rating, std::make_shared<Kovrel::KRandom>(seed));
        // The same seed on purpose: from the same list both would draw the same slot, so what
        // keeps them apart is the busy mark that the first choice left.
        JumpTarget second(rating, std::make_shared<Kovrel::KRandom>(seed));
        first.Choose();
        second.Choose();
        EXPECT_NE(first.target, nullptr);
        EXPECT_NE(first.target, second.target);
        EXPECT_TRUE(rating->IsBusy(first.target) && rating->IsBusy(second.target));
        // The first target's chip goes: the flight asks for its point and flies elsewhere.
        const GridPoint was = first.target->coordinate;
        first.tracked->Kill();
        // Asking for the point is what retargets: the tracked chip is gone, so the flight gives up
        // its old slot, takes another and answers with that one's position.
        const Platform::Vector2 point = first.Point();
        EXPECT_NE(first.target->coordinate, was);
        EXPECT_NE(first.target, second.target);
        EXPECT_EQ(point, first.target->Position());
        EXPECT_FALSE(rating->IsBusy(level.At(was.x, was.y)));
        first.Free();
        // Free lifts the busy mark but leaves the target set, so it can still be read for the
        // result.
        EXPECT_FALSE(rating->IsBusy(first.target));
        return std::vector<GridPoint>{was, first.target->coordinate, second.target->coordinate};
    };
    EXPECT_EQ(draw(11), draw(11));
    // Both seeds are fixed, so this difference is the same in every run and does not depend on
    // luck.
    EXPECT_NE(draw(11), draw(12));
}

TEST(JumpingBomb, FliesToTheBestSlotAndHitsItOrExplodesInPlaceInFastForward) {
    for (bool fastForward : {false, true}) {
        SCOPED_TRACE(fastForward ? "fast-forward" : "playing");
        SwapLevel level(Quiet, {.fastForward = fastForward});
        PrepareBombBodies();
        auto pool = OpenPool(level);
        auto jumper = Place<JumpingBomb>(level, 0, 0, "Jumping");
        // The one bomb on a board of plain chips rates 1 against their 0, so the draw has a single
        // candidate.
        auto bomb = Place(level, 4, 4, "Bomb", ItemColorInfo::ByID(2));
        jumper->HitAndScore(HitContext::Create(*level.field->GetContext(), level.At(0, 0), HitReason::Player));
        level.RunUntil([&] { return !jumper->IsAlive() && pool->IsEmpty(); }, 600);
        EXPECT_FALSE(jumper->IsAlive());
        // In fast-forward no target is chosen. The jumper goes off at 0,0, and the bomb in the
        // opposite corner is out of its reach.
        if (fastForward) {
            EXPECT_EQ(jumper->target(), nullptr);
            EXPECT_TRUE(bomb->IsAlive());
        } else {
            ASSERT_NE(jumper->target(), nullptr);
            EXPECT_EQ(jumper->target()->coordinate, (GridPoint{4, 4}));
            EXPECT_FALSE(bomb->IsAlive());
            // The mark must be lifted on landing, or later flights would go on passing over this
            // slot.
            EXPECT_FALSE(jumper->rating->IsBusy(jumper->target()));
        }
        pool->Dispose();
    }
}

TEST(JumpingMix, ScoresNothingForItsChipsAndEachTargetItLandsOn) {
    SwapLevel level(Quiet);
    PrepareBombBodies();
    auto pool = OpenPool(level);
    auto centre = Place<Chip>(level, 2, 2, "Jumping");
    auto second = Place<Chip>(level, 1, 2, "Jumping");
    // The item in the storage is shared, so the test works on a copy and can give it a slot and
    // chips without changing the original.
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<JumpingMix>("JumpMix"));
    mix->slot = level.At(2, 2);
    mix->SetPosition(level.At(2, 2)->Position());
    mix->SetChips(centre, second);
    level.field->AddContent(mix);
    // Joining the field scores nothing for the two chips, unlike the Mixable mix below, which pays
    // for both at this point.
    EXPECT_EQ(level.score->Value(), 0);
    int hits = 0;
    level.events().onHit += [&](const std::shared_ptr<HitContext>& context) {
        // A landing hits one slot, so contexts with larger groups are not counted.
        if (context->group()->size() == 1)
            ++hits;
    };
    Act(level, mix, pool);
    // Count 1: two flights, two plain chips of 10.
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(level.score->Value(), 20);
    pool->Dispose();
}

TEST(JumpingBomb, AsAMixCentreItHitsItsTargetWithoutScoreAndSetsItsCarriedBombOffThere) {
    SwapLevel level(Quiet);
    PrepareBombBodies();
    auto pool = OpenPool(level);
    auto goal = std::make_shared<FavouredSlot>();
    // The bonus of 100 makes the centre the sure target, and there all eight neighbours lie on the
    // board.
    goal->favoured = {2, 2};
    level.field->AddContent(goal);
    auto jumper = Place<JumpingBomb>(level, 0, 0, "Jumping");
    auto area = Place<Chip>(level, 1, 0, "Bomb", ItemColorInfo::ByID(3));
    // Taken before the mix, because the jumper has no body left to ask for afterwards.
    auto body = jumper->BodyObject();
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<MixableChipMix>("Mixable"));
    mix->slot = level.At(0, 0);
    mix->SetChips(jumper, area);
    level.field->AddContent(mix);
    // Both chips' rewards (30 and the area bomb's 50) when the mix is made.
    EXPECT_EQ(level.score->Value(), 80);
    // The colourless jumper takes the area bomb's colour and gives it to its copy.
    EXPECT_EQ(jumper->colorInfo(), ItemColorInfo::ByID(3));
    ASSERT_NE(jumper->mixedChip, nullptr);
    EXPECT_EQ(jumper->mixedChip->colorInfo(), ItemColorInfo::ByID(3));
    // The original area bomb has to be gone before the mix acts, so that the explosion counted
    // below can only be the copy's.
    level.RunUntil([&] { return !area->IsAlive(); }, 60);
    // Kept now, since the flight destroys this chip and the slot will no longer lead to it.
    auto target = level.ContentAt(2, 2);
    Act(level, mix, pool);
    EXPECT_FALSE(target->IsAlive());
    // The target's chip scores nothing; the copy's explosion scores the eight chips around it.
    EXPECT_EQ(level.score->Value(), 80 + 8 * 10);
    EXPECT_FALSE(jumper->mixedChip->IsAlive());
    // The jumper's body went back once and nobody else holds it.
    EXPECT_EQ(jumper->Body(), nullptr);
    if (body) {
        // Looks through the field's contents for the old body: one handed back and given out again
        // would turn up here.
        for (auto& content : level.field->GetContext()->GetMembers<LevelContent>())
            EXPECT_NE(content->BodyObject(), body);
    }
    pool->Dispose();
}

TEST(JumpingMix, AFlightThatEndsWithoutLandingStillLandsAndFreesItsTarget) {
    SwapLevel level(Quiet);
    PrepareBombBodies();
    auto pool = OpenPool(level);
    auto centre = Place<Chip>(level, 2, 2, "Jumping");
    auto second = Place<Chip>(level, 1, 2, "Jumping");
    auto mix = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<JumpingMix>("JumpMix"));
    // A body that plays a clip and has no flight in it.
    mix->nodeEffectName = "BombsTests.Inert";
    mix->slot = level.At(2, 2);
    mix->SetChips(centre, second);
    level.field->AddContent(mix);
    Act(level, mix, pool);
    EXPECT_EQ(level.score->Value(), 20);
    auto rating = SlotRating::CreateOrFind(level.field->GetContext());
    // Every rated slot is checked, as a mark left by a flight that never landed would keep that
    // slot from being chosen again.
    for (auto& [slot, value] : rating->Ratings())
        EXPECT_FALSE(rating->IsBusy(slot));
    EXPECT_TRUE(pool->IsEmpty());
    pool->Dispose();
}

} // namespace
} // namespace SwapTests
