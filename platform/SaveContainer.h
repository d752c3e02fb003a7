#pragma once

#include "platform/MainStore.h"
#include "platform/ModuleStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The player's save data: a module store kept as one sealed, enciphered file in the persistent
// data directory ("Player.sav"), with a backup copy ("Player.sav.backup").
//
// Reading (Load, the first launch step): the main file is used when it reads whole; otherwise the
// backup is. A file that does not read whole is set aside under a new name and never written
// over; when neither reads whole the player starts fresh, which is logged. Writing (Flush, at the
// end of every frame in which a module was marked dirty, and on quit) replaces the main file
// crash-safely; before the run's first replacement, the main file that read whole becomes the
// backup. A container writes nothing before it has been loaded, so a file it never read is never
// replaced, and it stops writing for the run when a damaged file could not be set aside.
// Main thread only.
namespace Platform {

class SaveContainer final : public ModuleStore, public MainStore<SaveContainer> {
public:
    struct Options {
        // Empty: the persistent data directory.
        std::filesystem::path folder;
        // The text the file's cipher key is made from; empty: the container's own.
        std::string key;
    };

    // How the last Load went.
    enum class Source { NotLoaded, Fresh, Main, Backup };

    explicit SaveContainer(std::string name = "Player");
    SaveContainer(std::string name, Options options);

    std::filesystem::path MainPath() const;
    std::filesystem::path BackupPath() const;

    void Load();
    bool IsLoaded() const { return source != Source::NotLoaded; }
    Source LoadedFrom() const { return source; }
    // False after a damaged file could not be set aside: nothing is written this run.
    bool CanWrite() const { return writable; }

    // Writes the file when something is dirty; true when nothing is left to write.
    bool Flush();

    // The container the game uses: "Player" in the persistent data directory.
    static std::shared_ptr<SaveContainer> MakeMain() { return std::make_shared<SaveContainer>("Player"); }

private:
    std::filesystem::path Folder() const;
    std::optional<std::string> Key() const;

    Options options;
    Source source = Source::NotLoaded;
    bool writable = true;
    // The main file as it read whole, until it has become the backup.
    std::optional<std::string> mainBytes;
};

} // namespace Platform
