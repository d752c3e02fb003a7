// The game's start-up to its first frame, headless, on the shipped data catalogue and a save of
// some hundred level records: the game settings and the save are read and deciphered, the launch
// steps run and one frame is stepped. A second benchmark goes on until the game is launched and
// the level catalogue is loaded. The last lines printed are the times as a ratio of the 1 s
// budget.

#include "app/ApplicationTypes.h"
#include "app/GameLaunch.h"
#include "bench/BenchFixture.h"
#include "board/LevelContent.h"
#include "meta/Inventory.h"
#include "meta/InitialPoint.h"
#include "meta/Launcher.h"
#include "meta/LevelProgressModule.h"
#include "meta/PlayerData.h"
#include "platform/CatalogText.h"
#include "platform/FirstAccessGate.h"
#include "platform/FrameLoop.h"
#include "platform/GlobalScheduler.h"
#include "platform/LaunchOrder.h"
#include "platform/PersistentData.h"
#include "platform/SaveContainer.h"
#include "platform/SettingsStore.h"
#include "platform/UserConfig.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using KMatchThree::Meta::PlayerData;

const std::string SettingsKey = "B3nchS3tt1ngsK3y0042";
constexpr double BudgetSeconds = 1.0;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "pindlewood-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

Folder& Home() {
    static Folder folder;
    return folder;
}

// A fresh process as far as the start-up can tell.
void ResetRun() {
    Platform::GlobalScheduler::Reset();
    Platform::FirstAccessGate::Reset();
    Platform::SaveContainer::SetMain(nullptr);
    Platform::SettingsStore::SetMain(nullptr);
    KMatchThree::Launcher::isLaunched = false;
}

// 300 level records over three worlds, coins and boosters, and a few cached prices.
void WriteSave() {
    ResetRun();
    Platform::SaveContainer::Main().Load();
    auto progress = PlayerData::levelProgress();
    for (const char* world : {"Meadow", "Forest", "Shore"})
        for (int level = 1; level <= 100; ++level)
            progress->GetWorldPropgress(world, true)->SetBestScore(std::string(world) + "_" + std::to_string(level), 100 * level);
    for (const char* item : {"Coin", "Hammer", "Shuffle", "Bomb", "Lollipop"})
        PlayerData::inventory()->counts.Set(item, 42);
    PlayerData::SetDirty();
    auto& settings = Platform::SettingsStore::Main();
    settings.Load(SettingsKey);
    for (int sku = 0; sku < 12; ++sku)
        settings.SetString("priceValue.pack_" + std::to_string(sku), "1.99");
    Platform::FrameLoop::EndOfFrame();
}

void StartUp(benchmark::State& state, bool untilReady) {
    for (auto _ : state) {
        state.PauseTiming();
        ResetRun();
        Platform::LaunchSequence launch;
        state.ResumeTiming();
        // A cold read of the content storage, as a new process makes it.
        KMatchThree::Core::LevelContent::storage().Reload();
        Pindlewood::RegisterLaunchSteps(launch, SettingsKey);
        Platform::GlobalScheduler::Update().Start(launch.Run());
        Platform::FrameLoop::Step();
        for (int frame = 0; untilReady && frame < 100 && !(KMatchThree::Launcher::IsLaunched() && KMatchThree::InitialPoint::IsLevelsLoaded()); ++frame)
            Platform::FrameLoop::Step();
        if (PlayerData::levelProgress()->worlds.Count() != 3 || (untilReady && !KMatchThree::Launcher::IsLaunched()))
            state.SkipWithError("the save or the launch did not come through");
    }
}

void StartUpToFirstFrame(benchmark::State& state) { StartUp(state, false); }
void StartUpUntilReady(benchmark::State& state) { StartUp(state, true); }

BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpUntilReady)->Unit(benchmark::kMillisecond);

void PrintRatios(const PindlewoodBench::Seconds& seconds) {
    for (auto& [name, time] : seconds)
        std::printf("%-20s %.2f ms, %.4f of the %.0f s budget\n", name.c_str(), time * 1e3, time / BudgetSeconds,
                    BudgetSeconds);
}

} // namespace

int main(int argc, char** argv) {
    Pindlewood::RegisterApplicationTypes();
    Platform::CatalogText::ResetRoot();
    // The bench never touches the player's own files.
    Platform::PersistentData::SetRoot(Home().path / "data");
    Platform::UserConfig::SetRoot(Home().path / "config");
    WriteSave();
    return PindlewoodBench::RunBenchmarks(argc, argv, PrintRatios);
}
