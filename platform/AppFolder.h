#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A folder of the player's own that the game keeps files in (the persistent data directory, the
// user configuration folder). Its root comes from the environment unless a test or tool sets
// another. Names that would leave the folder (an absolute path, a ".." step) are refused and
// logged. Main thread only.
namespace Platform {

class AppFolder {
public:
    // `what` names the folder in log lines ("data directory").
    AppFolder(std::string what, std::function<std::filesystem::path()> defaultRoot);

    const std::filesystem::path& Root() const { return root; }
    void SetRoot(std::filesystem::path folder) { root = std::move(folder); }
    void ResetRoot() { root = defaultRoot(); }
    std::filesystem::path DefaultRoot() const { return defaultRoot(); }

    // The path of a file (folder may be empty), or none when a name is refused.
    std::optional<std::filesystem::path> PathOf(const std::string& folder, const std::string& fileName) const;
    // Creates the folder (and the root) with owner-only access when missing; a folder that exists
    // keeps its own access. False when it cannot be made (logged).
    bool EnsureFolder(const std::string& folder = {}) const;

    // $NAME when it is set to an absolute path, else $HOME joined with `homeFallback`, else the
    // current folder's `homeFallback`; then the app's folder "pindlewood" inside.
    static std::filesystem::path FromEnvironment(const char* variable, const std::filesystem::path& homeFallback);

private:
    std::string what;
    std::function<std::filesystem::path()> defaultRoot;
    std::filesystem::path root;
};

// The static face of one process-wide folder: Owner names it (Owner::What) and gives its default
// root (Owner::DefaultRoot).
template <class Owner> class AppFolderOf {
public:
    static const std::filesystem::path& Root() { return Folder().Root(); }
    static void SetRoot(std::filesystem::path folder) { Folder().SetRoot(std::move(folder)); }
    // Back to the folder the environment names.
    static void ResetRoot() { Folder().ResetRoot(); }
    static std::optional<std::filesystem::path> PathOf(const std::string& folder, const std::string& fileName) {
        return Folder().PathOf(folder, fileName);
    }
    static bool EnsureFolder(const std::string& folder = {}) { return Folder().EnsureFolder(folder); }

private:
    static AppFolder& Folder() {
        static AppFolder folder(Owner::What, [] { return Owner::DefaultRoot(); });
        return folder;
    }
};

} // namespace Platform
