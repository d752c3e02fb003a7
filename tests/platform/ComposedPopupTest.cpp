#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/ComposedPopup.h"
#include "platform/ComposedPopupHost.h"
#include "platform/EngineTime.h"
#include "platform/GlobalScheduler.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TouchTracker.h"
#include "platform/UIAnchors.h"
#include "platform/UIGraphic.h"
#include "platform/UIInput.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/UIScrollView.h"
#include "platform/UISlider.h"
#include "platform/UIToggle.h"
#include "platform/UIValueSelector.h"
#include "platform/ViewCamera.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// A page with one of every element, which counts its refreshes and its end.
class SamplePage final : public ComposedPopup {
public:
    int refreshes = 0;
    int closings = 0;
    int pressed = 0;
    std::string text = "A message that is long enough to need more than one line in the panel";

    void Refresh() override { ++refreshes; }

protected:
    void Building() override {
        AddTitle("Title");
        AddImage("UI_Heart", 120);
        AddImage("No such sprite", 120);
        AddText(text, 50, 200);
        AddFlexibleSpace();
        AddButton("Press", [this] { ++pressed; });
    }
    void OnClosed() override { ++closings; }
};

// The shipped canvas and popup host, laid out for a 720 x 1280 screen at one unit per pixel.
class ComposedPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalScheduler::Reset();
        UIInput::Reset();
        canvas = AssetCatalog::Main().Instantiate("UI.Canvas");
        ASSERT_TRUE(canvas);
        camera.orthographicSize = 640;
        camera.viewportWidth = 720;
        camera.viewportHeight = 1280;
        canvas->GetComponent<UIRoot>()->FitToCamera(camera);
        hostObject = AssetCatalog::Main().Instantiate("UI.PopupHost", canvas);
        ASSERT_TRUE(hostObject);
        host = hostObject->GetComponent<ComposedPopupHost>();
    }
    void TearDown() override {
        canvas->Destroy();
        GlobalScheduler::Reset();
        UIInput::Reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            EngineTime::Current().Advance(0.05f);
            ClipPlayer::AdvanceAll(0.05f);
            GlobalScheduler::Update().Step();
        }
    }
    std::vector<std::string> Elements() const {
        std::vector<std::string> names;
        for (auto& child : host->Panel()->Children())
            names.push_back(child->Name());
        return names;
    }
    void Tap(Vector2 at) {
        for (auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
            touches.Inject({0, at, false, phase});
            UIInput::Process(touches);
            touches.EndFrame();
        }
    }

    void Drag(Vector2 from, Vector2 by) {
        for (auto [at, phase] : {std::pair{from, TouchPhase::Began}, std::pair{from + by, TouchPhase::Moved},
                                 std::pair{from + by, TouchPhase::Ended}}) {
            touches.Inject({0, at, false, phase});
            UIInput::Process(touches);
            touches.EndFrame();
        }
    }
    static Vector2 CentreOf(const std::shared_ptr<SceneObject>& object) {
        Rect area = object->GetComponent<UIRect>()->WorldRect();
        return {area.x + area.width / 2, area.y + area.height / 2};
    }

    ViewCamera camera;
    TouchTracker touches;
    std::shared_ptr<SceneObject> canvas, hostObject;
    std::shared_ptr<ComposedPopupHost> host;
};

