/*
 * Builds small boards from rows of letters, drags a finger from cell to cell and compares the
 * chain, score, turn count and resulting bombs with expected values. Rows are written top first
 * while y counts from the bottom, so in {"ab", "aa"} the b is at {1, 1}. A typical case starts the
 * level, runs it until it waits for a turn, draws, and runs on until the awaited state is reached.
 * A chain in progress has to be read with the finger still down, because letting go either plays
 * the chain or drops it.
 */
#include "board/ContentOverlay.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/ChipMix.h"
#include "level/LinedBomb.h"
#include "level/MatchChainGameplay.h"
#include "level/MatchingTask.h"
#include "platform/AssetCatalog.h"
#include "platform/ChainLine.h"
#include "platform/SceneObject.h"
#include "platform/SpaceClock.h"
#include "platform/SpaceContext.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The chain rule set on fixture boards, drawn with injected touches.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Platform::SideFlags;
using Rows = std::vector<std::string>;
using Cells = std::vector<GridPoint>;

// The rule set is picked by name, and the tests then fetch it as MatchChainGameplay. Generators
// are off unless asked for, so a board given as rows is not topped up with new chips; only the
// scripted game turns them on.
SwapLevelOptions Chain(std::int64_t seed = 7, bool generators = false) {
    SwapLevelOptions options;
    options.rules = "ChainRules";
    options.seed = seed;
    options.generators = generators;
    return options;
}

// Turns the selected slots into coordinates in chain order, so a comparison with a braced list
// checks the order of the chain as well as its members.
Cells Chained(const MatchChainGameplay& rules) {
    Cells cells;
    for (auto& slot : rules.selectedSlots())
        cells.push_back(slot->coordinate);
    return cells;
}

TEST(ChainRules, AChainGrowsOnlyThroughStraightNeighboursOfItsLastSlotThatMatchEverySlot) {
    struct Case {
        const char* what;
        Rows rows;
        Cells path;
        Cells chain;
        ItemColorInfo colour;
    };
    const auto a = ItemColorInfo::ByID(0);
    // Each path is where the finger goes, each chain is what must remain of it. In the case that
    // steps back, {0, 0}, {1, 0}, {1, 1} and then {1, 0} again leaves two slots, while returning
    // to {0, 0} from a chain of four changes nothing, since that slot is not the one before the
    // last.
    const std::vector<Case> cases{
        {"straight neighbours of one colour", {"ab", "aa"}, {{0, 1}, {0, 0}, {1, 0}}, {{0, 1}, {0, 0}, {1, 0}}, a},
        {"another colour does not join", {"ab", "aa"}, {{0, 1}, {1, 1}}, {{0, 1}}, a},
        {"no diagonal step", {"ba", "ab"}, {{0, 0}, {1, 1}}, {{0, 0}}, a},
        {"back over the slot before the last takes the last off", {"aa", "aa"}, {{0, 0}, {1, 0}, {1, 1}, {1, 0}},
         {{0, 0}, {1, 0}}, a},
        {"back over an older slot does nothing", {"aa", "aa"}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, a},
        {"a fast finger is pulled back to the next slot", {"aaaa"}, {{0, 0}, {3, 0}}, {{0, 0}, {1, 0}}, a},
        {"a universal start takes the first known colour", {"*ab"}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}}, a},
        {"back to the universal chip alone", {"*a"}, {{0, 0}, {1, 0}, {0, 0}}, {{0, 0}}, ItemColorInfo::Universal},
    };
    for (auto& test : cases) {
        SwapLevel level(test.rows, Chain());
        auto rules = level.Rules<MatchChainGameplay>();
        level.Start();
        ASSERT_TRUE(level.RunUntilWaiting()) << test.what;
        // The false keeps the finger down. A release would end the chain before the checks below
        // could see it.
        level.Drag(test.path, false);
        EXPECT_TRUE(rules->stackFilling) << test.what;
        EXPECT_EQ(Chained(*rules), test.chain) << test.what;
        EXPECT_EQ(rules->stackColor, test.colour) << test.what;
        // The line runs through the chain.
        ASSERT_NE(rules->line, nullptr);
        // One point per chained slot: a refused step must not add a point, and a step back must
        // remove one.
        EXPECT_EQ(rules->line->Points().size(), test.chain.size()) << test.what;
        level.Lift(level.WorldAt(test.path.back().x, test.path.back().y));
    }
}

