#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/Ingredient.h"
#include "board/Level.h"
#include "board/LevelEvents.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "board/Virus.h"
#include "level/BombsBonus.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionGoal.h"
#include "level/LevelMovements.h"
#include "level/LevelScriptPipeline.h"
#include "level/MatchChainGameplay.h"
#include "level/MatchClickGameplay.h"
#include "level/MatchThreeGameplay.h"
#include "platform/SceneObject.h"
#include "platform/SideFlags.h"
#include "platform/TouchTracker.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/BonusFixtures.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A shipped level played headless from its level file with the shipped goals, move limit and
// bonus, at a fixed seed and frame time: each turn the first move the swap search offers, the
// first chain (from the first slot with a matching neighbour, as far as matching neighbours lead,
// at most six) or a tap on the first group.
namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;

constexpr float Dt = 0.0625f;

struct Outcome {
    bool won = false;
    bool failed = false;
    std::string reason;
    int score = 0;
    int turns = 0;
    int movesLeft = -1;
    int countedBombs = 0;
    // Viruses and ingredients still standing in slots at the end.
    int viruses = 0;
    int ingredients = 0;
    bool operator==(const Outcome&) const = default;
};

using Platform::GridPoint;

// The cells of the next move of the level's rule set: the swap's two, a chain, one tapped cell.
std::vector<GridPoint> NextMove(LevelGameplay& rules) {
    if (auto swap = dynamic_cast<MatchThreeGameplay*>(&rules)) {
        auto move = *swap->FindMoves().begin();
        return {move->A, move->B};
    }
    if (auto tap = dynamic_cast<MatchClickGameplay*>(&rules)) {
        auto groups = tap->FindMoves();
        if (groups.empty())
            return {};
        return {groups.front().front()->coordinate};
    }
    std::vector<GridPoint> path;
    for (auto& [coordinate, slot] : rules.slots->all) {
        path = {coordinate};
        for (auto last = slot; last && path.size() < 6;) {
            auto next = last;
            last = nullptr;
            for (auto side : Platform::Sides::Straight()) {
                auto near = (*next)[side];
                if (near && std::find(path.begin(), path.end(), near->coordinate) == path.end() &&
                    near->GetCurrentColor().IsMatchWith(slot->GetCurrentColor())) {
                    path.push_back(near->coordinate);
                    last = near;
                    break;
                }
            }
        }
        if (path.size() >= 2)
            return path;
    }
    return {};
}

// Plays the level `id`; `adjust` may change the placed goals and move limit before the start.
Outcome Play(const std::string& id,
             const std::function<void(CollectionGoal&, LevelMovements&)>& adjust = nullptr) {
    Platform::CatalogText::ResetRoot();
    LevelContent::storage().Reload();
    KMatchThree::InitialPoint::LoadLevels();
    std::shared_ptr<LevelScriptBase> script;
    for (auto& world : LevelWorld::all())
        for (auto& level : world->levels)
            if (level->ID == id)
                script = level;
    Outcome outcome;
    EXPECT_NE(script, nullptr) << id;
    if (!script)
        return outcome;
    script->LoadCompletely().RunToEnd();
    std::shared_ptr<Level> design;
    for (auto& node : script->Nodes())
        if (auto build = std::dynamic_pointer_cast<BuildLevelNode>(node); build && build->level)
            design = Kovrel::Serialization::ISerializableExtensions::Clone(build->level);
    EXPECT_NE(design, nullptr) << id;
    if (!design)
        return outcome;
    design->randomSeed = 20261227;

    Platform::EngineTime::Current().Reset();
    auto space = std::make_shared<PuzzleSpace>();
    space->Context()->SetArgument<LevelScriptBase>(script);
    auto pipeline = std::make_shared<LevelScriptPipeline>();
    pipeline->stars = script->stars;
    space->Add(pipeline);
    // The script's extensions, as the puzzle space places them.
    for (auto& extension : script->extensions) {
        auto content = Kovrel::Serialization::ISerializableExtensions::Clone(extension->Reference);
        if (!content)
            continue;
        content->ApplyDesign(*extension);
        space->Add(content);
    }
    auto field = Field::Create(design, space);
    space->Add(field);
    field->BuildStage().RunToEnd();
    // No screen areas to fit into: the board stands at the origin at its own size.
    field->ApplyTransform({Platform::Vector2(), 1});
    auto rules = field->gameplay;
    auto moves = space->Context()->GetMember<LevelMovements>();
    auto goal = field->GetContext()->GetMember<CollectionGoal>();
    EXPECT_TRUE(rules && moves && (goal || !adjust)) << id;
    if (!rules || !moves || (!goal && adjust)) {
        space->Destroy();
        return outcome;
    }
    if (adjust)
        adjust(*goal, *moves);

    auto frame = [&] {
        Platform::EngineTime::Current().Advance(Dt);
        space->Step(Dt);
        Platform::ClipPlayer::AdvanceAll(Dt);
    };
    auto runUntil = [&](const std::function<bool()>& condition) {
        for (int i = 0; i < 3000 && !condition(); ++i)
            frame();
        return condition();
    };
    frame();
    frame();
    field->Start();
    for (int turn = 0; turn < 100; ++turn) {
        if (!runUntil([&] { return rules->IsWaitingForPlayerTurn() || rules->IsLevelComplete() || rules->IsLevelFailed(); }) ||
            !rules->IsWaitingForPlayerTurn())
            break;
        auto path = NextMove(*rules);
        if (path.empty())
            break;
        // A finger on the cells' centres, one frame each, as the window gives it.
        auto at = [&](GridPoint cell) { return field->root->TransformPoint({(cell.x + 0.5f) * 0.7f, (cell.y + 0.5f) * 0.7f, 0}).XY(); };
        auto& touches = space->Touches();
        if (auto swap = std::dynamic_pointer_cast<MatchThreeGameplay>(rules)) {
            swap->SwapByPlayer(field->slots->Get(path[0]), field->slots->Get(path[1]));
        } else {
            touches.Inject(Platform::Touch{0, at(path.front()), false, Platform::TouchPhase::Began});
            frame();
            for (std::size_t i = 1; i < path.size(); ++i) {
                touches.Inject(Platform::Touch{0, at(path[i]), false, Platform::TouchPhase::Moved});
                frame();
            }
            touches.Inject(Platform::Touch{0, at(path.back()), false, Platform::TouchPhase::Ended});
            frame();
        }
        runUntil([&] { return !rules->IsWaitingForPlayerTurn(); });
    }
    BonusTests::BonusRun run;
    if (rules->IsLevelComplete()) {
        auto bonus = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::storage().GetDefaultItem<BombsBonus>());
        EXPECT_NE(bonus, nullptr);
        if (bonus) {
            field->AddContent(bonus);
            space->Scheduler().Start(BonusTests::DriveBonus(field, rules, bonus, run));
            runUntil([&] { return run.complete; });
        }
    }
    outcome.won = rules->IsLevelComplete() && run.complete;
    outcome.failed = rules->IsLevelFailed();
    outcome.reason = rules->FailReasonText();
    outcome.score = pipeline->score() ? pipeline->score()->Value() : -1;
    outcome.turns = rules->Turns();
    outcome.movesLeft = moves->movesLeft;
    for (auto& bomb : field->GetContext()->GetMembers<BombChipBase>())
        if (bomb->IsAlive() && BombsBonus::IsCounted(*bomb))
            ++outcome.countedBombs;
    for (auto& virus : field->GetContext()->GetMembers<Virus>())
        outcome.viruses += virus->IsAlive() && virus->slotModule && virus->slotModule->HasSlot();
    for (auto& ingredient : field->GetContext()->GetMembers<Ingredient>())
        outcome.ingredients += ingredient->IsAlive() && ingredient->slotModule && ingredient->slotModule->HasSlot();
    space->Destroy();
    Platform::EngineTime::Current().Reset();
    return outcome;
}

