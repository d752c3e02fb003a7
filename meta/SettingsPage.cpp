/*
 * Builds the settings popup and keeps its controls in step with the settings behind them. Bind
 * hands the game's settings action a lambda that shows a new page, and Building then fills one
 * scrolling column from top to bottom. Captions pass through Keep, which pairs a label with its
 * key in `texts`, so that Refresh can look them up again after a language change. Language work
 * runs in two routines on the global scheduler: one fills the selector after the build, the other
 * makes the text table learn the chosen language.
 */
#include "meta/SettingsPage.h"

#include "level/PuzzleSpace.h"
#include "meta/GameBinder.h"
#include "meta/PlatformIAPIntegration.h"
#include "platform/ActionButton.h"
#include "platform/AudioLevels.h"
#include "platform/GlobalScheduler.h"
#include "platform/HapticPulse.h"
#include "platform/HapticSettings.h"
#include "platform/HelpPopup.h"
#include "platform/ProjectParameters.h"
#include "platform/PropertyFile.h"
#include "platform/SceneObject.h"
#include "platform/ServiceIntegration.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIScrollView.h"
#include "platform/UISlider.h"
#include "platform/UIToggle.h"
#include "platform/UIValueSelector.h"
#include "utility/ExtensionString.h"
#include "utility/KDebug.h"

