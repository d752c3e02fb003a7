#pragma once

#include "platform/EntryStore.h"
#include "platform/MainStore.h"
#include "utility/Routine.h"

#include <filesystem>
#include <memory>
#include <string>

// The game settings: modules (the recorded purchases) and named values (the cached store prices
// "priceValue.{SKU}"), kept as "GameSettings.ks" in the "Data" folder of the persistent data
// directory, enciphered with the settings key that the launcher passes. Loaded before the launch
// steps; written at the end of a frame in which something changed, and on quit.
namespace Platform {

class SettingsStore final : public EntryStore, public MainStore<SettingsStore> {
public:
    inline static const std::string FileName = "GameSettings.ks";
    inline static const std::string FolderName = "Data";

    // Empty folder: "Data" in the persistent data directory (as it is when the store is made).
    explicit SettingsStore(std::filesystem::path folder = {});

    // Reads the file with the settings key; the routine the launcher waits on reads it within its
    // first step.
    Kovrel::Routine LoadWithKey(std::string settingsKey);

    // The settings the game uses, in the persistent data directory; loaded by the launcher.
    static std::shared_ptr<SettingsStore> MakeMain() { return std::make_shared<SettingsStore>(); }
};

} // namespace Platform
