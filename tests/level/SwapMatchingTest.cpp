/*
 * Checks which matches the swap rule set finds on a board drawn as letters, which of them one pass
 * resolves, and which bomb appears where. A test builds a board, adjusts the rule set, then asks
 * the analysis directly or runs a matching pass and compares rows, score and reported matches. The
 * turn loop is not started, so the holes of a pass are still there to be read. Rows are drawn top
 * first but coordinates count from the bottom: (0, 0) is the first letter of the last string.
 * Listeners are attached before the pass, which reports its matches while it runs. The last test
 * writes the rule set to text and reads it back.
 */
#include "board/ExplosionParameters.h"
#include "board/LevelEvents.h"
#include "board/MatchingPool.h"
#include "board/MatchSolution.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/Slots.h"
#include "level/Bomb.h"
#include "level/ChipMixRecipe.h"
#include "level/MatchThreeGameplay.h"
#include "serialization/Serializator.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The swap rule set's match analysis and matching pass on boards drawn as letters.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Platform::GridPoint;
using Platform::SideFlags;
using Rows = std::vector<std::string>;
using CType = MatchThreeGameplay::Combination::Type;

// What one pass resolved: the board afterwards ('-' a content being destroyed, a capital the
// bomb made), the matches as handed to the level events (colour letter and size), the score.
struct PassCase {
    const char* name;
    Rows before;
    Rows after;
    std::vector<std::string> matches;
    // Ten points for each plain chip in a resolved match, the one whose slot takes the bomb
    // included: a line of four gives 40.
    int score;
    // On unless a row says otherwise, so that rows about lines can leave it out.
    bool squares = true;
    // Changes the built board before the pass; stays empty for boards that need nothing.
    std::function<void(SwapLevel&)> prepare = nullptr;
};

std::string Describe(const MatchSolution& solution) {
    // Colour IDs count from 0 for 'a', so four chips of ID 0 read "a4".
    return std::string(1, static_cast<char>('a' + solution.colorInfo.ID)) + std::to_string(solution.count());
}

// Cuts the straight link between two neighbouring slots, as a wall does.
void Wall(SwapLevel& level, GridPoint a, SideFlags side) {
    auto from = level.At(a.x, a.y);
    // The neighbour is looked up before the link is cut, because afterwards this side no longer
    // leads to it.
    auto to = (*from)[side];
    from->Set(side, nullptr);
    // Links are kept per slot and per direction, so the neighbour's link back has to go too, or
    // the wall would stand on one side only.
    to->Set(Platform::Sides::Mirror(side), nullptr);
}

