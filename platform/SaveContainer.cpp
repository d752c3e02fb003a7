#include "platform/SaveContainer.h"

#include "platform/AtomicFile.h"
#include "platform/PersistentData.h"
#include "utility/KDebug.h"

namespace Platform {

SaveContainer::SaveContainer(std::string name) : SaveContainer(std::move(name), Options{}) {}

SaveContainer::SaveContainer(std::string name, Options options) : ModuleStore(std::move(name)), options(std::move(options)) {}

std::filesystem::path SaveContainer::Folder() const {
    return options.folder.empty() ? PersistentData::Root() : options.folder;
}

std::filesystem::path SaveContainer::MainPath() const { return Folder() / (Name() + ".sav"); }

std::filesystem::path SaveContainer::BackupPath() const { return Folder() / (Name() + ".sav.backup"); }

std::optional<std::string> SaveContainer::Key() const {
    // Save data is enciphered so that it is not edited by hand; the key guards nothing secret.
    return options.key.empty() ? "Pindlewood save container " + Name() : options.key;
}

void SaveContainer::Load() {
    source = Source::Fresh;
    writable = true;
    mainBytes.reset();
    std::string bytes;
    auto main = ReadFile(MainPath(), Key(), &bytes);
    if (main == FileState::Whole) {
        source = Source::Main;
        mainBytes = std::move(bytes);
        // The backup is replaced with the first write; a damaged one goes aside first.
        if (ReadFile(BackupPath(), Key(), nullptr, false) == FileState::Damaged && !SetAside(BackupPath()))
            mainBytes.reset();
        return;
    }
    if (main == FileState::Damaged && !SetAside(MainPath()))
        writable = false;
    auto backup = ReadFile(BackupPath(), Key());
    if (backup == FileState::Whole) {
        source = Source::Backup;
        Kovrel::KDebug::Log::Plain("Save \"" + Name() + "\": read from the backup " + BackupPath().string());
    } else {
        if (backup == FileState::Damaged && !SetAside(BackupPath()))
            writable = false;
        // Whatever an unreadable file put in, the fresh start begins empty.
        Clear();
        MarkClean();
        if (main == FileState::Missing && backup == FileState::Missing)
            Kovrel::KDebug::Log::Plain("Save \"" + Name() + "\": no save yet, a fresh start");
        else
            Kovrel::KDebug::Log::Error("Save \"" + Name() + "\": neither the save nor its backup reads whole; a fresh start");
    }
    if (!writable)
        Kovrel::KDebug::Log::Error("Save \"" + Name() + "\": a damaged file stays in place, so nothing is saved this run");
}

bool SaveContainer::Flush() {
    if (!IsDirty())
        return true;
    if (!IsLoaded() || !writable)
        return false;
    if (options.folder.empty() && !PersistentData::EnsureFolder())
        return false;
    if (mainBytes) {
        // The last save that read whole stays as the backup while this run writes over it.
        if (!AtomicFile::Write(BackupPath(), *mainBytes, 0600))
            Kovrel::KDebug::Log::Error("Save \"" + Name() + "\": the backup could not be made");
        mainBytes.reset();
    }
    return WriteFile(MainPath(), Key());
}

} // namespace Platform
