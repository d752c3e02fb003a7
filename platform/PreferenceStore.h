#pragma once

#include "platform/EntryStore.h"
#include "platform/MainStore.h"

#include <filesystem>
#include <memory>

// The key-value preferences ("Score", "HIGHEST_LEVEL"): "Preferences.ks" in the persistent data
// directory, a plain file with a digest, read on first use and written at the end of a frame in
// which a value changed, on quit, or when Save is called.
namespace Platform {

class PreferenceStore final : public EntryStore, public MainStore<PreferenceStore> {
public:
    inline static const std::string FileName = "Preferences.ks";

    // Empty folder: the persistent data directory (as it is when the store is made).
    explicit PreferenceStore(std::filesystem::path folder = {});

    bool Save() { return Flush(); }

    // The preferences the game uses, in the persistent data directory, read when first asked for.
    static std::shared_ptr<PreferenceStore> MakeMain();
};

} // namespace Platform
