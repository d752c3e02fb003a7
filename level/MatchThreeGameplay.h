#pragma once

#include "board/LevelGameplay.h"
#include "board/MatchSolution.h"
#include "level/BombChipBase.h"
#include "level/RuleSetSupport.h"
#include "platform/SideFlags.h"
#include "platform/TouchTracker.h"
#include "serialization/ISerializable.h"
#include "utility/Event.h"
#include "utility/Generator.h"
#include "utility/GridPoint.h"
#include "utility/OrderedMap.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The swap rule set: the player swaps two neighbouring chips, and a match is three or more
// coloured contents of one colour in a straight line or, with squares on, a 2 x 2 square of one
// colour. Matching (MatchThreeGameplay.cpp) finds the matches of the board, keeps the largest of
// those that overlap, turns matches into bombs by the combination rules, hits and scores them
// and places the bombs. The player's side (MatchThreeControl.cpp) reads swipes and taps per
// finger, selects, swaps with its animation and swings back a swap that makes nothing, sets off
// bombs by a swap or a second tap, makes the mix of two special chips swapped onto each other,
// counts the turn, and searches the possible moves for the hint, the no-move check and the
// shuffle.
//
// The turn loop drives it: the matching task runs Matching inside an open matching pool, the
// wait task asks for moves and shows the hint; touch handlers run when the space's touch control
// raises its events, and every routine runs on the field's scheduler.
namespace KMatchThree::Core {

class ChipMix;
class ChipMixRecipe;
class ExplosionParameters;
class LevelGameplayTask;
class Slot;
class SlotContent;

class MatchThreeGameplay : public LevelGameplay {
public:
    using SolutionType = MatchSolution::Type;

    // One match found from one slot, and where its bomb goes.
    class Solution final : public MatchSolution {
    public:
        using Condition = std::function<bool(const std::shared_ptr<SlotContent>&)>;
        // Accepts every content.
        static const Condition NullCondition;

        Solution(const std::vector<std::shared_ptr<SlotContent>>& contents,
                 std::shared_ptr<Platform::SpaceContext> context, const std::shared_ptr<MatchThreeGameplay>& owner)
            : MatchSolution(contents, std::move(context)), owner(owner) {}

        // The slot that receives the match's bomb (an absent condition accepts every content):
        // once the bomb is chosen, a content of the last swap that meets the condition; a
        // square's own slot, or a random one of its contents; else the content nearest to all
        // the others that meet the condition. None when nothing qualifies.
        std::shared_ptr<Slot> GetCenteredSlot(const Condition& condition = nullptr) const;

    private:
        std::weak_ptr<MatchThreeGameplay> owner;
    };

    // One rule by which a match of a shape and a size becomes a bomb.
    class Combination final : public Kovrel::Serialization::ISerializable {
    public:
        // The shape the match must have (flags).
        enum class Type { None = 0, Lined = 1, Horizontal = 3, Vertical = 5, Cross = 7, SingleLine = 9, Square = 16, Any = 17 };

        // The ID of the chip prototype of the storage "LevelContent" that the match becomes.
        std::optional<std::string> bomb;
        int count = 4;
        Type type = Type::None;

        // Whether a solution fits: enough contents, then the shape (Square needs a square and
        // squares on; the line flags need their lines; Any and no line flag fit every shape).
        bool Fits(const Solution& solution, bool squaresMatch) const;

        // "bomb", "count", "ctype".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // The swipe interpreter of one finger, stepped at every move and end of its touch.
    class TouchToSwap {
    public:
        explicit TouchToSwap(const std::shared_ptr<MatchThreeGameplay>& gameplay);
        TouchToSwap(const TouchToSwap&) = delete;
        TouchToSwap& operator=(const TouchToSwap&) = delete;

        Platform::Touch touch;

        // Stores the touch and steps the interpreter once; nothing once it has ended.
        void OnTouch(const Platform::Touch& latest);
        bool IsDone() const { return logic.IsDone(); }

    private:
        Kovrel::Routine Logic();

        std::weak_ptr<MatchThreeGameplay> gameplay;
        Kovrel::Routine logic;
    };

