/*
 * Drives the scrolling level map through its public calls and through injected touches, checking
 * layout, camera limits, buttons, stars, taps and drags. The fixture builds small templates and a
 * world of its own, opens a map in a space, and the tests read back what the map made. Much of the
 * state is shared by the whole process: the template catalogue, the main save, the world list, the
 * map storage and the handler that starts a level. Tests that replace the world list, the storage
 * text or the handler put something back afterwards, so that later tests don't meet their data.
 * Scores must be in place before the map opens, or be followed by a refresh, for buttons to show
 * them. The last tests need no fixture and cover a season row, the star count and the shipped
 * maps.
 */
#include "board/LevelScriptOrdered.h"
#include "board/LevelWorld.h"
#include "level/ILevelCompleteStar.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelMapSpace.h"
#include "meta/LevelProgressModule.h"
#include "meta/LevelSeasonVirtualizedScrollItem.h"
#include "meta/PlayerData.h"
#include "platform/ActionButton.h"
#include "platform/Application.h"
#include "platform/AssetCatalog.h"
#include "platform/BodyTemplate.h"
#include "platform/GlobalScheduler.h"
#include "platform/PlaySpace.h"
#include "platform/SaveContainer.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TaggedBehaviour.h"
#include "platform/TextLabel.h"
#include "platform/TintScheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KMatchThree::Core::LevelMapPointsProvider;
using KMatchThree::Core::LevelScriptOrdered;
using KMatchThree::Core::LevelWorld;
using KMatchThree::Seasons::LevelButton;
using KMatchThree::Seasons::LevelButtonBody;
using KMatchThree::Seasons::LevelMap;
using KMatchThree::Seasons::LevelMapLocationBody;

// A star of the "LevelSelected" page that writes what it was told into a shared log.
class LoggingStar final : public Platform::ComponentOf<LoggingStar, Platform::TaggedBehaviour>,
                          public KMatchThree::Core::ILevelCompleteStar {
public:
    int number = 1;
    // Not owned, and null until the test sets it: both calls below write through it, so it must be
    // set before a tap can reach the star, and the vector must outlive the page.
    std::vector<std::string>* log = nullptr;
    int Number() const override { return number; }
    void Award() override { log->push_back("award " + std::to_string(number)); }
    void No() override { log->push_back("no " + std::to_string(number)); }
};

