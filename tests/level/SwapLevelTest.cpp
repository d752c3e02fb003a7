#include "board/LevelEvents.h"
#include "board/Slots.h"
#include "level/MatchThreeGameplay.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Whole swap levels played headless by scripted swipes.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Rows = std::vector<std::string>;

struct Outcome {
    int score = 0;
    Rows rows;
    int turns = 0;
    std::vector<std::string> trace;
    bool complete = false;
    bool operator==(const Outcome&) const = default;
};

// A six by six board that the bake colours from the seed, refilled from the top; each turn the
// player swipes the first move the search offers, until the goal of `target` points is reached.
Outcome PlayScripted(std::int64_t seed, int target) {
    SwapLevel level(Rows(6, "??????"), {.seed = seed, .generators = true});
    auto goal = std::make_shared<ScoreGoal>();
    goal->target = target;
    goal->score = level.score;
    level.field->AddContent(goal);
    level.Start();
    level.PlayFirstMoves(60);
    return {level.score->Value(), level.Rows(), level.gameplay->Turns(), level.trace, level.gameplay->IsLevelComplete()};
}

TEST(SwapLevel, ScriptedSwapsPlayTheSameGameEveryRunAndReachTheGoal) {
    const Outcome first = PlayScripted(4242, 1500);
    EXPECT_TRUE(first.complete);
    EXPECT_GE(first.score, 1500);
    EXPECT_GT(first.turns, 1);
    EXPECT_EQ(first.trace.back(), "WaitTask");
    EXPECT_EQ(PlayScripted(4242, 1500), first);
}

TEST(SwapLevel, ABoardThatNoShuffleMendsFailsTheLevel) {
    // Two chips of each colour: no layout holds a line or a square.
    SwapLevel level({"abc", "cab"});
    bool notPossible = false;
    level.events().onShuffleIsNotPossible += [&] { notPossible = true; };
    const Rows before = level.Rows();
    level.Start();
    ASSERT_TRUE(level.RunUntil([&] { return level.gameplay->IsLevelFailed(); }));
    EXPECT_TRUE(notPossible);
    EXPECT_EQ(level.trace.back(), "LevelFailedTask");
    EXPECT_EQ(level.gameplay->Turns(), 0);
    // Every chip is back where it stood.
    EXPECT_EQ(level.Rows(), before);
}

} // namespace
} // namespace SwapTests
