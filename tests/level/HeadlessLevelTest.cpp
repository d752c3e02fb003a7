/*
 * Plays whole levels with no screen and checks how they end and that a second run repeats the
 * first. Play builds a 5 by 5 field in a puzzle space, listens to the tasks as they start, then
 * steps frames by hand and makes a move whenever the rules wait for one. A move arms one entry of
 * the rules' hit table, and the next matching pass destroys those cells. The engine clock and the
 * content storage are shared by the whole process, so Play resets the one and loads the other
 * before it builds anything.
 */
#include "board/ContentInfo.h"
#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/HitContext.h"
#include "board/Level.h"
#include "board/LevelColorSettings.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "board/SlotInfo.h"
#include "board/SlotLayerBase.h"
#include "board/Slots.h"
#include "level/LevelScriptPipeline.h"
#include "level/MatchThreeColorBake.h"
#include "level/PuzzleSpace.h"
#include "platform/ClipPlayer.h"
#include "platform/EngineTime.h"
#include "platform/LabelTemplate.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "utility/TypeCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Whole levels played headless on a built fixture field: the shipped plain chip, generator and
// physic, a stub rule set that destroys cells from a table after each move, fixed seeds and a
// fixed frame time. The same level plays the same every run.
namespace {

using namespace KMatchThree::Core;
using KMatchThree::Field;
using Platform::GridPoint;

constexpr float FrameTime = 1.0f / 60.0f;

// A rule set that bakes the swap way, answers every move question as told and, in the pass after
// each move, destroys the cells of its table's next entry (every other pass destroys nothing).
class ScriptedRules final : public LevelGameplay {
public:
    // One entry per move, taken in order. Moves past the end of the table destroy nothing.
    std::vector<std::vector<GridPoint>> hits;
    // The answer to the question whether a move exists, whatever chips lie on the board. False
    // makes every layout look stuck, which is how the shuffle is driven to failure.
    bool movesLeft = true;
    // Raised by Play just before OnNextTurn and lowered by the pass that uses it, so later passes
    // of the same turn destroy nothing and the board can settle.
    bool hitPending = false;
    std::size_t nextHit = 0;

    std::unique_ptr<ColorBake> GetColorBake() const override { return std::make_unique<MatchThreeColorBake>(); }
    bool IsThereAnyPotentialTurns() override { return movesLeft; }
    Kovrel::Routine Matching() override {
        if (!hitPending || nextHit >= hits.size())
            co_return;
        hitPending = false;
        // The date moves on before the hits, so the whole group is hit under the new date.
        ++matchDate;
        HitContext::Group group;
        // A point without a slot is left out of the group, so the table may name cells that the
        // board lacks.
        for (auto point : hits[nextHit])
            if (auto slot = slots->Get(point))
                group.push_back(slot);
        ++nextHit;
        // One context serves the whole group, so its cells count as one match and not as separate
        // hits.
        auto context = HitContext::Create(*Context(), group, HitReason::Matching);
        for (auto& slot : group)
            slot->HitAndScore(context);
    }
};

// Complete once the score reaches its target.
class ScoreGoal final : public LevelExtension, public ILevelGoal, public IFailReason {
public:
    int target = 0;
    // Not complete while the gameplay or its score is missing. A target of 0 would be met by a
    // score of 0, which is why Play adds the goal only for a positive target.
    bool IsComplete() override { return gameplay() && gameplay()->score && gameplay()->score->Value() >= target; }
    bool IsFailed() override { return false; }
    std::string GetFailReason() override { return "Score " + std::to_string(target) + " points"; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

// The catalog belongs to the application and Play runs several times in one process, so the flag
// keeps the types from being registered again. The rules' name has to match the "type" given in
// Storage.
void RegisterOnce() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    auto& catalog = Kovrel::Utilities::TypeCatalog::Application();
    auto& module = catalog.AddModule("Pindlewood.Tests.Headless", {"Pindlewood"});
    catalog.Register<ScriptedRules, LevelGameplay>(module, "HeadlessTests.ScriptedRules");
    catalog.Register<ScoreGoal, LevelExtension, ILevelGoal, IFailReason>(module, "HeadlessTests.ScoreGoal");
}

// The shipped plain chip, generator and physic beside the stub rule set.
const char* const Storage = R"( {
	{"type":"KMatchThree.Core.ItemColorPalette","ID":"DefaultPalette","storageElementFlags":"2",
	 "color":{"231.76.60.255","46.204.113.255","52.152.219.255","241.196.15.255"}},
	{"type":"KMatchThree.Core.SimpleChip","ID":"SimpleChip","storageElementFlags":"2","body":"Chip",
	 "scoreReward":"20","destroyingDelay":"0.2"},
	{"type":"KMatchThree.Core.DefaultChipGenerator","ID":"DefaultChipGenerator","body":"Generator"},
	{"type":"KMatchThree.Core.RealisticChipPhysic","ID":"RealisticChipPhysic","acceleration":"20","speedMax":"17",
	 "speedInitial":"4","bouncing":"1","impulsMin":"0.5","impulsMax":"6",
	 "landBouncing":{"type":"KMatchThree.Core.ExplosionParameters","radius":"1.5","force":"1.5"}},
	{"type":"HeadlessTests.ScriptedRules","ID":"Rules","hintDelay":"0",
	 "shuffleFailReason":{"type":"Platform.LocalizedString","text":"No layout has a move"}}
})";

