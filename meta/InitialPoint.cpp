/*
 * Prepares the running application and builds the list of worlds that the level map works from.
 * Logic sets up the application and hands LevelsLoading to the global scheduler, so the catalogue
 * is read in a routine of its own while Logic goes on. LoadLevels then turns the flat catalogue
 * into worlds and publishes them in LevelWorld::all, which UnlockAllLevels later walks.
 */
#include "meta/InitialPoint.h"

#include "board/LevelScriptOrdered.h"
#include "board/LevelScriptOrderedPreviews.h"
#include "board/LevelWorld.h"
#include "meta/LevelProgressModule.h"
#include "meta/PlayerData.h"
#include "platform/Application.h"
#include "platform/CatalogDocument.h"
#include "platform/CatalogText.h"
#include "platform/DebugOverlay.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/RefreshAllUI.h"
#include "serialization/Serializator.h"
#include "utility/ExecutionTimer.h"
#include "utility/KDebug.h"
#include "utility/OrderedMap.h"

namespace KMatchThree {

Kovrel::Routine InitialPoint::Logic() {
    Platform::Application::SetTargetFrameRate(60);
    Platform::Application::SetSleepTimeout(Platform::Application::NeverSleep);
    co_yield Kovrel::NextFrame{};
    Platform::GlobalScheduler::Update().Start(LevelsLoading());
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>("Copyright")) {
        label->SetValue("appname", Platform::Application::ProductName());
        label->SetValue("company", Platform::Application::CompanyName());
        label->SetValue("version", Platform::Application::Version());
    }
    Platform::DebugOverlay::AddAction("Levels", "Open Test Levels Map", [] {
        if (showLevelMap)
            showLevelMap("TestLevels");
        else
            Kovrel::KDebug::Log::Plain("No level map can be opened yet");
    });
}

Kovrel::Routine InitialPoint::LevelsLoading() {
    co_yield Kovrel::NextFrame{};
    LoadLevels();
}

void InitialPoint::LoadLevels() {
    using Core::LevelWorld;
    // Cleared first, so that during a repeated load nobody who asks IsLevelsLoaded takes the list
    // for ready.
    levelsLoaded = false;
    Kovrel::Utilities::ExecutionTimer timer("Loading");
    Core::LevelScriptOrderedPreviews catalogue;
    // A missing or damaged catalogue is logged and gives no levels.
    const std::string& folder = Platform::CatalogText::LevelsFolder;
    const std::string& file = Core::LevelScriptOrderedPreviews::fileName;
    // The callback writes to locals by reference and the grouping below reads the catalogue
    // straight away, so this relies on the callback having run before Load returns.
    Platform::CatalogText::Load(folder, file, [&](std::optional<std::string> text) {
        if (text)
            Platform::CatalogDocument::Fill(catalogue, *text, folder + "/" + file);
    });
    Kovrel::OrderedMap<std::string, std::shared_ptr<LevelWorld>> byName;
    std::vector<std::shared_ptr<LevelWorld>> worlds;
    for (auto& script : catalogue.scripts) {
        // A reference into the map: a name seen for the first time gives an empty pointer, and the
        // assignment below fills the map's own entry. Scripts of the worlds A, B, A give the
        // worlds A and B, with the first and third script in A.
        auto& world = byName[script->worldName];
        if (!world) {
            world = std::make_shared<LevelWorld>(script->worldName);
            worlds.push_back(world);
        }
        world->levels.push_back(script);
    }
    // The finished list is put in place in one step, so LevelWorld::all does not hold half-grouped
    // worlds.
    LevelWorld::all() = std::move(worlds);
    Platform::DebugOverlay::AddAction("Levels", "Unlock All Levels", [] { UnlockAllLevels(); });
    timer.Dispose();
    levelsLoaded = true;
}

void InitialPoint::UnlockAllLevels() {
    auto progress = Meta::PlayerData::levelProgress();
    for (auto& world : Core::LevelWorld::all()) {
        auto record = progress->GetWorldPropgress(world->name, true);
        for (auto& level : world->levels) {
            const std::string id = level->ID.value_or("");
            auto stored = record->GetLevel(id);
            // A record of 0 or below counts as not completed; the level opens with 1.
            if (!stored || stored->score <= 0) {
                record->SetBestScore(id, 1);
                // The progress module is marked only when a score was really stored, whereas the
                // player data below is marked on each run.
                progress->SetDirty();
            }
        }
    }
    Meta::PlayerData::SetDirty();
    Platform::RefreshAllUI();
}

} // namespace KMatchThree
