#include "board/Field.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplayTask.h"
#include "board/LevelWorld.h"
#include "board/Slots.h"
#include "board/PuzzleSimulation.h"
#include "board/Score.h"
#include "board/Slot.h"
#include "level/BombChipBase.h"
#include "level/BombsBooster.h"
#include "level/LevelBooster.h"
#include "level/LevelLives.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "platform/VirtualScrollList.h"
#include "serialization/Serializator.h"
#include "tests/level/LevelFlowFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

// The road of one level through the puzzle space and its script: start, build, play, completion
// or failure, restart, and the pages, lives, best scores and coins along it.
namespace FlowTests {

using namespace KMatchThree::Core;
namespace {

bool Contains(const std::vector<std::string>& trace, const std::string& page) {
    return std::any_of(trace.begin(), trace.end(),
                       [&](auto& entry) { return entry.rfind(page + "@", 0) == 0; });
}

// The pages in the order they became current, without their frames.
std::vector<std::string> Pages(const std::vector<std::string>& trace) {
    std::vector<std::string> pages;
    for (auto& entry : trace)
        pages.push_back(entry.substr(0, entry.find('@')));
    return pages;
}

TEST(LevelFlow, ALevelRunsFromTryToStartToTheCompletePageAndStoresOnlyABetterScore) {
    FlowWorld world;
    world.AddStars({1, 2, 2, 3});
    auto script = world.MakeScript();
    ASSERT_TRUE(PuzzleSpace::TryToStart(script));
    EXPECT_EQ(world.locks, 1);
    EXPECT_TRUE(world.locked);
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentField() != nullptr; }));
    std::weak_ptr<Field> firstField = world.CurrentField();
    std::weak_ptr<Platform::PlaySpace> firstSpace = PuzzleSpace::Current();

    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    EXPECT_EQ(Pages(world.pageTrace), (std::vector<std::string>{"Loading", "Field", "LevelComplete"}));
    EXPECT_EQ(world.unlocks, 1);
    EXPECT_EQ(world.burns, 0);
    EXPECT_FALSE(world.locked);
    // One move reached the goal; the four left became the bonus.
    EXPECT_EQ(MovesBonus::runs, 4);
    EXPECT_FALSE(firstField.lock() && firstField.lock()->IsAlive());
    auto score = PuzzleSpace::Current()->Context()->GetMember<Score>();
    ASSERT_NE(score, nullptr);
    EXPECT_GE(score->Value(), 100);
    EXPECT_LT(score->Value(), 200);
    EXPECT_EQ(world.bestScores["Flow/Flow_1"], score->Value());
    EXPECT_EQ(world.dirtyMarks, 1);
    // Stars 1 and 2 (two objects of star 2, together), a quarter second apart.
    ASSERT_EQ(world.starAwards.size(), 3u);
    EXPECT_EQ(world.starAwards[1], world.starAwards[2]);
    EXPECT_NEAR(world.starAwards[1] - world.starAwards[0], 0.25, FrameTime + 1e-9);

    // The same level again from the same script: built afresh, the same score stores nothing,
    // and nothing of the first play stays alive.
    ASSERT_TRUE(PuzzleSpace::TryToStart(script));
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentField() != nullptr; }));
    EXPECT_NE(world.CurrentField(), firstField.lock());
    world.Frame();
    EXPECT_TRUE(firstField.expired());
    EXPECT_TRUE(firstSpace.expired());
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 200; }));
    EXPECT_EQ(world.dirtyMarks, 1);
    EXPECT_EQ(world.locks, 2);
    EXPECT_EQ(world.unlocks, 2);
}

// The map hands the catalogue's header to the level: the launch completes it from its text, the
// next play of the same header builds afresh, and a text that cannot be read costs no life.
TEST(LevelFlow, ALevelStartedFromItsHeaderLoadsItsFileAndADamagedFileCostsNoLife) {
    FlowWorld world;
    const std::string text = Kovrel::Serialization::Serializator::ToRaw(world.MakeScript().get());
    auto header = LevelScriptBase::Load<LevelScriptOrdered>(text, true);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->IsPreview());
    ASSERT_TRUE(PuzzleSpace::TryToStart(header));
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentField() != nullptr; }));
    EXPECT_FALSE(header->IsPreview());
    std::weak_ptr<Field> first = world.CurrentField();
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    ASSERT_TRUE(PuzzleSpace::TryToStart(header));
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 200; }));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(world.locks, 2);
    EXPECT_EQ(world.unlocks, 2);

    auto damaged = LevelScriptBase::Load<LevelScriptOrdered>(text, true);
    ASSERT_NE(damaged, nullptr);
    damaged->raw = "not a level";
    ASSERT_TRUE(PuzzleSpace::TryToStart(damaged));
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "Map"; }));
    EXPECT_EQ(PuzzleSpace::Current(), nullptr);
    EXPECT_FALSE(world.locked);
    EXPECT_EQ(world.locks, 3);
    EXPECT_EQ(world.burns, 0);
}

