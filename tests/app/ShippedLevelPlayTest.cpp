#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/Level.h"
#include "board/LevelEvents.h"
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "board/Score.h"
#include "board/Slots.h"
#include "level/BombsBonus.h"
#include "level/BuildLevelNode.h"
#include "level/CollectionGoal.h"
#include "level/LevelMovements.h"
#include "level/LevelScriptPipeline.h"
#include "level/MatchThreeGameplay.h"
#include "level/PuzzleSpace.h"
#include "meta/InitialPoint.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/SpaceContext.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/BonusFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A shipped swap level played headless from its level file with the shipped goals, move limit and
// bonus: each turn the first move the search offers, at a fixed seed and frame time.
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
    bool operator==(const Outcome&) const = default;
};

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
    auto rules = std::dynamic_pointer_cast<MatchThreeGameplay>(field->gameplay);
    auto moves = space->Context()->GetMember<LevelMovements>();
    auto goal = field->GetContext()->GetMember<CollectionGoal>();
    EXPECT_TRUE(rules && moves && goal) << id;
    if (!rules || !moves || !goal) {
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
        auto move = *rules->FindMoves().begin();
        rules->SwapByPlayer(field->slots->Get(move->A), field->slots->Get(move->B));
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

} // namespace