// Two locations, 10 and 8 high with their bottom edges at 0, with 4 and 3 points; a world of 9
// levels, so the last two get no button.
class LevelMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::GlobalScheduler::Reset();
        save = std::make_shared<Platform::SaveContainer>("MapTest");
        Platform::SaveContainer::SetMain(save);
        AddLocation("Test.Map10", 10, {{-1, 1}, {1, 3.5f}, {-1, 6}, {1, 8.5f}});
        AddLocation("Test.Map8", 8, {{-1, 1}, {1, 4}, {-1, 7}});
        auto button = std::make_shared<Platform::BodyTemplate>();
        button->name = "Test.MapButton";
        button->root = Platform::SceneObject::Create("Button");
        auto body = std::make_shared<LevelButtonBody>();
        // These names must match the child objects created below, because stars are looked up by
        // name. Shown uses the same three.
        body->stars = {"1", "2", "3"};
        button->root->AddComponent(body);
        for (const char* star : {"1", "2", "3"})
            Platform::SceneObject::Create(star, button->root);
        Platform::AssetCatalog::Main().Add(button, "map tests");

        // Copied before the list is replaced below, so that TearDown can put back the worlds that
        // were there.
        saved = LevelWorld::all();
        auto world = std::make_shared<LevelWorld>("W");
        for (int order = 1; order <= 9; ++order) {
            auto level = std::make_shared<LevelScriptOrdered>();
            level->order = order;
            level->worldName = "W";
            // Gives "L1" to "L9", the keys under which Score stores results.
            level->ID = "L" + std::to_string(order);
            world->levels.push_back(level);
        }
        LevelWorld::all() = {world};
    }
    void TearDown() override {
        // Null in a test that never calls Open, such as the one that shows its maps through
        // LevelMapSpace.
        if (space)
            space->Destroy();
        LevelWorld::all() = saved;
        Platform::SaveContainer::SetMain(nullptr);
    }

    static void AddLocation(const std::string& name, float length, std::vector<Platform::Vector2> points) {
        auto prefab = std::make_shared<Platform::BodyTemplate>();
        prefab->name = name;
        prefab->root = Platform::SceneObject::Create(name);
        auto body = std::make_shared<LevelMapLocationBody>();
        // The map stacks locations by this height: 10 and then 8 put the second one at 10 to 18.
        body->top = length;
        prefab->root->AddComponent(body);
        auto provider = std::make_shared<LevelMapPointsProvider>();
        provider->points = std::move(points);
        // The points sit on a child and not on the root, so the provider has to be searched for
        // below the root.
        Platform::SceneObject::Create("Points", prefab->root)->AddComponent(provider);
        Platform::AssetCatalog::Main().Add(prefab, "map tests");
    }

    static void Score(const std::string& level, int score) {
        KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress("W", true)->SetBestScore(level, score);
    }

    // A map of the fixture in a space whose camera shows 2.5 units above and below its centre.
    std::shared_ptr<LevelMap> Open(std::vector<std::string> locations = {"Test.Map10", "Test.Map8"}) {
        // The viewport is set before the map is added, so the map can fit its camera to it. At
        // 1000 by 500 the view is twice as wide as it is high: 10 units across and 5 up, which is
        // the orthographic size of 2.5 the layout test expects.
        space = std::make_shared<Platform::PlaySpace>("Map");
        space->Camera().viewportWidth = 1000;
        space->Camera().viewportHeight = 500;
        auto map = std::make_shared<LevelMap>();
        map->worldName = "W";
        map->levelButtonName = "Test.MapButton";
        map->locations = std::move(locations);
        space->Add(map);
        map->ShowCurrentLevel();
        return map;
    }

    // Collects buttons from the locations that exist at this moment, lowest first, so an index
    // depends on where the camera is: index 0 is level 1 while the lower location is there, but
    // level 5 once only the upper one is.
    static std::vector<std::shared_ptr<LevelButton>> Buttons(const LevelMap& map) {
        std::vector<std::shared_ptr<LevelButton>> all;
        for (auto& info : map.locationInfos)
            if (info.location)
                all.insert(all.end(), info.location->buttons.begin(), info.location->buttons.end());
        return all;
    }

    static std::vector<bool> Shown(const LevelButton& button) {
        std::vector<bool> stars;
        for (const char* star : {"1", "2", "3"})
            stars.push_back(button.BodyObject()->Find(star)->ActiveSelf());
        return stars;
    }

    // One finger's touch in the frame, then the frame.
    void Finger(Platform::TouchPhase phase, Platform::Vector2 world, bool overUI = false) {
        // The touch has to be injected before the step, as the step is what handles it. One call
        // is one phase in one frame, so a tap takes two calls.
        space->Touches().Inject({0, world, overUI, phase});
        space->Step(1.0f / 60);
    }
    // Where a point of the view (offset from its centre) lies in the world now.
    Platform::Vector2 InView(Platform::Vector2 offset) { return space->Camera().position + offset; }

    std::shared_ptr<Platform::SaveContainer> save;
    std::shared_ptr<Platform::PlaySpace> space;
    std::vector<std::shared_ptr<LevelWorld>> saved;
};

