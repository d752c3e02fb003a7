/*
 * Resolves where the app's data files live and makes folders there. A single process-wide root
 * starts as the environment's default and can be replaced; PathOf and EnsureFolder test the names
 * they get before joining them to it.
 */
#include "platform/PersistentData.h"

#include "platform/SafePath.h"
#include "utility/KDebug.h"

#include <cstdlib>
#include <vector>

namespace Platform {

namespace {

namespace fs = std::filesystem;

// The environment is read at the first use; later changes to it count only after ResetRoot.
fs::path& Current() {
    static fs::path current = PersistentData::DefaultRoot();
    return current;
}

} // namespace

fs::path PersistentData::DefaultRoot() {
    // The XDG rules ignore a relative $XDG_DATA_HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && fs::path(data).is_absolute())
        return fs::path(data) / AppFolderName;
    // An empty variable counts as unset. Without a home the folder is relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / AppFolderName;
    return fs::path(".local") / "share" / AppFolderName;
}

const fs::path& PersistentData::Root() { return Current(); }

void PersistentData::SetRoot(fs::path folder) { Current() = std::move(folder); }

void PersistentData::ResetRoot() { Current() = DefaultRoot(); }

// Both parts are tested before the join, because the path operator / drops its left side when the
// right one is absolute. Nothing is created here, so a caller that writes needs EnsureFolder
// first.
std::optional<fs::path> PersistentData::PathOf(const std::string& folder, const std::string& fileName) {
    fs::path folderPart(folder), filePart(fileName);
    if (fileName.empty() || !IsContainedPath(folderPart) || !IsContainedPath(filePart)) {
        Kovrel::KDebug::Log::Error("The data directory refuses the file name \"" + folder + "/" + fileName + "\"");
        return std::nullopt;
    }
    return Root() / folderPart / filePart;
}

bool PersistentData::EnsureFolder(const std::string& folder) {
    fs::path folderPart(folder);
    if (!IsContainedPath(folderPart)) {
        Kovrel::KDebug::Log::Error("The data directory refuses the folder \"" + folder + "\"");
        return false;
    }
    // Joining an empty folder would add a trailing separator, and the walk below would no longer
    // meet the root at its first step.
    fs::path path = folder.empty() ? Root() : Root() / folderPart;
    std::error_code error;
    if (fs::is_directory(path, error))
        return true;
    // Only the folders made here get owner-only access; a root that exists keeps its own.
    std::vector<fs::path> made;
    // Missing folders are noted from the deepest up, before they are made. With an existing root
    // and the folder "a/b" missing, the list is "a/b", then "a". The walk ends at the root, so
    // missing parents above it are made but keep default access.
    for (fs::path step = path; !step.empty() && !fs::exists(step, error); step = step.parent_path()) {
        made.push_back(step);
        if (step == Root())
            break;
    }
    fs::create_directories(path, error);
    if (error) {
        Kovrel::KDebug::Log::Error("The data folder " + path.string() + " cannot be made: " + error.message());
        return false;
    }
    for (auto& step : made)
        fs::permissions(step, fs::perms::owner_all, fs::perm_options::replace, error);
    return true;
}

} // namespace Platform
