/*
 * Lays out small boards from strings, the top row first, so that {"I", "c"} puts the ingredient at
 * (0, 1) above the chip at (0, 0). The reaction tests pick a moment (Move, Match or Gravity), run
 * its first reaction to the end and read the result: CompleteToGravity when a piece moved or left,
 * CompleteToContinue when the board stayed as it was. They then compare slots, score and letters.
 * Collecting is run at Gravity and walking at Move. A second run on the same board starts from
 * what the first one left, such as a ladybird's lastCoord.
 */
#include "tests/board/ReactionBoard.h"

#include "board/Ingredient.h"
#include "board/IngredientTarget.h"
#include "board/Ladybird.h"
#include "board/LevelEvents.h"
#include "board/Virus.h"
#include "board/VirusReaction.h"
#include "platform/SceneObject.h"
#include "platform/SortingGroup.h"
#include "platform/SpaceContext.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Ingredients collected on their targets and ladybirds walking after the moves, on small boards,
// one reaction run at a time.
namespace {

using namespace ReactionTests;
using KMatchThree::Core::Ingredient;
using KMatchThree::Core::IngredientTarget;
using KMatchThree::Core::Ladybird;
using KMatchThree::Core::Virus;
using Platform::SideFlags;

template <class T> std::shared_ptr<T> At(const ReactionBoard& board, int x, int y) {
    return std::dynamic_pointer_cast<T>(board.CurrentAt(x, y));
}

// The order of the members counts: the sharing test needs the ladybird at (0, 0) to come before
// the one at (2, 0).
std::vector<std::shared_ptr<Ladybird>> LadybirdsOf(const ReactionBoard& board) {
    return board.field->GetContext()->GetMembers<Ladybird>();
}

// At Move the order matters: the virus reaction comes before the ladybirds' one, so it runs before
// a walk changes the board.
TEST(Ingredient, TheReactionsOfAFieldRunInPriorityAtTheirMoments) {
    ReactionBoard board({"vL_"});
    auto names = [&](Reaction::Type type) {
        auto reactions = board.Reactions();
        reactions->reactors.clear();
        reactions->Fill(type);
        std::vector<std::string> kinds;
        for (auto& reactor : reactions->reactors)
            kinds.push_back(Kovrel::Utilities::TypeOf(typeid(*reactor->reaction())).FullName());
        return kinds;
    };
    EXPECT_EQ(names(Reaction::Type::Move),
              (std::vector<std::string>{"KMatchThree.Core.VirusReaction",
                                        "KMatchThree.Core.Ladybird+LadybirdMoveReaction"}));
    const std::vector<std::string> target{"KMatchThree.Core.IngredientTarget+IngredientTargetReaction"};
    EXPECT_EQ(names(Reaction::Type::Match), target);
    EXPECT_EQ(names(Reaction::Type::Gravity), target);
    // One reaction of a kind per field, whatever joins later.
    board.Place<IngredientTarget>(0, 0, "Target");
    board.Place<Ladybird>(1, 0, "Ladybird");
    EXPECT_EQ(board.field->GetContext()->GetMembers<IngredientTarget::IngredientTargetReaction>().size(), 1u);
    EXPECT_EQ(board.field->GetContext()->GetMembers<Ladybird::LadybirdMoveReaction>().size(), 1u);
}

// Runs once with no reward and one target, then with a reward of 50 and a second target in the
// same slot. If both targets collected the ingredient, the second pass would show two reports or a
// score of 100.
TEST(Ingredient, ACollectedIngredientReportsItselfScoresItsRewardAndHoldsTheTurnUntilItLeaves) {
    for (int reward : {0, 50}) {
        ReactionBoard board({"I", "c"});
        auto ingredient = At<Ingredient>(board, 0, 1);
        ingredient->SetScoreReward(reward);
        // Two targets in one slot collect its ingredient once.
        if (reward > 0) board.Place<IngredientTarget>(0, 1, "Target");
        std::vector<std::shared_ptr<HitContext>> reports;
        board.field->events->onStartDestroying.Add(
            [&](const std::shared_ptr<SlotContent>& content, const std::shared_ptr<HitContext>& hit) {
                EXPECT_EQ(content, ingredient);
                reports.push_back(hit);
            });
        int scored = 0;
        board.scriptEvents->onAddScore.Add([&](int points) { scored += points; });

        auto run = board.RunFirst(Reaction::Type::Gravity);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity) << reward;
        // Its leaving clip plays out before the turn goes on.
        EXPECT_GE(run->frames, DestroyingFrames) << reward;
        ASSERT_EQ(reports.size(), 1u) << reward;
        ASSERT_NE(reports[0], nullptr);
        EXPECT_EQ(reports[0]->reason, HitReason::Reaction);
        EXPECT_EQ(*reports[0]->group(), HitContext::Group{board.At(0, 1)});
        EXPECT_EQ(scored, reward);
        // Collected, it stays on the field without a slot; the target stays.
        EXPECT_TRUE(ingredient->IsAlive()) << reward;
        EXPECT_FALSE(ingredient->slotModule->HasSlot()) << reward;
        EXPECT_FALSE(ingredient->destroying());
        EXPECT_EQ(board.Letters(), (std::vector<std::string>{"_", "c"})) << reward;
    }
}

