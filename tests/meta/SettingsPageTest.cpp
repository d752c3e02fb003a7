/*
 * Opens the settings page on a canvas built from the asset catalogue and checks what it offers,
 * stores and starts. Much of what the page touches is process-wide (scheduler, spaces, texts,
 * property files, integrations, haptics, services), so the fixture sets it up before a test and
 * clears or restores it afterwards. A test shows the page, finds its controls through the page's
 * accessors or by their visible caption, and works them as a player would. Time moves only through
 * Frames, so a test decides what is checked before a frame and what after. Results are read where
 * they land: in the settings store, the live spaces, the recorded service calls or the log.
 */
#include "level/PuzzleSpace.h"
#include "board/LevelScriptOrdered.h"
#include "meta/IAP.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/SettingsPage.h"
#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/AudioLevels.h"
#include "platform/CatalogText.h"
#include "platform/ClipPlayer.h"
#include "platform/ComposedPopupHost.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/HapticPulse.h"
#include "platform/HapticSettings.h"
#include "platform/HelpPopup.h"
#include "platform/ProjectParameters.h"
#include "platform/PropertyFile.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/ServiceIntegration.h"
#include "platform/SettingsStore.h"
#include "platform/SpaceContext.h"
#include "platform/Spaces.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIRoot.h"
#include "platform/UIScrollView.h"
#include "platform/UISlider.h"
#include "platform/UIToggle.h"
#include "platform/UIValueSelector.h"
#include "platform/ViewCamera.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using KMatchThree::SettingsPage;

// The shipped canvas with its side and popup hosts, game settings of the test's own in an empty
// folder, the shipped English texts, and the project's support address and privacy policy set by
// each test.
class SettingsPageTest : public ::testing::Test {
protected:
    // Global state is cleared and the test's own store is made the main one before any page
    // exists, so a page built later finds nothing left by an earlier test.
    void SetUp() override {
        Platform::GlobalScheduler::Reset();
        Platform::Spaces::Reset();
        Platform::TextTable::Reset();
        Platform::PropertyFile::Reset();
        Platform::ServiceIntegration::Install({});
        // Kept as a member as well as being the main store, so that a test can flush it and ask
        // whether it is dirty.
        settings = OpenSettings();
        Platform::SettingsStore::SetMain(settings);
        Platform::HapticPulse::SetEnabled(true);
        Platform::HapticPulse::SetCanVibrate(true);
        // The services are static and would outlive the test. They are copied before being
        // emptied, because TearDown puts this copy back.
        savedServices = SettingsPage::services;
        SettingsPage::services = {};
        canvas = Platform::AssetCatalog::Main().Instantiate("UI.Canvas");
        ASSERT_TRUE(canvas);
        // 640 is half the viewport height of 1280, so with the size counted as half the view
        // height one canvas unit covers one pixel.
        camera.orthographicSize = 640;
        camera.viewportWidth = 720;
        camera.viewportHeight = 1280;
        canvas->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
        // Both hosts are made as children of the canvas, so they belong to the tree that TearDown
        // destroys through it.
        ASSERT_TRUE(Platform::AssetCatalog::Main().Instantiate("UI.SidebarHost", canvas));
        ASSERT_TRUE(Platform::AssetCatalog::Main().Instantiate("UI.PopupHost", canvas));
        SetProject("help@garden.example", "https://garden.example/privacy");
    }
    // The canvas goes first, while the scheduler, the spaces and the store are still in place for
    // whatever its elements do when destroyed. Tests switch the haptic flags off, so both are set
    // back to true here.
    void TearDown() override {
        canvas->Destroy();
        Platform::GlobalScheduler::Reset();
        Platform::Spaces::Reset();
        Platform::SettingsStore::SetMain(nullptr);
        Platform::ServiceIntegration::Uninstall();
        Platform::PropertyFile::Reset();
        Platform::CatalogText::ResetRoot();
        Platform::TextTable::Reset();
        Platform::HapticPulse::SetEnabled(true);
        Platform::HapticPulse::SetCanVibrate(true);
        SettingsPage::services = savedServices;
    }

