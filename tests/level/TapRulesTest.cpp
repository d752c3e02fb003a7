/*
 * Checks the rules at two levels. Some tests ask the rule object directly about groups, bomb
 * shapes or possible moves on a board that was never started; the others start the level, wait
 * until it takes input, touch it and wait for the next turn. Boards are written top row first
 * while y counts from the bottom, so in a board of two rows the first string is y = 1. Several
 * tests follow matchingSlot, which is set when the finger goes down and must be empty again once
 * the touch has ended.
 */
#include "board/ContentOverlay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/ChipMix.h"
#include "level/LinedBomb.h"
#include "level/MatchClickGameplay.h"
#include "level/MatchingTask.h"
#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "tests/level/BombPlacement.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The tap rule set on fixture boards, played with injected touches.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Rows = std::vector<std::string>;
using Cells = std::vector<GridPoint>;

// With generators off, cleared cells stay empty, so a test can compare the whole board after a
// turn. The fixed seed keeps runs repeatable.
SwapLevelOptions Tap(std::int64_t seed = 7, bool generators = false) {
    SwapLevelOptions options;
    options.rules = "TapRules";
    options.seed = seed;
    options.generators = generators;
    return options;
}

// Sorts by row from the bottom, then by column, so a group compares equal whatever order the
// matcher found it in. Expected lists must be written in that order: (2,0) comes before (0,1).
Cells CellsOf(const std::vector<std::shared_ptr<Slot>>& group) {
    Cells cells;
    for (auto& slot : group)
        cells.push_back(slot->coordinate);
    std::sort(cells.begin(), cells.end(), [](GridPoint a, GridPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
}

TEST(TapRules, AGroupGrowsThroughStraightNeighboursOfMatchingColourAndThroughAUniversalChip) {
    struct Case {
        const char* what;
        Rows rows;
        GridPoint tapped;
        Cells group;
    };
    // In the L, the tap at (2,0) is on the right end of the lower row; the group runs left to
    // (0,0) and then up to (0,1). In the last case a and b do not match each other, yet both sides
    // join through the universal chip between them.
    const std::vector<Case> cases{
        {"a pair", {"aab"}, {0, 0}, {{0, 0}, {1, 0}}},
        {"a lone chip", {"abb"}, {0, 0}, {{0, 0}}},
        {"no diagonal", {"ab", "ba"}, {0, 0}, {{0, 0}}},
        {"an L", {"abb", "aaa"}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
        {"red, universal, blue", {"aa*bb", "cd dc"}, {0, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
    };
    for (auto& test : cases) {
        SwapLevel level(test.rows, Tap());
        auto rules = level.Rules<MatchClickGameplay>();
        EXPECT_EQ(CellsOf(rules->Matcher({}, level.At(test.tapped.x, test.tapped.y))), test.group) << test.what;
    }

    // Without the wall the two a chips would be a pair, as in the first case; with it the group is
    // the tapped chip alone.
    SwapLevel walled({"aa", "bc"}, Tap());
    walled.Wall({0, 1}, {1, 1});
    EXPECT_EQ(walled.Rules<MatchClickGameplay>()->Matcher({}, walled.At(0, 1)).size(), 1u);
}

// The count is a minimum size, and the other two numbers are compared with the distance between
// the outermost coordinates, not with the number of cells. Five in a row reach from x = 0 to x =
// 4, a distance of 4, which satisfies 3; four in a row have a vertical distance of 0, which fails
// 1.
TEST(TapRules, CombinationsCompareSpansOfCoordinatesAndTheOrientation) {
    struct Case {
        const char* what;
        int count, vert, horiz;
        Cells cells;
        bool suitable;
    };
    const Cells row4{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const Cells ell4{{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    const Cells square{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const Cells row5{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const Cells column5{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    const std::vector<Case> cases{
        {"four in a row span no rows", 4, 1, 1, row4, false},
        {"an L of four spans two rows and columns", 4, 1, 1, ell4, true},
        {"a square of four", 4, 1, 1, square, true},
        {"five in a row, three columns apart and flat", 5, 0, 3, row5, true},
        {"five in a column are not flat", 5, 0, 3, column5, false},
        {"five in a column, upright", 5, 3, 0, column5, true},
        {"four are too few for five", 5, 0, 3, row4, false},
    };
    // One colour everywhere, so the contents of whichever cells a case lists differ in position
    // alone.
    SwapLevel level({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"}, Tap());
    for (auto& test : cases) {
        MatchClickGameplay::Combination combination;
        combination.count = test.count;
        combination.vertCount = test.vert;
        combination.horizCount = test.horiz;
        std::vector<std::shared_ptr<SlotContent>> contents;
        for (auto& cell : test.cells)
            contents.push_back(level.ContentAt(cell.x, cell.y));
        EXPECT_EQ(combination.IsSuitable(contents), test.suitable) << test.what;
    }
}

TEST(TapRules, TappingOneChipOfAGroupPlaysItAsOneTurnAndALoneChipDoesNothing) {
    SwapLevel level({"aab", "cdd"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Tap(2, 1);
    // A few frames give a wrongly accepted tap time to show as a turn.
    level.Frames(3);
    EXPECT_EQ(rules->Turns(), 0);
    EXPECT_EQ(rules->matchingSlot, nullptr);
    EXPECT_TRUE(rules->IsWaitingForPlayerTurn());

    const int before = level.score->Value();
    level.Tap(1, 1);
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_EQ(rules->Turns(), 1);
    // Two chips at 10 points each.
    EXPECT_EQ(level.score->Value() - before, 20);
    EXPECT_EQ(level.Rows(), (Rows{"..b", "cdd"}));
}

TEST(TapRules, TheFingerBouncesEachSlotItEntersAndPlaysTheGroupOfTheSlotItIsLiftedOn) {
    SwapLevel level({"aab", "cdc"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    // The finger goes from the lone b to an a and, with the last argument false, stays down, so
    // the slot it has reached can be checked before the lift.
    level.Drag({{2, 1}, {1, 1}}, false);
    EXPECT_EQ(rules->matchingSlot, level.At(1, 1));
    level.Lift(level.WorldAt(1, 1));
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_EQ(rules->Turns(), 1);
}

// The press alone already sets matchingSlot. If it survived the end of the touch, the next
// matching pass could take it for a tap and count a turn nobody made.
TEST(TapRules, ATouchThatEndsWithoutATapForgetsItsSlotSoALaterPassPlaysNothing) {
    struct Case {
        const char* what;
        GridPoint down;
        bool offField;
    };
    const std::vector<Case> cases{
        {"lifted off the field", {0, 1}, true},
        {"lifted on a lone chip", {2, 1}, false},
    };
    for (auto& test : cases) {
        SwapLevel level({"aab", "cdc"}, Tap());
        auto rules = level.Rules<MatchClickGameplay>();
        level.Start();
        ASSERT_TRUE(level.RunUntilWaiting());
        level.Press(level.WorldAt(test.down.x, test.down.y), Platform::TouchPhase::Began);
        ASSERT_EQ(rules->matchingSlot, level.At(test.down.x, test.down.y)) << test.what;
        // Five units to the left of the leftmost column is outside the field. In the other case
        // the finger is lifted where it went down, on the single b.
        level.Lift(test.offField ? level.WorldAt(0, 1) + Platform::Vector2(-5, 0) : level.WorldAt(test.down.x, test.down.y));
        EXPECT_EQ(rules->matchingSlot, nullptr) << test.what;
        EXPECT_TRUE(rules->IsWaitingForPlayerTurn()) << test.what;
        // A booster's pass then finds no tap to play as a turn.
        rules->NextTask<MatchingTask>();
        ASSERT_TRUE(level.RunUntilNextWait()) << test.what;
        EXPECT_EQ(rules->Turns(), 0) << test.what;
        EXPECT_EQ(level.Rows(), (Rows{"aab", "cdc"})) << test.what;
    }
}

// Unlike the test above, the finger is still on the slot when the pass runs, and the slot belongs
// to a pair that could be played. Being pressed must not count as a tap.
TEST(TapRules, APassQueuedWhileTheFingerIsDownPlaysNoTap) {
    // A script queues a matching pass before the finger is lifted on a pair.
    SwapLevel level({"aab", "cdc"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Press(level.WorldAt(0, 1), Platform::TouchPhase::Began);
    ASSERT_EQ(rules->matchingSlot, level.At(0, 1));
    rules->NextTask<MatchingTask>();
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_EQ(rules->Turns(), 0);
    EXPECT_EQ(level.Rows(), (Rows{"aab", "cdc"}));
}

TEST(TapRules, ClearingTheControlForgetsTheSlotUnderTheFinger) {
    SwapLevel level({"aab", "cdc"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Press(level.WorldAt(0, 1), Platform::TouchPhase::Began);
    ASSERT_NE(rules->matchingSlot, nullptr);
    rules->ClearControl();
    EXPECT_EQ(rules->matchingSlot, nullptr);
    // The lift is on a pair, so it would play a turn if the slot were still remembered.
    level.Lift(level.WorldAt(0, 1));
    level.Frames(3);
    EXPECT_EQ(rules->Turns(), 0);
}

// The group is the four cells of the upper left square. The plain chips at (1,2) and (0,1) are
// equally near the tapped one at (0,2), and the bomb is expected at (1,2).
TEST(TapRules, ATapOnASpecialChipGathersTheGroupAtTheNearestPlainChipWhereTheBombIsMade) {
    SwapLevel level({"Aab", "aab", "cdc"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto tapped = level.ContentAt(0, 2);
    // Read before the tap: the match raises the date by one, and the new bomb must carry the
    // raised date.
    const int raised = rules->matchDate + 1;
    level.Tap(0, 2);
    ASSERT_TRUE(level.RunUntil([&] { return std::dynamic_pointer_cast<Bomb>(level.ContentAt(1, 2)) != nullptr; }));
    auto bomb = std::dynamic_pointer_cast<Bomb>(level.ContentAt(1, 2));
    EXPECT_EQ(bomb->colorInfo(), ItemColorInfo::ByID(0));
    // Made by a match, so the completion bonus sets it off.
    EXPECT_EQ(bomb->emitType, SlotContent::EmitType::Matching);
    EXPECT_EQ(bomb->birthDate, raised);
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_FALSE(tapped->IsAlive());
    EXPECT_TRUE(bomb->IsAlive());
    EXPECT_EQ(rules->Turns(), 1);
}

TEST(TapRules, TappingABombBesideItsRecipePartnerMakesTheMixAndTheGroupIsNotHit) {
    SwapLevel level({"Aac", "bdc"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    // Colour 3 differs from that of the tapped bomb, so the two can meet through the recipe but
    // not as a colour group.
    auto lined = Place<LinedBomb>(level, 0, 0, "Lined", ItemColorInfo::ByID(3));
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto neighbour = level.ContentAt(1, 1);
    std::shared_ptr<ChipMix> mix;
    bool hitBefore = false;
    // The neighbour is sampled at the moment the mix is added, since the mix may hit it later by
    // its own effect. The test on mix keeps the first one found and stops later additions from
    // overwriting the sample.
    level.field->GetContext()->onItemAdded += [&](const std::shared_ptr<Platform::SpaceEntity>& entity) {
        if (!mix && (mix = std::dynamic_pointer_cast<ChipMix>(entity)))
            hitBefore = neighbour->destroying();
    };
    level.Tap(0, 1);
    ASSERT_TRUE(level.RunUntil([&] { return mix != nullptr; }, 100));
    EXPECT_EQ(mix->slot, level.At(0, 1));
    EXPECT_EQ(rules->Turns(), 1);
    // The bomb's own group (it matches its neighbour) was not played.
    EXPECT_FALSE(hitBefore);
    (void)lined;
}

// On the checkerboard no two neighbours match, so the bomb at (0,1) has neither a group nor a
// partner. A lined bomb placed beside it at (1,1) is enough to make a move. The second board has
// no such partner, so having moves once it waits shows that it was shuffled.
TEST(TapRules, ALoneBombIsNoMoveSoTheFieldIsShuffled) {
    SwapLevel level({"Aba", "bab"}, Tap());
    auto rules = level.Rules<MatchClickGameplay>();
    EXPECT_FALSE(rules->IsThereAnyPotentialTurns());
    Place(level, 1, 1, "Lined", ItemColorInfo::ByID(1));
    EXPECT_TRUE(rules->IsThereAnyPotentialTurns());

    SwapLevel lone({"Aba", "bab"}, Tap());
    lone.Start();
    ASSERT_TRUE(lone.RunUntilWaiting());
    EXPECT_FALSE(lone.Rules<MatchClickGameplay>()->FindMoves().empty());
}

TEST(TapRules, OverlaysShowOnEveryChipOfAGroupThatWouldMakeABombWhileTheGameWaits) {
    SwapLevel level({"aab", "aac", "dcd"}, Tap());
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    const auto overlay = Platform::AssetCatalog::Main().FindSprite("Overlay.Bomb");
    for (GridPoint cell : {GridPoint(0, 1), GridPoint(1, 1), GridPoint(0, 2), GridPoint(1, 2)})
        EXPECT_EQ(OverlayOf(level.ContentAt(cell.x, cell.y)), overlay) << cell.x << "," << cell.y;
    EXPECT_EQ(OverlayOf(level.ContentAt(2, 2)), nullptr);
    auto chip = level.ContentAt(0, 2);
    // The c at (2,1) has no matching neighbour, so this tap plays nothing and the one after it
    // must still be accepted.
    level.Tap(2, 1);
    level.Tap(0, 1);
    ASSERT_TRUE(level.RunUntil([&] { return !level.Rules<MatchClickGameplay>()->IsWaitingForPlayerTurn(); }));
    // One more frame after the wait has ended lets the overlays follow the new state.
    level.Frame();
    EXPECT_EQ(OverlayOf(chip), nullptr);
}

// Taps the first group that the move search offers, every turn.
Rows PlayTaps(std::int64_t seed, int turns, int& score) {
    SwapLevel level({"??????", "??????", "??????", "??????", "??????", "??????"}, Tap(seed, true));
    auto rules = level.Rules<MatchClickGameplay>();
    level.Start();
    // Leaving the loop early, because the game never waits or offers no move, leaves fewer turns
    // than asked for and fails the check on Turns() below.
    for (int turn = 0; turn < turns; ++turn) {
        if (!level.RunUntilWaiting())
            break;
        auto moves = rules->FindMoves();
        if (moves.empty())
            break;
        auto cell = moves.front().front()->coordinate;
        level.Tap(cell.x, cell.y);
        // The tap is made during a wait, so the game must be seen to leave it; otherwise the next
        // round could take the same wait for a new one.
        level.RunUntil([&] { return !rules->IsWaitingForPlayerTurn(); });
    }
    level.RunUntilWaiting();
    EXPECT_EQ(rules->Turns(), turns);
    score = level.score->Value();
    return level.Rows();
}

TEST(TapRules, AScriptedGamePlaysTheSameEveryRun) {
    int scoreA = 0, scoreB = 0;
    const Rows first = PlayTaps(5, 8, scoreA);
    const Rows second = PlayTaps(5, 8, scoreB);
    EXPECT_EQ(first, second);
    EXPECT_EQ(scoreA, scoreB);
    // Eight turns of at least two chips at 10 points give 160. This also keeps two runs that
    // played nothing from passing as equal.
    EXPECT_GE(scoreA, 8 * 2 * 10);
}

} // namespace
} // namespace SwapTests
