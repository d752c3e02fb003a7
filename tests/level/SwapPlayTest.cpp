#include "board/HitContext.h"
#include "board/LevelEvents.h"
#include "board/MatchSolution.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/ChipMixRecipe.h"
#include "level/MatchThreeGameplay.h"
#include "platform/SpaceContext.h"
#include "tests/level/SwapFixtures.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The swap rule set played through the turn loop by injected touches.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Platform::SideFlags;
using Platform::Vector2;
using Rows = std::vector<std::string>;

std::shared_ptr<Bomb> FindBomb(const SwapLevel& level) {
    for (auto& [coordinate, slot] : level.field->slots->all)
        if (auto bomb = std::dynamic_pointer_cast<Bomb>(slot->GetCurrentContent()))
            return bomb;
    return nullptr;
}

bool Full(const SwapLevel& level) {
    for (auto& [coordinate, slot] : level.field->slots->all)
        if (!std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent()))
            return false;
    return true;
}

TEST(SwapControl, ASwipeGoesToTheFirstStraightSideWithinFortyFiveDegrees) {
    struct Case {
        Vector2 offset;
        SideFlags side;
    };
    const std::vector<Case> cases{
        {{0.5f, 0.1f}, SideFlags::Right},   {{0.5f, 0.5f}, SideFlags::Right},   // 45: Right is tried first
        {{-0.5f, 0.5f}, SideFlags::Top},    {{0.1f, 0.5f}, SideFlags::Top},     // between Top and Left: Top
        {{-0.5f, -0.5f}, SideFlags::Left},  {{-0.5f, 0.2f}, SideFlags::Left},
        {{0.5f, -0.5f}, SideFlags::Right},  {{0.2f, -0.5f}, SideFlags::Bottom},
    };
    for (auto& test : cases)
        EXPECT_EQ(MatchThreeGameplay::SwipeSide(test.offset), test.side) << test.offset.x << ", " << test.offset.y;
}

TEST(SwapControl, ASwipeSwapsCountsTheTurnAndTheBombLandsOnTheDraggedChip) {
    SwapLevel level({"bcad", "aaca"});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto dragged = std::dynamic_pointer_cast<Chip>(level.ContentAt(2, 1));
    auto other = std::dynamic_pointer_cast<Chip>(level.ContentAt(2, 0));
    std::shared_ptr<Slot> bombSlot;
    level.events().onMatchSoultion += [&](const std::shared_ptr<MatchSolution>& solution) {
        if (solution->bomb)
            bombSlot = solution->bombSlot;
    };

    level.Swipe(2, 1, SideFlags::Bottom);
    ASSERT_TRUE(level.RunUntil([&] { return !level.gameplay->swapping; }));
    EXPECT_EQ(level.gameplay->Turns(), 1);
    EXPECT_EQ(level.gameplay->lastSwaped, (std::vector<std::shared_ptr<Chip>>{dragged, other}));
    ASSERT_TRUE(level.RunUntilNextWait());
    // Without the swap the line seen from its left end would have put it one slot further left.
    ASSERT_NE(bombSlot, nullptr);
    EXPECT_EQ(bombSlot->coordinate, GridPoint(2, 0));
    EXPECT_EQ(level.Rows(), (Rows{"..c.", "bcAd"}));
}

