/*
 * Checks on small letter boards how viruses grow into neighbouring slots. Each test builds a
 * board, gets its reaction from the field's context where needed, starts the first reaction of
 * type Move and then reads the result, the slots and the letters. The reaction's `hit` mark links
 * a virus's destruction to a later run, which then spreads nothing. Storage matters as much as the
 * board: new viruses are copied from its first virus, so a test that changes storage or a push
 * must do so before the run starts.
 */
#include "tests/board/ReactionBoard.h"

#include "board/ExplosionParameters.h"
#include "board/Ladybird.h"
#include "board/LevelEvents.h"
#include "board/Reactions.h"
#include "board/Virus.h"
#include "board/VirusReaction.h"
#include "board/Walls.h"
#include "board/WallsVariable.h"
#include "level/GravityTask.h"
#include "platform/SpaceContext.h"
#include "utility/KRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Viruses spreading over small boards, one reaction run at a time.
namespace {

using namespace ReactionTests;
using KMatchThree::Core::ExplosionParameters;
using KMatchThree::Core::Ladybird;
using KMatchThree::Core::Virus;
using KMatchThree::Core::VirusReaction;
using Kovrel::Utilities::OrientationLine;

std::shared_ptr<VirusReaction> ReactionOf(const ReactionBoard& board) {
    return board.field->GetContext()->GetMember<VirusReaction>();
}

TEST(Virus, AVirusTakesOneNeighbourDrawnByTheReactionWithoutHitOrScoreAndAsTheFirstPrototype) {
    ReactionBoard board({"ccc", "cvc", "ccc"});
    auto reaction = ReactionOf(board);
    ASSERT_NE(reaction, nullptr);
    // The neighbours in the slot's order: right, top, left, bottom.
    const std::vector<GridPoint> sides{GridPoint(2, 1), GridPoint(1, 2), GridPoint(0, 1), GridPoint(1, 0)};
    // The draw is made on a copy and before the run, so the reaction's own generator is still at
    // the same point when it chooses. An index of 2, for example, predicts the left neighbour (0,
    // 1).
    Kovrel::KRandom draw = reaction->Random();
    const GridPoint expected = sides[static_cast<std::size_t>(draw.Range(0, 3))];
    // Held from before the run, because afterwards the slot gives the new virus and the eaten chip
    // could no longer be reached through it.
    auto eaten = board.CurrentAt(expected.x, expected.y);
    int hits = 0;
    board.field->events->onHit.Add([&](const std::shared_ptr<HitContext>&) { ++hits; });

    auto run = board.RunFirst(Reaction::Type::Move);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->reaction, reaction);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity);
    // The new virus is a copy of the storage's first virus, not of the one that spread.
    auto grown = std::dynamic_pointer_cast<Virus>(board.CurrentAt(expected.x, expected.y));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->GetID(), "Virus");
    EXPECT_EQ(grown->Position(), board.At(expected.x, expected.y)->Position());
    EXPECT_EQ(grown->reaction, reaction);
    EXPECT_EQ(eaten->slotModule->Slot(), nullptr);
    // The eaten chip is out of its slot once the run ends, but its death is only expected after
    // some frames.
    board.Frames(6);
    EXPECT_FALSE(eaten->IsAlive());
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(board.gameplay->score->Value(), 0);
    EXPECT_FALSE(reaction->hit);
    // The grown virus reads 'V' and the one that spread reads 'v', so one of each makes 2.
    int viruses = 0;
    for (auto& line : board.Letters())
        for (char letter : line)
            viruses += letter == 'V' || letter == 'v';
    EXPECT_EQ(viruses, 2);
}

TEST(Virus, EachGroupTakesOneFreeChipOnceAndAGroupWithoutOneStillEndsTheTurnInGravity) {
    struct Case {
        std::string name;
        // The top row comes first. A '.' is a slot without content and a space is no slot at all.
        std::vector<std::string> rows;
        // A Vertical flag closes the bottom edge of its cell: on (1, 1) it cuts the link down to
        // (1, 0).
        std::vector<std::pair<GridPoint, OrientationLine>> walls;
        std::vector<std::string> after;
    };
    // In "vcv" the first group takes the only chip and the second finds none, hence a single 'V'.
    // In "vvcc" the pair counts once, so the far chip stays.
    const std::vector<Case> cases{
        {"two groups, each with a chip", {"vc.cv"}, {}, {"vV.Vv"}},
        {"two groups beside one chip", {"vcv"}, {}, {"vVv"}},
        {"touching viruses are one group", {"vvcc"}, {}, {"vvVc"}},
        // A box above, an empty slot left, a tag alone right, and a chip below behind a wall.
        {"walled in",
         {" b ", ".vt", " c "},
         {{GridPoint(1, 1), OrientationLine::Vertical}},
         {" b ", ".vt", " c "}},
        {"an ingredient is taken like a chip", {"vi"}, {}, {"vV"}},
        {"a ladybird is taken like a chip", {"Lv"}, {}, {"Vv"}},
    };
    for (auto& item : cases) {
        ReactionBoard board(item.rows);
        if (!item.walls.empty()) {
            auto layout = std::make_shared<KMatchThree::Core::WallsVariable>();
            for (auto& [cell, flags] : item.walls)
                layout->orientations.Set(cell, flags);
            auto walls = std::make_shared<KMatchThree::Core::Walls>();
            // The layout has to be set before the walls join the field, since joining is when they
            // first cut the links.
            walls->SetupVariable(layout);
            board.field->AddContent(walls);
        }
        auto run = board.RunFirst(Reaction::Type::Move);
        ASSERT_NE(run, nullptr) << item.name;
        EXPECT_EQ(run->result, Reactor::Result::CompleteToGravity) << item.name;
        EXPECT_EQ(board.Letters(), item.after) << item.name;
    }
}