TEST_F(LevelMapTest, LaysTheLocationsOutAndKeepsTheCameraInside) {
    auto map = Open();
    ASSERT_EQ(map->locationInfos.size(), 2u);
    // firstLevel counts from 0. The lower location's 4 points take indices 0 to 3, so the upper
    // one starts at index 4, which is level 5.
    EXPECT_EQ(map->locationInfos[0].firstLevel, 0);
    EXPECT_EQ(map->locationInfos[1].firstLevel, 4);
    EXPECT_EQ(map->locationInfos[1].bottom, 10);
    EXPECT_EQ(map->locationInfos[1].top, 18);
    EXPECT_FLOAT_EQ(space->Camera().orthographicSize, 2.5f);

    // The camera centre moves between 2.5 and 18 - 2.5.
    map->MoveCamera({3, -4});
    // Height -4 is held to 2.5 and the sideways 3 is dropped. The view then covers 0 to 5, well
    // short of the upper location's bottom at 10, so only the lower one is made.
    EXPECT_EQ(space->Camera().position, Platform::Vector2(0, 2.5f));
    EXPECT_TRUE(map->locationInfos[0].location);
    EXPECT_FALSE(map->locationInfos[1].location);
    // Held here, with its buttons, so that they can still be asked whether they are alive after
    // the map has let go of them.
    auto low = map->locationInfos[0].location;
    auto lowButtons = low->buttons;
    map->MoveCamera({0, 40});
    // The view now covers 13 to 18, above the lower location's top at 10, so that location is
    // killed along with its buttons.
    EXPECT_EQ(space->Camera().position, Platform::Vector2(0, 15.5f));
    EXPECT_FALSE(map->locationInfos[0].location);
    EXPECT_FALSE(low->IsAlive());
    for (auto& button : lowButtons)
        EXPECT_FALSE(button->IsAlive());
    // Levels 5 to 7 stand on the upper location; 8 and 9 have no point.
    auto buttons = Buttons(*map);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->level->order, 5);
    // The location's first point (-1, 1) raised by the location's bottom, 10.
    EXPECT_EQ(buttons[0]->Position(), Platform::Vector2(-1, 11));
    EXPECT_EQ(buttons[0]->level->background.name, "Test.Map8");
    // The offset is the point's height inside its own location, 1, and not its height on the map,
    // 11.
    EXPECT_EQ(buttons[0]->level->background.offset, 1);
}

