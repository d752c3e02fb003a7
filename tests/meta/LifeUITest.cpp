/*
 * Puts the life bar, the popups and the game binder on the shipped canvas and checks what a player
 * would meet: which elements are there, their texts, and what a click does. Tests write the state
 * straight into the life module, then let a refresh, a frame or a click carry it to the screen.
 * Time runs on separate tracks: the manual clock sets the lives' times, Frames moves clips and
 * routines, and one test also holds the monotonic clock. Popups find their host by themselves, so
 * a host must be on the canvas before one is shown.
 */
#include "meta/GameBinder.h"
#include "meta/LifePopups.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemBar.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerDataConflictPopup.h"
#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/ClipSampler.h"
#include "platform/ComposedPopupHost.h"
#include "platform/EngineTime.h"
#include "platform/FrameLoop.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelTemplate.h"
#include "platform/LaunchOrder.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/TimeSource.h"
#include "platform/UIGraphic.h"
#include "platform/UIRoot.h"
#include "platform/ViewCamera.h"
#include "tests/meta/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kovrel::DateTime;
using Kovrel::TimeSpan;
using Kovrel::Features::LifeSystem;
using Platform::SceneObject;

const DateTime T0 = DateTime::FromDate(2031, 3, 14, Kovrel::DateTimeKind::Utc);

// The shipped canvas with a popup host, a life system on a manual clock, and the shipped texts.
class LifeUITest : public MetaTests::MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        Platform::GlobalScheduler::Reset();
        Platform::EngineTime::Current().Reset();
        Platform::TextTable::Reset();
        clock = std::make_shared<Platform::ManualTimeSource>(T0);
        system = std::make_shared<LifeSystem>();
        system->active = true;
        system->SetTimeSource(clock);
        // The system goes in before any bar or popup is made, since a bar that finds no active
        // life system hides itself as it is created.
        Platform::ServiceIntegration::Install({system});
        canvas = Platform::AssetCatalog::Main().Instantiate("UI.Canvas");
        Platform::ViewCamera camera;
        camera.orthographicSize = 640;
        camera.viewportWidth = 720;
        camera.viewportHeight = 1280;
        canvas->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
    }
    void TearDown() override {
        // Hosts, bars and buttons made by the tests hang under the canvas and go with it.
        canvas->Destroy();
        Platform::GlobalScheduler::Reset();
        MetaTest::TearDown();
    }
    // The tests keep the returned host to look at its panel; the pages are never handed it.
    std::shared_ptr<Platform::ComposedPopupHost> Host(const std::string& name) {
        auto object = Platform::AssetCatalog::Main().Instantiate(name, canvas);
        return object->GetComponent<Platform::ComposedPopupHost>();
    }
    // Names in child order, the same order in which the tests pick elements with GetChild.
    static std::vector<std::string> Elements(const Platform::ComposedPopupHost& host) {
        std::vector<std::string> names;
        for (auto& child : host.Panel()->Children())
            names.push_back(child->Name());
        return names;
    }
    // Takes the first label on the element or below it. An element without one gives a marker
    // text, so a comparison fails readably instead of on a null pointer.
    static std::string TextOf(const std::shared_ptr<SceneObject>& element) {
        auto label = element->GetComponentInChildren<Platform::TextLabel>();
        return label ? label->Text() : "<no text>";
    }
    // Clips move before routines in each round, both by the same time. The manual clock stays
    // where it is, so tests that need later lives advance it themselves.
    static void Frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) {
            Platform::ClipPlayer::AdvanceAll(seconds);
            Platform::FrameLoop::Step(seconds);
        }
    }

    std::shared_ptr<Platform::ManualTimeSource> clock;
    std::shared_ptr<LifeSystem> system;
    std::shared_ptr<SceneObject> canvas;
};

