#include "tests/board/SlotFixtures.h"

#include "board/CoordinateVariable.h"
#include "board/StraightChipPhysic.h"
#include "board/Teleport.h"
#include "platform/ClipPlayer.h"
#include "platform/EntityBody.h"
#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Teleports on small boards: chips that arrive in the teleport's slot go to the target slot once
// they are near the middle and the target has room, and no chip is lost on the way.
namespace {

using namespace SlotTests;
using KMatchThree::Core::CoordinateVariable;
using KMatchThree::Core::StraightChipPhysic;
using KMatchThree::Core::Teleport;
using Platform::Vector2;

// Column 0 ends in the teleport's slot (0, 0); its target (2, 2) heads column 2.
struct TeleportBoard : Board {
    TeleportBoard() : Board({". .", ". .", ". ."}) {
        field->AddContent(physic);
        slots->Bake();
        teleport = std::make_shared<Teleport>();
        auto target = std::make_shared<CoordinateVariable>();
        target->value = GridPoint(2, 2);
        teleport->SetupVariable(target);
        Put(0, 0, teleport);
    }

    // A chip at `offset` from the centre of its slot.
    std::shared_ptr<TChip> ChipAt(int x, int y, Vector2 offset = {}) {
        auto chip = std::make_shared<TChip>();
        chip->SetBodyName(ContentBody);
        chip->SetPosition(At(x, y)->Position() + offset);
        return Put(x, y, chip);
    }

    std::shared_ptr<Slot> Source() const { return At(0, 0); }
    std::shared_ptr<Slot> Target() const { return At(2, 2); }

