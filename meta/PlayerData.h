#pragma once

#include <memory>

// The one place through which the game reaches the player's saved state. For now the modules
// live for the whole run in the process; the save container that reads and writes them comes
// with the save file.
namespace KMatchThree::Meta {

class LevelProgressModule;

class PlayerData {
public:
    // The level-progress module, created on first use.
    static const std::shared_ptr<LevelProgressModule>& levelProgress();
};

} // namespace KMatchThree::Meta