TEST(LevelFlow, AFailedLevelBurnsItsLifeLocksTheNextAndARetryPlaysOnThatLock) {
    FlowWorld world;
    auto script = world.MakeScript({.movesLeft = false});
    ASSERT_TRUE(PuzzleSpace::TryToStart(script));
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "LevelFailed"; }));
    EXPECT_EQ(world.burns, 1);
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(world.locks, 2);
    EXPECT_TRUE(world.locked);
    std::weak_ptr<Field> failed = world.CurrentField();
    ASSERT_TRUE(world.RunUntil([&] { return !world.CurrentField(); }));
    // The completion node of a goal level never went on.
    EXPECT_EQ(world.coins, 0);

    auto before = PuzzleSpace::Current();
    PuzzleSpace::Restart();
    before.reset();
    world.movesLeft = true;
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentField() && world.CurrentPage() == "Field"; }));
    EXPECT_EQ(world.loseLifeWarnings, 0);
    EXPECT_EQ(world.burns, 1);
    EXPECT_EQ(world.locks, 2);
    EXPECT_TRUE(world.locked);
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    EXPECT_EQ(world.unlocks, 1);
    EXPECT_TRUE(failed.expired());
}

TEST(LevelFlow, StartingWithoutALifeOrInSilentModeMakesNoSpace) {
    FlowWorld world;
    auto script = world.MakeScript();
    world.silent = true;
    EXPECT_FALSE(PuzzleSpace::TryToStart(script));
    EXPECT_EQ(world.locks, 0);
    EXPECT_EQ(world.noLifePopups, 0);
    world.silent = false;
    world.lives = 0;
    EXPECT_FALSE(PuzzleSpace::TryToStart(script));
    EXPECT_EQ(world.noLifePopups, 1);
    EXPECT_EQ(world.locks, 0);
    EXPECT_EQ(PuzzleSpace::Current(), nullptr);
    // Without a life system levels are free.
    world.livesActive = false;
    EXPECT_TRUE(PuzzleSpace::TryToStart(script));
    EXPECT_NE(PuzzleSpace::Current(), nullptr);
}

TEST(LevelFlow, ARestartSpendsTheLockedLifeAndWithoutAnotherKeepsThePlayerInTheLevel) {
    FlowWorld world;
    world.lives = 2;
    auto script = world.MakeScript();
    ASSERT_TRUE(PuzzleSpace::TryToStart(script));
    auto waiting = [&] { return world.Rules() && world.Rules()->IsWaitingForPlayerTurn(); };
    ASSERT_TRUE(world.RunUntil(waiting, 3000, false));

    // Declined: nothing changes.
    world.acceptLoseLife = false;
    auto first = PuzzleSpace::Current();
    PuzzleSpace::Restart();
    world.Frame(false);
    EXPECT_EQ(world.loseLifeWarnings, 1);
    EXPECT_EQ(PuzzleSpace::Current(), first);
    EXPECT_TRUE(world.locked);

    // Accepted with a life left: the life is spent and the level starts again on a new lock.
    world.acceptLoseLife = true;
    PuzzleSpace::Restart();
    ASSERT_TRUE(world.RunUntil([&] { return PuzzleSpace::Current() != first; }, 100, false));
    EXPECT_EQ(world.burns, 1);
    EXPECT_EQ(world.locks, 2);
    ASSERT_TRUE(world.RunUntil(waiting, 3000, false));

    // Accepted with the last life: the no-life popup, and the space stays.
    auto second = PuzzleSpace::Current();
    PuzzleSpace::Restart();
    world.Frame(false);
    world.Frame(false);
    EXPECT_EQ(world.burns, 2);
    EXPECT_EQ(world.lives, 0);
    EXPECT_EQ(world.noLifePopups, 1);
    EXPECT_EQ(PuzzleSpace::Current(), second);
    EXPECT_NE(world.CurrentField(), nullptr);
}