// Each row gives the board before and after a pass. In the L, slots along both arms see a match,
// yet only the corner's match of five is reported and its chips pay once, 50 in all. In "aa*bb"
// both pairs could take the universal chip for a match of three; the a's win, and the two b's left
// over are too few and stay.
TEST(SwapMatching, OnePassResolvesEachShapeAndKeepsTheLargestOfOverlappingMatches) {
    // Slots are made top row first, left to right, and analysed in that order; a combination of
    // four of any shape makes a bomb of the match's colour.
    const std::vector<PassCase> cases{
        {"line of three", {"bcbc", "aaab"}, {"bcbc", "---b"}, {"a3"}, 30},
        {"line of four: the first inner chip", {"bcbc", "aaaa"}, {"bcbc", "-A--"}, {"a4"}, 40},
        {"line of five: the middle", {"bcbcb", "aaaaa"}, {"bcbcb", "--A--"}, {"a5"}, 50},
        {"vertical line of three", {"ab", "ac", "ab"}, {"-b", "-c", "-b"}, {"a3"}, 30},
        {"L: once, from the corner", {"acb", "abc", "aaa"}, {"-cb", "-bc", "A--"}, {"a5"}, 50},
        {"T: once, from the crossing", {"cab", "bac", "aaa"}, {"c-b", "b-c", "-A-"}, {"a5"}, 50},
        {"square: the bomb at the slot it was seen from", {"aab", "aac", "bcb"}, {"A-b", "--c", "bcb"}, {"a4"}, 40},
        {"square with squares off", {"aab", "aac", "bcb"}, {"aab", "aac", "bcb"}, {}, 0, false},
        {"square and line: one match of five, seen from the line", {"aabc", "aaab"}, {"--bc", "A--b"}, {"a5"}, 50},
        {"universal between two pairs: the first of equal size wins whole", {"aa*bb"}, {"---bb"}, {"a3"}, 30},
        {"universal after three: the four wins, the pair it shared stays whole", {"aaa*bb"}, {"-A--bb"}, {"a4"}, 40},
        {"a wall inside a line does not break it", {"bcbc", "aaab"}, {"bcbc", "---b"}, {"a3"}, 30, true,
         [](SwapLevel& level) { Wall(level, {0, 0}, SideFlags::Right); }},
        {"nothing to match", {"abab", "baba"}, {"abab", "baba"}, {}, 0},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh level for each row, so no score, bomb or flag carries over; fast forward drops
        // the slide into the bomb slot.
        SwapLevel level(test.before, {.fastForward = true});
        // Has to be set before the pass: the same board gives a bomb with squares on and no match
        // at all with them off.
        level.gameplay->squaresMatch = test.squares;
        // Calling an empty std::function throws, and rows without a prepare step have just that.
        if (test.prepare)
            test.prepare(level);
        std::vector<std::string> matches;
        level.events().onMatchSoultion += [&](const std::shared_ptr<MatchSolution>& solution) {
            matches.push_back(Describe(*solution));
        };
        level.MatchOnce();
        // A '-' is a content still being destroyed, so the rows are compared straight after the
        // pass.
        EXPECT_EQ(level.Rows(), test.after);
        EXPECT_EQ(matches, test.matches);
        EXPECT_EQ(level.score->Value(), test.score);
    }
}

// The analysis and the pass differ here: FindSolutions reports the line once per slot, three
// overlapping solutions, and the pass reduces them to one.
TEST(SwapMatching, ALineOfThreeIsSeenFromEachOfItsSlotsAndHitOnce) {
    SwapLevel level({"bcbc", "aaab"}, {.fastForward = true});
    auto solutions = level.gameplay->FindSolutions();
    // The b at (3, 0) and the whole top row see no line, so only the three a's contribute.
    ASSERT_EQ(solutions.size(), 3u);
    for (auto& solution : solutions) {
        EXPECT_EQ(solution->potential, 3);
        EXPECT_EQ(solution->type, MatchSolution::Type::Horizontal);
    }
    // Solutions come in slot order, left to right within the row, so index 1 is the middle chip.
    EXPECT_EQ(solutions[1]->center, GridPoint(1, 0));
    // From the middle: itself, then the Right run, then the Left run.
    EXPECT_EQ(solutions[1]->contents,
              (std::vector<std::shared_ptr<SlotContent>>{level.ContentAt(1, 0), level.ContentAt(2, 0), level.ContentAt(0, 0)}));
    int hits = 0;
    level.events().onHit += [&](const std::shared_ptr<HitContext>&) { ++hits; };
    level.MatchOnce();
    // One hit for the whole match, not one per chip and not one per solution found.
    EXPECT_EQ(hits, 1);
}

TEST(SwapMatching, AUniversalChipTakesTheLargestMatchOfItsKnownNeighbours) {
    {
        // A pair on each side: equal sizes, Right is tried before Left.
        SwapLevel level({"aa*bb"});
        auto solution = level.gameplay->MatchAnaliz(level.At(2, 0));
        ASSERT_NE(solution, nullptr);
        // ID 1 is 'b', the pair on the right; with the universal chip it makes three, the same as
        // the a's on the left would.
        EXPECT_EQ(solution->colorInfo, ItemColorInfo::ByID(1));
        EXPECT_EQ(solution->potential, 3);
        // It is universal again afterwards.
        EXPECT_EQ(level.ContentAt(2, 0)->colorInfo().type, ItemColor::Universal);
    }
    {
        SwapLevel level({"aaa*bb"});
        auto solution = level.gameplay->MatchAnaliz(level.At(3, 0));
        ASSERT_NE(solution, nullptr);
        // Size goes before order: the b's on the right would give 2 + 1 = 3, the a's on the left
        // give 3 + 1 = 4, so colour 0 wins although Right is tried first.
        EXPECT_EQ(solution->colorInfo, ItemColorInfo::ByID(0));
        EXPECT_EQ(solution->potential, 4);
    }
    {
        // Alone among chips that are not coloured or not known, it is no match; nor is a pair of
        // universal chips.
        SwapLevel level({"b.*", "..*"});
        // The chip at (2, 1) has an empty slot to its left and another universal chip below, so no
        // neighbour offers it a colour.
        EXPECT_EQ(level.gameplay->MatchAnaliz(level.At(2, 1)), nullptr);
        EXPECT_TRUE(level.gameplay->FindSolutions().empty());
    }
}