TEST_F(ComposedPopupTest, APageIsBuiltTopToBottomAndLaidOutInThePanel) {
    EXPECT_FALSE(hostObject->ActiveSelf());
    EXPECT_EQ(ComposedPopupHost::Find("Popup"), host);
    auto page = std::make_shared<SamplePage>();
    ASSERT_TRUE(page->Show("Popup"));
    EXPECT_TRUE(page->IsCurrent());
    EXPECT_TRUE(hostObject->ActiveSelf());
    // The panel grows in; measured once it stands.
    Frames(10);
    // A sprite that does not exist makes no image.
    EXPECT_EQ(Elements(), (std::vector<std::string>{"ComposedTitle", "ComposedImage", "ComposedText", "ComposedSpace",
                                                    "ComposedButton"}));
    // The panel fits its content: 32 + 96 + 120 + the text's lines + 0 + 96 + 36, with four gaps of 22.
    auto panel = host->Panel();
    auto text = panel->GetChild(2);
    float textHeight = text->GetComponent<UIRect>()->Size().y;
    EXPECT_GE(textHeight, 50);
    EXPECT_LE(textHeight, 200);
    EXPECT_FLOAT_EQ(panel->GetComponent<UIRect>()->Size().y, 32 + 96 + 120 + textHeight + 0 + 96 + 36 + 4 * 22);
    // Elements stand inside the panel, one below the other.
    Rect title = panel->GetChild(0)->GetComponent<UIRect>()->WorldRect();
    Rect button = panel->GetChild(4)->GetComponent<UIRect>()->WorldRect();
    Rect box = panel->GetComponent<UIRect>()->WorldRect();
    EXPECT_NEAR(title.yMax(), box.yMax() - 32, 1e-3f);
    EXPECT_NEAR(button.yMin(), box.yMin() + 36, 1e-3f);
    EXPECT_NEAR(button.width, 620 - 72, 1e-3f);

    // The button works through a tap; the title's close button ends the page.
    Tap(button.center());
    EXPECT_EQ(page->pressed, 1);
    Tap(panel->GetChild(0)->Find("Close")->GetComponent<UIRect>()->WorldRect().center());
    EXPECT_FALSE(page->IsCurrent());
    EXPECT_TRUE(page->IsShown());
    // The host plays its hide before it takes the page down.
    Frames(20);
    EXPECT_TRUE(page->IsClosed());
    EXPECT_FALSE(page->IsShown());
    EXPECT_EQ(page->closings, 1);
    EXPECT_TRUE(host->Panel()->Children().empty());
    EXPECT_FALSE(hostObject->ActiveSelf());
}

TEST_F(ComposedPopupTest, PagesWaitTheirTurnAndOnlyTheShownOneIsRefreshed) {
    auto first = std::make_shared<SamplePage>();
    auto second = std::make_shared<SamplePage>();
    auto third = std::make_shared<SamplePage>();
    first->Show("Popup");
    second->Show("Popup");
    third->Show("Popup");
    EXPECT_EQ(host->CurrentPage(), first);
    EXPECT_EQ(host->WaitingCount(), 2u);
    EXPECT_FALSE(first->Show("Popup"));

    RefreshAllUI();
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(second->refreshes, 0);

    // A waiting page that is closed never shows.
    third->Close();
    EXPECT_TRUE(third->IsClosed());
    auto waitsForFirst = GlobalScheduler::Update().Start(first->WaitClosed());
    first->Close();
    Frames(20);
    EXPECT_FALSE(GlobalScheduler::Update().IsRunning(waitsForFirst));
    EXPECT_EQ(host->CurrentPage(), second);
    EXPECT_TRUE(second->IsCurrent());
    RefreshAllUI();
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(second->refreshes, 1);
    second->Close();
    Frames(20);
    EXPECT_FALSE(hostObject->ActiveSelf());
    EXPECT_EQ(third->closings, 0);
    EXPECT_EQ(host->WaitingCount(), 0u);

    PindlewoodTests::LogCapture log;
    auto lost = std::make_shared<SamplePage>();
    EXPECT_FALSE(lost->Show("Nowhere"));
    EXPECT_TRUE(lost->IsClosed());
    EXPECT_TRUE(log.Mentions("No composed popup host \"Nowhere\""));
}

TEST_F(ComposedPopupTest, TheAcceptPageRunsItsActionOnlyWhenAccepted) {
    int accepted = 0;
    auto page = AcceptPopup::Show("Popup", "Replace the pack?", "OK", [&accepted] { ++accepted; });
    ASSERT_TRUE(page);
    auto panel = host->Panel();
    ASSERT_EQ(panel->ChildCount(), 3u);
    EXPECT_EQ(panel->GetChild(0)->GetComponent<TextLabel>()->Text(), "Replace the pack?");
    EXPECT_EQ(panel->GetChild(1)->GetComponent<ActionButton>()->Caption()->Text(), "OK");
    Frames(20);
    // A tap beside the panel cancels; one on it does not.
    Rect box = panel->GetComponent<UIRect>()->WorldRect();
    Tap({box.center().x, box.yMax() - 10});
    EXPECT_TRUE(page->IsCurrent());
    Tap({0, 600});
    EXPECT_FALSE(page->IsCurrent());
    EXPECT_EQ(accepted, 0);
    Frames(20);

    auto again = AcceptPopup::Show("Popup", "Replace the pack?", "OK", [&accepted] { ++accepted; });
    host->Panel()->GetChild(1)->GetComponent<ActionButton>()->Click();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(again->IsCurrent());
}

