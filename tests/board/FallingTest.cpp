#include "tests/board/SlotFixtures.h"

#include "board/Chip.h"
#include "board/EachSlotGravitationVariable.h"
#include "board/Gravitation.h"
#include "board/SimpleChip.h"
#include "board/StraightChipPhysic.h"
#include "platform/SpaceContext.h"
#include "serialization/EngineErrorLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The falling routine of chips, stepped frame by frame on small boards built by hand.
namespace {

using namespace SlotTests;
using KMatchThree::Core::Chip;
using KMatchThree::Core::EachSlotGravitationVariable;
using KMatchThree::Core::FastForwardSimulation;
using KMatchThree::Core::Gravitation;
using KMatchThree::Core::SimpleChip;
using KMatchThree::Core::StraightChipPhysic;
using Platform::SideFlags;
using Platform::Vector2;

// A plain chip that counts its landing reactions.
class LandingChip : public SimpleChip {
public:
    int landings = 0;
    void OnLand() override {
        ++landings;
        SimpleChip::OnLand();
    }
};

// A board with a straight physic; chips are placed on their slot's centre.
struct FallBoard : Board {
    explicit FallBoard(const std::vector<std::string>& rows) : Board(rows) {
        physic = std::make_shared<StraightChipPhysic>();
        field->AddContent(physic);
    }

    std::shared_ptr<LandingChip> Chip(int x, int y) {
        auto chip = std::make_shared<LandingChip>();
        chip->SetPosition(At(x, y)->Position());
        return Put(x, y, chip);
    }

    std::shared_ptr<KMatchThree::Core::Chip::SlotLocker> Locker() const {
        auto context = field->GetContext();
        auto locker = context->GetArgument<KMatchThree::Core::Chip::SlotLocker>();
        if (!locker) {
            locker = std::make_shared<KMatchThree::Core::Chip::SlotLocker>();
            context->SetArgument(locker);
        }
        return locker;
    }

    std::shared_ptr<StraightChipPhysic> physic;
};

float CentreY(int y) { return Slot::CellCenter(GridPoint(0, y)).y; }

TEST(Falling, AChipFallsStraightDownFasterAndFasterAndLandsOnceOnTheLastSlot) {
    FallBoard board({".", ".", ".", "."});
    board.slots->Bake();
    auto chip = board.Chip(0, 3);
    chip->StartSimulation();
    EXPECT_TRUE(chip->IsSimulating());
    EXPECT_FALSE(chip->IsStable());

    // The model step takes the chip down at once; the visual step starts at the initial speed and
    // gains 20 units per second squared (frames of 1/16 s).
    board.Frame();
    EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 0));
    EXPECT_TRUE(chip->IsStable());
    EXPECT_TRUE(chip->falling);
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(3) - 0.328125f);
    // Within a frame's reach of a waypoint the chip is put on it without using up its distance.
    board.Frame();
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(2) - 0.40625f);

    std::vector<float> heights{chip->Position().y};
    for (int frame = 0; frame < 20 && chip->localPosition() != Vector2(); ++frame) {
        board.Frame();
        heights.push_back(chip->Position().y);
    }
    EXPECT_EQ(chip->localPosition(), Vector2());
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1]);
    EXPECT_FLOAT_EQ(heights.back(), CentreY(0));
    board.Frame();
    EXPECT_FALSE(chip->falling);
    EXPECT_EQ(chip->landings, 1);
    EXPECT_FALSE(chip->toLand);
    EXPECT_TRUE(chip->fallingPath.empty());
    // Every lock of the path is given back.
    EXPECT_TRUE(board.Locker()->lockedSlots.empty());

    // The routine keeps watching while the chip lies still; a stop ends it at its next idle point.
    board.Frames(3);
    EXPECT_TRUE(chip->IsSimulating());
    EXPECT_EQ(chip->landings, 1);
    chip->StopSimulation();
    board.Frame();
    EXPECT_FALSE(chip->IsSimulating());
    EXPECT_FALSE(chip->simulationProcess);
}

TEST(Falling, AnIdleChipFallsInTheFrameAfterTheSlotBelowFrees) {
    FallBoard board({".", "."});
    board.slots->Bake();
    auto upper = board.Chip(0, 1);
    auto lower = board.Chip(0, 0);
    upper->StartSimulation();
    lower->StartSimulation();
    board.Frames(3);
    EXPECT_EQ(upper->slotModule->Slot(), board.At(0, 1));
    EXPECT_FALSE(upper->falling);
    EXPECT_EQ(upper->landings, 0);

    lower->HideAndKill();
    // A killed chip no longer simulates, whatever its routine does.
    EXPECT_FALSE(lower->IsSimulating());
    board.Frame();
    EXPECT_EQ(upper->slotModule->Slot(), board.At(0, 0));
    EXPECT_TRUE(upper->falling);
    EXPECT_FALSE(lower->simulationProcess);
}

TEST(Falling, StartingTwiceRunsOneRoutine) {
    FallBoard board({".", "."});
    board.slots->Bake();
    auto chip = board.Chip(0, 1);
    std::size_t before = board.field->Scheduler().Count();
    chip->StartSimulation();
    chip->StartSimulation();
    EXPECT_EQ(board.field->Scheduler().Count(), before + 1);

    // Off a field there is nothing to run the routine on.
    auto loose = std::make_shared<LandingChip>();
    loose->StartSimulation();
    EXPECT_FALSE(loose->IsSimulating());
}

