#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The app's persistent data directory: where the save file, the game settings, the preferences
// and the account files live. It is $XDG_DATA_HOME/pindlewood, else ~/.local/share/pindlewood;
// tests and tools set another folder. Names that would leave the directory (an absolute path, a
// ".." step) are refused and logged. Main thread only.
namespace Platform {

class PersistentData {
public:
    inline static const std::string AppFolderName = "pindlewood";

    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path folder);
    // Back to the directory the environment names.
    static void ResetRoot();
    // From $XDG_DATA_HOME (when set to an absolute path), else from $HOME; the current folder's
    // ".local/share" when neither is usable.
    static std::filesystem::path DefaultRoot();

    // The path of a file (folder may be empty), or none when a name is refused.
    static std::optional<std::filesystem::path> PathOf(const std::string& folder, const std::string& fileName);
    // Creates the folder (and the root) with owner-only access when missing; false when it
    // cannot be made (logged).
    static bool EnsureFolder(const std::string& folder = {});
};

} // namespace Platform
