#pragma once

#include "board/ItemColorInfo.h"
#include "board/LevelGameplay.h"
#include "level/RuleSetSupport.h"
#include "serialization/ISerializable.h"
#include "utility/Event.h"
#include "utility/Routine.h"
#include "utility/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class ChainLine;
struct Touch;
} // namespace Platform

// The chain rule set: the finger goes down on a slot and draws a chain through straight
// neighbours whose colours match every slot already in it (a universal chip joins any chain, and
// a chain whose colour is not known yet takes that of the next slot); going back over the slot
// before the last takes the last one off. Lifting the finger plays a chain of two or more slots
// as one turn: its slots are hit from the last to the first, and a chain that fits a combination
// leaves a bomb in its first plain chip; two special chips that a mix recipe names make that mix
// instead. A line over the field follows the chain, and the chip that would become a bomb shows
// the bomb's overlay while the chain fits.
//
// There are no automatic matches: the matching pass plays only a released chain. The touch
// handlers run when the space's touch control raises its events and change the chain only while
// the gameplay waits for the player's move; the pass runs inside the matching task on the field's
// scheduler.
namespace KMatchThree::Core {

class ExplosionParameters;
class Slot;

class MatchChainGameplay : public LevelGameplay {
public:
    // One rule by which a chain of a size and a shape becomes a bomb.
    class Combination final : public Kovrel::Serialization::ISerializable {
    public:
        // The ID of the chip prototype of the storage "LevelContent" that the chain leaves.
        std::optional<std::string> bomb;
        // The least number of slots, height and width of the chain (heights and widths in slots).
        int count = 4;
        int verticalCount = 1;
        int horizontalCount = 1;

        bool vertical() const { return horizontalCount < verticalCount; }
        // Enough slots, tall and wide enough, and the orientation: any shape when both counts are
        // equal, at least as tall as wide when the vertical one is larger, else wider than tall.
        bool IsSuitable(const std::vector<std::shared_ptr<Slot>>& slots) const;

        // "bomb", "count", "vertical", "horizontal".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // How long each hit of a played chain waits for the next, in seconds of the space's clock.
    static constexpr double HitPace = 0.05;
    // How long the first chip of a mix pair slides onto the second, in seconds of the space's clock.
    static constexpr float MixDuration = 0.3f;

    MatchChainGameplay();

    // Stored.
    // Pushes at a slot added to the chain, and at a slot taken off or played.
    std::shared_ptr<ExplosionParameters> selectBouncing;
    std::shared_ptr<ExplosionParameters> unselectBouncing;
    // The line template of the asset catalogue (key "line"); none draws no line.
    std::optional<std::string> lineName;
    // Tried in list order; the first that fits wins.
    std::vector<std::shared_ptr<Combination>> combinations;
    std::vector<std::shared_ptr<ChipMixRecipe>> mixes;

    // Not stored.
    ItemColorInfo stackColor = ItemColorInfo::None;
    // A chain is being drawn.
    bool stackFilling = false;
    // The finger was lifted on a chain of two or more and its pass is queued; only that pass plays
    // it (one that a script queued while the finger is down drops the chain instead).
    bool stackReleased = false;
    std::shared_ptr<Platform::ChainLine> line;
    // Raised after every change of the chain's length; when a chain starts; with the chain when
    // the finger is lifted.
    Kovrel::Event<> onStackCountChanged;
    Kovrel::Event<> onStartFillingStack;
    Kovrel::Event<const std::vector<std::shared_ptr<Slot>>&> onReleaseStack;

    // The chain, in drawing order: the slot map's selection.
    std::vector<std::shared_ptr<Slot>> selectedSlots() const;

    // The player's side.
    void SetupControl(Platform::TouchTracker& touches) override;
    // Also drops a chain being drawn, so a booster that takes control meets no chain.
    void ClearControl(Platform::TouchTracker& touches) override;
    using LevelGameplay::ClearControl;
    void OnTouchBegin(const Platform::Touch& touch);
    void OnTouch(const Platform::Touch& touch);
    void OnTouchEnd(const Platform::Touch& touch);
    // The slot under a world position (the nearest within one slot), or none.
    std::shared_ptr<Slot> GetSlot(Platform::Vector2 world) const;
    // Adds the slot to the chain, or takes the last slot off when this is the one before it.
    void SelectSlot(const std::shared_ptr<Slot>& slot);
    bool CanBeSelected(const std::shared_ptr<Slot>& slot);
    // The recipe of the current contents of two slots; none when either is not usable, has no
    // ID, or the content storage lacks the mix.
    std::shared_ptr<ChipMixRecipe> GetMixRecipe(const std::shared_ptr<Slot>& a, const std::shared_ptr<Slot>& b);
    // The recipe of the two slots of a chain of exactly two, or none.
    std::shared_ptr<ChipMixRecipe> GetSelectedMixRecipe();
    // The first chain slot whose current content is a plain chip, or none.
    std::shared_ptr<Slot> GetSlotForBomb() const;
    // The first combination that the chain fits, or none.
    std::shared_ptr<Combination> GetCombination() const;
    // Puts the line through the chain's slots.
    void UpdateStackLine();
    // Drops the chain being drawn: no chain, no line, no overlays.
    void DropStack();

    // Matching.
    std::unique_ptr<ColorBake> GetColorBake() const override;
    // Plays a released chain of two or more slots (a turn) while moves are allowed; any other
    // pass only clears what is left of a chain.
    Kovrel::Routine Matching() override;
    Kovrel::Routine LineMatching();
    Kovrel::Routine Mixing();
    // Two straight neighbours of matching colours (walls part them).
    bool IsThereAnyPotentialTurns() override;
    bool IsThereAnySolutions() override { return false; }

    // The base's joining, then the line under the space's root; its removal, then the line goes.
    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // After the gameplay keys: "line", "selectBouncing", "unselectBouncing", "combinations",
    // "mixes".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine MatchingOf(std::shared_ptr<MatchChainGameplay> self);
    static Kovrel::Routine LineMatchingOf(std::shared_ptr<MatchChainGameplay> self);
    static Kovrel::Routine MixingOf(std::shared_ptr<MatchChainGameplay> self);

    void OnStackSizeChanged();
    void Explode(const std::shared_ptr<Slot>& slot, const std::shared_ptr<ExplosionParameters>& parameters);
    bool TakesTouches() const;

    RuleSetSupport::TouchHandlers touchHandlers;
    std::vector<std::string> missingMixes;
};

} // namespace KMatchThree::Core