// Both ingredients get a bomb hit on their own slot. Off a target the hit leaves the ingredient
// alone; on a target it starts destroying it, so the score of 50 comes from the second hit.
TEST(Ingredient, OnlyAnIngredientOnATargetTakesHitsAndThenScoresByTheHit) {
    ReactionBoard board({"i_", "Ic"});
    auto off = At<Ingredient>(board, 0, 1);
    auto on = At<Ingredient>(board, 0, 0);
    EXPECT_FALSE(off->IsCollected());
    EXPECT_TRUE(on->IsCollected());
    board.Pool()->Open();
    board.At(0, 1)->HitAndScore(board.HitOf({GridPoint(0, 1)}, HitReason::BombExplosion));
    board.At(0, 0)->HitAndScore(board.HitOf({GridPoint(0, 0)}, HitReason::BombExplosion));
    EXPECT_FALSE(off->destroying());
    EXPECT_TRUE(on->destroying());
    EXPECT_EQ(board.gameplay->score->Value(), 50);
    // After a hit the ingredient is dead once its clip is over, unlike one collected by the
    // reaction, which stays alive without a slot.
    board.Frames(DestroyingFrames + 8);
    board.Pool()->Close();
    EXPECT_TRUE(off->IsAlive());
    EXPECT_FALSE(on->IsAlive());
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{"i_", "_c"}));
}

TEST(Ingredient, TheTargetReactionWaitsForIngredientsOnTargetsAndEndsItselfWithoutTargets) {
    ReactionBoard board({"i_", "cT"});
    auto reaction = board.field->GetContext()->GetMember<IngredientTarget::IngredientTargetReaction>();
    auto run = board.RunFirst(Reaction::Type::Match);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToContinue);
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{"i_", "cT"}));

    for (auto& target : board.field->GetContext()->GetMembers<IngredientTarget>())
        target->HideAndKill();
    board.Frames(6);
    // With the targets gone the reaction is still picked, and it ends itself during this run:
    // hence a run that is not null and a dead reaction after it.
    run = board.RunFirst(Reaction::Type::Match);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(reaction->IsAlive());
}

// A plain slot reaches 0.35 down from its centre. With a target the lower edge goes to 0.525,
// which is 0.175 further, while the top stays at 0.35 and the width at 0.7.
TEST(Ingredient, ATargetReachesItsSlotDownForItsMark) {
    ReactionBoard board({"_", "c"});
    auto rect = board.At(0, 1)->GetRect();
    const float centre = board.At(0, 1)->Position().y;
    EXPECT_FLOAT_EQ(rect.yMax(), centre + 0.35f);
    EXPECT_FLOAT_EQ(rect.yMin(), centre - 0.525f);
    EXPECT_FLOAT_EQ(rect.width, 0.7f);
    EXPECT_FLOAT_EQ(board.At(0, 0)->GetRect().yMin(), board.At(0, 0)->Position().y - 0.35f);
}

