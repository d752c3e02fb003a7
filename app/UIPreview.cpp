#include "app/UIPreview.h"

#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "meta/InitialPoint.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapSpace.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifePopups.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "meta/Currency.h"
#include "meta/Dialogue.h"
#include "meta/Inventory.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PlayerData.h"
#include "meta/SettingsPage.h"
#include "platform/AudioLevels.h"
#include "platform/FakePurchaseService.h"
#include "platform/LabelTemplate.h"
#include "platform/LabelValues.h"
#include "platform/TaggedBehaviour.h"
#include "platform/SettingsStore.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/ComposedPopup.h"
#include "platform/FrameLoop.h"
#include "platform/SaveContainer.h"
#include "platform/SceneObject.h"
#include "platform/ServiceIntegration.h"
#include "platform/PlaySpace.h"
#include "platform/RoutineScheduler.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextTable.h"
#include "platform/TimeSource.h"
#include "platform/UIInput.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/UIScrollView.h"
#include "platform/UIValueSelector.h"

#include <algorithm>

namespace Pindlewood {

namespace {

// Twelve times sixty minutes after midnight, so 12:00 UTC. A fixed moment makes the life timers
// read the same at every run, since the preview's clock starts here and moves only with Step.
const Kovrel::DateTime Noon = Kovrel::DateTime::FromDate(2031, 6, 21, Kovrel::DateTimeKind::Utc) +
                              Kovrel::TimeSpan::FromMinutes(12 * 60);

// The controls a side page is built from, in a scrolling column: a choice, two sliders, a switch
// and buttons, more than the column shows at once.
class ControlsPage final : public Platform::ComposedPopup {
protected:
    void Building() override {
        AddTitle("Settings");
        auto column = AddScroll()->Content();
        // The options are set only if a selector was really made; the rest of the column is built
        // either way.
        if (auto language = AddValueSelector("Language", nullptr, column))
            language->SetOptions({"English<br><size=60%>English</size>"});
        AddSlider("Music", 0, 1, 0.7f, nullptr, column);
        AddSlider("Sounds", 0, 1, 0.35f, nullptr, column);
        AddToggle("Vibration", true, nullptr, column);
        for (const char* caption : {"Restart", "Leave the level", "Account", "Support", "Privacy policy"})
            AddButton(caption, nullptr, column);
    }
};

// The scene as a level's dialogue node plays it: everything starts together.
Kovrel::Routine PlayScene(std::shared_ptr<Kovrel::Dialogues::Dialogue> dialogue) {
    using Side = Kovrel::Dialogues::Dialogue::Side;
    // The steps are only collected here and run together by Parallel, so the wait for a tap is
    // already on while the figures appear and the line is spoken.
    std::vector<Kovrel::Routine> steps;
    steps.push_back(dialogue->Show(Side::Left, "Dialogue.Fox"));
    steps.push_back(dialogue->Show(Side::Right, "Dialogue.Owl"));
    steps.push_back(dialogue->Say(Side::Left, Platform::TextTable::Get("Levels/Meadow/meadow_1/intro")));
    steps.push_back(dialogue->TapToContinue());
    auto all = Platform::RoutineScheduler::Parallel(std::move(steps));
    co_yield all;
}

} // namespace

// Open calls this after making lives, because the install below names the life system again: it
// hands over the whole set, lives and purchases together.
void UIPreview::StartPurchases() {
    // The shipped products, priced at once by a stand-in store that keeps nothing; the game
    // settings it would write the prices to are never read or written.
    settings = std::make_shared<Platform::SettingsStore>();
    Platform::SettingsStore::SetMain(settings);
    Platform::Purchasing::FakePurchaseService::Options options;
    options.persistent = false;
    auto service = std::make_shared<Platform::Purchasing::FakePurchaseService>(options);
    Platform::Purchasing::PurchaseService::Install(service);
    auto purchases = Platform::ServiceIntegration::storage().GetItem<Kovrel::Services::PlatformIAPIntegration>();
    // Without a purchase item in storage the store scene goes on with the life system alone.
    if (!purchases)
        return;
    Platform::ServiceIntegration::Install({lives, purchases});
    // The purchase service is installed before this call, so that the integration finds it.
    // DeliverDue follows, so that answers already due arrive before the page is made.
    purchases->Initialize();
    service->DeliverDue();
}

// Every check comes before the first change, so a false return leaves the global services, clocks
// and saves as they were. An unknown scene name and a missing body both give false.
bool UIPreview::Open(const std::string& scene, float width, float height) {
    auto known = Scenes();
    if (std::find(known.begin(), known.end(), scene) == known.end())
        return false;
    auto& catalog = Platform::AssetCatalog::Main();
    for (const char* name : {"UI.Canvas", "UI.PopupHost", "UI.LifeBar"})
        if (!catalog.HasBody(name))
            return false;
    if (scene == "store" && !catalog.HasBody("Page.Store"))
        return false;
    if (scene == "dialogue" && !catalog.HasBody("LevelPage"))
        return false;

    // Replaced before any service or popup is made, so that what they time runs on the preview's
    // steps.
    monotonicOverride = std::make_unique<Kovrel::MonotonicClockOverride>(monotonic);
    // The lives of the preview, on its own clock, in a container that reads and writes nothing.
    save = std::make_shared<Platform::SaveContainer>("Preview");
    Platform::SaveContainer::SetMain(save);
    clock = std::make_shared<Platform::ManualTimeSource>(Noon);
    lives = std::make_shared<Kovrel::Features::LifeSystem>();
    lives->active = true;
    lives->SetTimeSource(clock);
    Platform::ServiceIntegration::Install({lives});
    if (scene == "store")
        StartPurchases();
    if (scene == "settings") {
        // The volumes live in game settings that are never read or written.
        settings = std::make_shared<Platform::SettingsStore>();
        Platform::SettingsStore::SetMain(settings);
        Platform::AudioLevels::SetMusicVolume(0.7f);
        Platform::AudioLevels::SetSoundsVolume(0.35f);
    }
    auto data = Kovrel::Features::LifeSystem::data();
    // Two lives for lifebar and loselife, three for infinite, and none for the rest, which is what
    // the nolife popup needs.
    data->count = scene == "lifebar" || scene == "loselife" ? 2 : scene == "infinite" ? 3 : 0;
    // Seven minutes and 25 seconds before noon, so 11:52:35: a refill timer is caught partway. In
    // the infinite scene the endless lives run until 13:12. These values are set before
    // Initialize, so the life system starts from them.
    data->lastBurn = Noon + Kovrel::TimeSpan::FromSeconds(-7 * 60 - 25);
    if (scene == "infinite")
        data->infiniteLifeEnd = Noon + Kovrel::TimeSpan::FromMinutes(72);
    lives->Initialize();
    // A level is running: one life is at stake (locked after the start, which burns a lock left
    // from an earlier run).
    if (scene == "loselife")
        lives->LockLife();

    camera.viewportWidth = width;
    camera.viewportHeight = height;
    camera.orthographicSize = 5;
    // A meadow behind the UI, as the map would be.
    backdrop = Platform::SceneObject::Create("Backdrop");
    auto sky = backdrop->AddComponent<Platform::SpriteRenderer>();
    auto sprite = std::make_shared<Platform::Sprite>();
    // The sprite is as large as the camera's view; Step sets the size again, as the window or the
    // map's zoom may change it.
    sprite->size = {camera.ViewWidth(), camera.ViewHeight()};
    Platform::Gradient gradient;
    gradient.SetKeys({{Platform::Color(0.55f, 0.78f, 0.52f), 0}, {Platform::Color(0.62f, 0.83f, 0.95f), 1}},
                     {{1, 0}, {1, 1}});
    sprite->gradient = gradient;
    sky->SetSprite(sprite);

    // The map comes before the canvas because OpenMap changes the camera's position and size, and
    // the canvas is fitted to that camera just below.
    if (scene == "map")
        OpenMap();
    canvas = catalog.Instantiate("UI.Canvas");
    canvas->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
    if (scene == "store") {
        Kovrel::Store::Inventory* coins = KMatchThree::Meta::PlayerData::inventory().get();
        coins->EarnItems("Coin", 240);
        // Label values are cleared and the currency references added before the page is made, so
        // its labels have values to show from the start.
        Platform::LabelValues::Clear();
        Kovrel::Store::Currency::AddReferences();
        catalog.Instantiate("Page.Store", canvas);
    } else if (scene == "dialogue") {
        OpenDialogue();
    } else {
        auto bar = catalog.Instantiate("UI.LifeBar", canvas);
        auto barRect = canvas->GetComponent<Platform::UIRect>()->Size();
        // The canvas is measured from its middle, so half its height is the top edge: on a canvas
        // 1920 high the bar stands at 960 - 110 = 850.
        bar->SetLocalPosition({0, barRect.y / 2 - 110, 0});
    }
    // The host must be there before any popup is shown on "Popup" below; the sidebar scenes make
    // their own host for the same reason.
    catalog.Instantiate("UI.PopupHost", canvas);
    if (scene == "nolife")
        std::make_shared<Kovrel::Features::NoLifePopup>()->Show("Popup");
    if (scene == "loselife") {
        auto warning = std::make_shared<Kovrel::Features::LoseLifePopup>();
        // The popup's callback holds the system weakly, so an accept that comes after the preview
        // has let go of its lives does nothing, and the popup does not keep them alive.
        std::weak_ptr<Kovrel::Features::LifeSystem> system = lives;
        warning->accept = [system] {
            if (auto held = system.lock())
                held->BurnLife();
        };
        warning->Show("Popup");
    }
    if (scene == "controls" && catalog.Instantiate("UI.SidebarHost", canvas))
        std::make_shared<ControlsPage>()->Show("Sidebar");
    if (scene == "settings" && catalog.Instantiate("UI.SidebarHost", canvas))
        KMatchThree::SettingsPage::ShowNew();
    return true;
}

// Scene objects go first, while the services they may use are still installed; then the services,
// the settings and the save are taken out, and the monotonic clock last. The guards are needed
// because a scene makes only some of these parts, and Open may have failed before making any.
UIPreview::~UIPreview() {
    if (stage)
        stage->Destroy();
    if (levelPage)
        levelPage->Destroy();
    if (canvas)
        canvas->Destroy();
    if (backdrop)
        backdrop->Destroy();
    if (map)
        KMatchThree::Core::LevelMapSpace::Close();
    Platform::ServiceIntegration::Uninstall();
    Platform::Purchasing::PurchaseService::Uninstall();
    if (settings)
        Platform::SettingsStore::SetMain(nullptr);
    if (save)
        Platform::SaveContainer::SetMain(nullptr);
    monotonicOverride.reset();
}

void UIPreview::Step(float deltaSeconds) {
    // The window keeps the camera at its size: the canvas and the backdrop follow it.
    auto root = canvas->GetComponent<Platform::UIRoot>();
    // The size is compared before and after the fit, so the layout is rebuilt only in a frame
    // where the canvas really changed.
    Platform::Vector2 before = canvas->GetComponent<Platform::UIRect>()->Size();
    root->FitToCamera(camera);
    if (canvas->GetComponent<Platform::UIRect>()->Size() != before)
        Platform::UILayoutGroup::RebuildAll(*canvas);
    if (map) {
        // The map's camera follows the window's size; the window shows what the map's camera sees.
        auto& mapCamera = map->Camera();
        // Compared before the new size is copied over, otherwise no change would ever be seen and
        // the map would not be told of it.
        bool resized = mapCamera.viewportWidth != camera.viewportWidth || mapCamera.viewportHeight != camera.viewportHeight;
        mapCamera.viewportWidth = camera.viewportWidth;
        mapCamera.viewportHeight = camera.viewportHeight;
        if (resized && map->Map())
            map->Map()->OnScreenResize();
        Platform::UIInput::Process(map->Touches());
        map->Step(deltaSeconds);
        // The view's camera takes over where the map has scrolled and zoomed to in this step, and
        // the backdrop is moved along so that it stays behind the view.
        camera.position = mapCamera.position;
        camera.orthographicSize = mapCamera.orthographicSize;
        backdrop->SetLocalPosition({camera.position.x, camera.position.y, 0});
    }
    if (levelPage) {
        auto page = levelPage->GetComponent<Platform::UIRoot>();
        Platform::Vector2 was = levelPage->GetComponent<Platform::UIRect>()->Size();
        page->FitToCamera(camera);
        if (levelPage->GetComponent<Platform::UIRect>()->Size() != was)
            Platform::UILayoutGroup::RebuildAll(*levelPage);
    }
    // The stage steps before the clocks below move, as the map does, so both still see the time of
    // the frame before.
    if (stage)
        stage->Step(deltaSeconds);
    if (auto sky = backdrop->GetComponent<Platform::SpriteRenderer>()->GetSprite())
        sky->size = {camera.ViewWidth(), camera.ViewHeight()};
    // The map scene has already handed its own tracker to the UI above; the preview's tracker
    // serves the other scenes.
    if (!map)
        Platform::UIInput::Process(touches);
    // Both clocks move by the same step: the monotonic one for timed effects, the other for the
    // life system's dates.
    monotonic.Advance(deltaSeconds);
    clock->Advance(Kovrel::TimeSpan::FromSeconds(deltaSeconds));
    Platform::ClipPlayer::AdvanceAll(deltaSeconds);
    Platform::FrameLoop::Step(deltaSeconds);
    touches.EndFrame();
}

// Whoever feeds in touches must ask here, because in the map scene the preview's own tracker is
// not read.
Platform::TouchTracker& UIPreview::Touches() { return map ? map->Touches() : touches; }

// Backdrop first and canvas last, with the map or the level page between them. No scene opens
// both, so the order of the tests does not matter.
std::vector<std::shared_ptr<Platform::SceneObject>> UIPreview::Roots() const {
    if (map)
        return {backdrop, map->Root(), canvas};
    if (levelPage)
        return {backdrop, levelPage, canvas};
    return {backdrop, canvas};
}

void UIPreview::OpenMap() {
    KMatchThree::InitialPoint::LoadLevels();
    auto worlds = KMatchThree::Core::LevelWorld::all();
    // With no world, no level or no ID, no progress is written and the map opens without a chosen
    // world.
    if (!worlds.empty() && worlds[0] && !worlds[0]->levels.empty() && worlds[0]->levels[0]->ID) {
        auto progress = KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress(worlds[0]->name, true);
        auto& first = *worlds[0]->levels[0];
        // Two stars: between the second and the third threshold.
        int score = 1;
        // Doubles until the level grants at least two stars: with a second threshold of 1000 it
        // stops at 1024. The limit ends the search at 1048576 for a level whose stars never reach
        // two.
        while (first.stars.GetCount(score) < 2 && score < 1000000)
            score *= 2;
        progress->SetBestScore(*first.ID, score);
        // ShowNew takes no argument, so the world is named through this static before the call.
        KMatchThree::Core::LevelMapSpace::nextLevelMapID = worlds[0]->name;
    }
    map = KMatchThree::Core::LevelMapSpace::ShowNew();
    map->Camera().viewportWidth = camera.viewportWidth;
    map->Camera().viewportHeight = camera.viewportHeight;
    // A step of no length lets the map set itself up at the given viewport without time passing,
    // before its camera is copied.
    map->Step(0);
    camera.position = map->Camera().position;
    camera.orthographicSize = map->Camera().orthographicSize;
}

void UIPreview::OpenDialogue() {
    auto& catalog = Platform::AssetCatalog::Main();
    levelPage = catalog.Instantiate("LevelPage");
    levelPage->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
    // No level runs here: the score stands at nought.
    for (auto& score : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>("Field.Score"))
        score->SetValue("value", "0");
    // The page was fitted just above, so Step would find its size unchanged and not lay it out;
    // the first layout has to be asked for here.
    Platform::UILayoutGroup::RebuildAll(*levelPage);
    stage = std::make_shared<Platform::PlaySpace>("Dialogue");
    auto dialogue = std::make_shared<Kovrel::Dialogues::Dialogue>();
    // The dialogue joins the stage before its routine starts. The routine holds it by shared
    // pointer, so it lives as long as the scene plays.
    stage->Add(dialogue);
    stage->Scheduler().Start(PlayScene(dialogue));
}

} // namespace Pindlewood