TEST(ShippedLevelPlay, MeadowOneIsWonWithItsBonusOrLostWhenTheMovesRunOut) {
    // Few chips to collect: won with moves left, which the bonus turns into bombs that go off.
    auto easy = [](CollectionGoal& goal, LevelMovements&) { goal.count = 3; };
    const Outcome won = Play("Meadow_1", easy);
    EXPECT_TRUE(won.won);
    EXPECT_FALSE(won.failed);
    EXPECT_EQ(won.movesLeft, 0);
    EXPECT_EQ(won.turns, 20);
    EXPECT_EQ(won.countedBombs, 0);
    EXPECT_EQ(Play("Meadow_1", easy), won);

    // Two moves for the shipped twenty chips: lost, with the goal's text.
    auto short_ = [](CollectionGoal&, LevelMovements& moves) { moves.movesLeft = 2; };
    const Outcome lost = Play("Meadow_1", short_);
    EXPECT_TRUE(lost.failed);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.turns, 2);
    EXPECT_EQ(lost.reason, "Not enough chips of the colour were collected");
    EXPECT_EQ(Play("Meadow_1", short_), lost);
}

// The chain and tap levels play to their end, the same at every run.
TEST(ShippedLevelPlay, TheChainAndTapLevelsPlayToTheirEndTheSameEveryRun) {
    for (const char* id : {"Meadow_4", "Meadow_5", "Orchard_4", "Orchard_5"}) {
        const Outcome first = Play(id);
        EXPECT_TRUE(first.won || first.failed) << id;
        EXPECT_GT(first.turns, 0) << id;
        EXPECT_GT(first.score, 0) << id;
        EXPECT_EQ(Play(id), first) << id;
    }
}

// The levels of walls and a teleport, of viruses, and of ingredients with a ladybird play to their
// end under the swap rules they name, the same at every run, with no error in the log.
TEST(ShippedLevelPlay, TheWalledVirusAndLadybirdLevelsPlayToTheirEndTheSameEveryRun) {
    for (const char* id : {"Orchard_1", "Orchard_2", "Orchard_3"}) {
        PindlewoodTests::LogCapture log;
        const Outcome first = Play(id);
        EXPECT_TRUE(first.won || first.failed) << id;
        EXPECT_GT(first.turns, 0) << id;
        EXPECT_GT(first.score, 0) << id;
        const auto kinds = log.Kinds();
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Kovrel::KDebug::MessageKind::Plain),
                  static_cast<std::ptrdiff_t>(kinds.size()))
            << id;
        EXPECT_EQ(Play(id), first) << id;
    }
}

} // namespace
