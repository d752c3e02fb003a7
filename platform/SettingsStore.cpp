/*
 * Settles where the settings file lies and wraps the inherited Load in a routine.
 */
#include "platform/SettingsStore.h"

#include "platform/PersistentData.h"

namespace Platform {

namespace {

std::filesystem::path SettingsPath(const std::filesystem::path& folder) {
    return (folder.empty() ? PersistentData::Root() / SettingsStore::FolderName : folder) / SettingsStore::FileName;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path folder) : EntryStore("GameSettings", SettingsPath(folder)) {}

// The key is taken by value so that the coroutine frame owns it.
Kovrel::Routine SettingsStore::LoadWithKey(std::string settingsKey) {
    Load(std::move(settingsKey));
    co_return;
}

} // namespace Platform