// In the first board the two a's of the left column are the sole matching pair, so a wall between
// them takes the last move away. The move check is asked there without starting the level.
TEST(ChainRules, AWallPartsTwoSlotsForTheChainAndForTheMoveCheck) {
    SwapLevel level({"ab", "ac"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    EXPECT_TRUE(rules->IsThereAnyPotentialTurns());
    level.Wall({0, 0}, {0, 1});
    EXPECT_FALSE(rules->IsThereAnyPotentialTurns());

    // The pair of b's in the bottom row still offers a move, so the level can reach its wait
    // although the wall parts the a's above. The drag then crosses the wall between two chips of
    // the same colour, and the chain must stay at its first slot.
    SwapLevel walled({"aa", "bb"}, Chain());
    walled.Wall({0, 1}, {1, 1});
    walled.Start();
    ASSERT_TRUE(walled.RunUntilWaiting());
    walled.Drag({{0, 1}, {1, 1}}, false);
    EXPECT_EQ(Chained(*walled.Rules<MatchChainGameplay>()), (Cells{{0, 1}}));
}

// Two neighbours are enough for a move. {"ab", "ba"} has its equal chips on the diagonals alone
// and so has none, {"ab", "ab"} has a pair in each column, and in {"a*"} the universal chip
// matches the a.
TEST(ChainRules, TheMoveCheckWantsTwoStraightNeighboursThatMatch) {
    struct Case {
        Rows rows;
        bool moves;
    };
    const std::vector<Case> cases{
        {{"ab", "ba"}, false}, {{"ab", "ab"}, true}, {{"ba", "aa"}, true}, {{"a*"}, true}, {{"abab"}, false},
    };
    for (auto& test : cases) {
        SwapLevel level(test.rows, Chain());
        EXPECT_EQ(level.Rules<MatchChainGameplay>()->IsThereAnyPotentialTurns(), test.moves) << test.rows.front();
    }
}

// Height and width are the extents of the chain in slots, not the number of slots in a line. The
// flat zigzag covers x 0 to 3 and y 0 to 1, so it is 4 wide and 2 tall; the tall one is 2 wide and
// 4 tall.
TEST(ChainRules, CombinationsCompareHeightAndWidthInSlotsAndTheOrientation) {
    struct Case {
        const char* what;
        int count, vertical, horizontal;
        Cells cells;
        bool suitable;
    };
    const Cells flatZigzag{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}};
    const Cells tallZigzag{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}, {0, 3}};
    const Cells square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The numbers are count, vertical and horizontal. The first five cells of the flat zigzag are
    // still 4 wide and 2 tall, so that case fails on the count of 6 alone. The square is 2 by 2:
    // it meets 2 and 2, but falls short of a width of 3.
    const std::vector<Case> cases{
        {"a flat zigzag of six, at least three wide", 6, 1, 3, flatZigzag, true},
        {"a tall zigzag is not wider than tall", 6, 1, 3, tallZigzag, false},
        {"a tall zigzag, at least three tall", 6, 3, 1, tallZigzag, true},
        {"a flat zigzag is less tall than wide", 6, 3, 1, flatZigzag, false},
        {"five are too few", 6, 1, 3, Cells(flatZigzag.begin(), flatZigzag.begin() + 5), false},
        {"equal counts take any shape", 4, 2, 2, square, true},
        {"a square is not two rows tall and three wide", 4, 2, 3, square, false},
        {"the defaults count the slots alone", 4, 1, 1, Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true},
        {"three are fewer than the default four", 4, 1, 1, Cells{{0, 0}, {1, 0}, {2, 0}}, false},
    };
    for (auto& test : cases) {
        MatchChainGameplay::Combination combination;
        combination.count = test.count;
        combination.verticalCount = test.vertical;
        combination.horizontalCount = test.horizontal;
        // The slots are bare, with a coordinate and no field or content, so the answer can rest
        // only on how many there are and where they lie.
        std::vector<std::shared_ptr<Slot>> chain;
        for (auto& cell : test.cells)
            chain.push_back(std::make_shared<Slot>(cell));
        EXPECT_EQ(combination.IsSuitable(chain), test.suitable) << test.what;
    }
}