    std::shared_ptr<StraightChipPhysic> physic = std::make_shared<StraightChipPhysic>();
    std::shared_ptr<Teleport> teleport;
};

bool PlaysAwake(const KMatchThree::Core::SlotContent& content) {
    auto body = content.BodyObject();
    auto player = body ? body->GetComponent<Platform::ClipPlayer>() : nullptr;
    return player && player->IsPlaying("Awake");
}

TEST(Teleport, AChipThatFallsInGoesOverNearTheMiddleWithAwakeAndFallsOnFromTheTarget) {
    TeleportBoard board;
    EXPECT_EQ(board.teleport->targetSlot(), board.Target());
    auto chip = board.ChipAt(0, 2);
    float distanceAtMove = -1;
    board.Target()->onAddContent.Add([&](const std::shared_ptr<KMatchThree::Core::SlotContent>& content) {
        if (content == chip) distanceAtMove = Vector2::Distance(chip->Position(), board.Source()->Position());
    });
    chip->StartSimulation();
    // The chip enters the teleport's slot in its first model step, far above its middle.
    float farthest = 0;
    for (int frame = 0; frame < 60 && distanceAtMove < 0; ++frame) {
        board.Frame();
        if (chip->slotModule->Slot() == board.Source())
            farthest = std::max(farthest, chip->localPosition().Magnitude());
    }
    ASSERT_GE(distanceAtMove, 0) << "never carried over";
    EXPECT_LE(distanceAtMove, Teleport::ArrivalDistance);
    EXPECT_GT(farthest, 1.0f);
    // It stands on the target at once, shown with its "Awake" clip.
    EXPECT_NE(chip->slotModule->Slot(), board.Source());
    EXPECT_TRUE(chip->IsEnabled());
    EXPECT_TRUE(PlaysAwake(*chip));
    EXPECT_TRUE(board.Source()->GetAllContent<Chip>()->empty());

    board.Frames(40);
    EXPECT_EQ(chip->slotModule->Slot(), board.At(2, 0));
    EXPECT_EQ(chip->localPosition(), Vector2());
    EXPECT_FALSE(board.teleport->requested);
}

TEST(Teleport, AFullTargetHoldsTheChipUntilItFrees) {
    for (bool block : {false, true}) {
        TeleportBoard board;
        std::shared_ptr<KMatchThree::Core::SlotContent> occupant;
        if (block)
            occupant = board.Put<TBox>(2, 2);
        else
            occupant = board.ChipAt(2, 2);
        auto waiting = board.ChipAt(0, 0);
        board.Frames(3);
        EXPECT_EQ(waiting->slotModule->Slot(), board.Source()) << block;
        EXPECT_EQ(occupant->slotModule->Slot(), board.Target()) << block;
        EXPECT_FALSE(board.teleport->requested);

        // The target's content leaves: the waiting chip goes over in the next step.
        occupant->BreakParent();
        board.Frame();
        EXPECT_EQ(waiting->slotModule->Slot(), board.Target()) << block;
        EXPECT_TRUE(board.Source()->GetAllContent<Chip>()->empty()) << block;
    }
}

TEST(Teleport, NoChipIsLostWhileTheArrivingChipComesIn) {
    // A chip enters the target while the arriving one is still far from the middle: neither is
    // evicted, and the arriving one goes over once the target frees.
    {
        TeleportBoard board;
        auto arriving = board.ChipAt(0, 0, {0, 0.5f});
        board.Frame();
        auto entered = board.ChipAt(2, 2);
        arriving->SetLocalPosition({});
        board.Frames(2);
        EXPECT_EQ(arriving->slotModule->Slot(), board.Source());
        EXPECT_EQ(entered->slotModule->Slot(), board.Target());
        EXPECT_TRUE(entered->IsAlive());
        entered->BreakParent();
        board.Frame();
        EXPECT_EQ(arriving->slotModule->Slot(), board.Target());
    }
    // The arriving chip dies far from the middle: the teleport stops waiting for it and carries
    // the next chip.
    {
        TeleportBoard board;
        auto dying = board.ChipAt(0, 0, {0, 0.5f});
        board.Frame();
        dying->Kill();
        board.Frame();
        auto next = board.ChipAt(0, 0);
        board.Frames(2);
        EXPECT_EQ(next->slotModule->Slot(), board.Target());
    }
    // The arriving chip leaves for another slot before it reaches the middle: it is not carried
    // from there, and a destroying chip stays too.
    {
        TeleportBoard board;
        auto passing = board.ChipAt(0, 0, {0, 0.5f});
        board.Frame();
        board.At(0, 1)->AddContent(passing);
        passing->SetLocalPosition({});
        board.Frames(3);
        EXPECT_EQ(passing->slotModule->Slot(), board.At(0, 1));
        EXPECT_FALSE(board.Target()->HasBaseContent<Chip>());

        auto destroying = board.ChipAt(0, 0, {0, 0.5f});
        board.Frame();
        destroying->SetDestroying(true);
        destroying->SetLocalPosition({});
        board.Frames(3);
        EXPECT_EQ(destroying->slotModule->Slot(), board.Source());
        EXPECT_FALSE(board.Target()->HasBaseContent<Chip>());
    }
}

TEST(Teleport, ATeleportWithoutATargetSlotDoesNothing) {
    // The design's null coordinate, and a coordinate that names no slot.
    for (auto coordinate : {GridPoint::Null(), GridPoint(1, 1)}) {
        Board board({". .", ". ."});
        board.slots->Bake();
        auto teleport = std::make_shared<Teleport>();
        auto variable = std::make_shared<CoordinateVariable>();
        variable->value = coordinate;
        teleport->SetupVariable(variable);
        const auto routines = board.field->Scheduler().Count();
        board.Put(0, 0, teleport);
        EXPECT_EQ(teleport->targetSlot(), nullptr);
        EXPECT_EQ(board.field->Scheduler().Count(), routines);
        EXPECT_EQ(board.At(0, 0)->onAddContent.Count(), 0u);
        auto chip = board.Put<TChip>(0, 0);
        board.Frames(3);
        EXPECT_EQ(chip->slotModule->Slot(), board.At(0, 0));
        EXPECT_FALSE(teleport->requested);
    }
}

} // namespace
