/*
 * Checks the board shuffle in three outcomes: a layout that is accepted, a search that runs out of
 * attempts, and a refusal before the first attempt. The tests replace the gameplay's match and
 * move checks with counting lambdas, so a case decides which attempt is accepted. The layout that
 * results is compared with one that Expected works out by itself from the same keyed random draws.
 */
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "tests/level/TurnFixtures.h"
#include "utility/RandomExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TurnTests {
namespace {

using Strings = std::vector<std::string>;

const Strings Layout = {"abcd", "efgh"};

// Every chip of the board, row by row from the top.
std::vector<std::shared_ptr<TurnChip>> ChipsOf(const TurnBoard& board) {
    std::vector<std::shared_ptr<TurnChip>> chips;
    for (int y = 1; y >= 0; --y)
        for (int x = 0; x < 4; ++x)
            chips.push_back(board.ChipAt(x, y));
    return chips;
}

// The layout after `attempts` keyed shuffles, each from the one before, as the gameplay draws them.
Strings Expected(TurnBoard& board, int attempts) {
    // places and order run in parallel: index j stands for one slot in both. Both follow the order
    // of slots->all, because a shuffle's outcome depends on the order of its input.
    auto scan = board.gameplay->slots;
    std::vector<std::shared_ptr<KMatchThree::Core::Slot>> places;
    std::vector<char> order;
    for (auto& [coordinate, slot] : scan->all) {
        places.push_back(slot);
        order.push_back(static_cast<char>('a' + board.ChipAt(coordinate.x, coordinate.y)->colorInfo().ID));
    }
    for (int i = 0; i < attempts; ++i) {
        std::vector<char> next;
        for (char c : Kovrel::Extensions::ExtensionsIEnumerator::Shuffle(order, board.gameplay->RandomPointer(),
                                                                         "Shuffle_" + std::to_string(i)))
            next.push_back(c);
        // The next attempt shuffles this result and not the first layout, so the attempts cannot
        // be worked out separately.
        order = next;
    }
    Strings rows(2, std::string(4, ' '));
    for (std::size_t j = 0; j < places.size(); ++j) {
        auto point = places[j]->coordinate;
        // Text row 0 is the top of the board, so y = 1 goes to row 0 and y = 0 to row 1.
        rows[static_cast<std::size_t>(1 - point.y)][static_cast<std::size_t>(point.x)] = order[j];
    }
    return rows;
}

TEST(Shuffle, EachAttemptIsAKeyedOrderOfTheLastUntilAMoveAndNoMatch) {
    struct Case {
        std::string name;
        int movesFrom;   // the first attempt that offers a move
        int matchesUpTo; // attempts before this one hold a ready match
        int accepted;
    };
    for (auto c : {Case{"first layout", 0, 0, 0}, Case{"a move at the third", 2, 0, 2},
                   Case{"ready matches refused", 0, 4, 4}}) {
        for (std::int64_t seed : {7, 8}) {
            TurnBoard board(Layout, seed);
            // This has to come before Shuffle, as Expected starts from the colours now on the
            // board. accepted counts from zero, so attempt 2 is reached after three shuffles.
            auto expected = Expected(board, c.accepted + 1);
            int asked = 0;
            int checked = 0;
            // With matchesUpTo at 4, checks 0 to 3 report a ready match and check 4 lets the
            // layout through, which makes five checks.
            board.gameplay->solutions = [&] { return checked++ < c.matchesUpTo; };
            board.gameplay->potentialTurns = [&] { return asked++ >= c.movesFrom; };
            EXPECT_TRUE(board.gameplay->Shuffle(true)) << c.name;
            EXPECT_EQ(board.Rows(), expected) << c.name << " seed " << seed;
            EXPECT_EQ(checked, c.accepted + 1) << c.name;
            for (auto& chip : ChipsOf(board))
                EXPECT_EQ(chip->localPosition(), Platform::Vector2()) << c.name;
        }
    }
    // Another seed, another layout.
    TurnBoard seven(Layout, 7);
    TurnBoard eight(Layout, 8);
    EXPECT_NE(Expected(seven, 1), Expected(eight, 1));
}

TEST(Shuffle, AFailedShufflePutsEveryChipBack) {
    TurnBoard board(Layout);
    auto before = ChipsOf(board);
    int asked = 0;
    board.gameplay->potentialTurns = [&] {
        ++asked;
        return false;
    };
    EXPECT_FALSE(board.gameplay->Shuffle(false));
    // No attempt offers a move, so the search gives up after 100 of them.
    EXPECT_EQ(asked, 100);
    EXPECT_EQ(ChipsOf(board), before);
    EXPECT_EQ(board.Rows(), Layout);
    // The link is followed from the chip to its slot and back, so a chip restored on one side
    // alone would show here.
    for (auto& chip : before)
        EXPECT_EQ(chip->slotModule->Slot()->GetCurrentContent(), chip);
}

TEST(Shuffle, ALockerOrNoChipRefusesWithoutTouchingTheBoard) {
    TurnBoard board(Layout);
    int moved = 0;
    for (auto& [coordinate, slot] : board.gameplay->slots->all)
        slot->onRemoveContent += [&](const std::shared_ptr<KMatchThree::Core::SlotContent>&) { ++moved; };
    int asked = 0;
    // This would accept the first layout it is asked about, so the refusal can come from the
    // locker alone.
    board.gameplay->potentialTurns = [&] { return ++asked > 0; };
    board.gameplay->shuffleLockers.push_back(&board);
    EXPECT_FALSE(board.gameplay->Shuffle(false));
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(asked, 0);
    board.gameplay->shuffleLockers.clear();

    // Missing and repeated chips are dropped; none left refuses as well.
    EXPECT_FALSE(board.gameplay->Shuffle({nullptr, nullptr}, false));
    auto one = board.ChipAt(0, 1);
    auto two = board.ChipAt(1, 1);
    // The list shrinks to one and two. They trade places, a with b, and the other chips stay where
    // they are.
    EXPECT_TRUE(board.gameplay->Shuffle({one, nullptr, two, one}, false));
    EXPECT_EQ(board.Rows(), (Strings{"bacd", "efgh"}));
}

} // namespace
} // namespace TurnTests
