#pragma once

#include "board/Chip.h"
#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/LevelEvents.h"
#include "board/LevelGameplay.h"
#include "board/Score.h"
#include "board/SlotContent.h"
#include "board/SlotContentInterfaces.h"
#include "level/PuzzleSpace.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A stub rule set and a small board for the tests of the turn loop: the rule set takes matching
// pool tickets from a table (one entry per pass), answers the move and match questions through
// functions the test sets, and counts hints. The board traces every task the loop starts.
namespace TurnTests {

using KMatchThree::Field;
using KMatchThree::LevelEvents;
using KMatchThree::LevelScriptEvents;
using KMatchThree::Core::Chip;
using KMatchThree::Core::ItemColorInfo;
using KMatchThree::Core::LevelGameplay;
using KMatchThree::Core::PuzzleSpace;
using KMatchThree::Core::Score;

// Exact in binary: sixteen frames make one second.
constexpr float Dt = 0.0625f;

void PrepareOnce();

class StubGameplay : public LevelGameplay {
public:
    // Tickets taken by each matching pass in turn; later passes take none.
    std::vector<int> tickets;
    // How many frames each ticket is held.
    int ticketFrames = 1;
    int passes = 0;
    std::function<bool()> potentialTurns = [] { return true; };
    std::function<bool()> solutions = [] { return false; };
    int hintsShown = 0;
    int hintsHidden = 0;

    Kovrel::Routine Matching() override;
    bool IsThereAnyPotentialTurns() override { return potentialTurns(); }
    bool IsThereAnySolutions() override { return solutions(); }
    void ShowHint() override { ++hintsShown; }
    void HideHint() override { ++hintsHidden; }
};

// A shuffleable chip of one colour.
class TurnChip : public KMatchThree::Core::DestroyableContent<Chip>,
                 public KMatchThree::Core::IColored,
                 public KMatchThree::Core::IShuffled {
public:
    ItemColorInfo colorInfo() const override { return Chip::colorInfo(); }
    void SetColorInfo(const ItemColorInfo& value) override { Chip::SetColorInfo(value); }
};

// A goal whose answers the test sets.
class StubGoal : public KMatchThree::Core::LevelExtension,
                 public KMatchThree::Core::ILevelGoal,
                 public KMatchThree::Core::IFailReason {
public:
    bool complete = false;
    bool failed = false;
    std::string reason;
    bool IsComplete() override { return complete; }
    bool IsFailed() override { return failed; }
    std::string GetFailReason() override { return reason; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

// A move limit of `moves` turns.
class StubLimitation : public KMatchThree::Core::LevelScriptExtension, public KMatchThree::Core::ILevelLimitation {
public:
    int moves = 0;
    bool AllowToMove() const override { return moves > 0; }
    void OnBonusCreated() override { --moves; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

// A field of the stub rule set in a puzzle space with its score. Each letter of the rows (top row
// first) is a slot holding a chip of colour letter - 'a'; '.' an empty slot; ' ' no slot.
struct TurnBoard {
    explicit TurnBoard(const std::vector<std::string>& rows = {}, std::int64_t seed = 7);
    ~TurnBoard();
    TurnBoard(const TurnBoard&) = delete;
    TurnBoard& operator=(const TurnBoard&) = delete;

    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<LevelScriptEvents> scriptEvents = std::make_shared<LevelScriptEvents>();
    std::shared_ptr<Score> score;
    std::shared_ptr<Field> field;
    std::shared_ptr<StubGameplay> gameplay;
    // The kinds of the tasks started, in order.
    std::vector<std::string> trace;

    LevelEvents& events() const { return *field->events; }
    std::shared_ptr<KMatchThree::Core::Slot> At(int x, int y) const;
    std::shared_ptr<TurnChip> ChipAt(int x, int y) const;
    // The board as rows of colour letters, as the constructor takes them.
    std::vector<std::string> Rows() const;

    // Starts the gameplay, two frames into the level.
    void Start();
    // One frame as the game runs it: engine time, the space with its field, the clips.
    void Frame();
    void Frames(int count);
    // Frames until the condition holds, at most `limit`; false when it never did.
    bool RunUntil(const std::function<bool()>& condition, int limit = 600);

private:
    int width = 0;
    int height = 0;
};

} // namespace TurnTests
