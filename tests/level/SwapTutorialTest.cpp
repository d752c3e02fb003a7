/*
 * Runs the tutorial node on a settled four by four board, from the push on its input port to the
 * signal on its output. The move comes from the board's own move search and the layer is built
 * from that move's cells, so no coordinate is written into the test. A counting node behind the
 * output shows when the tutorial has ended. The hand and the move's chips are kept in shared
 * pointers, so they can still be asked about after the swipe.
 */
#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelScriptOrdered.h"
#include "board/MatchSolution.h"
#include "board/Slot.h"
#include "board/SlotContent.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/MatchThreeSwapHelpNode.h"
#include "platform/AssetCatalog.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "presentation/HelperHand.h"
#include "tests/level/SwapFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

// The swap tutorial on the swap rule set: touches kept to its layer, the move's chips flashing and
// no hint until the player's move, then everything let go.
namespace {

using namespace KMatchThree::Core;

// Sits behind the tutorial node's output: pushes stays 0 while the tutorial waits and reaches 1
// when it signals its end.
class Probe final : public ActionNode {
public:
    int pushes = 0;
    void OnTrigger(const Platform::PortValues&) override { ++pushes; }
    Kovrel::Routine Logic(const Platform::PortValues&) override { return {}; }
};

// The hand template the tutorial names.
const char* const HandBody = R"( {
	{"type":"Platform.BodyTemplate","name":"SwapTutorialTests.Hand","root":{"type":"Platform.SceneObject","name":"Hand",
	 "components":{{"type":"KMatchThree.Core.HelperHand"}}}}
})";

TEST(SwapTutorial, KeepsTouchesToItsLayerPointsTheHandAndHoldsHintsOffUntilThePlayersMove) {
    // The catalog outlives the test, so a repeated run in the same process finds the template
    // already there and must not load it again.
    if (!Platform::AssetCatalog::Main().HasBody("SwapTutorialTests.Hand"))
        Platform::AssetCatalog::Main().LoadText(HandBody, "swap tutorial tests");
    SwapTests::SwapLevel level({"cdce", "dcdc", "aaba", "cdcd"});
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    std::shared_ptr<MatchThreeGameplay::Move> first;
    for (auto& move : level.gameplay->FindMoves()) {
        first = move;
        break;
    }
    ASSERT_NE(first, nullptr);

    // The layer: the move's two cells and the cells of its match.
    std::vector<Platform::GridPoint> cells = {first->A, first->B};
    // A cell may enter the list twice, as a moved chip can also be part of the match. That does no
    // harm, because the list is only searched.
    for (auto& content : first->solution->contents)
        for (auto& slot : content->slotModule->Slots())
            cells.push_back(slot->coordinate);
    auto layer = std::make_shared<SlotLayer>();
    layer->ID = "Tutorial";
    std::vector<std::shared_ptr<SlotInfo>> selection;
    for (auto& info : level.field->level->slots)
        if (std::find(cells.begin(), cells.end(), info->coordinate) != cells.end())
            selection.push_back(info);
    layer->SetSelection(selection);
    // The node is given just the ID, so the layer has to be in the level before the node is
    // pushed.
    level.field->level->layers.push_back(layer);

    auto script = std::make_shared<LevelScriptOrdered>();
    auto help = script->CreateNode<MatchThreeSwapHelpNode>();
    auto probe = script->CreateNode<Probe>();
    script->Connect(*help->GetPort(ActionNode::OutputPort), *probe->GetPort(ActionNode::TriggerPort));
    level.space->Context()->SetWeakArgument<Platform::PlaySpace>(level.space);
    help->SetContext(level.space->Context());
    help->layerID = std::string("Tutorial");
    help->handName = std::string("SwapTutorialTests.Hand");
    // Pushes the input port by hand, with the field as the argument, in place of a running script.
    help->OnPortPushed(*help->GetPort(0), *help->GetPort(0), LevelScriptNode::With(level.field));
    level.Frames(3);

    EXPECT_EQ(level.field->interactionLayer, layer);
    EXPECT_EQ(level.gameplay->hintLockers.size(), 1u);
    EXPECT_EQ(probe->pushes, 0);
    std::shared_ptr<Slot> outside;
    for (auto& entry : level.field->slots->all)
        if (std::find(cells.begin(), cells.end(), entry.first) == cells.end())
            outside = entry.second;
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(level.field->IsInteractable(*outside));
    EXPECT_TRUE(level.field->IsInteractable(*level.field->slots->Get(first->A)));
    // The hand, on the field, between the move's two cells.
    std::shared_ptr<Platform::SceneObject> hand;
    for (auto& child : level.field->root->Children())
        if (child->GetComponent<HelperHand>())
            hand = child;
    ASSERT_NE(hand, nullptr);
    auto at = hand->LocalPosition();
    auto a = Slot::CellCenter(first->A), b = Slot::CellCenter(first->B);
    // The cells are neighbours, so this box has no extent along one axis: there the hand must be
    // within 1e-4 of the shared coordinate.
    EXPECT_GE(at.x, std::min(a.x, b.x) - 1e-4f);
    EXPECT_LE(at.x, std::max(a.x, b.x) + 1e-4f);
    EXPECT_GE(at.y, std::min(a.y, b.y) - 1e-4f);
    EXPECT_LE(at.y, std::max(a.y, b.y) + 1e-4f);

    // Relies on B lying to the right of A or above it: A (2,1) with B (3,1) gives Right, with B
    // (2,2) gives Top.
    const auto side = first->B.x > first->A.x ? Platform::SideFlags::Right : Platform::SideFlags::Top;
    level.Swipe(first->A.x, first->A.y, side);
    ASSERT_TRUE(level.RunUntil([&] { return probe->pushes == 1; }, 400));
    EXPECT_EQ(level.field->interactionLayer, nullptr);
    EXPECT_TRUE(level.gameplay->hintLockers.empty());
    // The hand went at the player's turn.
    EXPECT_TRUE(hand->IsDestroyed());
    for (auto& content : first->solution->contents)
        EXPECT_EQ(content->flashingAnimationLayer, nullptr);
}

} // namespace
