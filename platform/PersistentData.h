#pragma once

#include "platform/AppFolder.h"

#include <filesystem>

// The app's persistent data directory: where the save file, the game settings, the preferences
// and the account files live. It is $XDG_DATA_HOME/pindlewood, else ~/.local/share/pindlewood;
// tests and tools set another folder (SetRoot). PathOf refuses names that would leave it;
// EnsureFolder makes owner-only folders. Main thread only.
namespace Platform {

class PersistentData final : public AppFolderOf<PersistentData> {
public:
    static constexpr const char* What = "data directory";
    static std::filesystem::path DefaultRoot() {
        return AppFolder::FromEnvironment("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    }
};

} // namespace Platform
