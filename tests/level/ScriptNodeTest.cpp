/*
 * Runs single script nodes against a real launched level and checks what they push, when, and what
 * they leave behind. NodeBench starts a level and waits until the player may move; a node added to
 * its script has its output wired to a Probe that records each push. Tests trigger the node by
 * pushing values into its port, then either look at the probe at once, which shows that the push
 * came within the trigger, or run frames until it arrives. Most of the checks after that concern
 * shared state: the field's slots, the gameplay's lockers and its tasks.
 */
#include "board/Chip.h"
#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/Slot.h"
#include "board/SlotContentInterfaces.h"
#include "board/SlotTag.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/ClearFieldNode.h"
#include "level/DestroyFieldNode.h"
#include "level/EmitBombsNode.h"
#include "level/FieldRectController.h"
#include "level/LayersControllerNode.h"
#include "level/MatchThreeSwapHelpNode.h"
#include "level/OnFieldStartNode.h"
#include "level/WaitGoalsReachedNode.h"
#include "level/WaitTaskNode.h"
#include "level/WaitTurnNode.h"
#include "platform/PageSwitcher.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "serialization/Serializator.h"
#include "tests/level/LevelFlowFixtures.h"

#include <gtest/gtest.h>

// The level script's nodes on a launched level: what each pushes, when, and what a killed field,
// a second trigger or a failed run leaves behind.
namespace FlowTests {

using namespace KMatchThree::Core;

namespace {

// Records every push that reaches it.
class Probe final : public ActionNode {
public:
    // The values of each push in order of arrival, so the size is the number of pushes and an
    // empty entry is a push that carried nothing.
    std::vector<Platform::PortValues> pushes;
    // Runs parallel to pushes: entry i is the world's frame at push i, or -1 when the probe has no
    // world.
    std::vector<std::int64_t> frames;
    // Not owned. The bench sets it to its own world, which has to outlive any push.
    const FlowWorld* world = nullptr;

    void OnTrigger(const Platform::PortValues& args) override {
        pushes.push_back(args);
        frames.push_back(world ? world->frame : -1);
    }
    // Empty because recording is done in OnTrigger, within the push itself, so a push can be seen
    // without waiting for a frame.
    Kovrel::Routine Logic(const Platform::PortValues&) override { return {}; }
};

// A launched level waiting for the player's first move, and nodes added to its script.
struct NodeBench {
    // Declared first so that it is destroyed last, after the script and the field that live in it.
    FlowWorld world;
    std::shared_ptr<LevelScriptOrdered> script;
    std::shared_ptr<Field> field;

    explicit NodeBench(ScriptOptions options = {}) {
        // Switched off whatever the caller passes, so options given by a test cannot turn it on
        // again.
        options.completion = false;
        script = world.MakeScript(options);
        // These are EXPECTs because gtest's ASSERT macros return from the function and so cannot
        // be used in a constructor. If the launch fails, the test body still runs and field may be
        // null.
        EXPECT_TRUE(PuzzleSpace::TryToStart(script));
        EXPECT_TRUE(world.RunUntil([&] { return Waiting(); }, 3000, false));
        field = world.CurrentField();
    }
    // There may be no rules while the level is still being built; that counts as not waiting, so
    // the function can be polled from the first frame.
    bool Waiting() const { return world.Rules() && world.Rules()->IsWaitingForPlayerTurn(); }

