#pragma once

#include "platform/ComposedPopup.h"
#include "utility/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class ActionButton;
class TextLabel;
class UISlider;
class UIToggle;
class UIValueSelector;
} // namespace Platform

// The side page of the "Settings" buttons, on the composed host "Sidebar": the language, the
// music and sounds volumes, vibration where the device vibrates, restart and leave while a level
// is played, the account page, help from support and the privacy policy. The page keeps no
// values of its own: volumes and vibration are the game settings' (AudioLevels, HapticSettings),
// the language the text table's. Every change is stored at once. The language options come a
// frame after the page is built (from a routine on the global scheduler) and are dropped when
// the page has closed by then. While shown, the refresh of all UI reads its texts and values
// again (a new language). Restart and leave go through the puzzle space, which asks before a
// life is lost. Main thread only.
namespace KMatchThree {

class SettingsPage final : public Platform::ComposedPopup {
public:
    inline static const std::string HostID = "Sidebar";

    inline static const std::string TitleKey = "Pages/Settings/title";
    inline static const std::string LanguageKey = "Pages/Settings/language";
    // With a language's name.
    inline static const std::string LanguageNameKey = "Languages/{0}";
    inline static const std::string MusicKey = "Pages/Settings/music";
    inline static const std::string SoundsKey = "Pages/Settings/sounds";
    inline static const std::string VibrationKey = "Pages/Settings/vibe";
    inline static const std::string CloseKey = "Pages/Settings/close";
    inline static const std::string RestartKey = "Pages/Settings/restart";
    inline static const std::string AccountKey = "Pages/Settings/account";
    inline static const std::string PrivacyPolicyKey = "Pages/Settings/privacyPolicy";
    inline static const std::string SupportKey = "Pages/Settings/support";
    inline static const std::string SignOutKey = "Pages/Settings/signOut";
    inline static const std::string SaveProgressKey = "Pages/Settings/saveProgress";
    // One language option: its localized name, then its own name smaller below.
    inline static const std::string LanguageOptionFormat = "{0}<br><size=60%>{1}</size>";
    // The product that "DisableADs" buys.
    inline static const std::string DisableADsProduct = "disableads";

    // What the page asks of the online layer, which fills these at start-up; an empty one does
    // nothing. The account page opened (and set to the signed-in or signed-out panel); an address
    // opened in the system's browser or mail program (only web and mail addresses).
    struct Services {
        std::function<void()> openAccount;
        std::function<bool(const std::string& address)> openURL;
    };
    inline static Services services;

    // A new page on the "Sidebar" host; none (logged) without the host.
    static std::shared_ptr<SettingsPage> ShowNew();
    // The "Settings" buttons show a new page.
    static void Bind();

    // The localization keys the page declares, in order: title, language, "Languages/{0}" of
    // every supported language, music, sounds, vibration, close, restart, privacy policy,
    // support, sign out, save progress.
    static std::vector<std::string> GetKeys();
    std::vector<std::string> GetLocalizationKeys() const override { return GetKeys(); }

    // Buys the "disableads" product of the first purchase integration; nothing without either.
    static void DisableADs();

    void Refresh() override;

    // What the page built (none for what it left out), for its checks.
    std::shared_ptr<Platform::UIValueSelector> Language() const { return language.lock(); }
    std::shared_ptr<Platform::UISlider> Music() const { return music.lock(); }
    std::shared_ptr<Platform::UISlider> Sounds() const { return sounds.lock(); }
    std::shared_ptr<Platform::UIToggle> Vibration() const { return vibration.lock(); }

protected:
    void Building() override;

private:
    // Fills the language choice when the list has come, unless the page closed first.
    static Kovrel::Routine FillLanguages(std::weak_ptr<SettingsPage> page);
    static Kovrel::Routine LearnLanguage(std::size_t index);
    void SetLanguageOptions();
    void AddKeyedButton(const std::string& key, std::function<void()> action,
                        const std::shared_ptr<Platform::SceneObject>& parent);
    // The title label of the element last added under `parent` shows the key's text now and
    // after each refresh.
    void KeepTitle(const std::shared_ptr<Platform::SceneObject>& parent, const std::string& key);
    void Keep(const std::shared_ptr<Platform::TextLabel>& label, const std::string& key);
    bool IsLive() const;

    // Held weakly: the host destroys the elements when it takes the page down.
    std::weak_ptr<Platform::UIValueSelector> language;
    std::weak_ptr<Platform::UISlider> music;
    std::weak_ptr<Platform::UISlider> sounds;
    std::weak_ptr<Platform::UIToggle> vibration;
    bool languagesFilled = false;
    std::vector<std::pair<std::weak_ptr<Platform::TextLabel>, std::string>> texts;
};

} // namespace KMatchThree