TEST_F(LevelMapTest, ButtonsShowProgressAndTheCameraGoesToTheCurrentLevel) {
    Score("L1", 120);
    Score("L2", 250);
    auto map = Open();
    // Level 3 is current: point 2 of the lower location.
    EXPECT_EQ(map->currentLevelPosition, 6);
    // Height 6 lies between the limits 2.5 and 15.5, so the camera centres on the level exactly.
    EXPECT_EQ(space->Camera().position.y, 6);
    auto buttons = Buttons(*map);
    // The view covers 3.5 to 8.5, yet level 1 at height 1 has its button too: a location is made
    // whole as soon as it is needed.
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_FALSE(buttons[0]->locked);
    // 120 passes the thresholds 50 and 100 but not 200, which gives two stars; the 250 of level 2
    // passes all three.
    EXPECT_EQ(Shown(*buttons[0]), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Shown(*buttons[1]), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(buttons[2]->locked);
    EXPECT_EQ(Shown(*buttons[2]), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(buttons[3]->locked);

    // Progress made elsewhere shows after a UI refresh.
    Score("L3", 60);
    // The buttons fetched before the refresh are checked after it, so they must be updated in
    // place and not replaced. A score of 60 passes only the first threshold, 50, and opens level
    // 4.
    map->Refresh();
    EXPECT_FALSE(buttons[3]->locked);
    EXPECT_EQ(Shown(*buttons[2]), (std::vector<bool>{true, false, false}));
}

TEST_F(LevelMapTest, AWorldAllDoneOpensAtLevelOneWithNothingCurrent) {
    // Levels 8 and 9 are scored as well although they have no button; otherwise the world would
    // not be finished.
    for (int order = 1; order <= 9; ++order)
        Score("L" + std::to_string(order), 300);
    auto map = Open();
    EXPECT_FALSE(map->GetCurrentLevel());
    // The height of level 1's point, the fallback when no level is current.
    EXPECT_EQ(map->currentLevelPosition, 1);
    for (auto& button : Buttons(*map)) {
        EXPECT_FALSE(button->locked);
        EXPECT_EQ(Shown(*button), (std::vector<bool>{true, true, true}));
    }
}

TEST_F(LevelMapTest, AMissingLocationTemplateTakesNoRoom) {
    auto map = Open({"Test.Map10", "Test.Nowhere", "Test.Map8"});
    ASSERT_EQ(map->locationInfos.size(), 3u);
    // The entry stays in the list with no height, so indices still match the names given to the
    // map. It takes no levels either, so the next location starts at level index 4 and height 10.
    EXPECT_EQ(map->locationInfos[1].top, map->locationInfos[1].bottom);
    EXPECT_EQ(map->locationInfos[2].firstLevel, 4);
    EXPECT_EQ(map->locationInfos[2].bottom, 10);
    EXPECT_EQ(map->locationPrefabs.size(), 2u);
    ASSERT_TRUE(map->Limiter());
    // 10 for the first location, 0 for the missing one and 8 for the last.
    EXPECT_EQ(map->Limiter()->rect.height, 18);
    // The view covers 7.5 to 12.5 and so crosses height 10, where both the empty entry and the
    // upper location begin; only the latter has anything to make.
    map->MoveCamera({0, 10});
    EXPECT_FALSE(map->locationInfos[1].location);
    EXPECT_TRUE(map->locationInfos[2].location);
}

TEST_F(LevelMapTest, LeavingTheSpaceLeavesTheScreenResize) {
    auto before = Platform::Application::ScreenResized().Count();
    for (int opening = 0; opening < 5; ++opening) {
        if (space)
            space->Destroy();
        Open();
    }
    // Only the fifth map is still open. If a destroyed space kept its subscription, the count
    // would grow by 5.
    EXPECT_EQ(Platform::Application::ScreenResized().Count(), before + 1);
}

TEST_F(LevelMapTest, AnUnknownMapIDOpensTheFirstMap) {
    LevelMap::storage().LoadText(R"( {
	{
		"type":"KMatchThree.Seasons.LevelMap",
		"ID":"First",
		"worldName":"W",
		"levelButton":"Test.MapButton",
		"locations":{
			"Test.Map10"
		}
	},
	{
		"type":"KMatchThree.Seasons.LevelMap",
		"ID":"Second",
		"worldName":"W"
	}
})");
    for (auto [id, expected] : std::vector<std::pair<std::string, std::string>>{{"Second", "Second"}, {"Nowhere", "First"}}) {
        KMatchThree::Core::LevelMapSpace::nextLevelMapID = id;
        auto shown = KMatchThree::Core::LevelMapSpace::ShowNew();
        // The map is looked at only after one frame has run, since the space is checked as created
        // at that point.
        shown->Step(1.0f / 60);
        ASSERT_TRUE(shown->IsCreated());
        ASSERT_TRUE(shown->Map());
        EXPECT_EQ(shown->Map()->GetID(), expected);
    }
    KMatchThree::Core::LevelMapSpace::Close();
    // The storage is shared, so it is emptied again for the tests that follow.
    LevelMap::storage().LoadText(" {\n}");
}

TEST_F(LevelMapTest, OnlyTheLastTappedButtonStartsItsLevel) {
    auto map = Open();
    Score("L1", 10);
    map->Refresh();
    auto page = Platform::SceneObject::Create("LevelSelected");
    auto start = page->AddComponent<Platform::ActionButton>();
    start->SetID("StartLevel");
    std::vector<int> started;
    // The handler is static and the replacement captures a local vector by reference, so the
    // shipped one must be back before this test returns.
    auto shipped = LevelButton::startLevel;
    LevelButton::startLevel = [&](const std::shared_ptr<LevelScriptOrdered>& level) { started.push_back(level->order); };
    auto buttons = Buttons(*map);
    buttons[1]->OnClick();
    buttons[0]->OnClick();
    space->Step(1.0f / 60);
    buttons[3]->OnClick(); // locked: nothing
    start->Click();
    // One start, not two: the tap on level 1 takes the place of the one on level 2, and the later
    // click on the locked button leaves that choice alone.
    EXPECT_EQ(started, std::vector<int>{1});
    LevelButton::startLevel = shipped;
    page->Destroy();
}

TEST_F(LevelMapTest, DraggingMovesTheMapUnderTheFingerWithinItsLimits) {
    using Platform::TouchPhase;
    auto map = Open();
    ASSERT_EQ(space->Camera().position, Platform::Vector2(0, 2.5f));
    // The finger goes down half a unit above the centre and moves 2 units down the view: the map
    // point it grabbed (height 3) stays under it.
    Finger(TouchPhase::Began, InView({0, 0.5f}));
    // The finger went down at height 2.5 + 0.5 = 3 and is now at 2.5 - 1.5 = 1, so the camera
    // rises by 2 to 4.5. The sideways 0.4 is ignored.
    Finger(TouchPhase::Moved, InView({0.4f, -1.5f}));
    EXPECT_EQ(space->Camera().position, Platform::Vector2(0, 4.5f));
    // Standing still moves nothing.
    space->Step(1.0f / 60);
    // The finger is still down but sends nothing new. Applying the last difference of 2 again in
    // these frames would make the map creep.
    space->Step(1.0f / 60);
    EXPECT_EQ(space->Camera().position, Platform::Vector2(0, 4.5f));
    // Far past the top: the camera stops at the limit and the upper location is made on the way.
    Finger(TouchPhase::Moved, InView({0, -30}));
    // The finger is at 4.5 - 30 = -25.5, which asks for a rise of 28.5 to 33; the limit holds the
    // camera at 15.5.
    EXPECT_EQ(space->Camera().position, Platform::Vector2(0, 15.5f));
    EXPECT_FALSE(map->locationInfos[0].location);
    EXPECT_TRUE(map->locationInfos[1].location);
    // The end of a drag taps nothing, though it lifts over a button (level 5 at (-1, 11)).
    std::vector<std::string> log;
    auto page = Platform::SceneObject::Create("LevelSelected");
    // Opening the page tells its stars "no" before any award, so even a level without a score
    // would leave a line. An empty log therefore means that no button was tapped.
    page->AddComponent<LoggingStar>()->log = &log;
    Score("L4", 10);
    map->Refresh();
    Finger(TouchPhase::Ended, {-1, 11});
    EXPECT_TRUE(log.empty());
    page->Destroy();
}

TEST_F(LevelMapTest, ATapOpensTheNearestOpenButtonAndResetsThenAwardsItsStars) {
    using Platform::TouchPhase;
    Score("L1", 120); // two stars of the default thresholds 50, 100, 200
    auto map = Open();
    std::vector<std::string> log;
    auto page = Platform::SceneObject::Create("LevelSelected");
    for (int number = 1; number <= 3; ++number) {
        auto star = Platform::SceneObject::Create("Star", page)->AddComponent<LoggingStar>();
        star->number = number;
        star->log = &log;
    }
    std::vector<int> started;
    auto shipped = LevelButton::startLevel;
    LevelButton::startLevel = [&](const std::shared_ptr<LevelScriptOrdered>& level) { started.push_back(level->order); };
    auto start = page->AddComponent<Platform::ActionButton>();
    start->SetID("StartLevel");

    // The expected log also fixes the order: all stars are reset before the first is awarded, so
    // nothing is left from the level shown before. The first tap is about 0.71 from its button and
    // still counts, while the fourth is 1.1 away and does not.
    struct Case {
        Platform::Vector2 at;
        bool overUI;
        std::vector<std::string> log;
    };
    // Level 1 stands at (-1, 1), level 2 (current) at (1, 3.5), level 3 (locked) at (-1, 6).
    const std::vector<Case> cases = {
        {{-0.5f, 1.5f}, false, {"no 1", "no 2", "no 3", "award 1", "award 2"}},
        {{0.6f, 3}, false, {"no 1", "no 2", "no 3"}},     // no score yet: nothing awarded
        {{-1, 5.9f}, false, {}},                          // locked
        {{-2.1f, 1}, false, {}},                          // beyond the clickable radius
        {{-1, 1}, true, {}},                              // on the UI
    };
    for (auto& [at, overUI, expected] : cases) {
        log.clear();
        // Began and Ended at one point with no move between them make a tap; a drag would scroll
        // the map instead.
        Finger(TouchPhase::Began, at, overUI);
        Finger(TouchPhase::Ended, at, overUI);
        space->Step(1.0f / 60);
        EXPECT_EQ(log, expected) << at.x << "," << at.y;
    }
    // The last open button tapped is the one that starts.
    start->Click();
    // Level 2 was the second tap. The three after it hit a locked button, nothing, and the UI, and
    // must not change what starts.
    EXPECT_EQ(started, std::vector<int>{2});
    LevelButton::startLevel = shipped;
    page->Destroy();
}

TEST(LevelSeasonVirtualizedScrollItem, ARowShowsItsSeasonInItsOwnAccent) {
    LevelMap::storage().LoadText(R"( {
	{
		"type":"KMatchThree.Seasons.LevelMap",
		"ID":"Spring",
		"worldName":"Meadow",
		"fieldColor":"255.0.0.255"
	},
	{
		"type":"KMatchThree.Seasons.LevelMap",
		"ID":"Autumn",
		"worldName":"Orchard",
		"fieldColor":"0.0.255.255"
	}
})");
    // Gives one row per stored map, in storage order, so rows[1] is "Autumn". The template name is
    // only handed on; the body is built by hand below.
    auto rows = KMatchThree::Meta::LevelSeasonVirtualizedScrollItem::SourceProvider("Test.SeasonRow");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->GetBodyPrefabName(), "Test.SeasonRow");
    // Read before the row is set up, to compare with afterwards.
    auto mainField = Platform::TintScheme::Main()->Find("Main.Field");

    auto body = Platform::SceneObject::Create("Row");
    body->AddComponent<KMatchThree::Meta::LevelSeasonVirtualizedScrollItem>()->title = "Title";
    auto title = Platform::SceneObject::Create("Title", body)->AddComponent<Platform::TextLabel>();
    auto field = Platform::SceneObject::Create("Field", body);
    auto paint = field->AddComponent<Platform::SpriteRenderer>();
    field->AddComponent<Platform::TintSchemeTarget>()->entry = "Main.Field";
    rows[1]->SetupBody(*body);
    // The title comes from the map's worldName and not from its ID, which is why the two differ in
    // the text above.
    EXPECT_EQ(title->Text(), "Orchard");
    EXPECT_EQ(paint->GetColor(), Platform::Color(0, 0, 1, 1));
    // The UI's own scheme keeps its colour.
    EXPECT_EQ(Platform::TintScheme::Main()->Find("Main.Field"), mainField);
    body->Destroy();
    LevelMap::storage().LoadText(" {\n}");
}