TEST(SwapControl, ASwapThatMakesNothingSwingsBackOnTheOtherSideAndCountsNoTurn) {
    SwapLevel level({"bcad", "aaca"});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    const Rows before = level.Rows();
    auto chipA = level.ContentAt(0, 1);
    auto chipB = level.ContentAt(1, 1);
    const float rest = level.At(0, 1)->Position().y;

    level.Swipe(0, 1, SideFlags::Right);
    std::vector<float> lifts;
    ASSERT_TRUE(level.RunUntil([&] {
        lifts.push_back(chipA->Position().y - rest);
        return !level.gameplay->swapping;
    }));
    EXPECT_EQ(level.Rows(), before);
    EXPECT_EQ(level.ContentAt(0, 1), chipA);
    EXPECT_EQ(level.ContentAt(1, 1), chipB);
    EXPECT_EQ(chipA->Position(), level.At(0, 1)->Position());
    EXPECT_EQ(level.gameplay->Turns(), 0);
    EXPECT_TRUE(level.gameplay->lastSwaped.empty());
    EXPECT_TRUE(level.gameplay->IsWaitingForPlayerTurn());
    // The dragged chip arcs above the row on its way over and below it on its way back.
    EXPECT_TRUE(std::any_of(lifts.begin(), lifts.end(), [](float lift) { return lift > 0.05f; }));
    EXPECT_TRUE(std::any_of(lifts.begin(), lifts.end(), [](float lift) { return lift < -0.05f; }));
}

TEST(SwapControl, TapsSelectUnselectAndSwapNeighbours) {
    SwapLevel level({"bcad", "aaca"});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto& selection = level.field->slots->selection;

    level.Tap(0, 1);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0], level.At(0, 1));
    level.Tap(0, 1);
    EXPECT_TRUE(selection.empty());
    // Two slots away: the new chip is selected instead.
    level.Tap(0, 1);
    level.Tap(2, 1);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0], level.At(2, 1));
    // A neighbour: the two swap, and the line of four is made.
    level.Tap(2, 0);
    EXPECT_TRUE(selection.empty());
    ASSERT_TRUE(level.RunUntil([&] { return level.gameplay->Turns() == 1 && !level.gameplay->swapping; }));
}

TEST(SwapControl, ADoubleTappedBombGoesOffThatTurnAndItsHolesAreRefilledBeforeTheNextWait) {
    SwapLevel level({"abcda", "cdabc", "abEda", "cdabc", "abcda"}, {.generators = true});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto bomb = FindBomb(level);
    ASSERT_NE(bomb, nullptr);
    std::vector<std::string> hitsInTask;
    level.events().onHit += [&](const std::shared_ptr<HitContext>& hit) {
        if (hit->reason == HitReason::BombExplosion)
            hitsInTask.push_back(level.gameplay->GetCurrentTask() ? level.gameplay->GetCurrentTask()->ToString() : "");
    };
    level.trace.clear();

    level.Tap(2, 2);
    level.Tap(2, 2);
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_FALSE(bomb->IsAlive());
    EXPECT_EQ(level.gameplay->Turns(), 1);
    // The pass that the taps queued is the one the bomb went off in, then the board refilled.
    ASSERT_GE(level.trace.size(), 3u);
    EXPECT_EQ(level.trace[0], "MatchingTask");
    EXPECT_EQ(level.trace[1], "GravityTask");
    EXPECT_EQ(level.trace.back(), "WaitTask");
    EXPECT_EQ(hitsInTask.front(), "MatchingTask");
    // The bomb's own 50 and the eight chips around it.
    EXPECT_GE(level.score->Value(), 130);
    EXPECT_TRUE(Full(level));
}

TEST(SwapControl, TwoBombsSwappedOntoEachOtherMixInTheNextPassAndTheBoardIsRefilledBeforeTheNextWait) {
    SwapLevel level({"abcda", "cdabc", "abEFa", "cdabc", "abcda"}, {.generators = true});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    std::vector<int> added;
    level.scriptEvents->onAddScore += [&](int points) { added.push_back(points); };
    std::vector<std::string> explosions;
    level.events().onHit += [&](const std::shared_ptr<HitContext>& hit) {
        if (hit->reason == HitReason::BombExplosion)
            explosions.push_back(level.gameplay->GetCurrentTask()->ToString());
    };
    level.trace.clear();

    level.Swipe(2, 2, SideFlags::Right);
    ASSERT_TRUE(level.RunUntil([&] { return !level.gameplay->swapping; }));
    EXPECT_EQ(level.gameplay->Turns(), 1);
    // Both rewards at once when the mix consumes the bombs; nothing has exploded yet.
    ASSERT_FALSE(added.empty());
    EXPECT_EQ(added.front(), 100);
    EXPECT_TRUE(explosions.empty());
    EXPECT_EQ(FindBomb(level), nullptr);

    ASSERT_TRUE(level.RunUntilNextWait());
    ASSERT_FALSE(explosions.empty());
    EXPECT_EQ(explosions.front(), "MatchingTask");
    EXPECT_EQ(level.trace.front(), "MatchingTask");
    EXPECT_EQ(level.trace[1], "GravityTask");
    EXPECT_TRUE(Full(level));
}

