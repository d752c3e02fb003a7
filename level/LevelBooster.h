#pragma once

#include "level/Booster.h"
#include "platform/LocalizedString.h"

#include <memory>
#include <string>
#include <vector>

// A booster chosen on page "Boosters" before the field shows and applied once at the start. The
// puzzle space runs ShowLevelBoosters when the level asks for the player's attention: the page
// lists clones of the level boosters that the level's booster set admits, the player selects some
// of those owned and presses a "LevelBoosterContinue" button, and every selected one is placed in
// the puzzle space, which starts its Logic on the space's scheduler.
namespace KMatchThree::Core {

class PuzzleSpace;

class LevelBooster : public Booster {
public:
    inline static const char* const PageID = "Boosters";
    inline static const char* const ListTag = "LevelBoosterList";
    inline static const char* const ContinueTag = "LevelBoosterContinue";

    // Stored.
    Platform::LocalizedString titleText;
    Platform::LocalizedString descriptionText;

    bool selected = false;

    // The puzzle space the booster was placed in; none before.
    std::shared_ptr<Platform::PlaySpace> puzzleSpace() const { return placedSpace.lock(); }

    // What the booster does once placed.
    virtual Kovrel::Routine Logic() = 0;

    // Unselects a selected booster; opens the store on one the player does not own; else selects.
    // Then refreshes the UI.
    void OnClick() override;
    // The base's, then the title, the description and the selected mark.
    void SetupBody(Platform::SceneObject& body) override;
    // The title's keys, then the description's.
    std::vector<std::string> GetLocalizationKeys() const override;

    // Routine: the booster page of the space's level. Ends at once without page "Boosters",
    // without a level booster set in the space's context, or when the set admits none.
    static Kovrel::Routine ShowLevelBoosters(PuzzleSpace& space);

    // Remembers the space and starts Logic on its scheduler.
    void OnAddToSpace(Platform::PlaySpace& space) override;

    // After the booster keys: "titleText", "descriptionText".
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    static Kovrel::Routine ShowLevelBoostersOf(std::weak_ptr<PuzzleSpace> spaceRef);

    std::weak_ptr<Platform::PlaySpace> placedSpace;
};

} // namespace KMatchThree::Core