    // One possible swap: the slot at A with its neighbour at B on the Right or Top side, the match
    // it makes (or the two chips of a mix or a bomb swap) and its weight.
    struct Move {
        Platform::GridPoint A;
        Platform::GridPoint B;
        std::shared_ptr<Solution> solution;
        // The potentials of the matches it makes; 1000 for a mix, 100 for setting off a bomb.
        int potencial = 0;
    };

    static constexpr int MixMoveWeight = 1000;
    static constexpr int BombMoveWeight = 100;
    // A swipe is a swipe once it has gone this far from its first slot.
    static constexpr float SwipeLength = 0.35f;

    MatchThreeGameplay();

    // Stored.
    // Pushes at the swap's first slot when it starts and when it fails, at the bomb slot of every
    // match, and at a slot that a tap selects.
    std::shared_ptr<ExplosionParameters> swapBouncing;
    std::shared_ptr<ExplosionParameters> matchBouncing;
    std::shared_ptr<ExplosionParameters> selectBouncing;
    // The swap animation: seconds of engine time, and the height of its sideways arc.
    float swapDuration = 0.2f;
    float swapOffset = 0.2f;
    std::vector<std::shared_ptr<ChipMixRecipe>> mixes;
    // Key "squares".
    bool squaresMatch = true;
    // Tried in list order; the first that fits wins.
    std::vector<std::shared_ptr<Combination>> combinations;

    // Not stored.
    Kovrel::OrderedMap<int, std::shared_ptr<TouchToSwap>> touchToSwap;
    bool swapping = false;
    // The two chips of the last successful swap, the dragged one first.
    std::vector<std::shared_ptr<Chip>> lastSwaped;

    // Matching.
    std::unique_ptr<ColorBake> GetColorBake() const override;
    // The match seen from one slot, or none. Runs and squares are looked up by coordinate, so a
    // wall does not break them; a universal content takes the colour of each known straight
    // neighbour in turn and keeps the largest match.
    std::shared_ptr<Solution> MatchAnaliz(const std::shared_ptr<Slot>& slot);
    // The matches seen from every slot, in the slot map's order.
    std::vector<std::shared_ptr<Solution>> FindSolutions();
    bool IsThereAnySolutions() override;
    Kovrel::Routine Matching() override;
    // Resolves the matches of one pass: the largest of overlapping ones, bombs, hits and scores.
    Kovrel::Routine MatchSolutions(std::vector<std::shared_ptr<Solution>> solutions);

    // The player's side.
    void SetupControl(Platform::TouchTracker& touches) override;
    void ClearControl(Platform::TouchTracker& touches) override;
    using LevelGameplay::ClearControl;
    void OnTouchBegin(const Platform::Touch& touch);
    void OnTouch(const Platform::Touch& touch);
    void OnTouchEnd(const Platform::Touch& touch);
    // The chip of the first selected slot, or none.
    std::shared_ptr<Chip> selectedChip() const;
    // The slot under a world position (the nearest within one slot), or none.
    std::shared_ptr<Slot> SlotUnder(Platform::Vector2 world) const;
    // A world position in the field's coordinates (those of slot positions).
    Platform::Vector2 ToFieldPosition(Platform::Vector2 world) const;
    // The first straight side (Right, Top, Left, Bottom) within 45 degrees of the offset.
    static Platform::SideFlags SwipeSide(Platform::Vector2 offset);

