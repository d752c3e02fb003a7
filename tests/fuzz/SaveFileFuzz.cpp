#include "app/ApplicationTypes.h"
#include "meta/PlayerData.h"
#include "platform/AtomicFile.h"
#include "platform/PreferenceStore.h"
#include "platform/SaveContainer.h"
#include "platform/SealedText.h"
#include "platform/SettingsStore.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// Feeds one input to the readers of the player's own files: as the whole file (the envelope's
// checks) and, sealed as a whole envelope, as the stores' document (the parser, the module
// texts and every module of the player data made from them), for the save container, the game
// settings and the preferences. None of it may crash, hang or throw; whatever is written back
// must read again.
namespace {

namespace fs = std::filesystem;

const std::string SettingsKey = "FuzzS3tt1ngsK3y00042";

const fs::path& Folder() { return PindlewoodFuzz::ScratchFolder(); }

void Fresh() {
    std::error_code error;
    fs::remove_all(Folder() / "run", error);
    fs::create_directories(Folder() / "run", error);
}

void ReadContainer(const std::string& file) {
    Fresh();
    Platform::AtomicFile::Write(Folder() / "run" / "Player.sav", file);
    auto container = std::make_shared<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{Folder() / "run", {}});
    container->Load();
    Platform::SaveContainer::SetMain(container);
    KMatchThree::Meta::PlayerData::SetDirty();
    (void)KMatchThree::Meta::PlayerData::GetRawData();
    if (container->Flush()) {
        Platform::SaveContainer again("Player", Platform::SaveContainer::Options{Folder() / "run", {}});
        again.Load();
        if (again.LoadedFrom() != Platform::SaveContainer::Source::Main)
            std::abort();
    }
    Platform::SaveContainer::SetMain(nullptr);
}

void ReadEntries(const std::string& file) {
    Fresh();
    Platform::AtomicFile::Write(Folder() / "run" / Platform::SettingsStore::FileName, file);
    Platform::SettingsStore settings(Folder() / "run");
    settings.Load(SettingsKey);
    Platform::AtomicFile::Write(Folder() / "run" / Platform::PreferenceStore::FileName, file);
    Platform::PreferenceStore preferences(Folder() / "run");
    preferences.Load(std::nullopt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        Pindlewood::RegisterApplicationTypes();
        return true;
    }();
    (void)registered;
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::string containerKey = "Pindlewood save container Player";

    ReadContainer(input);
    ReadContainer(Platform::SealedText::Seal(input, containerKey));
    ReadEntries(input);
    ReadEntries(Platform::SealedText::Seal(input, SettingsKey));
    ReadEntries(Platform::SealedText::Seal(input, std::nullopt));
    return 0;
}
