/*
 * Wraps the launch steps: PreLoad gets the settings ready before them, and PostLoad brings up the
 * first page and announces the launch after them. The settings key comes from the constructor or
 * from ReadSettingsKey, which also creates it on a first start. Without a key PreLoad ends early
 * and the launch goes on. The launched flag is shared with labels through the provider that
 * AddReferences registers.
 */
#include "meta/Launcher.h"

#include "platform/AtomicFile.h"
#include "platform/Crypto.h"
#include "platform/KeyedDocument.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelValues.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SettingsStore.h"
#include "platform/UserConfig.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

namespace KMatchThree {

namespace {

constexpr std::size_t SettingsKeyLength = 20;

std::string NewSettingsKey() {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string key;
    // One round draws 20 bytes, and dropped ones leave the key short, so rounds repeat until it is
    // full. A byte of 63 gives 63 % 62 = 1, the letter B.
    while (key.size() < SettingsKeyLength)
        for (std::uint8_t byte : Platform::Crypto::RandomBytes(SettingsKeyLength)) {
            // 248 = 4 × 62: bytes above it are dropped so that every character is as likely.
            if (byte < 248 && key.size() < SettingsKeyLength)
                key.push_back(alphabet[byte % alphabet.size()]);
        }
    return key;
}

} // namespace

Launcher::Launcher(std::optional<std::string> settingsKey) : settingsKey(std::move(settingsKey)) {}

bool Launcher::IsSettingsKey(const std::string& text) {
    if (text.size() != SettingsKeyLength)
        return false;
    // Explicit ranges rather than std::isalnum, whose answer depends on the locale.
    for (unsigned char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::optional<std::string> Launcher::ReadSettingsKey() {
    auto path = Platform::UserConfig::PathOf("", ConfigFileName);
    if (!path)
        return std::nullopt;
    std::error_code error;
    // Each path through this branch returns, so a file that is found is not overwritten with a new
    // key.
    if (std::filesystem::exists(*path, error)) {
        auto text = Platform::AtomicFile::Read(*path, 4096);
        std::string key;
        // If the file could not be read, the key stays empty and fails the length check below, so
        // unreadable and malformed files end in the same error.
        if (text)
            Kovrel::Serialization::Reader(*text).Read("settingsKey", key);
        if (IsSettingsKey(key))
            return key;
        Kovrel::KDebug::Log::Error("The launcher's configuration " + path->string() +
                                   " holds no settings key of 20 letters and digits; the game settings are not used this run");
        return std::nullopt;
    }
    std::string key = NewSettingsKey();
    std::string text = Platform::KeyedDocument([&](Kovrel::Serialization::Writer& block) { block.Write("settingsKey", key); });
    // A key that could not be stored is not handed out: the next start would make a different one.
    if (!Platform::UserConfig::EnsureFolder() || !Platform::AtomicFile::Write(*path, text, 0600))
        return std::nullopt;
    return key;
}

Kovrel::Routine Launcher::PreLoad() {
    // A key given to the constructor is used as it is, without the IsSettingsKey check made on the
    // file's key.
    if (!settingsKey)
        settingsKey = ReadSettingsKey();
    if (!settingsKey)
        co_return;
    auto& settings = Platform::SettingsStore::Main();
    // Named before they are yielded: g++ 12 destroys temporaries of a co_yield expression twice.
    Kovrel::Routine loading = settings.LoadWithKey(*settingsKey);
    co_yield loading;
    auto loaded = [&settings] { return settings.IsLoaded(); };
    // The launch waits here until the store reports itself loaded; there is no time limit.
    co_yield Kovrel::WaitUntil(loaded);
}

Kovrel::Routine Launcher::PostLoad() {
    auto animating = [] { return Platform::PageSwitcher::Current().IsAnimating(); };
    co_yield Kovrel::WaitWhile(animating);
    // The first page slides in while the game goes on.
    if (Platform::PageSwitcher::Current().DefaultPage())
        Platform::GlobalScheduler::Update().Start(Platform::PageSwitcher::Current().ShowDefault());
    // Set before the label change and the UI refresh, because the provider reads this flag
    // whenever a label asks for its value.
    isLaunched = true;
    Platform::LabelValues::Changed("IsLaunched");
    Platform::RefreshAllUI();
}

void Launcher::AddReferences() {
    Platform::LabelValues::SetProvider("IsLaunched", [] { return std::string(isLaunched ? "True" : "False"); });
}

} // namespace KMatchThree