    void TouchClick(const Platform::Touch& touch);
    // The tap: selects, unselects, swaps with the selected neighbour or sets off the selected
    // bomb; nothing while a swap runs, while no move is awaited or after the level is complete.
    Kovrel::Routine TouchClickLogic(Platform::Touch touch);
    void SwapByPlayer(const std::shared_ptr<Slot>& slot, Platform::SideFlags side);
    void SwapByPlayer(const std::shared_ptr<Slot>& slotA, const std::shared_ptr<Slot>& slotB);
    // The swap from slot a to its straight neighbour b, animated; a swap that neither sets a
    // bomb off nor makes a match swings back and counts no turn.
    Kovrel::Routine SwapByPlayerRoutine(std::shared_ptr<Slot> a, std::shared_ptr<Slot> b);
    // True when the move is blocked: not playing, no move allowed, or a slot that is not usable,
    // not interactable or whose current content is not a chip.
    bool TurnBlocker(const std::vector<std::shared_ptr<Slot>>& slots) const;
    // Sets off the bombs in the slots that answer the action: queues the matching pass, waits for
    // its pool and, holding one ticket, hits them for the player; then onSuccess.
    Kovrel::Routine ActivateByPlayer(BombActivationType activationType, std::function<void()> onSuccess,
                                     std::vector<std::shared_ptr<Slot>> slots);

    // Moves.
    bool IsThereAnyPotentialTurns() override;
    // The possible moves, searched afresh by every call: for the Right, then the Top side, each
    // slot of the slot map in its order. The board is as it was before every move handed out, so
    // the walk may stop anywhere.
    Kovrel::Generator<std::shared_ptr<Move>> FindMoves();
    // Exchanges the chips of the move's two slots; twice restores the board.
    void TemporarySwap(const Move& move);
    // The recipe of a pair of chips whose mix the content storage has; a recipe whose mix is
    // missing is logged once and counts as none.
    std::shared_ptr<ChipMixRecipe> FindRecipe(const std::shared_ptr<Chip>& chipA, const std::shared_ptr<Chip>& chipB);

    // The moves a hint picks from: every move, heaviest first (equal weights in search order),
    // without those that share a content with a move kept before them.
    std::vector<std::shared_ptr<Move>> HintMoves();
    // The contents of one of the hint moves, drawn from the gameplay's generator, flash.
    void ShowHint() override;
    void HideHint() override;
    void OnDebugPipeline() override;

    // The base's joining, then the selection is cleared at the start of every wait.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;
    void OnStartTask(const std::shared_ptr<LevelGameplayTask>& task);

    // After the gameplay keys: "squares", "swapDuration", "swapOffset", "swapBouncing",
    // "matchBouncing", "selectBouncing", "combinations", "mixes".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine MatchingOf(std::shared_ptr<MatchThreeGameplay> self);
    static Kovrel::Routine MatchSolutionsOf(std::shared_ptr<MatchThreeGameplay> self,
                                            std::vector<std::shared_ptr<Solution>> solutions);
    static Kovrel::Routine TouchClickOf(std::shared_ptr<MatchThreeGameplay> self, Platform::Touch touch);
    static Kovrel::Routine SwapOf(std::shared_ptr<MatchThreeGameplay> self, std::shared_ptr<Slot> a,
                                  std::shared_ptr<Slot> b);
    static Kovrel::Routine ActivateOf(std::shared_ptr<MatchThreeGameplay> self, BombActivationType activationType,
                                      std::function<void()> onSuccess, std::vector<std::shared_ptr<Slot>> slots);
    static Kovrel::Generator<std::shared_ptr<Move>> FindMovesOf(std::shared_ptr<MatchThreeGameplay> self);

    // The current content of the slot at the coordinate when it is usable, coloured and matches
    // the colour; none otherwise.
    std::shared_ptr<SlotContent> MatchingContentAt(Platform::GridPoint at, const ItemColorInfo& colorInfo) const;

    RuleSetSupport::TouchHandlers touchHandlers;
    std::optional<Kovrel::EventToken> startTaskToken;
    // The mix IDs whose missing prototype has been logged.
    std::vector<std::string> missingMixes;
    // The walks of one analysis (Right, Top, Left, Bottom) and its square cells, kept between
    // calls so that an analysis that finds nothing allocates nothing.
    std::vector<std::shared_ptr<SlotContent>> runs[4];
    std::vector<std::shared_ptr<SlotContent>> squareCells;
};

constexpr MatchThreeGameplay::Combination::Type operator|(MatchThreeGameplay::Combination::Type a,
                                                          MatchThreeGameplay::Combination::Type b) {
    return static_cast<MatchThreeGameplay::Combination::Type>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace KMatchThree::Core
