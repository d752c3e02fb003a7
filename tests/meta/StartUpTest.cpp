/*
 * Checks the way from process start to a launched game: the launch steps and their order, the
 * grouping of levels into worlds, the debug command that unlocks levels, and the file holding the
 * settings key. The fixture builds on the shared meta fixture, takes texts from the test catalogue
 * and keeps settings and configuration in a temporary folder. The launch is a routine on the
 * global update scheduler that goes on only as frames are stepped, so its test checks the state
 * between single steps. Worlds, player data and the launched flag are process-wide, which is why
 * they are reset or loaded anew.
 */
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "meta/InitialPoint.h"
#include "meta/Launcher.h"
#include "meta/LevelProgressModule.h"
#include "meta/MetaLaunch.h"
#include "meta/PlayerData.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/CatalogText.h"
#include "platform/DebugOverlay.h"
#include "platform/FirstAccessGate.h"
#include "platform/FrameLoop.h"
#include "platform/FrameworkLaunch.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/LabelValues.h"
#include "platform/LaunchOrder.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/TextLabel.h"
#include "platform/UserConfig.h"
#include "tests/meta/MetaFixture.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using KMatchThree::InitialPoint;
using KMatchThree::Launcher;
using KMatchThree::Core::LevelWorld;
using KMatchThree::Meta::PlayerData;

const std::string SettingsKey = "S3tt1ngsK3yOfTw3nty";

class StartUpTest : public MetaTests::MetaTest {
protected:
    // The base fixture is set up first, so the values set here are the ones that hold; TearDown
    // runs the other way round and leaves the base until last.
    void SetUp() override {
        MetaTest::SetUp();
        Platform::CatalogText::SetRoot(std::string(PINDLEWOOD_TEST_FIXTURES) + "/meta");
        // The store is installed without being loaded, because whether the launch loads it is one
        // of the things checked.
        Platform::SettingsStore::SetMain(std::make_shared<Platform::SettingsStore>(folder / "Data"));
        Platform::UserConfig::SetRoot(folder / "config");
        Platform::FirstAccessGate::Reset();
        Platform::GlobalScheduler::Reset();
        Platform::DebugOverlay::Clear();
        Platform::Application::Reset();
        // Static, so a launch finished in an earlier test would otherwise make this game look
        // launched from the start.
        Launcher::isLaunched = false;
    }
    void TearDown() override {
        Platform::GlobalScheduler::Reset();
        Platform::SettingsStore::SetMain(nullptr);
        Platform::CatalogText::ResetRoot();
        MetaTest::TearDown();
    }

    // The text label goes onto the object before the template, and the template has its ID before
    // it is attached, so both are there when attaching needs them.
    static std::shared_ptr<Platform::LabelTemplate> Label(const std::shared_ptr<Platform::SceneObject>& root,
                                                          const std::string& id) {
        auto child = Platform::SceneObject::Create(id, root);
        child->AddComponent<Platform::TextLabel>();
        auto label = std::make_shared<Platform::LabelTemplate>();
        label->SetID(id);
        child->AddComponent(label);
        return label;
    }
    static std::vector<std::string> WorldNames() {
        std::vector<std::string> names;
        for (auto& world : LevelWorld::all())
            names.push_back(world->name);
        return names;
    }
};

