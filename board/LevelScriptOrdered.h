#pragma once

#include "board/LevelScriptBase.h"

#include <functional>
#include <string>

// A numbered level of a world: the levels of the level map.
namespace KMatchThree::Core {

class LevelScriptOrdered : public LevelScriptBase {
public:
    // The level's number in its world, 1 for the first.
    int order = 0;
    std::string worldName;
    // Stored, never read back.
    std::string path;

    // "{world}/{localization key}".
    std::string LocalizationPath() const override;
    // "{order}. {name or class display name}".
    std::string ToString() const override;
    // Fills the labels of the selected level: its number ("LevelNumber") and the player's best
    // score of it ("Score").
    void OnSelect();

    // Reads the player's best score of a level (world name, level ID). The level progress belongs
    // to the meta game, which installs its reader at start-up; without one every level shows 0.
    using BestScoreReader = std::function<int(const std::string& world, const std::string& levelID)>;
    static void SetBestScoreReader(BestScoreReader reader);

    // "order", "world", "path", then the base keys.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // "order", "world" (not "path"), then the base keys.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