TEST(SwapControl, TapsWhileASwapRunsDoNothing) {
    SwapLevel level({"abcda", "cdabc", "abEda", "cdabc", "abcda"});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto bomb = FindBomb(level);
    // A swap that makes nothing takes eight frames there and back; a double tap on the bomb
    // meanwhile would set off a pass with both chips still on their way.
    level.Swipe(0, 0, SideFlags::Right);
    ASSERT_TRUE(level.gameplay->swapping);
    level.Tap(2, 2);
    level.Tap(2, 2);
    EXPECT_TRUE(level.gameplay->swapping);
    ASSERT_TRUE(level.RunUntil([&] { return !level.gameplay->swapping; }));
    level.Frames(10);
    EXPECT_TRUE(bomb->IsAlive());
    EXPECT_FALSE(bomb->destroying());
    EXPECT_EQ(level.gameplay->Turns(), 0);
    EXPECT_TRUE(level.field->slots->selection.empty());
}

TEST(SwapControl, ABombMadeInAPassIsSparedByThatPassAndGoesOffForThePlayer) {
    // The line of four makes a bomb at (1, 1); the line of b with its bomb at (2, 0) explodes
    // around that slot in the same pass.
    SwapLevel level({"cdcdc", "aaaad", "bbBdc"});
    std::shared_ptr<Slot> made;
    level.events().onMatchSoultion += [&](const std::shared_ptr<MatchSolution>& solution) {
        if (solution->bomb)
            made = solution->bombSlot;
    };
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->coordinate, GridPoint(1, 1));
    auto bomb = FindBomb(level);
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->IsAlive());
    EXPECT_FALSE(bomb->destroying());

    auto slot = bomb->slotModule->Slot();
    level.Tap(slot->coordinate.x, slot->coordinate.y);
    level.Tap(slot->coordinate.x, slot->coordinate.y);
    ASSERT_TRUE(level.RunUntil([&] { return !bomb->IsAlive(); }, 200));
    EXPECT_EQ(level.gameplay->Turns(), 1);
}

TEST(SwapMoves, TheSearchGoesByAxisThenSlotWeighsItsMovesAndLeavesTheBoardAsItWas) {
    SwapLevel level({"EEcb", "abaa"});
    const Rows before = level.Rows();
    std::vector<std::shared_ptr<SlotContent>> contents;
    for (auto& [coordinate, slot] : level.field->slots->all)
        contents.push_back(slot->GetCurrentContent());

    struct Found {
        GridPoint a;
        GridPoint b;
        int weight;
        bool operator==(const Found&) const = default;
    };
    std::vector<Found> moves;
    for (auto& move : level.gameplay->FindMoves()) {
        moves.push_back({move->A, move->B, move->potencial});
        EXPECT_EQ(level.Rows(), before);
    }
    EXPECT_EQ(moves, (std::vector<Found>{{{0, 1}, {1, 1}, 1000},   // two bombs of a recipe
                                         {{1, 1}, {2, 1}, 100},    // a bomb set off by a swap
                                         {{0, 0}, {1, 0}, 3},
                                         {{0, 0}, {0, 1}, 100},
                                         {{1, 0}, {1, 1}, 100}}));
    std::vector<std::shared_ptr<SlotContent>> after;
    for (auto& [coordinate, slot] : level.field->slots->all)
        after.push_back(slot->GetCurrentContent());
    EXPECT_EQ(after, contents);
    EXPECT_TRUE(level.gameplay->IsThereAnyPotentialTurns());

    // A move that completes a line for each of its chips weighs both; of two equal matches the
    // neighbour's is the move's solution.
    SwapLevel both({"abb", "baa"});
    std::vector<std::shared_ptr<MatchThreeGameplay::Move>> found;
    for (auto& move : both.gameplay->FindMoves())
        found.push_back(move);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->potencial, 6);
    EXPECT_EQ(found[0]->solution->colorInfo, ItemColorInfo::ByID(1));
    EXPECT_EQ(found[0]->solution->center, GridPoint(0, 1));
}