TEST_F(LifeUITest, TheBarShowsHeartsExtraLivesAndOneLabel) {
    struct BarCase {
        std::string name;
        int lifeCount;
        int count;
        std::optional<double> lastBurnMinutes;
        double infiniteMinutes;
        std::string heartPath;
        // The clip time of each heart on show: 1 is a full heart, 0 an empty one, and a fraction
        // is the life that is recovering.
        std::vector<float> hearts;
        std::optional<std::string> extra;
        std::string shownLabel;
        std::string labelText;
    };
    // 12 lives on 8 hearts leave 4 over, hence "+4". With a start 5 minutes ago and a period of
    // 20, the third heart stands at 5 / 20 = 0.25 and the label at 15 minutes, written 15:01.
    // Infinite lives hide the hearts and show their own timer, although one life is stored.
    const BarCase cases[] = {
        {"12 of 12 with 8 hearts", 12, 12, std::nullopt, 0, "Lives/Heart", {1, 1, 1, 1, 1, 1, 1, 1}, "+4", "Full", "Full"},
        {"2 of 5 recovering", 5, 2, -5, 0, "Lives/Heart", {1, 1, 0.25f, 0, 0}, std::nullopt, "Timer", "15:01"},
        {"full", 5, 5, std::nullopt, 0, "Lives/Heart", {1, 1, 1, 1, 1}, std::nullopt, "Full", "Full"},
        {"infinite", 5, 1, -5, 90, "Lives/Heart", {}, std::nullopt, "InfiniteTimer", "1:30:01"},
        {"no template heart", 5, 2, -5, 0, "Lives/Missing", {}, std::nullopt, "Timer", "15:01"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        system->lifeCount = test.lifeCount;
        auto lives = LifeSystem::data();
        lives->count = test.count;
        lives->lastBurn = test.lastBurnMinutes ? T0 + TimeSpan::FromMinutes(*test.lastBurnMinutes) : DateTime{};
        // With 0 minutes the end falls exactly on the current time, which must already count as
        // over.
        lives->infiniteLifeEnd = T0 + TimeSpan::FromMinutes(test.infiniteMinutes);
        auto body = Platform::AssetCatalog::Main().FindBody("UI.LifeBar");
        ASSERT_TRUE(body);
        // The template with the heart path of the case.
        auto prototype = SceneObject::Instantiate(*body->root);
        // The bar under test must start with the heart path of the case. The path is therefore
        // changed on an inactive template, and the copy is switched on afterwards.
        prototype->SetActive(false);
        prototype->GetComponent<Kovrel::Features::LifeSystemBar>()->originalLifeIcon = test.heartPath;
        auto barObject = SceneObject::Instantiate(*prototype, canvas);
        barObject->SetActive(true);
        auto bar = barObject->GetComponent<Kovrel::Features::LifeSystemBar>();
        bar->Refresh();

        std::vector<float> shown;
        for (auto& icon : bar->Icons())
            if (icon->Owner()->ActiveSelf())
                shown.push_back(icon->Time());
        EXPECT_EQ(shown, test.hearts);
        // Counts hidden icons too: the infinite case shows no heart but still has 5 icons. 12
        // lives stop at 8 icons, and a path that leads to no heart gives none.
        EXPECT_EQ(bar->Icons().size(), test.heartPath == "Lives/Heart" ? std::min(test.lifeCount, 8) : 0);
        auto extra = barObject->Find("Lives/Extra");
        EXPECT_EQ(extra->ActiveSelf(), test.extra.has_value());
        if (test.extra) {
            EXPECT_EQ(extra->GetComponent<Platform::TextLabel>()->Text(), *test.extra);
        }
        EXPECT_EQ(barObject->Find("Infinite")->ActiveSelf(), test.infiniteMinutes > 0);
        std::vector<std::string> labels;
        for (const char* name : {"Timer", "InfiniteTimer", "Full"})
            if (barObject->Find(name)->ActiveSelf())
                labels.push_back(name);
        // Comparing the whole list also catches a second label left on beside the right one.
        EXPECT_EQ(labels, std::vector<std::string>{test.shownLabel});
        EXPECT_EQ(barObject->Find(test.shownLabel)->GetComponent<Platform::TextLabel>()->Text(), test.labelText);
        barObject->Destroy();
        prototype->Destroy();
    }
}

TEST_F(LifeUITest, TheBarFollowsTheClockOnceASecondAndOnEveryRefresh) {
    // The once-a-second gate runs on this clock, while the text comes from the life system's own
    // clock. Holding both lets the test move one without the other.
    Kovrel::ManualClock monotonic(100);
    Kovrel::MonotonicClockOverride held(monotonic);
    auto lives = LifeSystem::data();
    lives->count = 4;
    lives->lastBurn = T0;
    auto barObject = Platform::AssetCatalog::Main().Instantiate("UI.LifeBar", canvas);
    auto timer = barObject->Find("Timer")->GetComponent<Platform::TextLabel>();
    Frames(1, 0.1f);
    EXPECT_EQ(timer->Text(), "20:01");
    // Within the second the gate holds; a refresh of all UI goes through.
    clock->Advance(TimeSpan::FromSeconds(30));
    monotonic.Advance(0.5);
    Frames(1, 0.1f);
    // 30 seconds have passed for the lives but just half a second for the gate, so the old text
    // stays.
    EXPECT_EQ(timer->Text(), "20:01");
    Platform::RefreshAllUI();
    EXPECT_EQ(timer->Text(), "19:30");
    clock->Advance(TimeSpan::FromSeconds(10));
    monotonic.Advance(0.5);
    Frames(1, 0.1f);
    // The gate stands one second after the first frame, at 101 against 100. The forced refresh at
    // 100.5 didn't push it back, or this frame would still be held. 40 seconds are gone: 20:00
    // becomes 19:20.
    EXPECT_EQ(timer->Text(), "19:20");
    // A hidden bar is not refreshed.
    barObject->SetActive(false);
    clock->Advance(TimeSpan::FromSeconds(10));
    Platform::RefreshAllUI();
    // Another 10 seconds would have made it 19:10.
    EXPECT_EQ(timer->Text(), "19:20");
    // Without an active life system the bar hides itself.
    system->active = false;
    auto hidden = Platform::AssetCatalog::Main().Instantiate("UI.LifeBar", canvas);
    // No frame has run yet, so the bar must hide while it is being created.
    EXPECT_FALSE(hidden->ActiveSelf());
}

TEST_F(LifeUITest, TheNoLifePopupShowsTheTimeToTheNextLife) {
    auto host = Host("UI.PopupHost");
    auto lives = LifeSystem::data();
    lives->count = 0;
    // 16 of 20 minutes are over, so 4 are left and the timer starts at 04:01.
    lives->lastBurn = T0 + TimeSpan::FromMinutes(-16);
    auto page = std::make_shared<Kovrel::Features::NoLifePopup>();
    ASSERT_TRUE(page->Show("Popup"));
    // The first ComposedText is the message, the second the timer; the checks below rely on that
    // order.
    EXPECT_EQ(Elements(*host), (std::vector<std::string>{"ComposedTitle", "ComposedImage", "ComposedText",
                                                         "ComposedText", "ComposedButton"}));
    auto panel = host->Panel();
    EXPECT_EQ(TextOf(panel->GetChild(0)), "No lives left");
    EXPECT_EQ(panel->GetChild(1)->GetComponent<Platform::UIGraphic>()->SpriteName(), "UI_BrokenHeart");
    EXPECT_EQ(TextOf(panel->GetChild(2)), Platform::TextTable::Get("Popups/NoLife/message"));
    EXPECT_EQ(TextOf(panel->GetChild(3)), "<size=200%><mspace=0.7em>04:01</mspace></size>");
    EXPECT_EQ(TextOf(panel->GetChild(4)), "OK");
    // Once a second of real time.
    clock->Advance(TimeSpan::FromSeconds(2));
    // Two frames of 0.25 make half a second, too short for the timer to be written again even
    // though the clock has moved.
    Frames(2);
    EXPECT_NE(TextOf(panel->GetChild(3)).find("04:01"), std::string::npos);
    // Now 1.25 seconds have passed in frames. The new text is 4:00 less the 2 seconds on the
    // clock, 03:58.
    Frames(3);
    EXPECT_NE(TextOf(panel->GetChild(3)).find("03:58"), std::string::npos);
    // The close button ends the popup, and with it the timer.
    std::size_t running = Platform::GlobalScheduler::Update().Count();
    panel->GetChild(4)->GetComponent<Platform::ActionButton>()->Click();
    // Eight frames are two seconds, enough for the page to finish closing.
    Frames(8);
    EXPECT_TRUE(page->IsClosed());
    EXPECT_LT(Platform::GlobalScheduler::Update().Count(), running);

    // Without a life system: the title and the close button only.
    system->active = false;
    auto bare = std::make_shared<Kovrel::Features::NoLifePopup>();
    bare->Show("Popup");
    EXPECT_EQ(Elements(*host), (std::vector<std::string>{"ComposedTitle", "ComposedButton"}));
    // The list of keys is the same without a life system, although the message isn't shown then.
    EXPECT_EQ(bare->GetLocalizationKeys(),
              (std::vector<std::string>{"Popups/NoLife/title", "Popups/NoLife/message", "Popups/NoLife/close"}));
}

TEST_F(LifeUITest, TheLoseLifeWarningBurnsOnlyWhenTheLevelIsLeft) {
    auto host = Host("UI.PopupHost");
    for (bool leave : {true, false}) {
        SCOPED_TRACE(leave ? "leave" : "stay");
        auto lives = LifeSystem::data();
        lives->count = 3;
        // The lock marks a life at stake in a running level; BurnLife takes nothing without it.
        lives->lifeLock = true;
        auto page = std::make_shared<Kovrel::Features::LoseLifePopup>();
        // The popup burns nothing itself: the cost of leaving is whatever the caller puts here.
        page->accept = [this] { system->BurnLife(); };
        page->Show("Popup");
        // Stands in for a caller that waits for the popup. It has to end on both ways out, or that
        // caller would hang.
        auto waiting = Platform::GlobalScheduler::Update().Start(page->WaitClosed());
        EXPECT_EQ(Elements(*host), (std::vector<std::string>{"ComposedTitle.Losing", "ComposedImage", "ComposedText",
                                                             "ComposedButton"}));
        auto panel = host->Panel();
        EXPECT_EQ(TextOf(panel->GetChild(3)), "Leave");
        // The leave button is the fourth element; the way to stay is the Close button inside the
        // title.
        if (leave)
            panel->GetChild(3)->GetComponent<Platform::ActionButton>()->Click();
        else
            panel->GetChild(0)->Find("Close")->GetComponent<Platform::ActionButton>()->Click();
        Frames(8);
        EXPECT_FALSE(Platform::GlobalScheduler::Update().IsRunning(waiting));
        // Leaving takes 3 lives to 2 and frees the lock. Staying keeps both, so the life is still
        // at stake in the level.
        EXPECT_EQ(LifeSystem::data()->lifeLock, !leave);
        EXPECT_EQ(LifeSystem::data()->count, leave ? 2 : 3);
    }
    EXPECT_EQ(Kovrel::Features::LoseLifePopup().GetLocalizationKeys(),
              (std::vector<std::string>{"Popups/LoseLife/title", "Popups/LoseLife/message", "Popups/LoseLife/resume",
                                        "Popups/LoseLife/close"}));
}

TEST_F(LifeUITest, TheConflictPopupImportsTheChosenSet) {
    auto host = Host("UI.FullScreenHost");
    using KMatchThree::Meta::PlayerData;
    auto cloudInfo = std::make_shared<PlayerData::DataInfo>();
    cloudInfo->lastSaveTime = T0;
    auto cloudLives = std::make_shared<Kovrel::Features::LifeSystemData>();
    cloudLives->count = 1;
    // Left without a save time on purpose; its date must show as "-".
    auto localInfo = std::make_shared<PlayerData::DataInfo>();
    auto localLives = std::make_shared<Kovrel::Features::LifeSystemData>();
    localLives->count = 4;
    // The cloud set goes first and the local one second, and the elements follow that order: date
    // and button of the cloud at 3 and 4, those of the device at 5 and 6.
    ASSERT_TRUE(KMatchThree::Meta::PlayerDataConflictPopup::Show({cloudInfo, cloudLives}, {localInfo, localLives}));
    EXPECT_EQ(Elements(*host), (std::vector<std::string>{"ComposedTitle", "ComposedText", "ComposedSpace", "ComposedText",
                                                         "ComposedButton", "ComposedText", "ComposedButton"}));
    auto panel = host->Panel();
    // No way to close without choosing, since one of the two sets has to be taken.
    EXPECT_FALSE(panel->GetChild(0)->Find("Close")->ActiveSelf());
    EXPECT_EQ(TextOf(panel->GetChild(3)), KMatchThree::Meta::PlayerDataConflictPopup::DateText(T0));
    EXPECT_EQ(TextOf(panel->GetChild(5)), "-");
    EXPECT_EQ(TextOf(panel->GetChild(4)), "Use cloud save");
    panel->GetChild(4)->GetComponent<Platform::ActionButton>()->Click();
    // The chosen modules have become the player's own: 1 life from the cloud, not the 4 of the
    // local set.
    EXPECT_EQ(PlayerData::life()->count, 1);
    EXPECT_EQ(PlayerData::info()->lastSaveTime, T0);
    // The page gives up its place with the click itself; no frame has run in between.
    EXPECT_FALSE(host->CurrentPage()->IsCurrent());
}

TEST_F(LifeUITest, TheBinderTiesButtonsByKeyAndDefersBindsUntilItsLaunch) {
    using KMatchThree::Core::GameBinder;
    // The binder's actions and waiting binds are static, so they are cleared before and after the
    // test.
    GameBinder::Reset();
    std::vector<std::string> calls;
    GameBinder::actions.nextLevel = [&calls] { calls.push_back("next"); };
    GameBinder::actions.showSettings = [&calls] { calls.push_back("settings"); };
    // Makes a button whose ID is "Bind." and a key. The ID is set before the component joins its
    // object, so it is in place from the start.
    auto button = [&](const std::string& id) {
        auto object = SceneObject::Create(id, canvas);
        auto made = std::make_shared<Platform::ActionButton>();
        made->SetID(id);
        object->AddComponent(made);
        return made;
    };
    auto next = button("Bind.Next");
    auto settings = button("Bind.Settings");
    auto extra = button("Bind.Next");
    // Asked for before the launch: applied after the six keys.
    GameBinder::BindButtons("Next", [&calls] { calls.push_back("early"); });
    EXPECT_EQ(next->onClick.ListenerCount(), 0u);
    Platform::LaunchSequence launch;
    GameBinder::Launch(launch);
    next->Click();
    extra->Click();
    settings->Click();
    // Both buttons with the Next key run the binder's own action first and the early bind second.
    EXPECT_EQ(calls, (std::vector<std::string>{"next", "early", "next", "early", "settings"}));
    // Live binding adds to what is there; after the launch is taken down it waits again.
    GameBinder::BindButtons("Settings", [&calls] { calls.push_back("late"); });
    launch.Unload();
    GameBinder::BindButtons("Settings", [&calls] { calls.push_back("after"); });
    calls.clear();
    settings->Click();
    // "after" is missing because it was asked for once the launch had been unloaded; it waits in
    // onInitialize. The early bind is no longer there, hence a size of 1 below.
    EXPECT_EQ(calls, (std::vector<std::string>{"settings", "late"}));
    EXPECT_EQ(GameBinder::onInitialize.size(), 1u);

    GameBinder::SetVisisbleButtons("Next", false);
    EXPECT_FALSE(next->Owner()->ActiveSelf());
    EXPECT_FALSE(extra->Owner()->ActiveSelf());

    // The processing panel is looked up once; writing the same value again changes nothing.
    auto panel = SceneObject::Create("Processing", canvas);
    panel->SetTag("Processing");
    SceneObject::Create("After", canvas);
    GameBinder::SetProcessing(true);
    EXPECT_TRUE(panel->ActiveSelf());
    // Switching the panel on also moves it behind its last sibling in the child order, past the
    // "After" object made later.
    EXPECT_EQ(panel->SiblingIndex(), canvas->ChildCount() - 1);
    SceneObject::Create("Later", canvas);
    // Hidden by hand so that a repeated call would be noticed: if the second true did any work,
    // the panel would be active again.
    panel->SetActive(false);
    GameBinder::SetProcessing(true);
    EXPECT_FALSE(panel->ActiveSelf());
    GameBinder::SetProcessing(false);
    EXPECT_FALSE(panel->ActiveSelf());
    // The actions and the waiting bind hold references to the local list of calls, so they must be
    // gone before the test returns.
    GameBinder::Reset();
}

} // namespace