// Looks its contents up by ID, so the storage must be loaded first. The names for gameplay and
// physic are IDs from that storage too.
std::shared_ptr<Level> FixtureLevel() {
    auto level = std::make_shared<Level>();
    level->size = GridPoint(5, 5);
    level->gamePlay = "Rules";
    level->physic = "RealisticChipPhysic";
    // With a fixed seed two runs can be compared cell by cell.
    level->randomSeed = 4242;
    auto layer = std::make_shared<AllSlotsLayer>();
    layer->isDefault = true;
    level->layers.push_back(layer);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            auto slot = std::make_shared<SlotInfo>(GridPoint(x, y));
            slot->AddContent(std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("SimpleChip")));
            // Chips fall towards y = 0, so row 4 is the top and each of the five columns gets one
            // generator there.
            if (y == 4)
                slot->AddContent(
                    std::make_shared<ContentInfo>(LevelContent::GetItem<LevelContent>("DefaultChipGenerator")));
            level->slots.push_back(slot);
        }
    return level;
}

// What a run leaves to compare: the started tasks as "name@frame", the board's rows from the top
// down, and how the level ended.
struct Outcome {
    std::vector<std::string> trace;
    std::vector<std::string> board;
    int score = 0;
    int turns = 0;
    bool complete = false;
    bool failed = false;
    std::optional<std::string> reason;
};

