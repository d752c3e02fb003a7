#pragma once

#include "platform/StartupHook.h"

#include <optional>
#include <string>

// The start-up hook of the game: before the launch steps it loads the game settings with the
// settings key and waits for them; after the steps it waits for the page switcher to rest, starts
// showing the default page (animated, not waited for), marks the app launched and refreshes all
// UI.
//
// The settings key is a configuration value, never a constant of the source: 20 letters and
// digits kept in "launcher.ks" in the user's configuration folder (owner-only), made at random
// on the first start. A key file that is damaged is left alone, and then the settings are
// neither read nor written this run.
namespace KMatchThree {

class Launcher final : public Platform::StartupHook {
public:
    inline static const std::string ConfigFileName = "launcher.ks";
    // The preference keys of the level test hook.
    inline static const std::string TestScriptIDKey = "TestScript_ID";
    inline static const std::string TestScriptTypeKey = "TestScript_Type";

    // None: the key is read from the configuration folder when the launch starts.
    explicit Launcher(std::optional<std::string> settingsKey = std::nullopt);

    void BeforeSceneLoaded() override {}
    Kovrel::Routine PreLoad() override;
    Kovrel::Routine PostLoad() override;

    static bool IsLaunched() { return isLaunched; }
    inline static bool isLaunched = false;

    // The key from the configuration file, made and stored when there is none; none when the
    // file is damaged or cannot be written (logged).
    static std::optional<std::string> ReadSettingsKey();
    // 20 ASCII letters and digits.
    static bool IsSettingsKey(const std::string& text);
    // Registers the label value "IsLaunched" ("True" or "False").
    static void AddReferences();

private:
    std::optional<std::string> settingsKey;
};

} // namespace KMatchThree
