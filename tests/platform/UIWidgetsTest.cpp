#include "platform/ActionButton.h"
#include "platform/AssetCatalog.h"
#include "platform/CatalogText.h"
#include "platform/ClipLibrary.h"
#include "platform/ClipPlayer.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/PooledBody.h"
#include "platform/RoutineScheduler.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TintScheme.h"
#include "platform/TouchTracker.h"
#include "platform/UIGraphic.h"
#include "platform/UIInput.h"
#include "platform/UILayout.h"
#include "platform/UIRect.h"
#include "platform/UIRoot.h"
#include "platform/RefreshAllUI.h"
#include "platform/VirtualScrollList.h"
#include "platform/SpriteRenderer.h"
#include "tests/platform/ClipFixtures.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

std::shared_ptr<SceneObject> Box(const std::string& name, const std::shared_ptr<SceneObject>& parent, Vector2 size) {
    auto object = parent ? SceneObject::Create(name, parent) : SceneObject::Create(name);
    object->AddComponent<UIRect>()->SetSize(size);
    return object;
}

std::shared_ptr<UILayoutElement> Element(const std::shared_ptr<SceneObject>& object) {
    return object->AddComponent<UILayoutElement>();
}

TEST(UILayout, AColumnStacksItsChildrenAndSharesOutTheRoomLeft) {
    auto panel = Box("Panel", nullptr, {400, 600});
    auto group = panel->AddComponent<UILayoutGroup>();
    group->paddingTop = group->paddingBottom = 10;
    group->paddingLeft = group->paddingRight = 20;
    group->spacing = 5;
    auto title = Box("Title", panel, {0, 80});
    // A text element of 50 to 200: the text's own height, held inside.
    auto text = Box("Text", panel, {0, 0});
    auto label = text->AddComponent<TextLabel>();
    label->SetSize(40);
    label->SetText("one line");
    auto textElement = Element(text);
    textElement->minHeight = 50;
    textElement->maxHeight = 200;
    auto space = Box("Space", panel, {0, 0});
    Element(space)->flexibleHeight = 1;
    auto hidden = Box("Hidden", panel, {0, 999});
    hidden->SetActive(false);
    auto button = Box("Button", panel, {0, 100});
    button->GetComponent<UIRect>()->SetPivot({0, 0});

    group->Rebuild();
    // Inner width 360; 600 - 20 padding - 3 gaps = 565 for 80 + 50 + 100: the space takes 335.
    EXPECT_EQ(title->GetComponent<UIRect>()->Size(), Vector2(360, 80));
    EXPECT_EQ(title->LocalPosition(), Vector3(0, 250, 0));
    EXPECT_EQ(text->GetComponent<UIRect>()->Size(), Vector2(360, 50));
    EXPECT_EQ(space->GetComponent<UIRect>()->Size(), Vector2(360, 335));
    EXPECT_EQ(button->GetComponent<UIRect>()->WorldRect(), Rect(-180, -290, 360, 100));

    // A long text grows its element up to the maximum; the space gives way.
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "xxxx ";
    label->SetText(words);
    group->Rebuild();
    EXPECT_EQ(text->GetComponent<UIRect>()->Size().y, 200);
    EXPECT_EQ(space->GetComponent<UIRect>()->Size().y, 185);

    // Fitting its content, the column is as tall as its children need, the space at nothing.
    group->fitContent = true;
    group->Rebuild();
    EXPECT_EQ(panel->GetComponent<UIRect>()->Size(), Vector2(400, 20 + 80 + 200 + 0 + 100 + 15));
    panel->Destroy();
}

