#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Read access to the shipped data catalogue: the texts of its files by folder and file name.
// Storages live in the folder "Data" ("Data/LevelContent.ks"), levels in "LevelScriptOrdered",
// body templates in "Bodies". The catalogue's folder is the source tree's data/ unless a tool
// or test sets another. Names that would leave the catalogue (an absolute path, a ".." step, a
// symbolic link whose real path lies outside it) or that hold a control character are refused
// and logged, as is a file larger than MaxFileSize. Main thread only.
namespace Platform {

class CatalogText {
public:
    inline static const std::string DataFolder = "Data";
    inline static const std::string LevelsFolder = "LevelScriptOrdered";
    inline static const std::string BodiesFolder = "Bodies";
    // Far above any real document: a larger file is refused instead of filling the memory.
    static constexpr std::size_t MaxFileSize = std::size_t(64) << 20;

    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path folder);
    // Back to the shipped catalogue.
    static void ResetRoot();
    static std::filesystem::path DefaultRoot();

    // The file's whole text; none when the file is missing (silently: the caller knows what it
    // misses), or unreadable, refused or too large (logged).
    static std::optional<std::string> Read(const std::string& folder, const std::string& fileName);
    // As Read, for a file that must be there: a missing one is logged as well.
    static std::optional<std::string> ReadRequired(const std::string& folder, const std::string& fileName);
    // As ReadRequired, handed to a callback: the form the loading routines wait on.
    static void Load(const std::string& folder, const std::string& fileName,
                     const std::function<void(std::optional<std::string>)>& done);
    // The name as a message shows it: control characters as \xNN.
    static std::string Printable(std::string_view name);
    static bool Exists(const std::string& folder, const std::string& fileName);
    // The names of the files with the extension in the folder and below (relative to the
    // folder, '/' between steps), sorted; empty when the folder is missing. Files that lead
    // outside the catalogue are left out (and logged).
    static std::vector<std::string> List(const std::string& folder, const std::string& extension = ".ks");

private:
    static std::optional<std::string> ReadFile(const std::string& folder, const std::string& fileName, bool required);
    static std::optional<std::filesystem::path> Resolve(const std::string& folder, const std::string& fileName);
    static std::filesystem::path& Current();
};

} // namespace Platform
