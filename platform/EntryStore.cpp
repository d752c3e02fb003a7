/*
 * Ties a store's modules and named values to one file. Load takes the key and decides whether
 * saving is allowed; Flush later writes with that same key.
 */
#include "platform/EntryStore.h"

#include "platform/PersistentData.h"
#include "utility/KDebug.h"

namespace Platform {

EntryStore::EntryStore(std::string name, std::filesystem::path path) : ModuleStore(std::move(name)), path(std::move(path)) {}

void EntryStore::Load(std::optional<std::string> cipherKey) {
    key = std::move(cipherKey);
    loaded = true;
    writable = true;
    auto state = ReadFile(path, key);
    if (state == FileState::Whole)
        return;
    if (state == FileState::Damaged) {
        writable = SetAside(path);
        Kovrel::KDebug::Log::Error("Store \"" + Name() + "\": " + path.string() + " does not read; it starts empty" +
                                   (writable ? "" : ", and nothing is saved this run"));
    }
    // A file that did not read whole leaves an empty, clean store, so Flush writes nothing until a
    // value changes.
    Clear();
    MarkClean();
}

bool EntryStore::Flush() {
    if (!IsDirty())
        return true;
    // Reports failure while changes are waiting, so an unread or unmovable file is not
    // overwritten.
    if (!loaded || !writable)
        return false;
    // Inside the data directory the folders are made owner-only; elsewhere (tests) as they come.
    auto relative = path.parent_path().lexically_relative(PersistentData::Root());
    // A path outside the root comes out empty or starting with "..", and skips the folder step.
    if (!relative.empty() && *relative.begin() != ".." && !PersistentData::EnsureFolder(relative == "." ? "" : relative.string()))
        return false;
    return WriteFile(path, key);
}

void EntryStore::WriteEntries(Kovrel::Serialization::Writer& writer) const { entries.Write(writer); }

void EntryStore::ReadEntries(const Kovrel::Serialization::Reader& reader) { entries.Read(reader); }

} // namespace Platform