// "Next" goes on to the following level of the world and, after its last, ends on the map; a
// close that the player declines in the lose-life popup keeps the level, an accepted one spends
// the life and ends on the map.
TEST(LevelFlow, NextLevelGoesOnInTheWorldAndAClosePassesTheLoseLifeWarning) {
    FlowWorld world;
    auto first = world.MakeScript();
    auto second = world.MakeScript();
    second->ID = "Flow_2";
    second->order = 2;
    struct Worlds {
        std::vector<std::shared_ptr<LevelWorld>> saved = LevelWorld::all();
        ~Worlds() { LevelWorld::all() = saved; }
    } worlds;
    auto flow = std::make_shared<LevelWorld>("Flow");
    flow->levels = {first, second};
    LevelWorld::all() = {std::make_shared<LevelWorld>("Other"), flow};
    auto played = [] {
        auto space = PuzzleSpace::Current();
        return space ? space->Context()->GetArgument<LevelScriptBase>() : nullptr;
    };

    ASSERT_TRUE(PuzzleSpace::TryToStart(first));
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    EXPECT_EQ(PuzzleSpace::GetNextLevel(), second);
    PuzzleSpace::NextLevel();
    ASSERT_TRUE(world.RunUntil([&] { return played() == second; }));
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 200; }));
    EXPECT_EQ(PuzzleSpace::GetNextLevel(), nullptr);
    PuzzleSpace::NextLevel();
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "Map"; }));
    EXPECT_EQ(PuzzleSpace::Current(), nullptr);
    EXPECT_EQ(world.locks, 2);

    ASSERT_TRUE(PuzzleSpace::TryToStart(first));
    auto waiting = [&] { return world.Rules() && world.Rules()->IsWaitingForPlayerTurn(); };
    ASSERT_TRUE(world.RunUntil(waiting, 3000, false));
    auto space = PuzzleSpace::Current();
    world.acceptLoseLife = false;
    PuzzleSpace::Close();
    world.Frame(false);
    EXPECT_EQ(world.loseLifeWarnings, 1);
    EXPECT_EQ(PuzzleSpace::Current(), space);
    EXPECT_TRUE(world.locked);
    world.acceptLoseLife = true;
    PuzzleSpace::Close();
    ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "Map"; }, 600, false));
    EXPECT_EQ(PuzzleSpace::Current(), nullptr);
    EXPECT_EQ(world.burns, 1);
}

TEST(LevelFlow, ANoMovesCompletionOfAFailedLevelSkipsTheBonusAndEndsOnTheCompletePage) {
    FlowWorld world;
    auto script = world.MakeScript(
        {.goal = 0, .movesLeft = false, .completeType = LevelCompleteNode::CompleteType::NoMoves});
    ASSERT_TRUE(PuzzleSpace::TryToStart(script));
    ASSERT_TRUE(world.RunUntil([&] { return world.coins == 100; }));
    EXPECT_EQ(MovesBonus::runs, 0);
    EXPECT_EQ(world.burns, 1);
    EXPECT_TRUE(Contains(world.pageTrace, "LevelFailed"));
    EXPECT_EQ(world.CurrentPage(), "LevelComplete");
    // A score of 0 is no better than none.
    EXPECT_TRUE(world.bestScores.empty());
    EXPECT_EQ(world.dirtyMarks, 0);
    EXPECT_EQ(world.CurrentField(), nullptr);
}

// Reads a millisecond further on at every reading, so that a gate of real time opens within a
// frame of tight work.
class TickingClock final : public Kovrel::IClock {
public:
    double Now() const override { return now += 0.001; }

private:
    mutable double now = 0;
};