// The drawn number is an index into the array, so the order right, top, left, bottom is part of
// the rule. Repeating the draw with the same key must give the side the ladybird took at the
// start.
TEST(Ladybird, ItFacesADrawnSideAndSitsOnTopOfTheBoard) {
    ReactionBoard board({"L"});
    auto ladybird = At<Ladybird>(board, 0, 0);
    const std::array<SideFlags, 4> sides{SideFlags::Right, SideFlags::Top, SideFlags::Left,
                                         SideFlags::Bottom};
    // A keyed draw: the same for the same generator, and it does not move the generator on.
    Kovrel::KRandom draw = ladybird->Random();
    EXPECT_EQ(ladybird->side, sides[static_cast<std::size_t>(draw.Range(0, 3, "InitialSide"))]);
    EXPECT_EQ(ladybird->Direction(), Platform::Sides::Angle(ladybird->side));
    EXPECT_EQ(ladybird->BodyObject()->GetComponentInChildren<Platform::SortingGroup>(true)->sortingOrder, 5);
    EXPECT_EQ(ladybird->lastCoord, GridPoint(0, 0));
}

// The ladybird at (1, 1) has the box above, the tag on its left, a ladybird below and the food at
// (2, 1). The lower ladybird has no food beside it and stays where it is.
TEST(Ladybird, ItEatsADestroyableChipBesideItAndStepsIntoItsSlot) {
    // The only chip it may take stands on the right; the box, the tag and the other ladybird
    // are no food. A virus is, and eating one is no hit on it.
    for (char food : {'c', 'v', 'i'}) {
        ReactionBoard board({" b ", std::string("tL") + food, " L "});
        auto ladybird = At<Ladybird>(board, 1, 1);
        auto eaten = board.CurrentAt(2, 1);
        auto virusReaction = board.field->GetContext()->GetMember<KMatchThree::Core::VirusReaction>();
        // Walks run on the engine's frame time, whatever the space's clock does.
        board.space->Clock().SetScale(0.25f);
        bool filled = false;
        if (virusReaction) {
            // The virus runs first; a move that hit a virus keeps it from spreading.
            virusReaction->hit = true;
            board.RunFirst(Reaction::Type::Move);
            // Lowered again so that the check at the end can tell whether eating the virus raised
            // it.
            virusReaction->hit = false;
            filled = true;
        }
        // After the virus reaction has run, the second argument is false, which goes on with the
        // list already filled. Filling it again would put the virus reaction first once more.
        auto run = board.RunFirst(Reaction::Type::Move, !filled);
        ASSERT_NE(run, nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<Ladybird::LadybirdMoveReaction>(run->reaction), nullptr);
        EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity) << food;
        // The turn and the step follow each other, with six frames allowed on top. On the space's
        // clock, at a quarter of its speed, the walk would take four times as long and overrun
        // that bound.
        const int walk = static_cast<int>((Ladybird::TurnTime + Ladybird::WalkTime) / Dt);
        EXPECT_GE(run->frames, walk) << food;
        EXPECT_LE(run->frames, walk + 6) << food;
        EXPECT_EQ(ladybird->slotModule->Slot(), board.At(2, 1)) << food;
        EXPECT_EQ(ladybird->lastCoord, GridPoint(2, 1));
        EXPECT_EQ(ladybird->side, SideFlags::Right);
        EXPECT_FLOAT_EQ(ladybird->Direction(), 0);
        EXPECT_EQ(ladybird->Position(), board.At(2, 1)->Position());
        board.Frames(6);
        EXPECT_FALSE(eaten->IsAlive()) << food;
        EXPECT_EQ(board.gameplay->score->Value(), 0) << food;
        if (virusReaction) {
            EXPECT_FALSE(virusReaction->hit);
        }
        EXPECT_EQ(board.Letters(), (std::vector<std::string>{" b ", "t.L", " L "})) << food;
    }
}

