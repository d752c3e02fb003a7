#pragma once

#include "board/Field.h"
#include "board/GameplayInterfaces.h"
#include "board/LevelContent.h"
#include "board/LevelEvents.h"
#include "board/Score.h"
#include "level/MatchThreeGameplay.h"
#include "level/PuzzleSpace.h"
#include "platform/SideFlags.h"
#include "platform/TouchTracker.h"
#include "utility/GridPoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A swap level built the way the game builds one, from a level record drawn as rows of letters
// (top row first), on a small catalogue of its own: the swap rule set "Rules" (a combination of
// four of any shape makes a "Bomb", two bombs mix into "BombMix"), plain chips worth 10, area bombs
// worth 50 that a swap or a second tap sets off (both with the shipped bodies, so their clips play),
// the straight physic and the default generator. Lined, jumping and node bombs ("Lined", "LinedV",
// "Jumping", "ColorBomb", "ColorNode"), their mixes and a line-breaking "Stone" are there to be
// placed by tests.
//
//   'a'..'f'  a plain chip of colour 0..5        'A'..'F'  an area bomb of that colour
//   '*'       a plain chip of the universal colour '?'     a plain chip the bake colours
//   '.'       an empty slot                      ' '       no slot
//
// Frames are stepped as the game steps them, 1/16 s each (exact in binary).
namespace SwapTests {

using KMatchThree::Field;
using KMatchThree::Core::MatchThreeGameplay;
using KMatchThree::Core::PuzzleSpace;
using KMatchThree::Core::Slot;

constexpr float Dt = 0.0625f;

// Loads the catalogue (again), with `extraItems` (prototype blocks separated by commas) after its
// own, and registers the test kinds once.
void LoadCatalogue(const std::string& extraItems = {});

// A goal that is reached once the score has reached `target`.
class ScoreGoal : public KMatchThree::Core::LevelExtension, public KMatchThree::Core::ILevelGoal {
public:
    int target = 0;
    std::shared_ptr<KMatchThree::Core::Score> score;
    bool IsComplete() override { return score && score->Value() >= target; }
    bool IsFailed() override { return false; }
    std::shared_ptr<Platform::EntityBody> EmitBody() override { return nullptr; }
};

struct SwapLevelOptions {
    std::int64_t seed = 7;
    // The rule set: "Rules" swaps; "ChainRules" draws chains (a six-chain at least three wide and
    // less tall makes a "Lined", at least three tall a "LinedV", four make a "Bomb"; two bombs
    // mix); "TapRules" taps groups (five over three columns in one row make a "Lined", four over
    // two rows and two columns a "Bomb"; a bomb and a lined bomb mix).
    std::string rules = "Rules";
    // A default generator over every slot of the top row.
    bool generators = false;
    // Without animations, effects and waits.
    bool fastForward = false;
    // Prototype blocks added to the catalogue (see LoadCatalogue).
    std::string extraItems = {};
};

// The overlay sprite a content's body shows (or is fading to), or none.
std::shared_ptr<Platform::Sprite> OverlayOf(const std::shared_ptr<KMatchThree::Core::SlotContent>& content);

class SwapLevel {
public:
    explicit SwapLevel(const std::vector<std::string>& rows, SwapLevelOptions options = {});
    ~SwapLevel();
    SwapLevel(const SwapLevel&) = delete;
    SwapLevel& operator=(const SwapLevel&) = delete;

    std::shared_ptr<PuzzleSpace> space = std::make_shared<PuzzleSpace>();
    std::shared_ptr<KMatchThree::LevelScriptEvents> scriptEvents = std::make_shared<KMatchThree::LevelScriptEvents>();
    std::shared_ptr<KMatchThree::Core::Score> score;
    std::shared_ptr<Field> field;
    // The swap rule set; none for the others, which Rules gives.
    std::shared_ptr<MatchThreeGameplay> gameplay;
    template <class T> std::shared_ptr<T> Rules() const { return std::dynamic_pointer_cast<T>(field->gameplay); }
    // The kinds of the tasks started, in order; the number of waits for a move begun.
    std::vector<std::string> trace;
    int waits = 0;

    KMatchThree::LevelEvents& events() const { return *field->events; }
    std::shared_ptr<Slot> At(int x, int y) const;
    std::shared_ptr<KMatchThree::Core::SlotContent> ContentAt(int x, int y) const;
    // The board in the letters of the constructor ('.' for an empty slot); a content being
    // destroyed shows as '-'.
    std::vector<std::string> Rows() const;

    // One matching pass of the rule set outside the turn loop, the pool open meanwhile; frames
    // are stepped only while the pass itself takes them (its gather, when animations are on).
    void MatchOnce();

    // The turn loop: starts the gameplay; frames; frames until the condition holds (at most
    // `limit`; false when it never did).
    void Start();
    void Frame();
    void Frames(int count);
    bool RunUntil(const std::function<bool()>& condition, int limit = 2000);
    // Frames until the gameplay waits for the player's move.
    bool RunUntilWaiting(int limit = 2000);
    // Frames until the gameplay waits for a move again, after the wait that stands now has ended.
    bool RunUntilNextWait(int limit = 2000);

    // Up to `turns` turns, each the swipe of the first move the search offers once the gameplay
    // waits for one; ends early when the level ends (or does not settle). The turns played.
    int PlayFirstMoves(int turns);

    // Touches of finger 0: a tap on a slot, a swipe from a slot towards a side (half a slot
    // further each frame until it is lifted).
    void Tap(int x, int y);
    void Swipe(int x, int y, Platform::SideFlags side);
    // Down on the first cell, one frame on each further cell, and up on the last unless told not
    // to lift.
    void Drag(const std::vector<Platform::GridPoint>& cells, bool lift = true);
    // One touch of finger 0 at a world position, and a frame.
    void Press(Platform::Vector2 world, Platform::TouchPhase phase);
    void Lift(Platform::Vector2 world);
    Platform::Vector2 WorldAt(int x, int y) const;
    // Parts two side-by-side slots at this and every later bake, as a wall between them does.
    void Wall(Platform::GridPoint a, Platform::GridPoint b);

private:
    Platform::Vector2 WorldOf(const std::shared_ptr<Slot>& slot) const;
    int width = 0;
    int height = 0;
};

} // namespace SwapTests