TEST(Virus, AMoveThatDestroysAVirusSpreadsNothingUntilTheNextWaitForAMove) {
    ReactionBoard board({"cvc", "cvc"});
    auto reaction = ReactionOf(board);
    board.Pool()->Open();
    // A bomb's hit: a match would take the virus beside it too.
    board.At(1, 1)->Hit(board.HitOf({GridPoint(1, 1)}, HitReason::BombExplosion));
    board.Frames(DestroyingFrames + 6);
    board.Pool()->Close();
    EXPECT_TRUE(reaction->hit);

    auto run = board.RunFirst(Reaction::Type::Move);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->result, Reactor::Result::CompleteToContinue);
    // The lower virus still has a chip on each side and takes neither, so it is the mark that
    // stops the spread, not a lack of chips.
    EXPECT_EQ(board.Letters(), (std::vector<std::string>{"c.c", "cvc"}));

    // The turn loop's other tasks keep the mark.
    board.field->events->onStartTask.Raise(std::make_shared<KMatchThree::Core::GravityTask>());
    EXPECT_TRUE(reaction->hit);

    // A virus removed without a hit (eaten) does not mark the move.
    reaction->hit = false;
    // The mark was just cleared by hand, so finding it set afterwards could only come from this
    // removal.
    board.CurrentAt(1, 0)->HideAndKill();
    board.Frames(2);
    EXPECT_FALSE(reaction->hit);
}

TEST(Virus, TheReactionEndsItselfWithoutVirusesOrWithoutAPrototypeAndAVirusMakesANewOne) {
    {
        ReactionBoard board({"cvc"});
        auto reaction = ReactionOf(board);
        // A storage without any virus.
        KMatchThree::Core::LevelContent::storage().LoadText(
            R"( {{"type":"KMatchThree.Core.IngredientTarget","ID":"Target"}})");
        // The virus has a chip on both sides, so only the missing prototype can end the reaction
        // here.
        auto run = board.RunFirst(Reaction::Type::Move);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->result, Reactor::Result::CompleteToContinue);
        EXPECT_FALSE(reaction->IsAlive());
        EXPECT_EQ(board.Letters(), std::vector<std::string>{"cvc"});
    }
    {
        ReactionBoard board({"cvc"});
        auto reaction = ReactionOf(board);
        board.CurrentAt(1, 0)->HideAndKill();
        board.Frames(6);
        auto run = board.RunFirst(Reaction::Type::Move);
        ASSERT_NE(run, nullptr);
        EXPECT_FALSE(reaction->IsAlive());
        EXPECT_EQ(board.Reactions()->reactors.size(), 0u);
        // The next virus to join the field brings a reaction of its own.
        auto late = board.Place<Virus>(1, 0, "Virus");
        ASSERT_NE(late->reaction, nullptr);
        // The old reaction is still held by this test, so a new one cannot share its address and
        // the comparison is reliable.
        EXPECT_NE(late->reaction, reaction);
        EXPECT_TRUE(late->reaction->IsAlive());
    }
}

// A push without reach must leave every chip at rest, and one with reach pushes the chips around
// it, with the chips' icons bouncing and animations allowed.
TEST(Virus, PushesOfVirusesAndLadybirdsWithoutReachMoveNothing) {
    for (bool ladybird : {false, true})
        for (float radius : {0.0f, -1.0f, 1.5f}) {
            ReactionBoard board(ladybird ? std::vector<std::string>{"cLc", "ccc"}
                                         : std::vector<std::string>{"cvc", "ccc"});
            board.physic->bouncing = true;
            // A ladybird's push is taken from the one on the board, a virus's from the storage
            // item that new viruses are copied from.
            auto push = ladybird ? std::dynamic_pointer_cast<Ladybird>(board.CurrentAt(1, 1))->moveExplosion
                                 : KMatchThree::Core::LevelContent::GetItem<Virus>("Virus")->eating;
            push->radius = radius;
            push->force = 60;
            // Started but not finished, so that the impulses can be read while the run is still
            // open; Finish completes it below.
            auto run = board.StartFirst(Reaction::Type::Move);
            ASSERT_NE(run, nullptr);
            float largest = 0;
            for (auto& slot : board.slots->all.Values())
                if (auto chip = std::dynamic_pointer_cast<Chip>(slot->GetCurrentContent())) {
                    // Checked before the maximum is taken, because std::max(largest, NaN) returns
                    // `largest`: a NaN impulse would otherwise pass as a chip at rest.
                    ASSERT_TRUE(std::isfinite(chip->impuls.x) && std::isfinite(chip->impuls.y));
                    largest = std::max(largest, chip->impuls.Magnitude());
                }
            // The radius of 1.5 is the counter-check: without it, a push that never worked at all
            // would satisfy the cases 0 and -1.
            if (radius > 0)
                EXPECT_GT(largest, 0.0f) << ladybird << " " << radius;
            else
                EXPECT_EQ(largest, 0.0f) << ladybird << " " << radius;
            board.Finish(*run);
        }
}

} // namespace