    // Makes a new store over the same folder on each call. A second call therefore sees only what
    // the first store has flushed, which is how a test plays the next start of the game.
    std::shared_ptr<Platform::SettingsStore> OpenSettings() {
        auto store = std::make_shared<Platform::SettingsStore>(folder / "Data");
        store->Load(std::nullopt);
        return store;
    }
    // The support address goes into the project settings and the privacy address into the project
    // parameters, two separate documents. The values are pasted into the text unescaped, so they
    // must hold no quotes or backslashes. An empty string leaves the key in place with an empty
    // value.
    static void SetProject(const std::string& email, const std::string& privacy) {
        auto project = Platform::PropertyFile::FromText(
            " {\n\t\"properties\":{\n\t\t\"supportEmail\":\"" + email + "\"\n\t}\n}", "test");
        Platform::PropertyFile::Put(Platform::PropertyFile::ProjectSettings, project);
        auto parameters = Platform::PropertyFile::FromText(
            " {\n\t\"properties\":{\n\t\t\"privacyPolicyURL\":\"" + privacy + "\"\n\t}\n}", "test");
        Platform::PropertyFile::Put(Platform::ProjectParameters::DocumentName, parameters);
    }
    // One frame is 0.05 seconds, so Frames(10) plays half a second, the time the tests give a page
    // to finish hiding. The clock advances first, so clips, scheduled routines and spaces run with
    // the new time.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Platform::EngineTime::Current().Advance(0.05f);
            Platform::ClipPlayer::AdvanceAll(0.05f);
            Platform::GlobalScheduler::Update().Step();
            Platform::Spaces::StepAll(0.05f);
        }
    }
    // The one frame also brings in the language options. A test that has to see the page before
    // that frame calls ShowNew itself.
    std::shared_ptr<SettingsPage> Open() {
        auto page = SettingsPage::ShowNew();
        Frames(1);
        return page;
    }
    // The title and the caption of every element in the page's column, top to bottom.
    static std::vector<std::string> Captions(const SettingsPage& page) {
        std::vector<std::string> captions;
        // A page without content gives an empty list rather than a failure here; the caller's
        // comparison then reports it.
        auto content = page.Content();
        if (!content)
            return captions;
        for (auto& element : content->Children()) {
            // The items of a scroll view are listed in place of the view itself, so the result is
            // one flat list. Every item in the scroll view must have a label, while an element
            // outside it that has none is passed over.
            if (auto scroll = element->GetComponent<Platform::UIScrollView>()) {
                for (auto& item : scroll->Content()->Children())
                    captions.push_back(item->GetComponentInChildren<Platform::TextLabel>(true)->Text());
            } else if (auto label = element->GetComponentInChildren<Platform::TextLabel>(true)) {
                captions.push_back(label->Text());
            }
        }
        return captions;
    }
    // Finds a button by its exact visible caption, so the search depends on the current language.
    // The first match wins, buttons without a caption are skipped, and the result is null when
    // nothing matches.
    static std::shared_ptr<Platform::ActionButton> Button(const SettingsPage& page, const std::string& caption) {
        for (auto& button : page.Content()->GetComponentsInChildren<Platform::ActionButton>(true))
            if (auto label = button->Caption(); label && label->Text() == caption)
                return button;
        return nullptr;
    }

    // Declared before the store, so it is destroyed after it: members go in reverse order, and the
    // store's files lie in this folder.
    PindlewoodTests::TempFolder folder;
    std::shared_ptr<Platform::SettingsStore> settings;
    std::shared_ptr<Platform::SceneObject> canvas;
    Platform::ViewCamera camera;
    SettingsPage::Services savedServices;
};