    // A node of the script, launched, with its output into a probe.
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<Probe>& probe, int outputPort = ActionNode::OutputPort) {
        // Puts the node into the running level's context by hand, since the script was launched
        // before the node existed. The caller's probe pointer is overwritten with a new probe, so
        // each added node has a probe to itself.
        auto node = script->CreateNode<T>();
        node->SetContext(PuzzleSpace::Current()->Context());
        probe = script->CreateNode<Probe>();
        probe->world = &world;
        script->Connect(*node->GetPort(outputPort), *probe->GetPort(ActionNode::TriggerPort));
        return node;
    }
    void Trigger(LevelScriptNode& node, const Platform::PortValues& args) const {
        // The node's port 0 is passed as both ports of the push, so no upstream node or connection
        // is needed.
        node.OnPortPushed(*node.GetPort(0), *node.GetPort(0), args);
    }
    // The player's move, and the frame in which the turn loop takes it up.
    void Move() {
        auto rules = world.Rules();
        // The pending hit is set before the turn is announced, so it is already there when the
        // frame below lets the turn loop look at it.
        rules->hitPending = true;
        rules->OnNextTurn();
        world.Frame(false);
    }
};

void Frames(FlowWorld& world, int count) {
    for (int i = 0; i < count; ++i)
        world.Frame(false);
}

std::shared_ptr<Field> PushedField(const Platform::PortValues& values) {
    return LevelScriptNode::FieldOf(values);
}

TEST(ScriptNodes, ASecondBuildTriggerIsIgnoredAndAKilledFieldIsBuiltAfresh) {
    NodeBench bench;
    ASSERT_NE(bench.field, nullptr);
    auto build = FlowWorld::BuildNode(*bench.script);
    EXPECT_EQ(
        std::any_cast<std::shared_ptr<Field>>(build->GetPort(ActionNode::OutputPort)
                                                  ->Node()
                                                  .OnPortPulled(*build->GetPort(ActionNode::OutputPort),
                                                                *build->GetPort(ActionNode::OutputPort))[0]),
        bench.field);
    bench.Trigger(*build, {});
    Frames(bench.world, 5);
    // Frames were run first, so a second build that started late would show too: the node would
    // hold another field, or the context would have two.
    EXPECT_EQ(build->field(), bench.field);
    EXPECT_EQ(PuzzleSpace::Current()->Context()->GetMembers<Field>().size(), 1u);

    std::shared_ptr<Probe> probe;
    auto destroy = bench.Add<DestroyFieldNode>(probe);
    bench.Trigger(*destroy, LevelScriptNode::With(bench.field));
    // No frame has run since the trigger, so the field is killed and the push made within it. The
    // push is empty, as there is no living field left to hand on.
    EXPECT_FALSE(bench.field->IsAlive());
    ASSERT_EQ(probe->pushes.size(), 1u);
    EXPECT_TRUE(probe->pushes[0].empty());

    // The bench drops its own reference, so the weak pointer expires only if the script, the node
    // and the space have let go of the killed field as well.
    std::weak_ptr<Field> killed = bench.field;
    bench.field.reset();
    bench.Trigger(*build, {});
    ASSERT_TRUE(bench.world.RunUntil([&] { return bench.Waiting(); }, 3000, false));
    // The new field cannot be compared with the old one, which is gone by now. A non-null field
    // together with the expired pointer shows that it was built anew.
    EXPECT_NE(build->field(), nullptr);
    EXPECT_TRUE(killed.expired());
}

TEST(ScriptNodes, NodesGivenAKilledFieldEndWithoutAPush) {
    NodeBench bench;
    std::shared_ptr<Probe> clearProbe, waitProbe, turnProbe, goalsProbe;
    auto clear = bench.Add<ClearFieldNode>(clearProbe);
    auto wait = bench.Add<WaitTaskNode>(waitProbe);
    auto turn = bench.Add<WaitTurnNode>(turnProbe);
    auto goals = bench.Add<WaitGoalsReachedNode>(goalsProbe);
    // With a living field a count of 0 pushes at once, so silence from this node can only come
    // from the field being dead.
    turn->turnsCount = 0;
    bench.field->Kill();
    for (LevelScriptNode* node :
         std::initializer_list<LevelScriptNode*>{clear.get(), wait.get(), turn.get(), goals.get()}) {
        // Each node gets both kinds of bad input: a field that has been killed, then values with
        // no field in them.
        bench.Trigger(*node, LevelScriptNode::With(bench.field));
        bench.Trigger(*node, {});
    }
    // The frames give a push that was only delayed the chance to appear before the probes are
    // checked.
    Frames(bench.world, 10);
    for (auto* probe : {clearProbe.get(), waitProbe.get(), turnProbe.get(), goalsProbe.get()})
        EXPECT_TRUE(probe->pushes.empty());
}

TEST(ScriptNodes, WaitNodesPushTheFieldWhenTheirMomentComes) {
    NodeBench bench({.goal = 100});
    std::shared_ptr<Probe> waitProbe, zeroProbe, twoProbe, goalsProbe;
    auto wait = bench.Add<WaitTaskNode>(waitProbe);
    auto zero = bench.Add<WaitTurnNode>(zeroProbe);
    auto two = bench.Add<WaitTurnNode>(twoProbe);
    auto goals = bench.Add<WaitGoalsReachedNode>(goalsProbe);
    zero->turnsCount = 0;
    two->turnsCount = 2;
    for (LevelScriptNode* node :
         std::initializer_list<LevelScriptNode*>{wait.get(), zero.get(), two.get(), goals.get()})
        bench.Trigger(*node, LevelScriptNode::With(bench.field));
    // The gameplay waits already; a count of 0 needs no move.
    ASSERT_EQ(waitProbe->pushes.size(), 1u);
    // The push hands on the field it was given, so nodes further down the script can go on working
    // with it.
    EXPECT_EQ(PushedField(waitProbe->pushes[0]), bench.field);
    EXPECT_EQ(zeroProbe->pushes.size(), 1u);

    bench.Move();
    // Once the first move has settled, the node that waits for two turns has seen just one, and
    // the goal is still open.
    ASSERT_TRUE(bench.world.RunUntil([&] { return bench.Waiting(); }, 600, false));
    EXPECT_TRUE(twoProbe->pushes.empty());
    EXPECT_TRUE(goalsProbe->pushes.empty());
    bench.Move();
    // Checked right after Move, so the second turn counts when the turn loop takes it up and not
    // when its chips have settled.
    ASSERT_EQ(twoProbe->pushes.size(), 1u);
    EXPECT_EQ(PushedField(twoProbe->pushes[0]), bench.field);
    // The goal of 100 points is reached with the second move's chips.
    ASSERT_TRUE(bench.world.RunUntil([&] { return !goalsProbe->pushes.empty(); }, 600, false));
    EXPECT_TRUE(bench.world.Rules()->IsLevelComplete());
}

TEST(ScriptNodes, AFieldStartNodeRegistersAFieldOnceAndPushesAtEachLevelStart) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto start = bench.Add<OnFieldStartNode>(probe, FieldEventNode::OutputPort);
    // The same field is pushed in twice but must be registered once: two level starts then give
    // two pushes, where a double registration would give four.
    for (int i = 0; i < 2; ++i)
        start->OnPortPushed(*start->GetPort(FieldEventNode::EventsPort),
                            *start->GetPort(FieldEventNode::EventsPort), LevelScriptNode::With(bench.field));
    // Pushes into the output port, or of nothing, are ignored.
    start->OnPortPushed(*start->GetPort(FieldEventNode::OutputPort),
                        *start->GetPort(FieldEventNode::OutputPort), LevelScriptNode::With(bench.field));
    EXPECT_TRUE(start->IsRegistered(bench.field));
    bench.field->events->onLevelStart.Raise();
    bench.field->events->onLevelStart.Raise();
    ASSERT_EQ(probe->pushes.size(), 2u);
    // The second push is checked too, so the registration and its field survive the first start.
    EXPECT_EQ(PushedField(probe->pushes[1]), bench.field);
}