TEST(UILayout, ARowInsideAColumnTakesItsTallestChild) {
    auto panel = Box("Panel", nullptr, {300, 400});
    panel->AddComponent<UILayoutGroup>();
    auto row = Box("Row", panel, {0, 10});
    auto rowGroup = row->AddComponent<UILayoutGroup>();
    rowGroup->direction = UILayoutGroup::Direction::Horizontal;
    rowGroup->spacing = 10;
    for (float height : {60.0f, 90.0f, 30.0f})
        Element(Box("Cell", row, {0, height}))->flexibleWidth = 1;
    UILayoutGroup::RebuildAll(*panel);
    EXPECT_EQ(row->GetComponent<UIRect>()->Size(), Vector2(300, 90));
    // Three even cells of (300 - 20) / 3 across the row, all as tall as the row.
    float x = -150;
    for (auto& cell : row->Children()) {
        Rect rect = cell->GetComponent<UIRect>()->WorldRect();
        EXPECT_NEAR(rect.x, x, 1e-3f);
        EXPECT_NEAR(rect.width, 280.0f / 3, 1e-3f);
        EXPECT_EQ(rect.y, 110);
        EXPECT_EQ(rect.height, 90);
        x += 280.0f / 3 + 10;
    }
    panel->Destroy();
}

// A canvas of 1000 x 1000 layout units at one world unit each, centred on the origin.
class UIInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIInput::Reset();
        canvas = Box("Canvas", nullptr, {1000, 1000});
        canvas->AddComponent<UIRoot>();
    }
    void TearDown() override {
        canvas->Destroy();
        UIInput::Reset();
    }

    std::shared_ptr<ActionButton> Button(const std::string& name, Rect rect, int& clicks) {
        auto object = Box(name, canvas, rect.size());
        object->SetLocalPosition({rect.center().x, rect.center().y, 0});
        auto button = object->AddComponent<ActionButton>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // One touch of finger 0 through the frames, each position a frame; the tracker of each frame
    // as the board would read it.
    std::vector<Touch> Tap(std::vector<Vector2> path) {
        std::vector<Touch> seen;
        for (std::size_t i = 0; i < path.size(); ++i) {
            Touch touch;
            touch.position = path[i];
            touch.phase = i == 0 ? TouchPhase::Began : i + 1 == path.size() ? TouchPhase::Ended : TouchPhase::Moved;
            touches.Inject(touch);
            UIInput::Process(touches);
            seen.push_back(*touches.Find(0));
            touches.EndFrame();
        }
        return seen;
    }

    std::shared_ptr<SceneObject> canvas;
    TouchTracker touches;
};

TEST_F(UIInputTest, ATapClicksTheTopmostButtonItBeganAndEndedOn) {
    int below = 0, above = 0;
    auto lower = Button("Lower", {0, 0, 200, 100}, below);
    auto upper = Button("Upper", {150, 0, 200, 100}, above);

    Tap({{50, 50}, {50, 50}});
    EXPECT_EQ(below, 1);
    // Where they overlap, the later one lies on top.
    Tap({{175, 50}, {176, 51}});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    // Began on one, ended on the other: neither.
    Tap({{50, 50}, {300, 50}});
    EXPECT_EQ(below + above, 2);
    // Moved about but released on the button it began on: a click (nothing here drags).
    Tap({{50, 50}, {80, 60}, {60, 50}});
    EXPECT_EQ(below, 2);
    // Not interactable, or inactive: no click, though the touch stays the UI's.
    lower->interactable = false;
    auto seen = Tap({{50, 50}, {50, 50}});
    EXPECT_TRUE(seen[0].overUI);
    upper->Owner()->SetActive(false);
    Tap({{300, 50}, {300, 50}});
    EXPECT_EQ(below + above, 3);
    // Touches away from the UI are the board's.
    seen = Tap({{-300, -300}, {-300, -300}});
    EXPECT_FALSE(seen[0].overUI);
    EXPECT_FALSE(UIInput::IsOverUI({-300, -300}));
}