namespace KMatchThree {

namespace {

using Platform::TextTable;

// The name goes into the key pattern, so a language named "German" is looked up under
// "Languages/German".
std::string LanguageName(const std::string& language) {
    return TextTable::Get(Kovrel::Extensions::ExtensionString::FormatText(SettingsPage::LanguageNameKey, language));
}

// Passes on the opener's own result; false also when the online layer has set no opener. The
// buttons below ignore the result, so the log line is the only trace of an address that had no
// opener.
bool OpenAddress(const std::string& address) {
    if (auto& open = SettingsPage::services.openURL)
        return open(address);
    Kovrel::KDebug::Log::Error("Nothing opens addresses here; \"" + address + "\" stays closed");
    return false;
}

} // namespace

// Each call makes a separate page; nothing here looks for one that is already open.
std::shared_ptr<SettingsPage> SettingsPage::ShowNew() {
    auto page = std::make_shared<SettingsPage>();
    return page->Show(HostID) ? page : nullptr;
}

void SettingsPage::Bind() {
    Core::GameBinder::actions.showSettings = [] { ShowNew(); };
}

std::vector<std::string> SettingsPage::GetKeys() {
    std::vector<std::string> keys{TitleKey, LanguageKey};
    // One key per language the text table knows at the time of the call, so the length of the
    // result follows that table.
    for (auto& language : TextTable::Languages())
        keys.push_back(Kovrel::Extensions::ExtensionString::FormatText(LanguageNameKey, language.name));
    keys.insert(keys.end(), {MusicKey, SoundsKey, VibrationKey, CloseKey, RestartKey, PrivacyPolicyKey, SupportKey,
                             SignOutKey, SaveProgressKey});
    return keys;
}

void SettingsPage::DisableADs() {
    for (auto& integration : Platform::ServiceIntegration::All()) {
        // The integrations come as a mixed list, and the cast gives null for those that do not
        // handle purchases.
        auto purchases = std::dynamic_pointer_cast<Kovrel::Services::PlatformIAPIntegration>(integration);
        if (!purchases)
            continue;
        if (auto product = purchases->GetIAP(DisableADsProduct))
            purchases->Purchase(product);
        // The search ends at the first purchase integration even when it lacks the product; a
        // later one is not asked.
        return;
    }
}

void SettingsPage::Keep(const std::shared_ptr<Platform::TextLabel>& label, const std::string& key) {
    if (!label)
        return;
    label->SetText(TextTable::Get(key));
    // The key is stored instead of the text, since the text changes with the language. The label
    // is held weakly, so this list does not keep a destroyed element alive.
    texts.emplace_back(label, key);
}

// Takes the last child of the parent, so it must be called straight after the element is added.
// With another element added in between, that one would get the title instead.
void SettingsPage::KeepTitle(const std::shared_ptr<Platform::SceneObject>& parent, const std::string& key) {
    if (parent && parent->ChildCount() > 0)
        Keep(parent->GetChild(parent->ChildCount() - 1)->GetComponentInChildren<Platform::TextLabel>(true), key);
}

void SettingsPage::AddKeyedButton(const std::string& key, std::function<void()> action,
                                  const std::shared_ptr<Platform::SceneObject>& parent) {
    // The caption is looked up here for the first showing and then registered, so it follows later
    // language changes. A button that could not be made is skipped.
    if (auto button = AddButton(TextTable::Get(key), std::move(action), parent))
        Keep(button->Caption(), key);
}

void SettingsPage::Building() {
    texts.clear();
    // Until the routine has filled the selector, Refresh must leave its options alone; this flag
    // tells it so.
    languagesFilled = false;
    if (auto title = AddTitle(TextTable::Get(TitleKey)))
        Keep(title->GetComponentInChildren<Platform::TextLabel>(true), TitleKey);
    auto scroll = AddScroll();
    auto column = scroll ? scroll->Content() : nullptr;
    // Without a column only the title exists. Leaving here also means that no routine is started,
    // and Refresh finds no new controls to update.
    if (!column) {
        Kovrel::KDebug::Log::Error("The settings page has no scrolling column to build in");
        return;
    }

    auto chosen = [](int index) {
        // A negative index has to stop before the cast: as std::size_t, -1 would become the
        // largest value there is.
        if (index < 0)
            return;
        auto learning = LearnLanguage(static_cast<std::size_t>(index));
        Platform::GlobalScheduler::Update().Start(std::move(learning));
    };
    language = AddValueSelector(TextTable::Get(LanguageKey), chosen, column);
    KeepTitle(column, LanguageKey);
    // The shared pointer turns into the routine's weak parameter, so the waiting routine does not
    // keep a closed page alive. shared_from_this needs a page owned by a shared pointer, as
    // ShowNew makes it.
    auto filling = FillLanguages(std::static_pointer_cast<SettingsPage>(shared_from_this()));
    Platform::GlobalScheduler::Update().Start(std::move(filling));

    // Stored as they move: there is no confirm step.
    music = AddSlider(TextTable::Get(MusicKey), 0, 1, Platform::AudioLevels::MusicVolume(),
                      [](float volume) { Platform::AudioLevels::SetMusicVolume(volume); }, column);
    KeepTitle(column, MusicKey);
    sounds = AddSlider(TextTable::Get(SoundsKey), 0, 1, Platform::AudioLevels::SoundsVolume(),
                       [](float volume) { Platform::AudioLevels::SetSoundsVolume(volume); }, column);
    KeepTitle(column, SoundsKey);
    // Where the device cannot vibrate, `vibration` is not set here and Refresh passes over it.
    if (Platform::HapticPulse::CanVibrate()) {
        vibration = AddToggle(TextTable::Get(VibrationKey), Platform::HapticPulse::IsEnabled(),
                              [](bool on) { Platform::HapticSettings::Set(on); }, column);
        KeepTitle(column, VibrationKey);
    }

    // A level is played: it can be started again or left, through the puzzle space, which warns
    // before a life is lost.
    if (Core::PuzzleSpace::Current()) {
        // The page closes before the puzzle space acts, so a warning about a lost life does not
        // compete with the settings page. The handler receives the page as an argument and
        // captures nothing itself.
        AddKeyedButton(RestartKey, Weakly([](ComposedPopup& page) {
                           page.Close();
                           Core::PuzzleSpace::Restart();
                       }),
                       column);
        AddKeyedButton(CloseKey, Weakly([](ComposedPopup& page) {
                           page.Close();
                           Core::PuzzleSpace::Close();
                       }),
                       column);
    }

    // The service is checked on the press, not during the build, so a handler set after the page
    // was built still works.
    AddKeyedButton(AccountKey, [] {
        if (auto& open = services.openAccount)
            open();
    }, column);

    // Missing project texts leave their buttons out.
    if (std::string email = Platform::PropertyFile::SupportEmail(); !email.empty())
        AddKeyedButton(SupportKey, [email] { Platform::HelpPopup::Show(email, [](const std::string& link) { OpenAddress(link); }); },
                       column);
    // The address is copied into the action, because the local string is gone by the time the
    // button is pressed.
    if (std::string address = Platform::ProjectParameters::PrivacyPolicyURL(); !address.empty())
        AddKeyedButton(PrivacyPolicyKey, [address] { OpenAddress(address); }, column);
}

// Being current and shown is not enough: the selector and its scene object must also still exist,
// since the routine is about to write options into them.
bool SettingsPage::IsLive() const {
    auto selector = language.lock();
    auto owner = selector ? selector->Owner() : nullptr;
    return IsCurrent() && IsShown() && owner && !owner->IsDestroyed();
}

// The weak pointer is taken by value, so the coroutine keeps its own copy across the wait; a
// reference could dangle by then.
Kovrel::Routine SettingsPage::FillLanguages(std::weak_ptr<SettingsPage> page) {
    // The list comes a frame after the page is built, so the build never waits for it.
    co_yield nullptr;
    // Locked only after the wait, so the page is held just for the short rest of the routine.
    auto held = page.lock();
    // The page closed while the list was on its way: nothing to fill.
    if (!held || !held->IsLive())
        co_return;
    // From here on Refresh builds the options again, which translates the language names.
    held->languagesFilled = true;
    held->SetLanguageOptions();
}

void SettingsPage::SetLanguageOptions() {
    auto selector = language.lock();
    if (!selector)
        return;
    // The options keep the order of TextTable::Languages, because the selector's index is used
    // unchanged as an index into that list by LearnLanguage. German with the native name Deutsch
    // becomes "German<br><size=60%>Deutsch</size>".
    std::vector<std::string> options;
    for (auto& known : TextTable::Languages())
        options.push_back(Kovrel::Extensions::ExtensionString::FormatText(LanguageOptionFormat, LanguageName(known.name),
                                                                          known.nativeName));
    selector->SetOptions(std::move(options), static_cast<int>(TextTable::CurrentLanguageIndex()));
}

Kovrel::Routine SettingsPage::LearnLanguage(std::size_t index) {
    // The text table refreshes all UI once the language is learnt.
    auto& languages = TextTable::Languages();
    // An index past the end does nothing (with 5 languages, 4 is the last valid one), and neither
    // does choosing the language already in use.
    if (index < languages.size() && languages[index].name != TextTable::CurrentLanguage())
        TextTable::Learn(languages[index].name);
    // This statement is what makes the function a coroutine; there is no yield, so it ends in a
    // single step.
    co_return;
}

void SettingsPage::Refresh() {
    for (auto& [label, key] : texts)
        if (auto held = label.lock())
            held->SetText(TextTable::Get(key));
    if (languagesFilled)
        SetLanguageOptions();
    // The controls are set without notifying, so a refresh does not run the callbacks that store
    // the values.
    if (auto slider = music.lock())
        slider->SetValueWithoutNotify(Platform::AudioLevels::MusicVolume());
    if (auto slider = sounds.lock())
        slider->SetValueWithoutNotify(Platform::AudioLevels::SoundsVolume());
    if (auto toggle = vibration.lock())
        toggle->SetIsOnWithoutNotify(Platform::HapticPulse::IsEnabled());
}

} // namespace KMatchThree