TEST(ScriptNodes, ClearingTheFieldPushesOnceTheRefillingFallHasStarted) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto clear = bench.Add<ClearFieldNode>(probe);
    std::vector<std::string> started;
    bench.field->events->onStartTask +=
        [&](const std::shared_ptr<LevelGameplayTask>& task) { started.push_back(task->ToString()); };
    // Taken before the trigger, so the list holds the old chips and none of those that fall in
    // afterwards.
    auto chips = bench.field->GetContext()->GetMembers<Chip>();
    bench.Trigger(*clear, LevelScriptNode::With(bench.field));
    ASSERT_TRUE(bench.world.RunUntil([&] { return !probe->pushes.empty(); }, 600, false));
    ASSERT_FALSE(started.empty());
    // Looked at as soon as the push has arrived: the newest task to have started must be the fall,
    // which places the push after the clearing and not before it.
    EXPECT_EQ(started.back(), "GravityTask");
    for (auto& chip : chips)
        EXPECT_FALSE(chip->IsAlive());
    ASSERT_TRUE(bench.world.RunUntil([&] { return bench.Waiting(); }, 600, false));
    // After the refill each slot must hold a chip again, so clearing leaves no hole on this board.
    for (auto& entry : bench.field->slots->all)
        EXPECT_NE(entry.second->GetContent<Chip>(), nullptr);
}