TEST_F(UIInputTest, APanelOverAButtonCatchesTheTouchUnlessItLetsTouchesThrough) {
    int clicks = 0;
    Button("Button", {0, 0, 200, 100}, clicks);
    auto panel = Box("Panel", canvas, {400, 400});
    auto graphic = panel->AddComponent<UIGraphic>();
    Tap({{50, 50}, {50, 50}});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(UIInput::HitTest({50, 50}), panel);
    graphic->raycastTarget = false;
    Tap({{50, 50}, {50, 50}});
    EXPECT_EQ(clicks, 1);
}

// A row body that counts its roll-outs, as a list's pooled body.
class RowBody final : public ComponentOf<RowBody>, public IPooledBody {
public:
    int rollouts = 0;
    std::string shown;
    void Rollout() override {
        ++rollouts;
        shown.clear();
    }
};

class Row final : public IVirtualScrollItem {
public:
    Row(std::string templateName, std::string text) : templateName(std::move(templateName)), text(std::move(text)) {}
    std::string GetBodyPrefabName() const override { return templateName; }
    void SetupBody(SceneObject& body) override {
        body.GetComponent<RowBody>()->shown = text;
        ++setups;
    }
    std::string templateName, text;
    int setups = 0;
};

class ScrollListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (auto [name, height] : {std::pair{"Test.ScrollRow", 100.0f}, std::pair{"Test.ScrollHeading", 50.0f}}) {
            if (AssetCatalog::Main().HasBody(name))
                continue;
            auto body = std::make_shared<BodyTemplate>();
            body->name = name;
            body->root = std::make_shared<SceneObject>();
            body->root->SetName(name);
            auto rect = std::make_shared<UIRect>();
            rect->SetSize({10, height});
            body->root->AddComponent(rect);
            body->root->AddComponent(std::make_shared<RowBody>());
            AssetCatalog::Main().Add(body);
        }
    }
    void SetUp() override {
        viewport = Box("List", nullptr, {300, 250});
        list = viewport->AddComponent<VirtualScrollList>();
        list->spacing = 10;
    }
    void TearDown() override { viewport->Destroy(); }

    std::vector<std::shared_ptr<IVirtualScrollItem>> Rows(int count) {
        std::vector<std::shared_ptr<IVirtualScrollItem>> rows;
        rows.push_back(std::make_shared<Row>("Test.ScrollHeading", "Heading"));
        for (int i = 1; i < count; ++i)
            rows.push_back(std::make_shared<Row>("Test.ScrollRow", "Row " + std::to_string(i)));
        return rows;
    }
    std::string Shown(std::size_t index) { return list->BodyOf(index)->GetComponent<RowBody>()->shown; }

    std::shared_ptr<SceneObject> viewport;
    std::shared_ptr<VirtualScrollList> list;
};

TEST_F(ScrollListTest, OnlyItemsInViewHaveBodiesAndScrolledOutBodiesAreReused) {
    list->SetItems(Rows(10));
    // Heading 0..50, rows at 60, 170, 280, ...: the view of 250 holds the first three items.
    EXPECT_EQ(list->ShownIndices(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(Shown(2), "Row 2");
    EXPECT_EQ(list->BodyOf(1)->GetComponent<UIRect>()->WorldRect(), Rect(-150, -35, 300, 100));
    EXPECT_FLOAT_EQ(list->MaxScroll(), 50 + 9 * 10 + 9 * 100 - 250);

    auto firstRow = list->BodyOf(1);
    list->SetScrollPosition(400);
    EXPECT_EQ(list->ShownIndices(), (std::vector<std::size_t>{4, 5, 6}));
    // The rows that left gave their bodies to the rows that came; the heading's waits in the pool.
    EXPECT_EQ(list->PooledCount("Test.ScrollHeading"), 1u);
    EXPECT_EQ(list->PooledCount("Test.ScrollRow"), 0u);
    bool reused = false;
    for (auto index : list->ShownIndices())
        reused = reused || list->BodyOf(index) == firstRow;
    EXPECT_TRUE(reused);
    EXPECT_EQ(firstRow->GetComponent<RowBody>()->rollouts, 1);
    EXPECT_EQ(firstRow->Parent(), viewport);
    EXPECT_EQ(Shown(5), "Row 5");

    // Held between the ends.
    list->SetScrollPosition(5000);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), list->MaxScroll());
    EXPECT_EQ(list->ShownIndices().back(), 9u);
    list->CenterOn(3);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 280 + 50 - 125);

    // New items start from the top and take the pooled bodies.
    list->SetItems(Rows(2));
    EXPECT_EQ(list->ShownIndices(), (std::vector<std::size_t>{0, 1}));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    EXPECT_FLOAT_EQ(list->MaxScroll(), 0);
    EXPECT_EQ(list->PooledCount("Test.ScrollRow"), 2u);
    list->Clear();
    EXPECT_TRUE(list->ShownIndices().empty());
}