TEST_F(ComposedPopupTest, AnchorsFollowTheScreen) {
    // The host covers the screen and the full-screen host's panel keeps its margins.
    auto full = AssetCatalog::Main().Instantiate("UI.FullScreenHost", canvas);
    full->SetActive(true);
    auto panel = full->Find("Panel");
    auto sizeOf = [](const std::shared_ptr<SceneObject>& object) { return object->GetComponent<UIRect>()->Size(); };
    EXPECT_EQ(sizeOf(full), Vector2(720, 1280));
    EXPECT_EQ(panel->GetComponent<UIRect>()->WorldRect(), Rect(-330, -580, 660, 1160));
    // A square screen of 1000 pixels: the canvas stays 1280 units tall and grows as wide.
    camera.viewportWidth = 1000;
    camera.viewportHeight = 1000;
    camera.orthographicSize = 500;
    canvas->GetComponent<UIRoot>()->FitToCamera(camera);
    EXPECT_EQ(sizeOf(canvas), Vector2(1280, 1280));
    EXPECT_FLOAT_EQ(canvas->Scale().y, 1000.0f / 1280);
    EXPECT_EQ(sizeOf(full), Vector2(1280, 1280));
    EXPECT_EQ(sizeOf(panel), Vector2(1220, 1160));
    EXPECT_EQ(panel->LocalPosition(), Vector3(0, 0, 0));
    // A point anchor keeps the size: the side panel keeps its width at the right edge, 20 in.
    auto sidebar = AssetCatalog::Main().Instantiate("UI.SidebarHost", canvas);
    sidebar->SetActive(true);
    auto side = sidebar->Find("Panel");
    EXPECT_EQ(sizeOf(side), Vector2(560, 1240));
    EXPECT_EQ(side->LocalPosition(), Vector3(640 - 20, 0, 0));
}

// The shipped UI has every page the game switches between, the map by default, and the four
// popup hosts; a page switch plays the clips of both pages and ends with the new one shown.
TEST_F(ComposedPopupTest, TheShippedPagesAndHosts) {
    auto pages = AssetCatalog::Main().Instantiate("UI.Pages", canvas);
    ASSERT_TRUE(pages);
    for (const char* name : {"UI.OfferHost", "UI.FullScreenHost", "UI.SidebarHost"})
        ASSERT_TRUE(AssetCatalog::Main().Instantiate(name, canvas)) << name;
    auto& switcher = PageSwitcher::Current();
    switcher.HideAll();
    std::vector<std::string> ids;
    for (auto& page : switcher.Pages())
        ids.push_back(page->ID());
    EXPECT_EQ(ids, (std::vector<std::string>{"Loading", "Map", "LevelSelected", "Field", "LevelComplete",
                                             "LevelFailed", "GoalsAreReached", "Pause", "Boosters", "Store"}));
    ASSERT_TRUE(switcher.DefaultPage());
    EXPECT_EQ(switcher.DefaultPage()->ID(), "Map");
    for (const char* id : {"Popup", "Offer", "FullScreen", "Sidebar"})
        EXPECT_TRUE(ComposedPopupHost::Find(id)) << id;

    GlobalScheduler::Update().Start(switcher.Show("Loading", true));
    auto toField = switcher.Show("Field");
    auto switching = GlobalScheduler::Update().Start(std::move(toField));
    EXPECT_TRUE(switcher.IsAnimating());
    Frames(10);
    EXPECT_FALSE(GlobalScheduler::Update().IsRunning(switching));
    EXPECT_FALSE(switcher.IsAnimating());
    EXPECT_TRUE(switcher.GetPage("Field")->IsShown());
    EXPECT_FALSE(switcher.GetPage("Loading")->IsShown());
    EXPECT_EQ(switcher.GetPage("Field")->Owner()->Scale(), Vector3(1, 1, 1));
    switcher.HideAll();
}

// A page of controls, as the settings page builds them: a choice, a slider and a switch at the
// top of a scrolling column that holds more buttons than the view has room for.
class ControlsPage final : public ComposedPopup {
public:
    std::vector<std::string> calls;
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UIValueSelector> selector;
    std::shared_ptr<UISlider> slider;
    std::shared_ptr<UIToggle> toggle;
    std::vector<std::shared_ptr<ActionButton>> buttons;

protected:
    void Building() override {
        AddTitle("Settings");
        scroll = AddScroll();
        auto column = scroll->Content();
        selector = AddValueSelector("Language", [this](int i) { calls.push_back("language " + std::to_string(i)); },
                                    column);
        slider = AddSlider("Music", 0, 1, 0.5f, [this](float v) { calls.push_back("music " + std::to_string(v)); },
                           column);
        toggle = AddToggle("Vibration", true, [this](bool on) { calls.push_back(on ? "vibe on" : "vibe off"); },
                           column);
        for (int i = 0; i < 8; ++i)
            buttons.push_back(AddButton("Button " + std::to_string(i),
                                        [this, i] { calls.push_back("button " + std::to_string(i)); }, column));
    }
};