// Each case builds a new page under other conditions and compares its whole column, so an extra,
// missing or moved element fails as well as a wrong one.
TEST_F(SettingsPageTest, WhatThePageOffersDependsOnTheLevelTheDeviceAndTheProject) {
    struct Case {
        std::string name;
        // Whether a puzzle space is live; the test puts no level into it, so the space alone has
        // to bring up the restart and leave buttons.
        bool level;
        bool vibrates;
        std::string email;
        std::string privacy;
        // The page title comes first, then the elements in the order shown.
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"on the map", false, true, "help@garden.example", "https://garden.example/privacy",
         {"Settings", "Language", "Music", "Sounds", "Vibration", "Account", "Help and support", "Privacy policy"}},
        {"in a level", true, true, "help@garden.example", "https://garden.example/privacy",
         {"Settings", "Language", "Music", "Sounds", "Vibration", "Restart the level", "Leave the level", "Account",
          "Help and support", "Privacy policy"}},
        {"a device that cannot vibrate", false, false, "help@garden.example", "https://garden.example/privacy",
         {"Settings", "Language", "Music", "Sounds", "Account", "Help and support", "Privacy policy"}},
        {"no support address and no privacy policy", false, true, "", "",
         {"Settings", "Language", "Music", "Sounds", "Vibration", "Account"}},
        {"in a level without vibration or project texts", true, false, "", "",
         {"Settings", "Language", "Music", "Sounds", "Restart the level", "Leave the level", "Account"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the space of the case before. Without this, the space made for "in a level" would
        // still add its two buttons to the next case.
        Platform::Spaces::Reset();
        if (test.level)
            Platform::Spaces::Create<KMatchThree::Core::PuzzleSpace>();
        Platform::HapticPulse::SetCanVibrate(test.vibrates);
        SetProject(test.email, test.privacy);
        auto page = Open();
        ASSERT_TRUE(page && page->IsShown());
        EXPECT_EQ(Captions(*page), test.captions);
        // The accessor has to agree with the captions: it is null where the vibration switch is
        // left out.
        EXPECT_EQ(page->Vibration() != nullptr, test.vibrates);
        page->Close();
        // The page must have finished closing before the next case opens another on the same
        // canvas.
        Frames(10);
        ASSERT_TRUE(page->IsClosed());
    }
}

// Volumes and vibration are stored as they change, with no confirm step, and the next start
// reads them back.
TEST_F(SettingsPageTest, TheVolumesAndTheVibrationAreStoredAtOnce) {
    // Gives the sounds a value other than the default and flushes it, so the store is clean before
    // the page opens. The dirty check further down then shows that moving a slider marks the
    // store.
    Platform::AudioLevels::SetSoundsVolume(0.4f);
    ASSERT_TRUE(settings->Flush());
    auto page = Open();
    ASSERT_TRUE(page->Music() && page->Sounds() && page->Vibration());
    // The music volume was never set in this store, so 1 is its default, while 0.4 shows that a
    // slider starts from the stored value.
    EXPECT_FLOAT_EQ(page->Music()->Value(), 1);
    EXPECT_FLOAT_EQ(page->Sounds()->Value(), 0.4f);
    EXPECT_TRUE(page->Vibration()->IsOn());

    page->Music()->SetValue(0);
    EXPECT_EQ(Platform::AudioLevels::MusicVolume(), 0);
    // Checked straight after the slider moved, with no frame and no closing of the page in
    // between.
    EXPECT_TRUE(settings->IsDirty());
    page->Sounds()->SetValue(0.75f);
    page->Vibration()->SetIsOn(false);
    EXPECT_FALSE(Platform::HapticPulse::IsEnabled());
    ASSERT_TRUE(settings->Flush());

    // The page is still open at this point, so the values read back cannot depend on closing it.
    auto again = OpenSettings();
    EXPECT_EQ(again->Get<Platform::AudioLevels>()->music, 0);
    // 0 and 0.75 are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(again->Get<Platform::AudioLevels>()->sounds, 0.75f);
    EXPECT_FALSE(again->Get<Platform::HapticSettings>()->enabled);
    // At the next start the device stays still.
    Platform::HapticPulse::SetEnabled(true);
    // Pulses were just switched on by hand, so the false expected below can only come from Apply
    // reading the reopened store, which must be the main one by then.
    Platform::SettingsStore::SetMain(again);
    Platform::HapticSettings::Apply();
    EXPECT_FALSE(Platform::HapticPulse::IsEnabled());
}

// The language choice: its options come a frame after the page is built, the current language
// selected; a choice is learnt and the shown page reads its texts again. Options that come after
// the page closed are dropped.
TEST_F(SettingsPageTest, LanguagesComeAFrameLaterAndAreDroppedWhenThePageClosedFirst) {
    // A small catalogue of its own with two languages, so the expected options do not depend on
    // which languages the game ships.
    PindlewoodTests::TempFolder catalogue;
    std::filesystem::create_directories(catalogue / "Localization");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(catalogue / "Localization" / name) << text;
    };
    // Maps each language to its name in that language. These names form the smaller second line of
    // an option, while the first line comes from the texts of the current language.
    write("Languages.ks", " {\n\t\"languages\":{\n\t\t\"English\":\"English\",\n\t\t\"German\":\"Deutsch\"\n\t}\n}");
    write("English.ks", " {\n\t\"texts\":{\n\t\t\"Pages/Settings/title\":\"Settings\",\n"
                        "\t\t\"Languages/English\":\"English\",\n\t\t\"Languages/German\":\"German\"\n\t}\n}");
    write("German.ks", " {\n\t\"texts\":{\n\t\t\"Pages/Settings/title\":\"Einstellungen\",\n"
                       "\t\t\"Languages/English\":\"Englisch\",\n\t\t\"Languages/German\":\"Deutsch\"\n\t}\n}");
    // The root is moved before the table is reset, so that texts read from here on come from this
    // catalogue.
    Platform::CatalogText::SetRoot(catalogue.Path());
    Platform::TextTable::Reset();

    // Shown without Open, whose frame would already have filled the options that must still be
    // empty here.
    auto page = SettingsPage::ShowNew();
    ASSERT_TRUE(page && page->Language());
    EXPECT_TRUE(page->Language()->Options().empty());
    Frames(1);
    // With English current, the German entry joins "German" from English.ks with "Deutsch" from
    // Languages.ks.
    EXPECT_EQ(page->Language()->Options(), (std::vector<std::string>{"English<br><size=60%>English</size>",
                                                                     "German<br><size=60%>Deutsch</size>"}));
    EXPECT_EQ(page->Language()->Selected(), 0);

    // The language changes at once with the choice. The texts on screen are checked only after a
    // refresh, which the test calls itself.
    page->Language()->Select(1);
    EXPECT_EQ(Platform::TextTable::CurrentLanguage(), "German");
    Platform::RefreshAllUI();
    EXPECT_EQ(Captions(*page).front(), "Einstellungen");
    // Only the first lines change, to "Englisch" and "Deutsch"; the second lines come from
    // Languages.ks and stay the same. The refresh must also keep the selection at index 1.
    EXPECT_EQ(page->Language()->Options(), (std::vector<std::string>{"Englisch<br><size=60%>English</size>",
                                                                     "Deutsch<br><size=60%>Deutsch</size>"}));
    EXPECT_EQ(page->Language()->Selected(), 1);
    page->Close();
    Frames(10);

    // Closed before its options came: the list comes while the page plays its hide, with the
    // choice still on screen, and is dropped; nothing breaks once the page is gone.
    auto closed = SettingsPage::ShowNew();
    ASSERT_TRUE(closed);
    // Held weakly, so the test does not keep the control alive beyond its page.
    std::weak_ptr<Platform::UIValueSelector> selector = closed->Language();
    closed->Close();
    // One frame is when the list arrives, and its 0.05 seconds are too short for the hide to
    // finish.
    Frames(1);
    auto hiding = selector.lock();
    // Without this check, the empty options below could pass merely because the control was
    // already gone.
    ASSERT_TRUE(hiding && !hiding->Owner()->IsDestroyed()) << "the choice is still there when the list comes";
    EXPECT_TRUE(hiding->Options().empty());
    // The strong reference is given up before the remaining frames, so that the control can go
    // together with its page.
    hiding.reset();
    Frames(10);
    ASSERT_TRUE(closed->IsClosed());
}

