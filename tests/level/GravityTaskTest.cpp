#include "tests/board/SlotFixtures.h"

#include "board/ChipGeneratorController.h"
#include "board/DefaultChipGenerator.h"
#include "board/Reaction.h"
#include "board/Reactions.h"
#include "board/SimpleChip.h"
#include "board/StraightChipPhysic.h"
#include "level/GravityTask.h"
#include "platform/SpaceContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The gravity phase on small boards built by hand: chips fall, generators refill, and the phase
// ends once the board is still.
namespace {

using namespace SlotTests;
using KMatchThree::Core::ChipGeneratorController;
using KMatchThree::Core::DefaultChipGenerator;
using KMatchThree::Core::GravityTask;
using KMatchThree::Core::LevelContent;
using KMatchThree::Core::Reaction;
using KMatchThree::Core::Reactions;
using KMatchThree::Core::SimpleChip;
using KMatchThree::Core::StraightChipPhysic;

// Counts the phases after which the board has something to react to.
class FallWatcher : public Reaction {
public:
    int GetPriority() const override { return 0; }
    Kovrel::Routine React() override { co_return; }
    Type GetReactionType() const override { return Type::Gravity; }
};

struct GravityBoard : Board {
    explicit GravityBoard(const std::vector<std::string>& rows) : Board(rows) {
        field->AddContent(std::make_shared<StraightChipPhysic>());
        controller = std::make_shared<ChipGeneratorController>();
        field->AddContent(controller);
        field->AddContent(std::make_shared<FallWatcher>());
        task = std::make_shared<GravityTask>();
        task->SetGameplay(gameplay);
        task->SetField(field);
        task->OnCreate();
    }

    std::shared_ptr<SimpleChip> ChipAt(int x, int y) {
        auto chip = std::make_shared<SimpleChip>();
        chip->SetPosition(At(x, y)->Position());
        return Put(x, y, chip);
    }
    void Generator(int x, int y) {
        auto generator = std::make_shared<DefaultChipGenerator>();
        generator->SetPosition(At(x, y)->Position());
        Put(x, y, generator);
    }
    // Starts the phase on the field's scheduler, as the turn loop does. The level has run a while
    // by then: a generation may come at once.
    void Start() {
        Frames(2);
        slots->Bake();
        field->events->onStartTask.Raise(task);
        phase = field->Scheduler().Start(task->Logic());
    }
    bool Running() const { return field->Scheduler().IsRunning(phase); }
    // Frames until the phase ends; the number of frames, or -1 when it is still running after
    // `limit` of them.
    int RunOut(int limit = 200) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (!Running())
                return frame;
        }
        return -1;
    }
    std::size_t Pending() const { return Reactions::Get(*field)->reactors.size(); }

    std::shared_ptr<ChipGeneratorController> controller;
    std::shared_ptr<GravityTask> task;
    Platform::RoutineHandle phase;
};

class GravityPhase : public ::testing::Test {
protected:
    void SetUp() override {
        LevelContent::storage().LoadText(R"( {{"type":"KMatchThree.Core.SimpleChip","ID":"Plain","storageElementFlags":"2"}})");
    }
    void TearDown() override { LevelContent::storage().Reload(); }
};

TEST_F(GravityPhase, AnEmptyColumnFillsOneChipPerGapAndThePhaseEndsWhenAllIsStill) {
    GravityBoard board({".", ".", "."});
    board.Generator(0, 2);
    std::vector<double> madeAt;
    board.field->events->onGenerate.Add(
        [&board, &madeAt](const std::shared_ptr<Chip>&) { madeAt.push_back(board.space->Clock().Time()); });
    board.Start();
    ASSERT_GT(board.RunOut(), 0);

    for (int y = 0; y < 3; ++y) {
        auto chip = board.At(0, y)->GetContent<Chip>();
        ASSERT_NE(chip, nullptr) << y;
        EXPECT_EQ(chip->Position(), board.At(0, y)->Position()) << y;
        EXPECT_FALSE(chip->IsSimulating()) << y;
    }
    ASSERT_EQ(madeAt.size(), 3u);
    for (std::size_t i = 1; i < madeAt.size(); ++i)
        EXPECT_GE(madeAt[i] - madeAt[i - 1], GravityTask::generationGap - 1e-9) << i;
    EXPECT_EQ(board.task->chips.size(), 3u);
    EXPECT_EQ(board.Pending(), 1u);
}

TEST_F(GravityPhase, AStillBoardEndsWithTheChipsFirstFrameAndFillsNoReactions) {
    GravityBoard board({".", "."});
    board.ChipAt(0, 0);
    board.ChipAt(0, 1);
    board.Start();
    // The chips' routines end at their first idle point, after the phase's step of that frame;
    // the phase sees it in the next.
    EXPECT_EQ(board.RunOut(), 2);
    EXPECT_EQ(board.Pending(), 0u);
}

TEST_F(GravityPhase, AChipKilledMidFallLetsGoOfItsLockAndTheChipBehindItLands) {
    GravityBoard board({".", ".", ".", ".", "."});
    auto lower = board.ChipAt(0, 3);
    auto upper = board.ChipAt(0, 4);
    board.Start();
    auto locker = board.field->GetContext()->GetArgument<Chip::SlotLocker>();
    ASSERT_NE(locker, nullptr);
    // Run until the lower chip holds a lock on its way down.
    for (int frame = 0; frame < 20 && locker->lockedSlots.empty(); ++frame)
        board.Frame();
    ASSERT_FALSE(locker->lockedSlots.empty());
    ASSERT_TRUE(lower->falling);

    lower->HideAndKill();
    board.Frame();
    for (auto& slot : locker->lockedSlots)
        EXPECT_NE(slot, board.At(0, 2)) << "the killed chip still holds a lock";
    EXPECT_FALSE(lower->IsSimulating());

    ASSERT_GT(board.RunOut(), 0);
    EXPECT_EQ(board.At(0, 0)->GetContent<Chip>(), upper);
    EXPECT_EQ(upper->Position(), board.At(0, 0)->Position());
    EXPECT_TRUE(locker->lockedSlots.empty());
}

TEST_F(GravityPhase, AnEvictedChipStopsWhereItIsInsteadOfWalkingToTheOrigin) {
    GravityBoard board({".", ".", ".", "."});
    auto chip = board.ChipAt(0, 3);
    board.Start();
    board.Frames(3);
    ASSERT_TRUE(chip->falling);
    // Its model step took it to the bottom at once; another chip put there leaves it without a
    // slot.
    ASSERT_EQ(chip->slotModule->Slot(), board.At(0, 0));
    board.ChipAt(0, 0);
    ASSERT_FALSE(chip->slotModule->HasSlot());
    const auto where = chip->Position();
    board.Frame();
    EXPECT_FALSE(chip->IsSimulating());
    EXPECT_EQ(chip->Position(), where);
}

} // namespace