// Asks Fits alone, with made-up solutions. Two things have to hold: enough contents for the count,
// and a shape the flags allow. Five contents in a horizontal line satisfy a count of 4 but still
// fail Cross.
TEST(SwapMatching, CombinationsFitByCountAndShape) {
    using T = MatchSolution::Type;
    struct Case {
        CType combination;
        int count;
        T shape;
        int contents;
        bool squares;
        bool fits;
    };
    const std::vector<Case> cases{
        {CType::None, 4, T::Horizontal, 3, true, false},  // too few
        {CType::None, 4, T::Square, 4, true, true},       // no flag: any shape of enough
        {CType::Lined, 4, T::Square, 4, true, true},      // Lined alone: any shape too
        {CType::Horizontal, 4, T::Horizontal, 4, true, true},
        {CType::Horizontal, 4, T::Vertical, 4, true, false},
        {CType::Vertical, 4, T::Vertical, 4, true, true},
        {CType::Cross, 5, T::Cross, 5, true, true},
        {CType::Cross, 4, T::Horizontal, 5, true, false},
        {CType::SingleLine, 4, T::Vertical, 4, true, true},
        {CType::SingleLine, 4, T::Cross, 5, true, false},
        {CType::Square, 4, T::Square, 4, true, true},
        {CType::Square, 4, T::Square, 4, false, false},   // squares off: never
        {CType::Square, 4, T::Horizontal, 4, true, false},
        {CType::Square | CType::Horizontal, 5, T::Square | T::Horizontal, 5, true, true},
        {CType::Any, 4, T::Vertical, 4, false, true},
    };
    // The letters play no part; the level is there to supply the gameplay the solutions refer to.
    SwapLevel level({"ab"});
    for (auto& test : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(test.combination)) + " / " +
                     std::to_string(static_cast<int>(test.shape)) + " of " + std::to_string(test.contents));
        std::vector<std::shared_ptr<SlotContent>> contents;
        // Only the number of contents varies between cases, so bare bombs with no slot will do.
        for (int i = 0; i < test.contents; ++i)
            contents.push_back(std::make_shared<Bomb>());
        MatchThreeGameplay::Solution solution(contents, nullptr, level.gameplay);
        // The shape is set by hand, as these contents have no places on a board from which one
        // could follow.
        solution.type = test.shape;
        MatchThreeGameplay::Combination combination;
        combination.type = test.combination;
        combination.count = test.count;
        EXPECT_EQ(combination.Fits(solution, test.squares), test.fits);
    }
}