TEST(ChainRules, AReleasedChainIsOneTurnAndIsHitFromTheLastSlotToTheFirst) {
    SwapLevel level({"aab"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    // Taken before the drag, so that the later difference of 20 is what this chain of two chips
    // earned, 10 for each.
    const int before = level.score->Value();
    level.Drag({{0, 0}, {1, 0}});
    // Stops at the moment the last slot of the chain is being hit. The first slot must still be
    // untouched then, which is what shows the order; checking after both are gone would not tell
    // it.
    ASSERT_TRUE(level.RunUntil([&] { return level.ContentAt(1, 0) && level.ContentAt(1, 0)->destroying(); }));
    EXPECT_FALSE(level.ContentAt(0, 0)->destroying());
    // An empty first cell means the hits have reached the start of the chain, and by then the
    // selection, the line and the colour must be cleared too.
    ASSERT_TRUE(level.RunUntil([&] { return !level.ContentAt(0, 0); }));
    EXPECT_EQ(rules->Turns(), 1);
    EXPECT_EQ(level.score->Value() - before, 20);
    EXPECT_TRUE(rules->selectedSlots().empty());
    EXPECT_TRUE(rules->line->Points().empty());
    EXPECT_EQ(rules->stackColor, ItemColorInfo::None);
}

// A chain of one slot is not a turn. The trace is as long after the release as before it, so the
// same wait has to go on rather than end and begin anew.
TEST(ChainRules, AReleasedSingleSlotIsDroppedAndTheWaitGoesOn) {
    SwapLevel playable({"aa", "bc"}, Chain());
    auto playing = playable.Rules<MatchChainGameplay>();
    playable.Start();
    ASSERT_TRUE(playable.RunUntilWaiting());
    const auto tasks = playable.trace.size();
    playable.Drag({{0, 1}});
    playable.Frames(3);
    EXPECT_EQ(playing->Turns(), 0);
    EXPECT_FALSE(playing->stackFilling);
    EXPECT_TRUE(playing->selectedSlots().empty());
    EXPECT_TRUE(playing->line->Points().empty());
    EXPECT_TRUE(playing->IsWaitingForPlayerTurn());
    EXPECT_EQ(playable.trace.size(), tasks);
}

// Searches the field in slot-map order for the first content that passes the test and is not the
// one to leave out. Empty slots are skipped, a null second argument leaves nothing out, and null
// comes back when nothing fits.
std::shared_ptr<SlotContent> FindOther(const SwapLevel& level, const std::shared_ptr<SlotContent>& besides,
                                       const std::function<bool(const std::shared_ptr<SlotContent>&)>& is) {
    for (auto& [coordinate, slot] : level.field->slots->all)
        if (auto content = slot->GetCurrentContent(); content && content != besides && is(content))
            return content;
    return nullptr;
}

// The chain begins on the special chip at {0, 1}, so the first plain chip is the one at {1, 1},
// and that is where both the overlay and the bomb must appear.
TEST(ChainRules, TheBombLandsInTheFirstPlainChipInTheChainsColourAndItsOverlayShowsWhileTheChainFits) {
    SwapLevel level({"Aaaab", "ccdde"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    const auto overlay = Platform::AssetCatalog::Main().FindSprite("Overlay.Bomb");
    ASSERT_NE(overlay, nullptr);
    // Held from the start, so it can still be asked whether it is alive after it has left its
    // slot.
    auto started = level.ContentAt(0, 1);

    // Three slots are one short of a bomb, so no overlay shows yet. Moving on to {3, 1} makes four
    // and raises it, going back to {2, 1} takes the fourth off and hides it, and the next move
    // raises it again.
    level.Drag({{0, 1}, {1, 1}, {2, 1}}, false);
    EXPECT_EQ(OverlayOf(level.ContentAt(1, 1)), nullptr);
    level.Press(level.WorldAt(3, 1), Platform::TouchPhase::Moved);
    EXPECT_EQ(OverlayOf(level.ContentAt(1, 1)), overlay);
    level.Press(level.WorldAt(2, 1), Platform::TouchPhase::Moved);
    EXPECT_EQ(OverlayOf(level.ContentAt(1, 1)), nullptr);
    level.Press(level.WorldAt(3, 1), Platform::TouchPhase::Moved);
    // Read before the finger lifts, because the release moves matchDate on by one. The new bomb
    // must carry that new date as its birth date.
    const int raised = rules->matchDate + 1;
    level.Lift(level.WorldAt(3, 1));
    ASSERT_TRUE(level.RunUntil([&] { return level.ContentAt(1, 1) && std::dynamic_pointer_cast<Bomb>(level.ContentAt(1, 1)); }));

    auto bomb = std::dynamic_pointer_cast<Bomb>(level.ContentAt(1, 1));
    EXPECT_EQ(bomb->colorInfo(), ItemColorInfo::ByID(0));
    EXPECT_EQ(bomb->emitType, SlotContent::EmitType::Matching);
    EXPECT_EQ(bomb->birthDate, raised);
    // The bomb the chain began on went off beside it; the new one was spared by its blast.
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_FALSE(started->IsAlive());
    EXPECT_TRUE(bomb->IsAlive());
    EXPECT_FALSE(bomb->destroying());
}

TEST(ChainRules, ALongFlatOrTallChainMakesTheBombOfItsOrientation) {
    struct Case {
        Rows rows;
        Cells path;
        const char* bomb;
    };
    // The first path covers x 0 to 3 and y 1 to 2, 4 wide and 2 tall, and gives "Lined". The
    // second covers x 0 to 1 and y 0 to 3, 2 wide and 4 tall, and gives "LinedV". Both have six
    // slots, so the shape alone decides.
    const std::vector<Case> cases{
        {{"aaaa", "aaab", "ccdd"}, {{0, 2}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}}, "Lined"},
        {{"ab", "aa", "aa", "ab"}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}}, "LinedV"},
    };
    for (auto& test : cases) {
        SwapLevel level(test.rows, Chain());
        level.Start();
        ASSERT_TRUE(level.RunUntilWaiting());
        level.Drag(test.path);
        ASSERT_TRUE(level.RunUntilNextWait()) << test.bomb;
        // The whole field is searched, so the check does not depend on where the bomb has come to
        // rest once the board is still.
        auto lined = FindOther(level, nullptr, [](const std::shared_ptr<SlotContent>& content) {
            return std::dynamic_pointer_cast<LinedBomb>(content) != nullptr;
        });
        ASSERT_NE(lined, nullptr) << test.bomb;
        EXPECT_EQ(lined->GetID().value_or(""), test.bomb);
    }
}

// The first chain clears the middle row and leaves a bomb at {0, 1}. The a at {1, 2} then falls
// into {1, 1}, next to the bomb and in its colour, which gives the second chain its two slots.
TEST(ChainRules, AChainSetsOffTheBombThatTheLastChainLeft) {
    SwapLevel level({"cacc", "aaaa", "bbbb"}, Chain());
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    ASSERT_TRUE(level.RunUntilNextWait());
    auto bomb = std::dynamic_pointer_cast<Bomb>(level.ContentAt(0, 1));
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(level.ContentAt(1, 1)->colorInfo(), ItemColorInfo::ByID(0));

    level.Drag({{1, 1}, {0, 1}});
    // Either state counts, since the bomb may already be gone by the time the condition is looked
    // at. The pointer keeps the object available for the question.
    ASSERT_TRUE(level.RunUntil([&] { return bomb->destroying() || !bomb->IsAlive(); }, 200));
}

TEST(ChainRules, TwoChainedSpecialChipsOfARecipeMakeTheMixAtTheSecondAfterTheSlide) {
    SwapLevel level({"ABc", "cca"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto first = level.ContentAt(0, 1);
    auto second = level.ContentAt(1, 1);
    auto* clock = level.field->Clock();
    // Negative means not seen yet. The handlers below fill each time once, so a later matching
    // pass or a second mix cannot change the measured gap.
    double started = -1;
    double made = -1;
    std::shared_ptr<ChipMix> mix;
    level.events().onStartTask += [&](const std::shared_ptr<KMatchThree::Core::LevelGameplayTask>& task) {
        if (started < 0 && task->ToString().find("Matching") != std::string::npos)
            started = clock->Time();
    };
    level.field->GetContext()->onItemAdded += [&](const std::shared_ptr<Platform::SpaceEntity>& entity) {
        if (auto added = std::dynamic_pointer_cast<ChipMix>(entity); added && !mix) {
            mix = added;
            made = clock->Time();
        }
    };
    level.Drag({{0, 1}, {1, 1}});
    ASSERT_TRUE(level.RunUntil([&] { return mix != nullptr; }, 100));
    // The mix may appear only after the slide has had its full duration, counted from the start of
    // the matching task; the small allowance covers rounding of the clock.
    EXPECT_GE(made - started, MatchChainGameplay::MixDuration - 1e-6);
    EXPECT_EQ(mix->slot, level.At(1, 1));
    EXPECT_EQ(rules->Turns(), 1);
    // The chain was not hit: the mix consumed both chips.
    EXPECT_FALSE(first->destroying());
    EXPECT_FALSE(second->destroying());
}

TEST(ChainRules, ClearingTheControlMidChainDropsTheChain) {
    SwapLevel level({"aab"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Drag({{0, 0}, {1, 0}}, false);
    ASSERT_EQ(rules->selectedSlots().size(), 2u);
    // After this the finger is still down but has no chain. Lifting it must therefore count no
    // turn and leave the wait running.
    rules->ClearControl();
    EXPECT_FALSE(rules->stackFilling);
    EXPECT_TRUE(rules->selectedSlots().empty());
    level.Lift(level.WorldAt(1, 0));
    level.Frames(3);
    EXPECT_EQ(rules->Turns(), 0);
    EXPECT_TRUE(rules->IsWaitingForPlayerTurn());
}

TEST(ChainRules, APassTheFingerDidNotReleaseDropsTheChainAndCountsNoTurn) {
    // A script queues a matching pass while the finger is still drawing.
    SwapLevel level({"aab"}, Chain());
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    level.Drag({{0, 0}, {1, 0}}, false);
    ASSERT_EQ(rules->selectedSlots().size(), 2u);
    // The pass starts with two slots selected but no release behind it. It has to drop them
    // without hitting a chip, hence the unchanged row, and the lift that comes later must not turn
    // them into a turn.
    rules->NextTask<MatchingTask>();
    ASSERT_TRUE(level.RunUntilNextWait());
    EXPECT_EQ(rules->Turns(), 0);
    EXPECT_TRUE(rules->selectedSlots().empty());
    EXPECT_FALSE(rules->stackFilling);
    EXPECT_EQ(level.Rows(), (Rows{"aab"}));
    level.Lift(level.WorldAt(1, 0));
    level.Frames(3);
    EXPECT_EQ(rules->Turns(), 0);
}

// Plays chains picked the same way every time: from the first slot (in slot-map order) with a
// matching neighbour, as far as the next matching straight neighbour leads, at most six.
Rows PlayChains(std::int64_t seed, int turns, int& score) {
    // Only the seed and the number of turns go in, so two calls with equal arguments must end with
    // the same board and score.
    SwapLevel level({"??????", "??????", "??????", "??????", "??????", "??????"}, Chain(seed, true));
    auto rules = level.Rules<MatchChainGameplay>();
    level.Start();
    for (int turn = 0; turn < turns; ++turn) {
        if (!level.RunUntilWaiting())
            break;
        Cells path;
        for (auto& [coordinate, slot] : level.field->slots->all) {
            path = {coordinate};
            // Adds one slot per round and stops when a round finds no new neighbour or the path
            // has six slots.
            for (bool grown = true; grown && path.size() < 6;) {
                grown = false;
                auto last = level.At(path.back().x, path.back().y);
                for (SideFlags side : Platform::Sides::Straight()) {
                    auto near = (*last)[side];
                    if (!near || std::find(path.begin(), path.end(), near->coordinate) != path.end())
                        continue;
                    // Compared with the slot the path began on, not with the last one added, so
                    // the whole path is held to one colour.
                    if (near->GetCurrentColor().IsMatchWith(slot->GetCurrentColor())) {
                        path.push_back(near->coordinate);
                        grown = true;
                        break;
                    }
                }
            }
            if (path.size() >= 2)
                break;
        }
        level.Drag(path);
        // Waits for the current wait to end. Otherwise the next round could find the level still
        // waiting for this turn and draw on a board that has not moved yet.
        level.RunUntil([&] { return !rules->IsWaitingForPlayerTurn(); });
    }
    // Lets the last turn play out, so the score and rows returned are final.
    level.RunUntilWaiting();
    EXPECT_EQ(rules->Turns(), turns);
    score = level.score->Value();
    return level.Rows();
}

TEST(ChainRules, AScriptedGamePlaysTheSameEveryRun) {
    int scoreA = 0, scoreB = 0;
    const Rows first = PlayChains(11, 8, scoreA);
    const Rows second = PlayChains(11, 8, scoreB);
    EXPECT_EQ(first, second);
    EXPECT_EQ(scoreA, scoreB);
    // Eight chains of at least two chips at 10 points each give 160 as the least score, which also
    // rules out two runs that agree because nothing was played.
    EXPECT_GE(scoreA, 8 * 2 * 10);
}

} // namespace
} // namespace SwapTests