TEST_F(ScrollListTest, DraggingScrollsAndARefreshFillsTheShownBodiesAgain) {
    auto canvas = Box("Canvas", nullptr, {1000, 1000});
    canvas->AddComponent<UIRoot>();
    viewport->SetParent(canvas);
    // A press on the list that drags is no tap of what lies under it.
    int taps = 0;
    viewport->AddComponent<ActionButton>()->onClick.AddListener([&taps] { ++taps; });
    auto rows = Rows(10);
    list->SetItems(rows);
    TouchTracker touches;
    for (auto [y, phase] : {std::pair{0.0f, TouchPhase::Began}, std::pair{100.0f, TouchPhase::Moved},
                            std::pair{150.0f, TouchPhase::Ended}}) {
        touches.Inject({0, {0, y}, false, phase});
        UIInput::Process(touches);
        touches.EndFrame();
    }
    // Pulled up by 150 units: the list moved on by as much, and no body was tapped.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 150);
    EXPECT_EQ(taps, 0);
    int before = static_cast<Row&>(*rows[2]).setups;
    list->Refresh();
    EXPECT_EQ(static_cast<Row&>(*rows[2]).setups, before + 1);
    // Hidden, it misses the refreshes of all UI; shown again, its bodies are filled again at once.
    viewport->SetActive(false);
    static_cast<Row&>(*rows[2]).text = "Row 2, bought";
    RefreshAllUI();
    EXPECT_EQ(Shown(2), "Row 2");
    viewport->SetActive(true);
    EXPECT_EQ(Shown(2), "Row 2, bought");
    viewport->SetParent(nullptr);
    canvas->Destroy();
    UIInput::Reset();
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = SceneObject::Create("Pages");
        loading = MakePage("Test.Loading", true);
        map = MakePage("Test.Map", false);
        auto library = map->Owner()->AddComponent<ClipLibrary>();
        library->clips = {PindlewoodTests::MoveClip("Show", 0.5f, -1, 0), PindlewoodTests::MoveClip("Hide", 0.25f, 0, 1)};
        map->Owner()->AddComponent<ClipPlayer>();
        // A launch starts with every page hidden.
        PageSwitcher::Current().HideAll();
    }
    void TearDown() override {
        scheduler.StopAll();
        root->Destroy();
        PageSwitcher::Current().HideAll();
    }
    std::shared_ptr<Page> MakePage(const std::string& id, bool isDefault) {
        auto object = SceneObject::Create(id, root);
        auto page = std::make_shared<Page>();
        page->SetID(id);
        page->isDefault = isDefault;
        object->AddComponent(page);
        return page;
    }
    void Frame() {
        ClipPlayer::AdvanceAll(0.125f);
        scheduler.Step();
    }

    std::shared_ptr<SceneObject> root;
    std::shared_ptr<Page> loading, map;
    RoutineScheduler scheduler;
};