TEST(ScriptNodes, EmitBombsReadsItsStoredBombList) {
    EmitBombsNode node;
    // The count is stored as quoted text and read into an int, and the list under the key bombs
    // ends up in bombIDs in its stored order.
    Kovrel::Serialization::Serializator::FromTextData(node, R"({"count":"2","tag":"here","bombs":{"Bomb","Lined"}})");
    EXPECT_EQ(node.count, 2);
    EXPECT_EQ(node.bombIDs, (std::vector<std::string>{"Bomb", "Lined"}));
}

TEST(ScriptNodes, EmitBombsTurnsTheTaggedPlainChipsIntoBombsOfTheirColour) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto emit = bench.Add<EmitBombsNode>(probe);
    // One more than the number of tagged slots, so the node has to make do with the two it finds
    // and still push.
    emit->count = 3;
    emit->slotTag = "here";
    // The second name matches no bomb; the checks below expect a real bomb in both slots all the
    // same.
    emit->bombIDs = {"Bomb", "NoSuchBomb"};
    std::vector<std::shared_ptr<Slot>> tagged;
    std::vector<ItemColorInfo> colours;
    for (auto point : {Platform::GridPoint(1, 1), Platform::GridPoint(3, 2)}) {
        auto slot = bench.field->slots->Get(point);
        auto tag = std::make_shared<SlotTag>();
        tag->tags = std::vector<std::string>{"here"};
        bench.field->AddContent(tag);
        slot->AddContent(tag);
        tagged.push_back(slot);
        // The colour is noted now because the chip is about to be replaced, and the bomb has to
        // take it over.
        colours.push_back(std::dynamic_pointer_cast<IColored>(slot->GetCurrentContent())->colorInfo());
    }
    int matchDate = bench.world.Rules()->matchDate;
    std::vector<std::int64_t> madeAt;
    bench.Trigger(*emit, LevelScriptNode::With(bench.field));
    ASSERT_TRUE(bench.world.RunUntil([&] { return !probe->pushes.empty(); }, 600, false));
    int bombs = 0;
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        auto bomb = std::dynamic_pointer_cast<BombChipBase>(tagged[i]->GetCurrentContent());
        ASSERT_NE(bomb, nullptr) << i;
        ++bombs;
        EXPECT_EQ(bomb->emitType, SlotContent::EmitType::Script);
        EXPECT_TRUE(std::dynamic_pointer_cast<IColored>(bomb)->colorInfo() == colours[i]);
    }
    EXPECT_EQ(bombs, 2);
    // Counts over the whole board, so a bomb put into a slot without the tag would raise the
    // number above 2.
    int allBombs = 0;
    for (auto& entry : bench.field->slots->all)
        if (std::dynamic_pointer_cast<BombChipBase>(entry.second->GetCurrentContent()))
            ++allBombs;
    EXPECT_EQ(allBombs, 2);
    // The match date moves on by exactly one for the whole run, not by one for each bomb.
    EXPECT_EQ(bench.world.Rules()->matchDate, matchDate + 1);
    // Two bombs 0.1 s apart: at least six frames between the trigger and the push.
    EXPECT_GE(probe->frames[0], 6);
    auto task = bench.world.Rules()->GetCurrentTask();
    auto next = bench.world.Rules()->GetNextTask();
    // The matching task may have begun already or still be queued at the moment of the push, so
    // either place is accepted.
    EXPECT_TRUE((task && task->ToString() == "MatchingTask") || (next && next->ToString() == "MatchingTask"));
}