// The list is ordered from special to general, and its order decides. A line of five would also
// fit the Lined entry of count 4 but meets the one of count 5 first.
TEST(SwapMatching, TheFirstCombinationThatFitsChoosesTheBomb) {
    auto rules = [](SwapLevel& level) {
        auto make = [](CType type, int count, std::optional<std::string> bomb) {
            auto combination = std::make_shared<MatchThreeGameplay::Combination>();
            combination->type = type;
            combination->count = count;
            combination->bomb = std::move(bomb);
            return combination;
        };
        // Square has to come before Lined: a Lined entry accepts any shape, so a square of four
        // would otherwise get "LineBomb". For the same reason the last entry is not reached by the
        // boards below.
        level.gameplay->combinations = {make(CType::Square, 4, "SquareBomb"), make(CType::Lined, 5, "CrossBomb"),
                                        make(CType::Lined, 4, "LineBomb"), make(CType::None, 4, "NoSuchBomb")};
    };
    struct Case {
        const char* name;
        Rows before;
        std::string bomb;
    };
    const std::vector<Case> cases{
        {"line of five", {"bcbcb", "aaaaa"}, "CrossBomb"},
        {"line of four", {"bcbc", "aaaa"}, "LineBomb"},
        {"line of three", {"bcb", "aaa"}, ""},
        {"square", {"aab", "aac", "bcb"}, "SquareBomb"},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        SwapLevel level(test.before, {.fastForward = true});
        rules(level);
        std::string made;
        level.events().onMatchSoultion += [&](const std::shared_ptr<MatchSolution>& solution) {
            // An empty name means a match without a bomb; "?" keeps a bomb that has no ID apart
            // from that.
            made = solution->bomb ? solution->bomb->GetID().value_or("?") : "";
        };
        level.MatchOnce();
        EXPECT_EQ(made, test.bomb);
    }
    {
        // A combination naming no prototype makes no bomb; the match is resolved all the same.
        SwapLevel level({"abab", "bbbb"}, {.fastForward = true});
        level.gameplay->combinations = {std::make_shared<MatchThreeGameplay::Combination>()};
        level.gameplay->combinations[0]->bomb = "NoSuchBomb";
        level.MatchOnce();
        // All four chips of the line are consumed and no capital appears in their place.
        EXPECT_EQ(level.Rows(), (Rows{"abab", "----"}));
    }
}

TEST(SwapMatching, TheBombGoesToAChipOfTheLastSwapAndSparesNothingButPlainChips) {
    // The line of four seen first is from (0, 0); with the last swap naming the chip at (2, 0),
    // that chip's slot takes the bomb.
    SwapLevel level({"bcbc", "aaaa"}, {.fastForward = true});
    // The other chip of the swap, at (2, 1), is not part of the line and has no say. Without this
    // list the bomb would go to the first inner chip, (1, 0), as the line of four in the table
    // above shows.
    level.gameplay->lastSwaped = {std::dynamic_pointer_cast<Chip>(level.ContentAt(2, 0)),
                                  std::dynamic_pointer_cast<Chip>(level.ContentAt(2, 1))};
    level.MatchOnce();
    EXPECT_EQ(level.Rows(), (Rows{"bcbc", "--A-"}));
    auto bomb = std::dynamic_pointer_cast<Bomb>(level.ContentAt(2, 0));
    ASSERT_NE(bomb, nullptr);
    // The bomb bears the date of the pass that made it, which tells it from bombs that were on the
    // board before.
    EXPECT_EQ(bomb->birthDate, level.gameplay->matchDate);
    EXPECT_EQ(bomb->emitType, SlotContent::EmitType::Matching);
    EXPECT_EQ(bomb->Position(), level.At(2, 0)->Position());

    // A line of four bombs has no plain chip for its bomb: no bomb, no push.
    SwapLevel bombs({"bcbc", "AAAA"}, {.fastForward = true});
    std::shared_ptr<Slot> bombSlot;
    bombs.events().onMatchSoultion += [&](const std::shared_ptr<MatchSolution>& solution) { bombSlot = solution->bombSlot; };
    bombs.MatchOnce();
    EXPECT_EQ(bombSlot, nullptr);
    // The four bombs match by colour like chips and are all consumed, with no new capital among
    // the holes.
    EXPECT_EQ(bombs.Rows(), (Rows{"bcbc", "----"}));
}