TEST_F(PageTest, ASwitchWaitsForRunningAnimationsAndPlaysTheClipsOfBothPages) {
    auto& pages = PageSwitcher::Current();
    EXPECT_FALSE(pages.CurrentPage());
    EXPECT_EQ(pages.DefaultPage(), loading);
    // At once: shown within the start.
    auto shown = scheduler.Start(pages.ShowDefault(true));
    EXPECT_FALSE(scheduler.IsRunning(shown));
    EXPECT_EQ(pages.CurrentPage(), loading);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_FALSE(map->IsShown());

    // A field sliding in holds a token: the switch waits for it.
    auto slide = pages.TakeAnimationToken();
    auto toMap = scheduler.Start(pages.Show("Test.Map"));
    Frame();
    EXPECT_EQ(pages.CurrentPage(), loading);
    slide.Release();
    Frame();
    // Current from the start of the switch; both clips play side by side, the switch animating.
    EXPECT_EQ(pages.CurrentPage(), map);
    EXPECT_EQ(pages.PreviousPage(), loading);
    EXPECT_TRUE(map->IsShown());
    EXPECT_FALSE(loading->IsShown());
    EXPECT_TRUE(pages.IsAnimating());
    int frames = 0;
    while (scheduler.IsRunning(toMap) && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(pages.IsAnimating());
    EXPECT_FLOAT_EQ(map->Owner()->LocalPosition().x, 0);

    // Back to the previous page: the map plays its hide before it goes.
    auto back = scheduler.Start(pages.GoBack());
    EXPECT_TRUE(map->IsShown());
    Frame();
    Frame();
    Frame();
    EXPECT_FALSE(scheduler.IsRunning(back));
    EXPECT_FALSE(map->IsShown());
    EXPECT_EQ(pages.CurrentPage(), loading);

    PindlewoodTests::LogCapture log;
    EXPECT_TRUE(pages.Show("Test.Nowhere").IsDone());
    EXPECT_TRUE(log.Mentions("No page \"Test.Nowhere\""));
    EXPECT_EQ(pages.CurrentPage(), loading);
}

TEST(TintScheme, TargetsTakeTheirEntryFromTheMainSchemeOrTheSchemeOfTheirRow) {
    PindlewoodTests::TempFolder folder;
    std::filesystem::create_directories(folder / "Data");
    std::ofstream(folder.Path() / "Data" / "TintScheme.ks")
        << " {\n\t\"type\":\"Platform.TintScheme\",\n\t\"colors\":{\n\t\t\"Main.Field\":\"255.0.0.255\",\n"
           "\t\t\"IAP\":\"0.255.0.255\"\n\t}\n}";
    CatalogText::SetRoot(folder.Path());
    TintScheme::ReloadMain();
    CatalogText::ResetRoot();
    auto& main = TintScheme::Main();
    EXPECT_EQ(main->Get("IAP"), Color(0, 1, 0, 1));
    EXPECT_EQ(main->Get("Missing", Color::Black()), Color::Black());

    auto row = SceneObject::Create("Row");
    auto sprite = row->AddComponent<SpriteRenderer>();
    auto target = std::make_shared<TintSchemeTarget>();
    target->entry = "Main.Field";
    row->AddComponent(target);
    EXPECT_EQ(sprite->GetColor(), Color(1, 0, 0, 1));

    // The row's own scheme repaints it, and keeps it through a refresh.
    auto own = std::make_shared<TintScheme>();
    own->Set("Main.Field", Color(0, 0, 1, 1));
    own->Repaint(*row);
    EXPECT_EQ(sprite->GetColor(), Color(0, 0, 1, 1));
    main->Set("Main.Field", Color(1, 1, 0, 1));
    TintScheme::RefreshTargets();
    EXPECT_EQ(sprite->GetColor(), Color(0, 0, 1, 1));
    own.reset();
    TintScheme::RefreshTargets();
    EXPECT_EQ(sprite->GetColor(), Color(1, 1, 0, 1));
    row->Destroy();
    TintScheme::ReloadMain();
}

} // namespace