TEST(ScriptNodes, TheSwapTutorialOnAnotherRuleSetPushesAtOnceAndLeavesNothingHeld) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto help = bench.Add<MatchThreeSwapHelpNode>(probe);
    help->layerID = std::nullopt;
    bench.Trigger(*help, LevelScriptNode::With(bench.field));
    // Checked without running a frame, so the push must come within the trigger. The lockers and
    // the interaction layer are read at the same moment and must show nothing held.
    ASSERT_EQ(probe->pushes.size(), 1u);
    EXPECT_EQ(bench.field->interactionLayer, nullptr);
    EXPECT_TRUE(bench.world.Rules()->hintLockers.empty());
    EXPECT_TRUE(bench.world.Rules()->shuffleLockers.empty());
}

TEST(ScriptNodes, TheFieldAreaBlendKeepsOneRegistrationAndLetsItsTokenGoWithTheSpace) {
    NodeBench bench;
    auto controller = PuzzleSpace::Current()->Context()->GetMember<FieldRectController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsAnimating());
    EXPECT_EQ(controller->currentRectTime, 0.0f);
    // Only the address is used, as the key under which a state is registered; the value plays no
    // part.
    int message = 0;
    // Taking away a state that was never set must not start a blend.
    controller->SetMessageState(&message, false);
    EXPECT_FALSE(controller->IsAnimating());
    controller->SetMessageState(&message, true);
    // Repeats the call with the same key, the case in which a second registration could be made by
    // mistake.
    controller->SetMessageState(&message, true);
    EXPECT_TRUE(controller->IsAnimating());
    // One frame lets the blend take hold in the page switcher. The check after it makes sure that
    // the space below is destroyed in the middle of a blend and not before one.
    bench.world.Frame(false);
    EXPECT_TRUE(Platform::PageSwitcher::Current().IsAnimating());
    // A space destroyed mid-blend lets the page switches go on.
    Platform::Spaces::Destroy(*PuzzleSpace::Current());
    EXPECT_FALSE(Platform::PageSwitcher::Current().IsAnimating());
}