// Restart and leave close the page first and go through the puzzle space.
TEST_F(SettingsPageTest, RestartAndLeaveCloseThePageAndGoThroughThePuzzleSpace) {
    using KMatchThree::Core::PuzzleSpace;
    // This reference is held through the restart. The old space keeps its address, so comparing
    // pointers below really tells the new space from the old one.
    auto first = Platform::Spaces::Create<PuzzleSpace>();
    // Stored under the base type, so a lookup by LevelScriptBase finds this ordered script.
    first->Context()->SetArgument<KMatchThree::Core::LevelScriptBase>(
        std::make_shared<KMatchThree::Core::LevelScriptOrdered>());
    auto page = Open();
    auto restart = Button(*page, "Restart the level");
    ASSERT_TRUE(restart);
    restart->Click();
    EXPECT_FALSE(page->IsCurrent());
    // Nothing asks first (no life is at stake): the level starts again in a new space at once.
    EXPECT_FALSE(Platform::Spaces::IsLive(*first));
    auto second = PuzzleSpace::Current();
    EXPECT_TRUE(second && second != first);
    Frames(10);

    // Removes the space made by the restart, so that leaving starts from a single new one.
    Platform::Spaces::Reset();
    Platform::Spaces::Create<PuzzleSpace>();
    page = Open();
    auto leave = Button(*page, "Leave the level");
    ASSERT_TRUE(leave);
    leave->Click();
    EXPECT_FALSE(page->IsCurrent());
    Frames(10);
    // Checked only after the frames, unlike the restart, where the old space has to be gone right
    // after the click.
    EXPECT_FALSE(PuzzleSpace::Current());
}

