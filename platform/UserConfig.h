#pragma once

#include "platform/AppFolder.h"

#include <filesystem>

// The user's configuration folder for the game: $XDG_CONFIG_HOME/pindlewood, else
// ~/.config/pindlewood. Configuration values that must not live in the source tree (the
// launcher's settings key, pass phrases, the server address) are kept here in owner-only files;
// tests and tools set another folder. Main thread only.
namespace Platform {

class UserConfig final : public AppFolderOf<UserConfig> {
public:
    static constexpr const char* What = "configuration folder";
    static std::filesystem::path DefaultRoot() { return AppFolder::FromEnvironment("XDG_CONFIG_HOME", ".config"); }
};

} // namespace Platform
