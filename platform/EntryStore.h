#pragma once

#include "platform/KeyValueTable.h"
#include "platform/ModuleStore.h"

#include <filesystem>
#include <optional>
#include <string>

// A module store with named values beside its modules, kept in one file: the game settings and
// the preferences. Loading reads the file; one that does not read whole (damaged, or enciphered
// with another key) is set aside under a new name and the store starts empty, and when it cannot
// be set aside nothing is written this run. Flush writes the file crash-safely when a module or
// a value changed. Nothing is written before the store has been loaded. Main thread only.
namespace Platform {

class EntryStore : public ModuleStore {
public:
    const std::filesystem::path& Path() const { return path; }
    bool IsLoaded() const { return loaded; }
    bool CanWrite() const { return writable; }

    // Reads the file; a key makes it an enciphered file, none a plain one with a digest.
    void Load(std::optional<std::string> cipherKey);

    // The named values; the setters mark the store dirty when a value changes.
    const KeyValueTable& Entries() const { return entries; }
    bool HasKey(const std::string& name) const { return entries.Has(name); }
    std::string GetString(const std::string& name, const std::string& fallback = {}) const {
        return entries.GetString(name, fallback);
    }
    std::int64_t GetInt(const std::string& name, std::int64_t fallback = 0) const { return entries.GetInt(name, fallback); }
    float GetFloat(const std::string& name, float fallback = 0) const { return entries.GetFloat(name, fallback); }
    void SetString(const std::string& name, std::string value) { Changed(entries.SetString(name, std::move(value))); }
    void SetInt(const std::string& name, std::int64_t value) { Changed(entries.SetInt(name, value)); }
    void SetFloat(const std::string& name, float value) { Changed(entries.SetFloat(name, value)); }
    void DeleteKey(const std::string& name) { Changed(entries.Delete(name)); }

    // Writes the file when something is dirty; true when nothing is left to write.
    bool Flush();

protected:
    // A path inside the persistent data directory is made with owner-only folders.
    EntryStore(std::string name, std::filesystem::path path);

private:
    void WriteEntries(Kovrel::Serialization::Writer& writer) const override;
    void ReadEntries(const Kovrel::Serialization::Reader& reader) override;
    void ClearEntries() override { entries.Clear(); }
    void Changed(bool changed) {
        if (changed)
            MarkDirty();
    }

    std::filesystem::path path;
    std::optional<std::string> key;
    KeyValueTable entries;
    bool loaded = false;
    bool writable = true;
};

} // namespace Platform