TEST(Falling, AChipWithoutAPhysicNeverFalls) {
    Board board({".", "."});
    board.slots->Bake();
    auto chip = std::make_shared<LandingChip>();
    chip->SetPosition(board.At(0, 1)->Position());
    board.Put(0, 1, chip);
    EXPECT_EQ(chip->physic(), nullptr);
    EXPECT_EQ(chip->GetNextSlot(), nullptr);
    EXPECT_FALSE(chip->GravityReaction());
    chip->StartSimulation();
    board.Frames(3);
    EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 1));
    EXPECT_EQ(chip->landings, 0);
}

TEST(Falling, LockPositionFreezesTheVisualStepButNotTheModelStep) {
    FallBoard board({".", ".", "."});
    board.slots->Bake();
    auto chip = board.Chip(0, 2);
    chip->lockPosition = true;
    chip->StartSimulation();
    board.Frames(4);
    EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 0));
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(2));
    EXPECT_TRUE(chip->falling);

    chip->lockPosition = false;
    board.Frame();
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(2) - 0.328125f);
}

TEST(Falling, AChipWaitsForTheLockOfTheNextSlotAndRestartsFromTheInitialSpeed) {
    FallBoard board({".", ".", ".", "."});
    board.slots->Bake();
    auto locker = board.Locker();
    auto chip = board.Chip(0, 3);
    chip->StartSimulation();
    board.Frame();
    // Moving toward (0, 2); another chip holds (0, 1).
    ASSERT_TRUE(locker->Lock(board.At(0, 1)));
    float last = chip->Position().y;
    int still = 0;
    for (int frame = 0; frame < 12 && still < 3; ++frame) {
        board.Frame();
        still = chip->Position().y == last ? still + 1 : 0;
        last = chip->Position().y;
    }
    ASSERT_EQ(still, 3);
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(2));
    EXPECT_TRUE(locker->IsLocked(board.At(0, 2)));

    locker->Unlock(board.At(0, 1));
    // The waiting frame takes the lock and walks on with what was left of its distance; the next
    // frame starts again from the initial speed: it reaches (0, 1) and goes 0.328125 beyond.
    board.Frame();
    EXPECT_TRUE(locker->IsLocked(board.At(0, 1)));
    EXPECT_FALSE(locker->IsLocked(board.At(0, 2)));
    EXPECT_LT(chip->Position().y, CentreY(2));
    board.Frame();
    EXPECT_FLOAT_EQ(chip->Position().y, CentreY(1) - 0.328125f);
}

TEST(Falling, WithoutAnimationsAFallEndsOnItsSlotInOneFrame) {
    FallBoard board({".", ".", ".", "."});
    board.slots->Bake();
    board.field->SetSimulation(std::make_shared<FastForwardSimulation>());
    auto chip = board.Chip(0, 3);
    chip->StartSimulation();
    board.Frame();
    EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 0));
    EXPECT_EQ(chip->localPosition(), Vector2());
    EXPECT_FALSE(chip->falling);
    EXPECT_EQ(chip->landings, 1);
    EXPECT_TRUE(chip->fallingPath.empty());
    EXPECT_TRUE(board.Locker()->lockedSlots.empty());

    // An off-centre chip that does not fall is put on its centre and lands in the same frame.
    auto shifted = board.Chip(0, 1);
    shifted->SetLocalPosition({0.2f, 0});
    shifted->StartSimulation();
    board.Frame();
    EXPECT_EQ(shifted->localPosition(), Vector2());
    EXPECT_EQ(shifted->landings, 1);
}

TEST(Falling, AnOffCentreChipApproachesItsSlotAndLands) {
    FallBoard board({"."});
    board.slots->Bake();
    auto chip = board.Chip(0, 0);
    chip->SetLocalPosition({0.1f, 0});
    chip->StartSimulation();
    board.Frame();
    // The approach moves at the frame's speed (5.25 units per second) and reaches the centre.
    EXPECT_EQ(chip->localPosition(), Vector2());
    EXPECT_TRUE(chip->falling);
    EXPECT_EQ(chip->landings, 0);
    board.Frame();
    EXPECT_FALSE(chip->falling);
    EXPECT_EQ(chip->landings, 1);
}

TEST(Falling, ADirectionsCycleIsTornWhereTheWalkExceedsTheBoard) {
    FallBoard board({".."});
    board.slots->Bake();
    auto table = std::make_shared<EachSlotGravitationVariable>();
    table->directions.Add(GridPoint(0, 0), SideFlags::Right);
    table->directions.Add(GridPoint(1, 0), SideFlags::Left);
    auto gravitation = std::make_shared<Gravitation>();
    gravitation->SetupVariable(table);
    board.field->AddContent(gravitation);
    auto chip = board.Chip(0, 0);

    std::vector<std::string> engineLog;
    auto previous =
        Kovrel::Serialization::EngineErrorLog::SetSink([&](const std::string& text) { engineLog.push_back(text); });
    bool moved = chip->GravityReaction();
    Kovrel::Serialization::EngineErrorLog::SetSink(previous);

    EXPECT_TRUE(moved);
    EXPECT_EQ(engineLog, std::vector<std::string>{"Slots directions are in the loop. Try to not make loops with the "
                                                  "Gravitation extension.The loop will be torn in this place."});
    // Three moves on a board of two slots: the chip stopped in (1, 0), whose directions are gone.
    EXPECT_EQ(chip->slotModule->Slot(), board.At(1, 0));
    EXPECT_EQ(chip->fallingPath.size(), 3u);
    EXPECT_TRUE(board.At(1, 0)->falling.Empty());
    EXPECT_EQ(board.At(0, 0)->falling.Keys(), std::vector<SideFlags>{SideFlags::Right});
    EXPECT_TRUE(chip->IsStable());
}

} // namespace
