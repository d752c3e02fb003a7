#pragma once

#include "level/LevelFinalNode.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class SceneObject;
}

// The level-script node that ends a won level. Triggered with the field, it waits for the kind
// of completion it is set for, plays the end-of-level bonus while the field still runs (the
// remaining moves become bombs) and lets the player fast-forward it, slides the field out and
// kills it, stores a new best score, has the season score summed, shows page "LevelComplete" with
// the earned stars a quarter second apart (real time), pushes the season score or shows the
// sign-in prompt, and gives the player 100 coins. A final node: no output.
//
// Each trigger starts an independent run; a run holds its field weakly. Real time (the
// fast-forward gate, the stars) is read from the monotonic clock, which tests put in place.
namespace KMatchThree::Core {

class ICompleteBonus;

class LevelCompleteNode final : public LevelFinalNode {
public:
    enum class CompleteType { ReachGoals = 0, NoMoves = 1, Force = 2 };

    inline static const char* const FastForwardButton = "Field.FastForward";
    inline static const char* const GoalsAreReachedPage = "GoalsAreReached";
    inline static const char* const LevelCompletePage = "LevelComplete";
    inline static const char* const CoinItem = "Coin";
    static constexpr int CoinReward = 100;
    static constexpr float FastForwardScale = 15.0f;
    // Real seconds the fast-forward steps the field before it shows a frame.
    static constexpr float FastForwardSlice = 0.3f;
    static constexpr double StarPause = 0.25;

    // The ID of a completion bonus of the "LevelContent" storage; empty: none.
    std::string bonusID;
    CompleteType completeType = CompleteType::ReachGoals;

    // The storage's default completion bonus, for a node new in a graph.
    void OnCreate() override;
    // Hides the fast-forward button.
    void OnLauch() override;
    Kovrel::Routine Logic(const Platform::PortValues& args) override;

    // Shows the fast-forward button with `action` as its only click handler, or hides it without
    // one ("Hide" clip played to its end first, on the global scheduler). Nothing without the
    // button.
    static void SetFastForwardButton(std::function<void()> action);

    // The node's "ID", then "bonus" and "completeType".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct Run;

    static Kovrel::Routine Completion(std::shared_ptr<LevelCompleteNode> self, std::weak_ptr<Field> fieldRef);
    static Kovrel::Routine WaitForCompletion(CompleteType type, std::weak_ptr<Field> fieldRef);
    static Kovrel::Routine Bonus(std::shared_ptr<Run> run, std::shared_ptr<LevelCompleteNode> self);
    static Kovrel::Routine Results(std::shared_ptr<Run> run, std::shared_ptr<LevelCompleteNode> self);
    static Kovrel::Routine FastForward(std::shared_ptr<Run> run);
    static Kovrel::Routine HideButton(std::shared_ptr<Platform::SceneObject> button);
    static std::shared_ptr<ICompleteBonus> FindBonus(const std::string& id);
};

} // namespace KMatchThree::Core