TEST(SwapMoves, AUniversalChipBesideAKnownOneIsAMoveAndAWallIsNot) {
    // Its only move: the universal chip to the pair.
    SwapLevel level({"aab*"});
    std::vector<std::pair<GridPoint, GridPoint>> moves;
    for (auto& move : level.gameplay->FindMoves())
        moves.emplace_back(move->A, move->B);
    EXPECT_EQ(moves, (std::vector<std::pair<GridPoint, GridPoint>>{{{2, 0}, {3, 0}}}));

    // Two universal chips side by side change nothing by a swap.
    SwapLevel pair({"**"});
    EXPECT_FALSE(pair.gameplay->IsThereAnyPotentialTurns());

    SwapLevel walled({"abaa"});
    EXPECT_TRUE(walled.gameplay->IsThereAnyPotentialTurns());
    walled.At(0, 0)->Set(SideFlags::Right, nullptr);
    walled.At(1, 0)->Set(SideFlags::Left, nullptr);
    EXPECT_FALSE(walled.gameplay->IsThereAnyPotentialTurns());
}

TEST(SwapMoves, TheHintPicksAmongMovesThatShareNoContentWithAHeavierOne) {
    SwapLevel level({"EEcb", "abaa"});
    auto hints = level.gameplay->HintMoves();
    ASSERT_EQ(hints.size(), 2u);
    // The mix, and the light line far from it; the bomb swaps all share a bomb with the mix.
    EXPECT_EQ(hints[0]->potencial, 1000);
    EXPECT_EQ(hints[1]->A, GridPoint(0, 0));
    EXPECT_EQ(hints[1]->B, GridPoint(1, 0));

    level.gameplay->ShowHint();
    int flashing = 0;
    for (auto& [coordinate, slot] : level.field->slots->all)
        if (slot->GetCurrentContent()->flashingAnimationLayer)
            ++flashing;
    EXPECT_TRUE(flashing == 2 || flashing == 3) << flashing;
    level.gameplay->HideHint();
    for (auto& [coordinate, slot] : level.field->slots->all)
        EXPECT_EQ(slot->GetCurrentContent()->flashingAnimationLayer, nullptr);
}

TEST(SwapMoves, ARecipeWithoutItsMixIsLoggedOnceAndTheChipsSwapAsPlainChips) {
    PindlewoodTests::LogCapture log;
    SwapLevel level({"abcda", "cdabc", "abEFa", "cdabc", "abcda"}, {.generators = true});
    level.gameplay->mixes[0]->mix = "NoSuchMix";
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Swipe(2, 2, SideFlags::Right);
    ASSERT_TRUE(level.RunUntil([&] { return !level.gameplay->swapping; }));
    // Bombs that answer a swap went off as the swap's bombs; the swap is not left running.
    EXPECT_EQ(level.gameplay->Turns(), 1);
    int mentions = 0;
    for (auto& text : log.Texts())
        if (text.find("NoSuchMix") != std::string::npos)
            ++mentions;
    EXPECT_EQ(mentions, 1);
}

} // namespace
} // namespace SwapTests