// With a spare chip the second ladybird ends at (2, 1). Without one a box stands there and it
// stays at (2, 0), but the result is still CompleteToGravity because the first one moved.
TEST(Ladybird, TwoLadybirdsShareOneListOfChipsAndTheFirstChoosesFirst) {
    // Both may take (1, 0); the first takes it (its only choice), so the second takes the chip
    // above it, or stays when it has none.
    for (bool spare : {true, false}) {
        ReactionBoard board({std::string("b.") + (spare ? 'c' : 'b'), "LcL"});
        auto ladybirds = LadybirdsOf(board);
        ASSERT_EQ(ladybirds.size(), 2u);
        auto run = board.RunFirst(Reaction::Type::Move);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity);
        EXPECT_EQ(ladybirds[0]->slotModule->Slot(), board.At(1, 0)) << spare;
        EXPECT_EQ(ladybirds[1]->slotModule->Slot(), board.At(2, spare ? 1 : 0)) << spare;
        EXPECT_EQ(ladybirds[1]->lastCoord, GridPoint(2, spare ? 1 : 0)) << spare;
    }
}

// After the fall lastCoord is (0, 2) while the ladybird is in (0, 1). The first run brings
// lastCoord up to date and does nothing else; in the second the two agree, and the ladybird takes
// the chip at (0, 0).
TEST(Ladybird, ALadybirdMovedByAFallRestsOneTurn) {
    ReactionBoard board({"L", ".", "c"});
    auto ladybird = At<Ladybird>(board, 0, 2);
    // A fall takes it down a slot, next to the chip.
    board.At(0, 1)->AddContent(ladybird);
    ladybird->SetLocalPosition({});
    EXPECT_EQ(ladybird->lastCoord, GridPoint(0, 2));

    auto run = board.RunFirst(Reaction::Type::Move);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToContinue);
    EXPECT_EQ(ladybird->lastCoord, GridPoint(0, 1));
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{".", "L", "c"}));

    run = board.RunFirst(Reaction::Type::Move);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity);
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{".", ".", "L"}));
}

// The reaction ends at take-off and the flight goes on without it, so slot, score and direction
// are checked after the run, and the position once the flight time has passed.
TEST(Ladybird, ACollectedLadybirdTurnsUpwardLeavesItsSlotAndFliesOffForFourSeconds) {
    ReactionBoard board({"cBc"});
    auto ladybird = At<Ladybird>(board, 1, 0);
    const Platform::Vector2 start = ladybird->Position();
    auto run = board.StartFirst(Reaction::Type::Gravity);
    ASSERT_NE(run, nullptr);
    board.Finish(*run);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity);
    // The turn goes on as soon as it has taken off, after its turn of 0.3 s.
    EXPECT_LE(run->frames, static_cast<int>(Ladybird::TurnTime / Dt) + 4);
    EXPECT_EQ(board.gameplay->score->Value(), 70);
    EXPECT_FALSE(ladybird->slotModule->HasSlot());
    // Ninety degrees is straight up. A lean of 30 to 60 to either side gives 30 to 60 or 120 to
    // 150 degrees, so the flight is aslant but still upward.
    const float lean = std::fabs(ladybird->Direction() - 90);
    EXPECT_GE(lean, 30 - 1e-3f);
    EXPECT_LE(lean, 60 + 1e-3f);

    // Eight frames more than the flight needs. At 30 degrees the climb is half of the 12 units
    // flown, so 6, and the bound of 5 below leaves one unit to spare.
    board.Frames(static_cast<int>(Ladybird::FlightTime / Dt) + 8);
    EXPECT_EQ(ladybird->BodyObject()->GetComponentInChildren<Platform::SortingGroup>(true)->sortingOrder,
              1000);
    // 3 units a second for 4 s, upward at 30 degrees or steeper.
    EXPECT_GT(ladybird->Position().y - start.y, 5.0f);
    const Platform::Vector2 landed = ladybird->Position();
    board.Frames(4);
    EXPECT_EQ(ladybird->Position(), landed);
    EXPECT_TRUE(ladybird->IsAlive());
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{"c_c"}));
}

} // namespace
