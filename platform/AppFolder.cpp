/*
 * Resolves and creates paths below one root folder, checking each caller-supplied name with
 * IsContainedPath before joining it to the root. PathOf only computes a path and does not create
 * anything, so a caller about to write needs EnsureFolder first.
 */
#include "platform/AppFolder.h"

#include "platform/SafePath.h"
#include "utility/KDebug.h"

#include <cstdlib>
#include <vector>

namespace Platform {

namespace fs = std::filesystem;

// The parameter defaultRoot has been moved from by the time root is set, hence this->defaultRoot;
// it also needs defaultRoot declared before root in the class.
AppFolder::AppFolder(std::string what, std::function<fs::path()> defaultRoot)
    : what(std::move(what)), defaultRoot(std::move(defaultRoot)), root(this->defaultRoot()) {}

fs::path AppFolder::FromEnvironment(const char* variable, const fs::path& homeFallback) {
    static const char* const appFolder = "pindlewood";
    // The XDG rules ignore a relative path.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute())
        return fs::path(value) / appFolder;
    // With HOME set to /home/player and a fallback of .config, the result is
    // /home/player/.config/pindlewood.
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / homeFallback / appFolder;
    return homeFallback / appFolder;
}

std::optional<fs::path> AppFolder::PathOf(const std::string& folder, const std::string& fileName) const {
    fs::path folderPart(folder), filePart(fileName);
    if (fileName.empty() || !IsContainedPath(folderPart) || !IsContainedPath(filePart)) {
        Kovrel::KDebug::Log::Error("The " + what + " refuses the file name \"" + folder + "/" + fileName + "\"");
        return std::nullopt;
    }
    return root / folderPart / filePart;
}

bool AppFolder::EnsureFolder(const std::string& folder) const {
    fs::path folderPart(folder);
    if (!IsContainedPath(folderPart)) {
        Kovrel::KDebug::Log::Error("The " + what + " refuses the folder \"" + folder + "\"");
        return false;
    }
    // Joining an empty path would add a trailing separator, and the walk below would then no
    // longer meet root by comparison.
    fs::path path = folder.empty() ? root : root / folderPart;
    std::error_code error;
    if (fs::is_directory(path, error))
        return true;
    // Only the folders made here get owner-only access.
    std::vector<fs::path> made;
    // The missing folders are noted before creation, since afterwards they cannot be told from
    // older ones. The walk stops at root, so parents created above it keep their default access.
    for (fs::path step = path; !step.empty() && !fs::exists(step, error); step = step.parent_path()) {
        made.push_back(step);
        if (step == root)
            break;
    }
    fs::create_directories(path, error);
    if (error) {
        Kovrel::KDebug::Log::Error("The " + what + " folder " + path.string() + " cannot be made: " + error.message());
        return false;
    }
    for (auto& step : made)
        fs::permissions(step, fs::perms::owner_all, fs::perm_options::replace, error);
    return true;
}

} // namespace Platform
