#include "tests/level/TurnFixtures.h"

#include "board/Slot.h"
#include "board/Slots.h"
#include "board/Virus.h"
#include "board/VirusReaction.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Viruses in the real turn loop: the wait for a move clears the mark of a virus hit, and the
// reaction phase after the move spreads them, with gravity next.
namespace {

using namespace TurnTests;
using KMatchThree::Core::LevelContent;
using KMatchThree::Core::Virus;
using KMatchThree::Core::VirusReaction;

struct VirusTurns : ::testing::Test {
    void SetUp() override {
        LevelContent::storage().LoadText(R"( {{"type":"KMatchThree.Core.Virus","ID":"Virus"}})");
    }
    void TearDown() override { LevelContent::storage().Reload(); }
};

std::size_t Viruses(const TurnBoard& board) {
    std::size_t count = 0;
    for (auto& slot : board.gameplay->slots->all.Values())
        count += std::dynamic_pointer_cast<Virus>(slot->GetCurrentContent()) != nullptr;
    return count;
}

TEST_F(VirusTurns, AMoveSpreadsTheVirusUnlessItHitOneAndTheNextWaitClearsTheMark) {
    TurnBoard board({"aba", "b.b", "aba"});
    auto virus = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<Virus>("Virus"));
    board.field->AddContent(virus);
    board.At(1, 1)->AddContent(virus);
    auto reaction = board.field->GetContext()->GetMember<VirusReaction>();
    ASSERT_NE(reaction, nullptr);
    board.Start();
    ASSERT_TRUE(board.RunUntil([&] { return board.gameplay->IsWaitingForPlayerTurn(); }));

    auto move = [&] {
        const std::size_t before = board.trace.size();
        board.gameplay->OnNextTurn();
        EXPECT_TRUE(board.RunUntil(
            [&] { return board.trace.size() > before + 1 && board.gameplay->IsWaitingForPlayerTurn(); }));
        return std::vector<std::string>(board.trace.begin() + static_cast<std::ptrdiff_t>(before),
                                        board.trace.end());
    };

    // A move without a virus hit: the virus takes a chip and gravity runs before the next wait.
    EXPECT_EQ(move(), (std::vector<std::string>{"MatchingTask", "ReactionTask", "GravityTask", "MatchingTask",
                                                "ReactionTask", "WaitTask"}));
    EXPECT_EQ(Viruses(board), 2u);

    // A virus destroyed during the move marks it: nothing spreads.
    reaction->hit = true;
    EXPECT_EQ(move(), (std::vector<std::string>{"MatchingTask", "ReactionTask", "WaitTask"}));
    EXPECT_EQ(Viruses(board), 2u);
    // The wait for the next move has cleared the mark.
    EXPECT_FALSE(reaction->hit);
    move();
    EXPECT_EQ(Viruses(board), 3u);
}

} // namespace