// The account page, the help popup and the privacy policy go through the online layer's pages
// and address opener.
TEST_F(SettingsPageTest, AccountSupportAndPrivacyGoThroughTheOnlinePages) {
    // The two handlers below refer to these locals, so they may be called only while this test
    // body runs; TearDown replaces them before the next test.
    int accounts = 0;
    std::vector<std::string> opened;
    SettingsPage::services.openAccount = [&accounts] { ++accounts; };
    SettingsPage::services.openURL = [&opened](const std::string& address) {
        opened.push_back(address);
        // The address is only recorded, so no browser or mail program starts during the test.
        return true;
    };
    auto page = Open();
    Button(*page, "Account")->Click();
    EXPECT_EQ(accounts, 1);
    Button(*page, "Privacy policy")->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://garden.example/privacy"});

    // The help opens as a popup in its own host, so it is looked up there and the settings page
    // stays current beneath it.
    Button(*page, "Help and support")->Click();
    Frames(10);
    auto host = Platform::ComposedPopupHost::Find(Platform::HelpPopup::HostID);
    auto help = std::dynamic_pointer_cast<Platform::HelpPopup>(host->CurrentPage());
    ASSERT_TRUE(help);
    auto texts = help->Content()->GetComponentsInChildren<Platform::TextLabel>(true);
    // The address may stand inside a longer sentence, so the labels are searched for it instead of
    // being compared whole.
    bool named = false;
    for (auto& text : texts)
        named = named || text->Text().find("help@garden.example") != std::string::npos;
    EXPECT_TRUE(named) << "the popup names the support address";
    // Searched by hand because the Button helper takes a settings page, not a popup.
    std::shared_ptr<Platform::ActionButton> write;
    for (auto& button : help->Content()->GetComponentsInChildren<Platform::ActionButton>(true))
        if (button->Caption() && button->Caption()->Text() == "Write to us")
            write = button;
    ASSERT_TRUE(write);
    write->Click();
    // Writing goes through the same opener as the privacy policy, with "mailto:" put before the
    // address. The list still holds the earlier entry, so the order of the calls is checked too.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://garden.example/privacy", "mailto:help@garden.example"}));
    EXPECT_FALSE(help->IsCurrent());
    EXPECT_TRUE(page->IsCurrent()) << "the settings page stays";
}

// Only the first purchase integration counts. In the second case "disableads" sits in the second
// integration, and still no purchase may start.
TEST_F(SettingsPageTest, DisableADsBuysTheProductOfTheFirstPurchaseIntegration) {
    // Builds an integration with one non-consumable product for each id; "disableads" gets the SKU
    // "com.test.disableads".
    auto integrationWith = [](std::vector<std::string> ids) {
        auto integration = std::make_shared<Kovrel::Services::PlatformIAPIntegration>();
        for (auto& id : ids) {
            auto product = std::make_shared<Kovrel::Services::NonConsumableIAP>();
            product->ID = id;
            product->SKU = "com.test." + id;
            integration->iaps.push_back(product);
        }
        return integration;
    };
    struct Case {
        std::string name;
        std::vector<std::shared_ptr<Platform::ServiceIntegration>> integrations;
        // Whether a purchase is started at all. None completes here, so the refusal in the log is
        // the sign that the product was found.
        bool bought;
    };
    const Case cases[] = {
        {"the product is there", {integrationWith({"coins", "disableads"})}, true},
        {"the first integration lacks it", {integrationWith({"coins"}), integrationWith({"disableads"})}, false},
        {"no purchase integration", {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Platform::ServiceIntegration::Install(test.integrations);
        // A new capture for each case, so the message of the first case cannot count for the later
        // ones.
        PindlewoodTests::LogCapture log;
        SettingsPage::DisableADs();
        // A product nobody rewards is refused at the start of its purchase.
        EXPECT_EQ(log.Mentions("IAP Reward is empty"), test.bought);
    }
}

TEST_F(SettingsPageTest, TheDeclaredKeysHaveShippedTexts) {
    auto keys = SettingsPage::GetKeys();
    // The list is compared whole and in order, so a key that is added, dropped or moved in GetKeys
    // has to be changed here as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"Pages/Settings/title", "Pages/Settings/language", "Languages/English",
                                              "Pages/Settings/music", "Pages/Settings/sounds", "Pages/Settings/vibe",
                                              "Pages/Settings/close", "Pages/Settings/restart",
                                              "Pages/Settings/privacyPolicy", "Pages/Settings/support",
                                              "Pages/Settings/signOut", "Pages/Settings/saveProgress"}));
    // GetKeys does not return the account button's key, so it is added by hand to be checked with
    // the rest.
    keys.push_back(SettingsPage::AccountKey);
    // This popup is built only to ask for its keys and is never shown, so an empty address and no
    // callback will do.
    for (auto& key : Platform::HelpPopup("", nullptr).GetLocalizationKeys())
        keys.push_back(key);
    for (auto& key : keys)
        EXPECT_TRUE(Platform::TextTable::Has(key)) << key;
}

} // namespace