TEST_F(StartUpTest, TheLaunchRunsInOrderAndMarksTheGameLaunched) {
    // The save container is read by the launch, not before.
    container = std::make_shared<Platform::SaveContainer>("Player", Platform::SaveContainer::Options{folder / "save", {}});
    Platform::SaveContainer::SetMain(container);
    Platform::LaunchSequence launch;
    Platform::RegisterFrameworkLaunchSteps(launch);
    KMatchThree::RegisterMetaLaunchSteps(launch, SettingsKey);
    // The exact list pins the order. The save container comes before the player data step, and the
    // levels load last, after the interface refresh.
    EXPECT_EQ(launch.StepNames(),
              (std::vector<std::string>{"SaveContainer.Player", "LabelValues", "ServiceIntegration.StartAll",
                                        "PlayerData.OnLaunch", "Pages", "UI refresh", "GameBinder.Launch",
                                        "StoreItem.InitializeOnLoad", "Vibration", "InitialPoint.Logic"}));
    auto root = Platform::SceneObject::Create("UI");
    auto copyright = Label(root, "Copyright");
    // Keeps the page switcher busy from before the launch starts until the release below, which
    // holds the launch at its last wait.
    auto page = Platform::PageSwitcher::Current().TakeAnimationToken();

    // Starting the routine already runs its first part. The checks up to the label's missing value
    // therefore describe the state before any frame was stepped.
    Platform::GlobalScheduler::Update().Start(launch.Run());
    EXPECT_TRUE(Platform::SettingsStore::Main().IsLoaded());
    EXPECT_TRUE(container->IsLoaded());
    EXPECT_EQ(Platform::LabelValues::Get("IsLaunched"), "False");
    EXPECT_EQ(Platform::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Platform::Application::SleepTimeout(), Platform::Application::NeverSleep);
    EXPECT_FALSE(copyright->GetValue("appname"));

    // This one frame ends the launch steps, and only now does the label have its values.
    Platform::FrameLoop::Step();
    EXPECT_EQ(copyright->GetValue("appname"), "Pindlewood");
    EXPECT_EQ(copyright->GetValue("version"), Platform::Application::Version());
    EXPECT_TRUE(launch.StepsEnded());
    // The launch waits for the page switcher to rest.
    Platform::FrameLoop::Step();
    EXPECT_FALSE(Launcher::IsLaunched());
    EXPECT_TRUE(InitialPoint::IsLevelsLoaded());
    // With the token given back, a single frame is enough to finish the launch.
    page.Release();
    int refreshes = 0;
    // Added only now, so the count covers the last frame alone, which must refresh the interface
    // exactly once. The listener refers to a local and is removed right after the step.
    auto token = Platform::OnRefreshAllUI().Add([&refreshes] { ++refreshes; });
    Platform::FrameLoop::Step();
    Platform::OnRefreshAllUI().Remove(token);
    EXPECT_TRUE(Launcher::IsLaunched());
    EXPECT_EQ(Platform::LabelValues::Get("IsLaunched"), "True");
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(launch.IsRunning());

    EXPECT_TRUE(Platform::DebugOverlay::Find("Levels", "Open Test Levels Map"));
    EXPECT_TRUE(Platform::DebugOverlay::Find("Levels", "Unlock All Levels"));
    // Only the save-pending loop is left on the global scheduler, and a second call starts no other.
    EXPECT_EQ(Platform::GlobalScheduler::Update().Count(), 1u);
    PlayerData::OnLaunch();
    EXPECT_EQ(Platform::GlobalScheduler::Update().Count(), 1u);
    root->Destroy();
}

// The timer's report comes while the levels load: the flag must be clear then.
class FlagAtLoadingReport final : public Kovrel::KDebug::ILogger {
public:
    // Takes a sample of the flag at the moment the report is logged, which a check after
    // LoadLevels could not see. Messages without a head are passed over.
    void OnLogMessage(const Kovrel::KDebug::IMessage& message) override {
        if (message.head() && message.head()->starts_with("Loading: "))
            flags.push_back(InitialPoint::IsLevelsLoaded());
    }
    // One entry for each loading report, in the order they came.
    std::vector<bool> flags;
};

TEST_F(StartUpTest, LevelsGroupIntoWorldsInFirstAppearanceOrder) {
    auto logger = std::make_shared<FlagAtLoadingReport>();
    // Cleared before the logger joins, so that no older message adds an entry; the two loads below
    // must give exactly two.
    Kovrel::KDebug::Log::ClearHeld();
    Kovrel::KDebug::Log::AddLogger(logger);
    InitialPoint::LoadLevels();
    // The second load must clear the flag again while it works, and must replace the worlds: the
    // names stay A, B and do not become A, B, A, B.
    InitialPoint::LoadLevels();
    Kovrel::KDebug::Log::RemoveLogger(logger);
    EXPECT_EQ(logger->flags, (std::vector<bool>{false, false}));
    EXPECT_TRUE(InitialPoint::IsLevelsLoaded());
    EXPECT_EQ(WorldNames(), (std::vector<std::string>{"A", "B"}));
    std::vector<std::string> ids;
    // A level's ID is optional; a missing one shows up as an empty string in the comparison.
    for (auto& level : LevelWorld::all()[0]->levels)
        ids.push_back(level->ID.value_or(""));
    EXPECT_EQ(ids, (std::vector<std::string>{"A_1", "A_2", "A_3", "A_4"}));

    // Without a catalogue there are no worlds, and the levels count as loaded all the same.
    Platform::CatalogText::SetRoot(folder.Path());
    InitialPoint::LoadLevels();
    // Two worlds were there before this load, so the empty list also shows that the old ones are
    // dropped.
    EXPECT_TRUE(LevelWorld::all().empty());
    EXPECT_TRUE(InitialPoint::IsLevelsLoaded());
}