TEST(LevelButtonBody, StarsHoldToThree) {
    auto root = Platform::SceneObject::Create("Button");
    auto body = std::make_shared<LevelButtonBody>();
    body->stars = {"1", "2", "3"};
    // The body is added before its star objects exist, so SetStars has to find them when it runs.
    root->AddComponent(body);
    for (const char* star : {"1", "2", "3"})
        Platform::SceneObject::Create(star, root);
    // All counts go to the same body in turn, so stars must be switched off as well as on: 5 shows
    // three, -1 hides them all, and 2 brings two back.
    for (auto [count, shown] : std::vector<std::pair<int, int>>{{5, 3}, {-1, 0}, {2, 2}}) {
        body->SetStars(count);
        int active = 0;
        for (const char* star : {"1", "2", "3"})
            active += root->Find(star)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, shown) << count;
    }
    root->Destroy();
}

} // namespace

namespace {

// The shipped maps name worlds, templates and points that exist.
TEST(ShippedLevelMaps, NameWhatTheCatalogueHolds) {
    // Earlier tests load their own text into this storage, so the shipped maps have to be read
    // again first.
    LevelMap::storage().Reload();
    auto maps = LevelMap::storage().GetItems();
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[2]->GetID(), "TestLevels");
    auto& catalog = Platform::AssetCatalog::Main();
    for (auto& map : maps) {
        EXPECT_TRUE(catalog.HasBody<LevelButtonBody>(map->levelButtonName)) << map->levelButtonName;
        EXPECT_TRUE(catalog.HasBody(map->levelLineName)) << map->levelLineName;
        for (auto& location : map->locations) {
            // Stops the test when the template is missing, because the next line goes through the
            // found template's root.
            ASSERT_TRUE(catalog.HasBody<LevelMapLocationBody>(location)) << location;
            EXPECT_TRUE(catalog.FindBody(location)->root->GetComponentInChildren<LevelMapPointsProvider>(true));
        }
    }
}

} // namespace