TEST_F(ComposedPopupTest, SlidersSwitchesChoicesAndAScrollingColumn) {
    auto page = std::make_shared<ControlsPage>();
    ASSERT_TRUE(page->Show("Popup"));
    Frames(10);
    ASSERT_TRUE(page->scroll && page->selector && page->slider && page->toggle);
    // Set up without telling anyone.
    EXPECT_EQ(page->calls, std::vector<std::string>{});
    EXPECT_EQ(page->selector->Owner()->Find("Title")->GetComponent<TextLabel>()->Text(), "Language");

    // The choice shows its option and steps round the list both ways.
    page->selector->SetOptions({"English", "Deutsch", "Fran\u00e7ais"}, 1);
    auto shown = page->selector->Owner()->Find("Row/Value/Text")->GetComponent<TextLabel>();
    EXPECT_EQ(shown->Text(), "Deutsch");
    auto next = page->selector->Owner()->Find("Row/Next");
    Tap(CentreOf(next));
    Tap(CentreOf(next));
    Tap(CentreOf(page->selector->Owner()->Find("Row/Previous")));
    EXPECT_EQ(page->selector->Selected(), 2);
    EXPECT_EQ(shown->Text(), "Fran\u00e7ais");

    // The slider takes the value where it is tapped and follows a drag, held to its range; its
    // fill reaches the value and its handle stands there.
    auto track = page->slider->Owner();
    Rect area = track->GetComponent<UIRect>()->WorldRect();
    Tap({area.x + area.width * 0.75f, area.y + area.height / 2});
    EXPECT_FLOAT_EQ(page->slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(track->Find("Fill")->GetComponent<UIRect>()->WorldRect().width, area.width * 0.75f);
    EXPECT_FLOAT_EQ(CentreOf(track->Find("Handle")).x, area.x + area.width * 0.75f);
    Drag({area.x + area.width * 0.75f, area.y + area.height / 2}, {-area.width / 2, 0});
    EXPECT_NEAR(page->slider->Value(), 0.25f, 1e-5f);
    page->slider->SetValue(7);
    EXPECT_FLOAT_EQ(page->slider->Value(), 1);
    page->slider->SetValueWithoutNotify(0);

    // The switch flips on a tap, showing its state.
    auto knob = page->toggle->Owner();
    EXPECT_TRUE(knob->Find("On")->ActiveSelf());
    Tap(CentreOf(knob));
    EXPECT_FALSE(page->toggle->IsOn());
    EXPECT_FALSE(knob->Find("On")->ActiveSelf());
    EXPECT_TRUE(knob->Find("Off")->ActiveSelf());
    EXPECT_EQ(page->calls, (std::vector<std::string>{"language 2", "language 0", "language 2", "music 0.750000",
                                                     "music 0.250000", "music 1.000000", "vibe off"}));

    // The column is taller than the view: what does not fit is hidden until it is scrolled in.
    auto scroll = page->scroll;
    Rect view = scroll->Owner()->GetComponent<UIRect>()->WorldRect();
    ASSERT_GT(scroll->MaxScroll(), 0);
    auto last = page->buttons.back()->Owner();
    EXPECT_FALSE(last->ActiveSelf());
    EXPECT_TRUE(page->selector->Owner()->ActiveSelf());
    page->calls.clear();
    Drag(CentreOf(scroll->Owner()), {0, 5000});
    EXPECT_FLOAT_EQ(scroll->Scroll(), scroll->MaxScroll());
    EXPECT_TRUE(last->ActiveSelf());
    EXPECT_FALSE(page->selector->Owner()->ActiveSelf());
    for (auto& element : scroll->Content()->Children()) {
        if (!element->ActiveSelf())
            continue;
        Rect at = element->GetComponent<UIRect>()->WorldRect();
        EXPECT_GE(at.y, view.y - 1) << element->Name();
        EXPECT_LE(at.yMax(), view.yMax() + 1) << element->Name();
    }
    // A drag is no tap, and a tap reaches a button scrolled in.
    EXPECT_EQ(page->calls, std::vector<std::string>{});
    Tap(CentreOf(last));
    EXPECT_EQ(page->calls, std::vector<std::string>{"button 7"});
    // Scrolled back, the top is there again.
    scroll->SetScroll(-10);
    EXPECT_EQ(scroll->Scroll(), 0);
    EXPECT_TRUE(page->selector->Owner()->ActiveSelf());
    EXPECT_FALSE(last->ActiveSelf());
}

} // namespace
