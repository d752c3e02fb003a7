#pragma once

#include "platform/EntityBody.h"
#include "platform/PlacedEntity.h"

#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KMatchThree::Core {
class LevelScriptOrdered;
}
namespace Platform {
class ClipPlayer;
class LabelTemplate;
} // namespace Platform

namespace KMatchThree::Seasons {

// The body of a level button: the labels that show its number and the star objects it lights.
class LevelButtonBody final : public Platform::ComponentOf<LevelButtonBody, Platform::EntityBody> {
public:
    // Every label template under the body (inactive ones too), found when the body wakes.
    std::vector<std::shared_ptr<Platform::LabelTemplate>> labels;
    // The star objects by their paths under the body, in star order.
    std::vector<std::string> stars;

    void SetText(const std::string& text);
    // Star i shows exactly when i < count, the count held to 0..3.
    void SetStars(int count);
    // A body back in its pool shows no number.
    void Rollout() { SetText(""); }

    // The body's keys, then "stars".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

protected:
    void Awake() override;
};

// A level's button on the season map: locked, open or current, with the level's stars. Tapping an
// open one opens the page "LevelSelected", whose start button then starts this level.
class LevelButton final : public Platform::PlacedEntity {
public:
    // What "StartLevel" does with a level: PuzzleSpace::TryToStart unless replaced.
    static std::function<void(const std::shared_ptr<Core::LevelScriptOrdered>&)> startLevel;
    // The completion stars of the page: every one shown as not earned, then those up to a count
    // awarded (the tagged ILevelCompleteStar behaviours unless replaced).
    static std::function<void()> resetCompletionStars;
    static std::function<void(int stars)> awardCompletionStars;

    std::shared_ptr<Core::LevelScriptOrdered> level;
    bool locked = false;
    static constexpr float clickableRadius = 1;

    std::shared_ptr<LevelButtonBody> ButtonBody() const { return buttonBody; }

    void Lock();
    void UnlockFast();
    void UnlockCurrent();
    void SetStars(int count);
    bool IsAvaliableForClick() const { return !locked; }
    // Runs the tap on the scheduler of the button's space.
    void OnClick();
    // The tap: the completion stars shown as not earned, the level selected, "StartLevel" made to
    // start this level only, the page "LevelSelected" shown, then the level's stars awarded (all
    // of them for a button without a level).
    Kovrel::Routine OnClickLogic();
    void StartLevel();

    void OnAddToSpace(Platform::PlaySpace& space) override;

protected:
    std::shared_ptr<Platform::EntityBody> CreateBodyComponent() const override;

private:
    std::shared_ptr<Platform::ClipPlayer> Animator() const;
    std::shared_ptr<LevelButtonBody> buttonBody;
};

} // namespace KMatchThree::Seasons
