#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Read access to the shipped data catalogue: the texts of its files by folder and file name.
// Storages live in the folder "Data" ("Data/LevelContent.ks"), levels in "LevelScriptOrdered",
// body templates in "Bodies". The catalogue's folder is the source tree's data/ unless a tool
// or test sets another. Names that would leave the catalogue (an absolute path, a ".." step)
// are refused and logged. Main thread only.
namespace Platform {

class CatalogText {
public:
    inline static const std::string DataFolder = "Data";
    inline static const std::string LevelsFolder = "LevelScriptOrdered";
    inline static const std::string BodiesFolder = "Bodies";

    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path folder);
    // Back to the shipped catalogue.
    static void ResetRoot();
    static std::filesystem::path DefaultRoot();

    // The file's whole text; none when the file is missing, unreadable or refused.
    static std::optional<std::string> Read(const std::string& folder, const std::string& fileName);
    // The same handed to a callback, the form the loading routines wait on.
    static void Load(const std::string& folder, const std::string& fileName,
                     const std::function<void(std::optional<std::string>)>& done);
    static bool Exists(const std::string& folder, const std::string& fileName);
    // The names of the files with the extension in the folder and below (relative to the
    // folder, '/' between steps), sorted; empty when the folder is missing.
    static std::vector<std::string> List(const std::string& folder, const std::string& extension = ".ks");

private:
    static std::optional<std::filesystem::path> Resolve(const std::string& folder, const std::string& fileName);
    static std::filesystem::path& Current();
};

} // namespace Platform
