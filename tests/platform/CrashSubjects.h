#pragma once

#include "platform/SaveContainer.h"
#include "platform/SettingsStore.h"
#include "tests/platform/PlatformTestTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The stores that the crash tests kill a writer of. Each save puts its number in two places, so
// a file that mixed two saves would show two numbers. The writer process and the test share these.
namespace PindlewoodTests {

class CrashSubject {
public:
    virtual ~CrashSubject() = default;
    virtual void Open(const std::filesystem::path& folder) = 0;
    virtual int Stored() = 0;
    // False when the write failed.
    virtual bool Save(int number) = 0;
    // Both places as a fresh start reads them; none when the file did not read whole.
    virtual std::optional<std::pair<int, int>> ReadFresh(const std::filesystem::path& folder) = 0;
    // The file the kills aim at.
    virtual std::string FileName() const = 0;

    // "container" or "settings"; none for another name.
    static std::unique_ptr<CrashSubject> Make(const std::string& kind);
};

class ContainerCrashSubject final : public CrashSubject {
public:
    void Open(const std::filesystem::path& folder) override {
        container = std::make_unique<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{folder, {}});
        container->Load();
    }
    int Stored() override { return container->Get<TestCounterModule>()->value; }
    bool Save(int number) override {
        container->Get<TestCounterModule>()->value = number;
        container->Get<TestCounterModule>()->SetDirty();
        container->Get<TestListModule>()->names = {std::to_string(number)};
        container->Get<TestListModule>()->SetDirty();
        return container->Flush();
    }
    std::optional<std::pair<int, int>> ReadFresh(const std::filesystem::path& folder) override {
        Platform::SaveContainer fresh("Player", Platform::SaveContainer::Options{folder, {}});
        fresh.Load();
        if (fresh.LoadedFrom() != Platform::SaveContainer::Source::Main)
            return std::nullopt;
        auto names = fresh.Get<TestListModule>()->names;
        return std::pair{fresh.Get<TestCounterModule>()->value, names.size() == 1 ? std::stoi(names[0]) : -1};
    }
    std::string FileName() const override { return "Player.sav"; }

private:
    std::unique_ptr<Platform::SaveContainer> container;
};

class SettingsCrashSubject final : public CrashSubject {
public:
    static constexpr const char* Key = "A1b2C3d4E5f6G7h8I9j0";

    void Open(const std::filesystem::path& folder) override {
        store = std::make_unique<Platform::SettingsStore>(folder);
        store->Load(Key);
    }
    int Stored() override { return store->Get<TestCounterModule>()->value; }
    bool Save(int number) override {
        store->Get<TestCounterModule>()->value = number;
        store->Get<TestCounterModule>()->SetDirty();
        store->SetInt("number", number);
        return store->Flush();
    }
    std::optional<std::pair<int, int>> ReadFresh(const std::filesystem::path& folder) override {
        Platform::SettingsStore fresh(folder);
        fresh.Load(Key);
        if (!fresh.HasKey("number"))
            return std::nullopt;
        return std::pair{fresh.Get<TestCounterModule>()->value, static_cast<int>(fresh.GetInt("number"))};
    }
    std::string FileName() const override { return "GameSettings.ks"; }

private:
    std::unique_ptr<Platform::SettingsStore> store;
};

inline std::unique_ptr<CrashSubject> CrashSubject::Make(const std::string& kind) {
    if (kind == "container")
        return std::make_unique<ContainerCrashSubject>();
    if (kind == "settings")
        return std::make_unique<SettingsCrashSubject>();
    return nullptr;
}

} // namespace PindlewoodTests