// Steps the pass by hand to look at it halfway. The slide covers t from 0 to 1 in eighths, so its
// nine steps span eight frames of 1/16 s, half a second.
TEST(SwapMatching, WithAnimationsThePlainChipsSlideIntoTheBombSlotOverHalfASecond) {
    SwapLevel level({"bcbcb", "aaaaa"});
    std::vector<std::shared_ptr<SlotContent>> line;
    // The contents are held by pointer, so a sliding chip can be followed whatever the slots hold
    // later.
    for (int x = 0; x < 5; ++x)
        line.push_back(level.ContentAt(x, 0));
    const auto target = level.At(2, 0)->Position();
    // The turn loop has not been started, so the state of play is set by hand.
    level.gameplay->SetState(LevelGameplay::State::Playing, true);
    auto pool = MatchingPool::Get(*level.field->GetContext());
    // The pool has to be open while the pass runs, which MatchOnce otherwise sees to.
    pool->Open();
    auto pass = level.gameplay->Matching();
    int frames = 0;
    // The pass is stepped first and the frame follows, so the first step still sees t = 0 and the
    // fifth t = 4 * 0.125 = 0.5.
    while (pass.Step()) {
        ++frames;
        level.Frame();
        if (frames == 5) {
            // The fifth step is at t = 0.5 (each frame of 1/16 s adds twice its time): e = 0.125.
            const auto from = level.At(0, 0)->Position();
            // The target is two slots away, so at 0.125 of the way the chip has moved a quarter of
            // a slot. Both ends lie in one row, which is why x alone is compared.
            const auto expected = from + (target - from) * 0.125f;
            EXPECT_NEAR(line[0]->Position().x, expected.x, 1e-5);
        }
    }
    pool->Dispose();
    // t runs 0, 0.125, ... 1: nine frames of sliding.
    EXPECT_EQ(frames, 9);
    // Looked up only after the pass has run to its end, when the bomb is in its slot.
    EXPECT_NE(std::dynamic_pointer_cast<Bomb>(level.ContentAt(2, 0)), nullptr);
}

// Guards the text format of the rule set: the key names, their order, and that the values survive
// a round trip. Some keys differ from their fields: squaresMatch is written as "squares", a
// combination's type as "ctype".
TEST(SwapMatching, TheRuleSetKeepsItsKeysInOrderAfterTheGameplaysAndReadsThemBack) {
    MatchThreeGameplay rules;
    rules.hintDelay = 3;
    rules.squaresMatch = false;
    // Halves and quarters are exact in binary, so the values read back can be compared for
    // equality.
    rules.swapDuration = 0.5f;
    rules.swapOffset = 0.25f;
    rules.matchBouncing->radius = 2;
    auto combination = std::make_shared<MatchThreeGameplay::Combination>();
    combination->bomb = "LineBomb";
    combination->count = 5;
    combination->type = CType::SingleLine;
    rules.combinations = {combination};
    rules.mixes = {std::make_shared<ChipMixRecipe>("Bomb", "LineBomb", "BombMix")};

    const std::string text = Kovrel::Serialization::Serializator::ToTextData(rules);
    std::size_t last = 0;
    for (const char* key : {"\"hintDelay\"", "\"squares\"", "\"swapDuration\"", "\"swapOffset\"",
                            "\"swapBouncing\"", "\"matchBouncing\"", "\"selectBouncing\"", "\"combinations\"",
                            "\"bomb\"", "\"count\"", "\"ctype\"", "\"mixes\""}) {
        // The search starts at the previous key's place, so a key written too early is not found
        // and the test fails. "bomb", "count" and "ctype" belong to the combination nested between
        // "combinations" and "mixes".
        const std::size_t at = text.find(key, last);
        ASSERT_NE(at, std::string::npos) << key << " in " << text;
        last = at;
    }

    // A second rule set, so that what is checked below comes from the text and not from the object
    // written.
    MatchThreeGameplay back;
    Kovrel::Serialization::Serializator::FromTextData(back, text);
    EXPECT_EQ(back.hintDelay, 3.0f);
    EXPECT_FALSE(back.squaresMatch);
    EXPECT_EQ(back.swapDuration, 0.5f);
    EXPECT_EQ(back.swapOffset, 0.25f);
    EXPECT_EQ(back.matchBouncing->radius, 2.0f);
    ASSERT_EQ(back.combinations.size(), 1u);
    EXPECT_EQ(back.combinations[0]->bomb, std::optional<std::string>("LineBomb"));
    EXPECT_EQ(back.combinations[0]->count, 5);
    EXPECT_EQ(back.combinations[0]->type, CType::SingleLine);
    ASSERT_EQ(back.mixes.size(), 1u);
    EXPECT_EQ(back.mixes[0]->mix, "BombMix");
    // Asked with the two names the other way round from how the recipe was made: the order of the
    // pair does not matter.
    EXPECT_TRUE(back.mixes[0]->Equals("LineBomb", "Bomb"));
}

} // namespace
} // namespace SwapTests