// Builds the level in a puzzle space with its pipeline, starts it and plays: each time the
// gameplay waits for a move, one move is made, until the level ends or `moves` are used.
Outcome Play(bool movesLeft, int goalScore, int moves) {
    RegisterOnce();
    LevelContent::storage().LoadText(Storage);
    // Frame numbers go into the trace, so the count must start afresh or the second run's trace
    // would differ from the first.
    Platform::EngineTime::Current().Reset();
    // The fail reason is read back from this label, so it has to exist before the level can fail.
    auto label = Platform::SceneObject::Create("Reason");
    auto reasonLabel = std::make_shared<Platform::LabelTemplate>();
    reasonLabel->SetID(LevelGameplay::FailReasonLabel);
    label->AddComponent(reasonLabel);

    auto space = std::make_shared<PuzzleSpace>();
    auto script = std::make_shared<LevelScriptOrdered>();
    script->ID = "Headless";
    auto settings = std::make_shared<FixedSizeColorSettings>();
    // Four colours, as many as the palette in Storage holds.
    settings->count = 4;
    script->colorSettings = settings;
    space->Context()->SetArgument<LevelScriptBase>(script);
    space->Add(std::make_shared<LevelScriptPipeline>());
    auto field = Field::Create(FixtureLevel(), space);
    space->Add(field);
    // Building is a routine. It is run to its end here, without frames, so that the gameplay
    // exists when it is read below.
    field->BuildStage().RunToEnd();

    Outcome outcome;
    auto rules = std::dynamic_pointer_cast<ScriptedRules>(field->gameplay);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // return below keeps the null pointer from being used.
    EXPECT_NE(rules, nullptr);
    if (!rules)
        return outcome;
    rules->movesLeft = movesLeft;
    // The cells go whatever their colours: three along the bottom, three up column 2, four along
    // the top, three up column 4.
    rules->hits = {{{0, 0}, {1, 0}, {2, 0}}, {{2, 1}, {2, 2}, {2, 3}}, {{0, 4}, {1, 4}, {2, 4}, {3, 4}},
                   {{4, 0}, {4, 1}, {4, 2}}};
    if (goalScore > 0) {
        auto goal = std::make_shared<ScoreGoal>();
        goal->target = goalScore;
        field->AddContent(goal);
    }
    // Added before Start so that the first task is traced as well. The handler refers to locals of
    // Play, and the space is destroyed before they go.
    field->events->onStartTask += [&](const std::shared_ptr<LevelGameplayTask>& task) {
        outcome.trace.push_back(task->ToString() + "@" + std::to_string(Platform::EngineTime::Current().FrameCount()));
    };
    field->Start();
    int made = 0;
    // Stops at 3000 frames, 50 seconds of play at 1/60, so a level that never ends shows up as
    // failed checks and not as a hang.
    for (int frame = 0; frame < 3000 && !rules->IsLevelComplete() && !rules->IsLevelFailed(); ++frame) {
        if (rules->IsWaitingForPlayerTurn() && made < moves) {
            ++made;
            // Armed before the turn begins, so that the turn's first pass finds it.
            rules->hitPending = true;
            rules->OnNextTurn();
        }
        // The clock goes first, so whatever the space runs in this step reads the new frame's time
        // and number.
        Platform::EngineTime::Current().Advance(FrameTime);
        space->Step(FrameTime);
        Platform::ClipPlayer::AdvanceAll(FrameTime);
    }
    // Top row first, so a printed outcome reads like the board.
    for (int y = 4; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
            auto slot = field->slots->Get(GridPoint(x, y));
            auto color = slot ? slot->GetCurrentColor() : ItemColorInfo::None;
            // Colour 0 becomes 'a' and colour 3 becomes 'd'. A dot means no slot or no known
            // colour.
            row += color.IsKnown() ? static_cast<char>('a' + color.ID) : '.';
        }
        outcome.board.push_back(row);
    }
    // A missing score gives -1, which cannot be mistaken for a score of 0.
    outcome.score = rules->score ? rules->score->Value() : -1;
    outcome.turns = rules->Turns();
    outcome.complete = rules->IsLevelComplete();
    outcome.failed = rules->IsLevelFailed();
    // Read while the label still exists, as it is destroyed just below.
    outcome.reason = reasonLabel->GetValue("value");
    space->Destroy();
    label->Destroy();
    LevelContent::storage().Reload();
    return outcome;
}

TEST(HeadlessLevel, AStubGoalIsReachedByScriptedMovesTheSameWayEveryRun) {
    auto first = Play(true, 60, 10);
    EXPECT_TRUE(first.complete);
    EXPECT_FALSE(first.failed);
    EXPECT_GE(first.score, 60);
    EXPECT_GE(first.turns, 1);
    // Every destroyed cell was refilled.
    for (auto& row : first.board)
        EXPECT_EQ(row.find('.'), std::string::npos) << row;
    ASSERT_GE(first.trace.size(), 6u);
    // The frame number is cut off, so "WaitTask@120" is compared as "WaitTask": the level ends
    // while it waits for a move.
    EXPECT_EQ(first.trace.back().substr(0, first.trace.back().find('@')), "WaitTask");

    auto second = Play(true, 60, 10);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_EQ(second.board, first.board);
    EXPECT_EQ(second.score, first.score);
    EXPECT_EQ(second.turns, first.turns);
}

TEST(HeadlessLevel, ABoardThatNoShuffleMendsFailsWithTheShufflesReason) {
    auto first = Play(false, 60, 10);
    EXPECT_TRUE(first.failed);
    EXPECT_FALSE(first.complete);
    // The text is the shuffleFailReason from Storage and not the goal's own "Score 60 points",
    // though the goal is unmet as well.
    EXPECT_EQ(first.reason, std::optional<std::string>("No layout has a move"));
    EXPECT_EQ(first.turns, 0);
    auto second = Play(false, 60, 10);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_EQ(second.board, first.board);
}

} // namespace