TEST(LevelFlow, FastForwardPlaysTheBonusInForcedStepsAndSlidesTheFieldOutOnce) {
    struct Outcome {
        int framesAtSpeed = 0;
        int forcedFrames = 0;
        int slides = 0;
        bool simulated = false;
    };
    auto play = [](bool press) {
        Outcome outcome;
        FlowWorld world;
        TickingClock ticking;
        Kovrel::MonotonicClockOverride clock(ticking);
        auto buttonObject = Platform::SceneObject::Create("FastForward");
        auto button = std::make_shared<Platform::ActionButton>();
        button->SetID(LevelCompleteNode::FastForwardButton);
        buttonObject->AddComponent(button);
        auto script = world.MakeScript({.moves = 12});
        EXPECT_TRUE(PuzzleSpace::TryToStart(script));
        EXPECT_TRUE(world.RunUntil([&] { return world.CurrentField() != nullptr; }));
        EXPECT_FALSE(buttonObject->ActiveSelf());
        EXPECT_TRUE(world.RunUntil([&] { return MovesBonus::runs == 1; }));
        EXPECT_TRUE(buttonObject->ActiveSelf());
        auto space = PuzzleSpace::Current();
        auto field = world.CurrentField();
        if (!space || !field)
            return outcome;
        if (press) {
            EXPECT_TRUE(button->Click());
        }
        for (int frame = 0; frame < 3000 && world.coins == 0; ++frame) {
            double before = space->Clock().Time();
            world.Frame();
            double advanced = space->Clock().Time() - before;
            if (space->Clock().Scale() == LevelCompleteNode::FastForwardScale && MovesBonus::runs < 11)
                ++outcome.framesAtSpeed;
            // More space time than one frame gives, even at 15 times: forced steps.
            if (advanced > 1.5 * FrameTime * LevelCompleteNode::FastForwardScale)
                ++outcome.forcedFrames;
        }
        outcome.simulated = std::dynamic_pointer_cast<FastForwardSimulation>(field->simulation()) != nullptr;
        outcome.slides = world.animationStarts;
        EXPECT_EQ(MovesBonus::runs, 11);
        EXPECT_EQ(world.coins, 100);
        EXPECT_FALSE(buttonObject->ActiveSelf());
        buttonObject->Destroy();
        return outcome;
    };
    auto normal = play(false);
    auto fast = play(true);
    EXPECT_FALSE(normal.simulated);
    EXPECT_EQ(normal.forcedFrames, 0);
    EXPECT_TRUE(fast.simulated);
    EXPECT_GE(fast.forcedFrames, 1);
    // The ten runs left took a few frames once at speed.
    EXPECT_LE(fast.framesAtSpeed, 30);
    // The areas' blend at the opening, the slide in and the slide out: the fast-forward's slide
    // out is the only one.
    EXPECT_EQ(normal.slides, 3);
    EXPECT_EQ(fast.slides, 3);
}

// The level booster page: the set's boosters are listed; a selected one is placed in the space
// when the player goes on, turns chips into bombs and spends one item after them.
TEST(LevelBoosters, ThePageListsTheSetsBoostersAndPlacesOnlyTheSelectedOnes) {
    for (bool select : {true, false}) {
        SCOPED_TRACE(select ? "selected" : "nothing selected");
        FlowWorld world;
        world.items["Bombs"] = 2;
        ScriptOptions options;
        options.levelBoosters = {"Bombs"};
        auto script = world.MakeScript(options);
        ASSERT_TRUE(PuzzleSpace::TryToStart(script));
        ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "Boosters"; }, 3000, false));
        auto list = Platform::TaggedBehaviour::FindByTag<Platform::VirtualScrollList>(LevelBooster::ListTag).front();
        ASSERT_EQ(list->Items().size(), 1u);
        auto booster = std::dynamic_pointer_cast<BombsBooster>(list->Items().front());
        ASSERT_NE(booster, nullptr);
        EXPECT_EQ(booster->GetID(), "Bombs");
        // The page waits for the player.
        world.Frame(false);
        EXPECT_EQ(world.CurrentPage(), "Boosters");
        if (select)
            booster->OnClick();
        EXPECT_EQ(booster->selected, select);
        Platform::TaggedBehaviour::FindByTag<Platform::ActionButton>(LevelBooster::ContinueTag).front()->Click();
        ASSERT_TRUE(world.RunUntil([&] { return world.CurrentPage() == "Field" && world.Rules() &&
                                                world.Rules()->IsWaitingForPlayerTurn(); }, 3000, false));
        if (select) {
            ASSERT_TRUE(world.RunUntil([&] { return world.items["Bombs"] == 1; }, 3000, false));
        }
        int bombs = 0;
        for (auto& [coordinate, slot] : world.CurrentField()->slots->all)
            bombs += std::dynamic_pointer_cast<BombChipBase>(slot->GetCurrentContent()) != nullptr;
        EXPECT_EQ(bombs, select ? 2 : 0);
        EXPECT_EQ(world.items["Bombs"], select ? 1 : 2);
        EXPECT_EQ(booster->puzzleSpace(), select ? PuzzleSpace::Current() : nullptr);
    }
}

} // namespace
} // namespace FlowTests
