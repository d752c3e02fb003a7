#pragma once

#include "board/LevelGameplay.h"
#include "level/RuleSetSupport.h"
#include "serialization/ISerializable.h"
#include "utility/Event.h"
#include "utility/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
struct Touch;
}

// The tap rule set: the player taps a group, the region of straight neighbours whose colours
// match grown from the tapped slot (each step compares a slot with the one it was reached from,
// so a universal chip passes the group on to any colour). A group of two or more slots is one
// turn: its plain chips gather into one slot, the whole group is hit and scored, and a group that
// fits a combination leaves a bomb there. A tapped bomb beside a chip that a mix recipe names with
// it makes that mix instead. While the game waits for the player, every group that would make a
// bomb shows the bomb's overlay on its chips.
//
// There are no automatic matches: the matching pass plays only the slot that the finger was lifted
// on. The touch handlers run when the space's touch control raises its events; the pass runs
// inside the matching task on the field's scheduler.
namespace KMatchThree::Core {

class ExplosionParameters;
class LevelGameplayTask;
class Slot;
class SlotContent;

class MatchClickGameplay : public LevelGameplay {
public:
    // One rule by which a group of a size and a spread becomes a bomb.
    class Combination final : public Kovrel::Serialization::ISerializable {
    public:
        // The ID of the chip prototype of the storage "LevelContent" that the group leaves.
        std::optional<std::string> bomb;
        // The least number of contents, and the least spans: the highest row minus the lowest,
        // the rightmost column minus the leftmost (so 1 asks for two rows, 0 for any).
        int count = 4;
        int vertCount = 1;
        int horizCount = 1;

        // Enough contents, spread far enough, and the orientation: any shape when both spans are
        // equal, wider than tall when the horizontal one is larger, else at least as tall as wide.
        bool IsSuitable(const std::vector<std::shared_ptr<SlotContent>>& contents) const;

        // "bomb", "count", "vertCount", "horizCount".
        void Serialize(Kovrel::Serialization::Writer& writer) const override;
        void Deserialize(Kovrel::Serialization::Reader& reader) override;
    };

    // How long a mix partner slides onto the tapped bomb, in seconds of engine time.
    static constexpr float MixDuration = 0.2f;
    // How fast the plain chips gather: the whole way in a seventh of a second of real time.
    static constexpr float GatherSpeed = 7.0f;

    MatchClickGameplay();

    // Stored.
    // Pushes at the slot under the finger whenever it changes, and at the gathering slot.
    std::shared_ptr<ExplosionParameters> clickBouncing;
    std::shared_ptr<ExplosionParameters> matchBouncing;
    std::vector<std::shared_ptr<ChipMixRecipe>> mixes;
    // Tried in list order; the first that fits wins.
    std::vector<std::shared_ptr<Combination>> combinations;

    // Not stored: the slot the finger is on. Lifting the finger on it hands it to the matching
    // pass, which takes it; any other end of the touch forgets it.
    std::shared_ptr<Slot> matchingSlot;

    // Groups.
    // Grows the group from the centre (depth first) and returns it.
    std::vector<std::shared_ptr<Slot>> Matcher(std::vector<std::shared_ptr<Slot>> group, const std::shared_ptr<Slot>& centre);
    // Every group of two or more slots, in slot-map order of their first slots.
    std::vector<std::vector<std::shared_ptr<Slot>>> FindMoves();
    // The recipe of the bomb in the slot with one of its straight neighbour chips (the first
    // recipe whose pair is there), and that chip; none when the slot holds no bomb or no
    // neighbour completes a recipe.
    std::shared_ptr<ChipMixRecipe> FindMix(const std::shared_ptr<Slot>& slot, std::shared_ptr<Chip>& partner);
    // Whether a tap on the slot plays: a bomb with a mix partner, or a group of two or more.
    bool WillPlay(const std::shared_ptr<Slot>& slot);
    // The first combination that the contents fit, or none.
    std::shared_ptr<Combination> CombinationOf(const std::vector<std::shared_ptr<SlotContent>>& contents) const;
    void ShowOverlay();
    void HideOverelay();

    // The player's side.
    void SetupControl(Platform::TouchTracker& touches) override;
    // Also forgets the slot under the finger, so a booster that takes control plays no tap.
    void ClearControl(Platform::TouchTracker& touches) override;
    using LevelGameplay::ClearControl;
    void OnTouch(const Platform::Touch& touch);
    void OnTouchEnd(const Platform::Touch& touch);
    void OnStartTask(const std::shared_ptr<LevelGameplayTask>& task);

    // Matching.
    std::unique_ptr<ColorBake> GetColorBake() const override;
    Kovrel::Routine Matching() override;
    // Two straight neighbours of matching colours, or a bomb beside a chip that a recipe names
    // with it. A lone bomb is no move: tapping it does nothing, so the field is shuffled.
    bool IsThereAnyPotentialTurns() override;
    bool IsThereAnySolutions() override { return false; }

    void OnAddToSpace(Platform::PlaySpace& space) override;
    void OnRemoveFromSpace(Platform::PlaySpace& space) override;

    // After the gameplay keys: "clickBouncing", "matchBouncing", "combinations", "mixes".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine MatchingOf(std::shared_ptr<MatchClickGameplay> self);
    bool TakesTouches(const Platform::Touch& touch) const;

    RuleSetSupport::TouchHandlers touchHandlers;
    std::optional<Kovrel::EventToken> startTaskToken;
    // The finger was lifted on `matchingSlot` and its pass is queued: only then does a pass play
    // it (one that a script queues while the finger is still down plays nothing).
    bool tapQueued = false;
    std::vector<std::string> missingMixes;
};

} // namespace KMatchThree::Core
