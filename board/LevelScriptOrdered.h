#pragma once

#include "board/LevelScriptBase.h"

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
    // score of it ("Score"). A world without progress gets an empty progress record.
    void OnSelect();

    // "order", "world", "path", then the base keys.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    // "order", "world" (not "path"), then the base keys.
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
};

} // namespace KMatchThree::Core