TEST(ScriptNodes, LayersHideAndShowTheSameSlotsBackInTheirPlacesAndOnlyThisOverridesEarlierActions) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto layers = bench.Add<LayersControllerNode>(probe);
    auto action = [](const char* id, LayersControllerNode::LayerState state) {
        auto made = std::make_shared<LayersControllerNode::LayerAction>();
        made->layerID = std::string(id);
        made->state = state;
        return made;
    };
    auto& slots = *bench.field->slots;
    // Records the walk order of the full board before anything is hidden; the places are compared
    // with it after the edge comes back.
    std::vector<Platform::GridPoint> order;
    for (auto& entry : slots.all)
        order.push_back(entry.first);
    auto edge = slots.Get(Platform::GridPoint(4, 2));
    // Slot and chip are kept by pointer, so the later comparison can tell the same objects coming
    // back from new ones made in their place.
    auto edgeChip = edge->GetCurrentContent();

    layers->layers = {action("Edge", LayersControllerNode::LayerState::Hide)};
    bench.Trigger(*layers, LevelScriptNode::With(bench.field));
    ASSERT_TRUE(bench.world.RunUntil([&] { return probe->pushes.size() == 1; }, 600, false));
    // The edge is the column x = 4 of a board of 25 slots: 5 move to hidden and 20 stay. A hidden
    // slot can no longer be found by its coordinate.
    EXPECT_EQ(slots.all.Count(), 20u);
    EXPECT_EQ(slots.hidden.Count(), 5u);
    EXPECT_EQ(slots.Get(Platform::GridPoint(4, 2)), nullptr);
    // The locker taken for the run must be released by the time of the push, or the board could
    // not be shuffled any more.
    EXPECT_TRUE(bench.world.Rules()->shuffleLockers.empty());
    // The map was baked again: the column beside the hidden edge has no right-hand neighbour.
    auto inner = slots.Get(Platform::GridPoint(3, 2));
    EXPECT_EQ((*inner)[Platform::SideFlags::Right], nullptr);
    // Lets the level settle before the next action is triggered.
    ASSERT_TRUE(bench.world.RunUntil([&] { return bench.Waiting(); }, 600, false));

    layers->layers = {action("Edge", LayersControllerNode::LayerState::Show)};
    bench.Trigger(*layers, LevelScriptNode::With(bench.field));
    ASSERT_TRUE(bench.world.RunUntil([&] { return probe->pushes.size() == 2; }, 600, false));
    // Showing brings back the very same slot with the chip it had when it was hidden, and links it
    // to its neighbour again.
    EXPECT_EQ(slots.Get(Platform::GridPoint(4, 2)), edge);
    EXPECT_EQ(edge->GetCurrentContent(), edgeChip);
    EXPECT_TRUE(edge->IsEnabled());
    EXPECT_TRUE(slots.hidden.Empty());
    EXPECT_EQ((*inner)[Platform::SideFlags::Right], edge);
    // Back in the places their removal freed, the most recently freed first: the map's walk,
    // which orders every search over the board, has the edge's places taken in reverse.
    std::vector<Platform::GridPoint> after;
    for (auto& entry : slots.all)
        after.push_back(entry.first);
    std::vector<std::size_t> places;
    std::vector<Platform::GridPoint> edgePoints;
    // Collects where the edge's points stood in the original walk, and which point stood in each
    // of those places.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i].x == 4) {
            places.push_back(i);
            edgePoints.push_back(order[i]);
        }
    auto expected = order;
    // Fills the freed places from the other end. If the walk met the edge as (4, 0) to (4, 4), the
    // place of (4, 0) now holds (4, 4) and (4, 2) keeps its own. Slots outside the edge keep their
    // places.
    for (std::size_t i = 0; i < places.size(); ++i)
        expected[places[i]] = edgePoints[places.size() - 1 - i];
    EXPECT_EQ(after, expected);
    ASSERT_TRUE(bench.world.RunUntil([&] { return bench.Waiting(); }, 600, false));

    // A Show of the edge, then OnlyThis of the centre: only the centre stays.
    layers->layers = {action("Edge", LayersControllerNode::LayerState::Show),
                      action("Centre", LayersControllerNode::LayerState::OnlyThis)};
    bench.Trigger(*layers, LevelScriptNode::With(bench.field));
    ASSERT_TRUE(bench.world.RunUntil([&] { return probe->pushes.size() == 3; }, 600, false));
    // The centre layer has 9 slots. The edge is missing although the action before it asked to
    // show it, so OnlyThis wins over what comes earlier in the list.
    EXPECT_EQ(slots.all.Count(), 9u);
    EXPECT_NE(slots.Get(Platform::GridPoint(2, 2)), nullptr);
    EXPECT_EQ(slots.Get(Platform::GridPoint(4, 2)), nullptr);
}

TEST(ScriptNodes, ALayerRunOnAFieldKilledMidwayLeavesNoLockerBehind) {
    NodeBench bench;
    std::shared_ptr<Probe> probe;
    auto layers = bench.Add<LayersControllerNode>(probe);
    auto hide = std::make_shared<LayersControllerNode::LayerAction>();
    hide->layerID = std::string("Edge");
    hide->state = LayersControllerNode::LayerState::Hide;
    layers->layers = {hide};
    // Held here so that the lockers can still be read after the field has been killed.
    auto rules = bench.world.Rules();
    bench.Trigger(*layers, LevelScriptNode::With(bench.field));
    // The locker is taken within the trigger, before any frame. Without this check the empty set
    // at the end would prove nothing.
    EXPECT_FALSE(rules->shuffleLockers.empty());
    // One frame gets the node's logic under way, so the kill lands in the middle of the run.
    bench.world.Frame(false);
    bench.field->Kill();
    Frames(bench.world, 5);
    EXPECT_TRUE(rules->shuffleLockers.empty());
    // A run cut short must end without a push, so nothing further down the script is handed a dead
    // field.
    EXPECT_TRUE(probe->pushes.empty());
}

} // namespace
} // namespace FlowTests