TEST_F(StartUpTest, UnlockAllLevelsOpensEveryLevelWithoutAPositiveScore) {
    // SetUp cleared the debug overlay, so the command invoked below must have been registered
    // since then.
    InitialPoint::LoadLevels();
    // World A gets its record here, before the unlock. World B gets none, and the lookups below
    // pass false, so the record found for B has to come from the unlock itself.
    auto world = PlayerData::levelProgress()->GetWorldPropgress("A", true);
    world->SetBestScore("A_2", 0);
    world->SetBestScore("A_3", -5);
    world->SetBestScore("A_4", 700);
    int refreshes = 0;
    auto token = Platform::OnRefreshAllUI().Add([&refreshes] { ++refreshes; });
    EXPECT_TRUE(Platform::DebugOverlay::Invoke("Levels", "Unlock All Levels"));
    Platform::OnRefreshAllUI().Remove(token);
    struct Case {
        const char* world;
        const char* level;
        int score;
    };
    // A_1 has no score, A_2 has 0 and A_3 has -5, so each is raised to 1. A_4 has 700, which is
    // positive and must stay.
    for (const Case& c : {Case{"A", "A_1", 1}, Case{"A", "A_2", 1}, Case{"A", "A_3", 1}, Case{"A", "A_4", 700},
                          Case{"B", "B_1", 1}}) {
        SCOPED_TRACE(c.level);
        auto record = PlayerData::levelProgress()->GetWorldPropgress(c.world, false);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetBestScore(c.level), c.score);
        EXPECT_TRUE(record->Complete(c.level));
    }
    // Still one entry for each of the four levels: A_2 and A_3 were overwritten, not added a
    // second time.
    EXPECT_EQ(world->Levels().size(), 4u);
    EXPECT_TRUE(PlayerData::isDirty);
    // One refresh for the whole command, not one for each level.
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(container->Flush());
    // Reads the score from a reopened container, so it must have reached the disk and not just the
    // live module.
    EXPECT_EQ(Reopen()->Get<KMatchThree::Meta::LevelProgressModule>()->GetWorldPropgress("B", false)->GetBestScore("B_1"), 1);
}

TEST_F(StartUpTest, TheSettingsKeyIsMadeOnceAndADamagedKeyFileIsLeftAlone) {
    // There is no key file yet, so this call makes the key; the next one must return the same key
    // from the file.
    auto key = Launcher::ReadSettingsKey();
    ASSERT_TRUE(key);
    EXPECT_TRUE(Launcher::IsSettingsKey(*key));
    EXPECT_EQ(Launcher::ReadSettingsKey(), key);
    auto path = folder / "config" / "launcher.ks";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask strips the file type bits from the mode and leaves the permissions: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(Launcher::ReadSettingsKey(), std::nullopt);

    // The first text is well formed but its key is not accepted, the second is no document at all.
    // The third has ten letters that take two bytes each in UTF-8, so a check that merely counted
    // bytes would see 20.
    for (const char* bad : {" {\n\t\"settingsKey\":\"short\"\n}", "garbage", " {\n\t\"settingsKey\":\"ÄÖÜäöüßÄÖÜ\"\n}"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(Platform::AtomicFile::Write(path, bad, 0600));
        PindlewoodTests::LogCapture log;
        EXPECT_FALSE(Launcher::ReadSettingsKey());
        // The file must keep its exact content, which shows that no new key was written over the
        // damaged one.
        EXPECT_EQ(Platform::AtomicFile::Read(path), bad);
        EXPECT_TRUE(log.Mentions("holds no settings key"));
    }

    // Without a key the launcher neither reads nor writes the game settings.
    Platform::LaunchSequence launch;
    KMatchThree::RegisterMetaLaunchSteps(launch);
    PindlewoodTests::LogCapture log;
    // No frame is needed before the check: with a key, the settings are already loaded once the
    // routine has started.
    Platform::GlobalScheduler::Update().Start(launch.Run());
    EXPECT_FALSE(Platform::SettingsStore::Main().IsLoaded());
    // Gives the store something to write, so the refused flush below is not just a store with
    // nothing to do.
    Platform::SettingsStore::Main().SetString("priceValue.x", "1");
    EXPECT_FALSE(Platform::SettingsStore::Main().Flush());
}

} // namespace
