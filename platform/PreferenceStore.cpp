/*
 * Settles the folder of the preferences file once, when a store is made, and loads the main store
 * before handing it out.
 */
#include "platform/PreferenceStore.h"

#include "platform/PersistentData.h"

namespace Platform {

PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : EntryStore("Preferences", (folder.empty() ? PersistentData::Root() : folder) / FileName) {}

std::shared_ptr<PreferenceStore> PreferenceStore::MakeMain() {
    auto store = std::make_shared<PreferenceStore>();
    store->Load(std::nullopt);
    return store;
}

} // namespace Platform
