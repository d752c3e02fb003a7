#pragma once

#include "board/GameplayInterfaces.h"
#include "board/Level.h"
#include "board/LevelContent.h"
#include "board/LevelGameplay.h"
#include "board/LevelScriptOrdered.h"
#include "level/BuildLevelNode.h"
#include "level/ICompleteBonus.h"
#include "level/ILevelCompleteStar.h"
#include "level/LevelCompleteNode.h"
#include "level/PuzzleSpace.h"
#include "platform/TaggedBehaviour.h"
#include "utility/IClock.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Whole levels launched headless through the puzzle space: a 5 x 5 board of the shipped plain
// chip under a rule set that destroys cells from a table after each move, a score goal, a move
// limit and a completion bonus that spends one move per run; the pages of the level flow; the
// life system, the save data and the coins in test forms that count what is asked of them; and
// the monotonic clock stepped with the frames. Every run plays the same.
namespace FlowTests {

using KMatchThree::Field;
using KMatchThree::Core::BuildLevelNode;
using KMatchThree::Core::ICompleteBonus;
using KMatchThree::Core::ILevelCompleteStar;
using KMatchThree::Core::ILevelGoal;
using KMatchThree::Core::ILevelLimitation;
using KMatchThree::Core::LevelCompleteNode;
using KMatchThree::Core::LevelContent;
using KMatchThree::Core::LevelExtension;
using KMatchThree::Core::LevelGameplay;
using KMatchThree::Core::LevelScriptBase;
using KMatchThree::Core::LevelScriptExtension;
using KMatchThree::Core::LevelScriptOrdered;
using KMatchThree::Core::PuzzleSpace;

constexpr float FrameTime = 1.0f / 60.0f;

class ScriptedRules final : public LevelGameplay {
public:
    bool movesLeft = true;
    bool hitPending = false;
    // The bonus set off a bomb: the next pass waits for it to go off.
    bool explosionPending = false;
    std::size_t nextHit = 0;
    static const std::vector<std::vector<Platform::GridPoint>>& Hits();

    Kovrel::Routine Matching() override;
    bool IsThereAnyPotentialTurns() override { return movesLeft; }
};

// Complete once the score reaches its target; 0 never completes.
class ScoreGoal final : public LevelExtension, public ILevelGoal {
public:
    int target = 60;
    bool IsComplete() override;
    bool IsFailed() override { return false; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

class MoveLimit final : public LevelScriptExtension, public ILevelLimitation {
public:
    int moves = 5;
    bool AllowToMove() const override { return moves > 0; }
    void OnBonusCreated() override { --moves; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

// Each run spends one move, scores 10 and sends the turn loop round once more, with a bomb that
// goes off for a few frames of the field in its matching pass.
class MovesBonus final : public LevelExtension, public ICompleteBonus {
public:
    static constexpr int ExplosionFrames = 20;
    inline static int runs = 0;
    bool IsComplete() override;
    Kovrel::Routine Logic() override;
    std::string FeedbackText() const override { return "Bonus"; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

// A star of the complete page that records when it was awarded (monotonic seconds).
class TestStar final : public Platform::ComponentOf<TestStar, Platform::TaggedBehaviour>,
                       public ILevelCompleteStar {
public:
    int number = 1;
    std::vector<double>* awards = nullptr;
    bool earned = false;
    int Number() const override { return number; }
    void Award() override;
    void No() override { earned = false; }
};

struct ScriptOptions {
    int goal = 60;
    int moves = 5;
    bool movesLeft = true;
    std::string bonus = "MovesBonus";
    LevelCompleteNode::CompleteType completeType = LevelCompleteNode::CompleteType::ReachGoals;
    // Without a completion node the flow ends at the build.
    bool completion = true;
    // The level boosters the script's booster set admits ("Bombs", "MoreBombs"); none: no set.
    std::vector<std::string> levelBoosters = {};
};

struct FlowWorld {
    FlowWorld();
    ~FlowWorld();
    FlowWorld(const FlowWorld&) = delete;
    FlowWorld& operator=(const FlowWorld&) = delete;

    // Lives.
    bool livesActive = true;
    int lives = 3;
    bool locked = false;
    int locks = 0, unlocks = 0, burns = 0;
    int noLifePopups = 0, loseLifeWarnings = 0;
    bool acceptLoseLife = true;
    // Save data, coins, silent mode.
    std::map<std::string, int> bestScores;
    int dirtyMarks = 0;
    int coins = 0;
    // Other inventory items (boosters) by ID.
    std::map<std::string, int> items;
    bool silent = false;
    // What the rules answer to the move question.
    bool movesLeft = true;
    // Page changes, as "page@frame".
    std::vector<std::string> pageTrace;
    std::vector<double> starAwards;
    // Frames at whose end a page animation (a field sliding in or out) had begun.
    int animationStarts = 0;
    std::int64_t frame = 0;

    Kovrel::ManualClock wall;

    std::shared_ptr<LevelScriptOrdered> MakeScript(const ScriptOptions& options = {});
    // The build node of a script.
    static std::shared_ptr<BuildLevelNode> BuildNode(const LevelScriptBase& script);
    std::shared_ptr<Field> CurrentField() const;
    std::shared_ptr<ScriptedRules> Rules() const;
    std::string CurrentPage() const;
    void AddStars(const std::vector<int>& numbers);

    // One frame as the game runs it; a move is made whenever the gameplay waits for one.
    void Frame(bool play = true);
    bool RunUntil(const std::function<bool()>& condition, int limit = 3000, bool play = true);

private:
    // Page changes are noted after the global routines and at the end of the frame.
    void NotePage();

    std::shared_ptr<Platform::SceneObject> ui;
    std::unique_ptr<Kovrel::MonotonicClockOverride> clockOverride;
    std::string lastPage;
    bool wasAnimating = false;
};

} // namespace FlowTests
