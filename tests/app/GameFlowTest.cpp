#include "app/GameView.h"
#include "app/LevelSession.h"
#include "board/Field.h"
#include "board/LevelScriptBase.h"
#include "board/LevelScriptOrdered.h"
#include "level/BuildLevelNode.h"
#include "level/BoosterButton.h"
#include "level/CollectionGoal.h"
#include "level/LevelBooster.h"
#include "level/LevelMovements.h"
#include "level/MatchThreeGameplay.h"
#include "level/PuzzleSpace.h"
#include "meta/Inventory.h"
#include "meta/LevelButton.h"
#include "meta/LevelMap.h"
#include "meta/LevelMapLocation.h"
#include "meta/LevelMapSpace.h"
#include "meta/LevelProgressModule.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "meta/PlayerData.h"
#include "meta/StoreList.h"
#include "meta/StorePackCurrency.h"
#include "platform/ActionButton.h"
#include "platform/EngineTime.h"
#include "platform/SceneObject.h"
#include "platform/LabelTemplate.h"
#include "platform/Page.h"
#include "platform/PageSwitcher.h"
#include "platform/PersistentData.h"
#include "platform/SpaceContext.h"
#include "platform/TaggedBehaviour.h"
#include "platform/TextLabel.h"
#include "platform/UIRect.h"
#include "platform/UserConfig.h"
#include "platform/VirtualScrollList.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The whole game on the shipped catalogue, headless, as the window runs it: the intro, the
// season map, a level opened from its button and started with "Play", played by swipes to its
// win page, "Next" to the next level's page, and that level lost to its fail page; a booster the
// player has none of bought in the store that its tap opens. The game's
// own files go to the test's folders (the test's environment names them). One game per process:
// the start-up is the process's.
namespace {

using namespace KMatchThree::Core;
using KMatchThree::Seasons::LevelButton;
using Pindlewood::GameView;

constexpr float Frame = Platform::EngineTime::FixedFrame;

struct Game {
    std::unique_ptr<Pindlewood::LevelSession> session;
    int frames = 0;
    // Whether the level boosters' page is passed over by itself.
    bool passBoosters = true;

    GameView& View() { return session->Game(); }
    // A frame; as a player would, the level boosters' page is passed over and a dialogue's
    // lines are tapped on.
    void Step() {
        // Clicked from here: the game's own presses are the test's, in their order.
        auto click = [](std::vector<std::shared_ptr<Platform::ActionButton>> buttons) {
            for (auto& button : buttons)
                if (button->IsInteractable() && button->Owner() && button->Owner()->ActiveInHierarchy())
                    button->Click();
        };
        if (View().CurrentPage() == "Boosters" && passBoosters)
            click(Platform::TaggedBehaviour::FindByTag<Platform::ActionButton>("LevelBoosterContinue"));
        else if (View().CurrentPage() == "Field" && frames % 30 == 0)
            click(Platform::TaggedBehaviour::Find<Platform::ActionButton>("Dialogue.TapToContinue"));
        View().Step(Frame);
        ++frames;
    }
    bool RunUntil(const std::function<bool()>& condition, int limit = 3000) {
        for (int i = 0; i < limit && !condition(); ++i)
            Step();
        return condition();
    }
};

std::shared_ptr<LevelButton> MapButton(const std::string& levelID) {
    auto& space = LevelMapSpace::Current();
    if (!space || !space->Map())
        return nullptr;
    for (auto& info : space->Map()->locationInfos)
        if (info.location)
            for (auto& button : info.location->buttons)
                if (button->level && button->level->ID == levelID)
                    return button;
    return nullptr;
}

std::string Label(const std::string& id) {
    for (auto& label : Platform::TaggedBehaviour::Find<Platform::LabelTemplate>(id))
        if (auto value = label->GetValue("value"))
            return *value;
    return "";
}

std::string PlayedLevel() {
    auto space = PuzzleSpace::Current();
    auto script = space ? space->Context()->GetArgument<LevelScriptBase>() : nullptr;
    return script ? script->ID.value_or("") : "";
}

// The first move the rules offer, as a swipe from one cell towards the other.
Pindlewood::SwipePlayer::Swipe FirstMove(MatchThreeGameplay& rules) {
    auto move = *rules.FindMoves().begin();
    return {move->A, move->B.x > move->A.x ? Platform::SideFlags::Right : Platform::SideFlags::Top};
}

// Swipes the first offered move whenever the level waits for one, once per turn, until the
// condition holds.
bool PlayUntil(Game& game, const std::function<bool()>& condition) {
    int swipedTurn = -1;
    int swipedAt = 0;
    for (int i = 0; i < 6000 && !condition(); ++i) {
        auto field = GameView::PlayedField();
        auto rules = field ? std::dynamic_pointer_cast<MatchThreeGameplay>(field->gameplay) : nullptr;
        // Once per turn, or again when a swipe made no move (a line of dialogue took it).
        if (rules && rules->IsWaitingForPlayerTurn() && !rules->IsLevelComplete() && game.View().ScriptLeft() == 0 &&
 (rules->Turns() != swipedTurn || i - swipedAt > 120)) {
            swipedTurn = rules->Turns();
            swipedAt = i;
            game.View().AddSwipe(FirstMove(*rules));
        }
        game.Step();
    }
    return condition();
}

TEST(GameFlow, TheMapStartsALevelWhoseWinLeadsToTheNextLevelAndALossToTheFailPage) {
    Game game;
    std::string error;
    game.session = Pindlewood::LevelSession::Start({PINDLEWOOD_DATA_DIR, "", true, true}, error);
    ASSERT_TRUE(game.session) << error;
    game.View().Camera().viewportWidth = 540;
    game.View().Camera().viewportHeight = 960;

    // The intro stays its four seconds, then the first world's map opens with level 1 current.
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "Loading"; }, 30));
    ASSERT_TRUE(game.RunUntil([] { return MapButton("Meadow_1") != nullptr; }, 600));
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "Map"; }, 120));
    EXPECT_GE(game.frames, 4 * 60);
    ASSERT_TRUE(LevelMapSpace::Current()->Map());
    EXPECT_EQ(LevelMapSpace::Current()->Map()->worldName, "Meadow");
    EXPECT_FALSE(MapButton("Meadow_1")->locked);
    ASSERT_TRUE(MapButton("Meadow_2"));
    EXPECT_TRUE(MapButton("Meadow_2")->locked);

    // A locked level ignores its tap; level 1's tap opens its page, and "Play" starts it on a
    // life.
    auto lives = Kovrel::Features::LifeSystem::Active();
    game.View().AddPress({"Meadow_2"});
    game.View().AddPress({"Meadow_1"});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "LevelSelected"; }, 300));
    EXPECT_EQ(Label("LevelNumber"), "1");
    game.View().AddPress({"StartLevel"});
    ASSERT_TRUE(game.RunUntil([] { return GameView::PlayedField() != nullptr; }, 600));
    EXPECT_EQ(PlayedLevel(), "Meadow_1");
    if (lives) {
        EXPECT_TRUE(Kovrel::Features::LifeSystem::data()->lifeLock);
    }
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "Field"; }, 600));

    // Won on a smaller goal by the first move each turn: the win page with the score and the
    // coins, the best score kept, the life given back.
    auto goal = GameView::PlayedField()->GetContext()->GetMember<CollectionGoal>();
    ASSERT_TRUE(goal);
    goal->count = 3;
    auto inventory = KMatchThree::Meta::PlayerData::inventory();
    const int coins = inventory->counts["Coin"];
    ASSERT_TRUE(PlayUntil(game, [&] { return inventory->counts["Coin"] == coins + 100; }));
    EXPECT_EQ(game.View().CurrentPage(), "LevelComplete");
    auto progress = KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress("Meadow", true);
    EXPECT_GT(progress->GetBestScore("Meadow_1"), 0);
    EXPECT_EQ(Label("Score"), std::to_string(progress->GetBestScore("Meadow_1")));
    if (lives) {
        EXPECT_FALSE(Kovrel::Features::LifeSystem::data()->lifeLock);
    }

    // "Next": back on the map, whose level 2 was locked when the level started; its page opens.
    game.View().AddPress({"Bind.Next"});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "LevelSelected" && !PuzzleSpace::Current(); }, 600));
    EXPECT_EQ(Label("LevelNumber"), "2");
    EXPECT_FALSE(MapButton("Meadow_2")->locked);

    // Level 2 with a single move: lost, the fail page, the life spent.
    const int livesBefore = lives ? Kovrel::Features::LifeSystem::data()->count : 0;
    game.View().AddPress({"StartLevel"});
    ASSERT_TRUE(game.RunUntil([&] { return GameView::PlayedField() && game.View().CurrentPage() == "Field"; }, 600));
    EXPECT_EQ(PlayedLevel(), "Meadow_2");
    auto moves = PuzzleSpace::Current()->Context()->GetMember<LevelMovements>();
    ASSERT_TRUE(moves);
    moves->movesLeft = 1;
    ASSERT_TRUE(PlayUntil(game, [&] { return game.View().CurrentPage() == "LevelFailed"; }));
    if (lives) {
        EXPECT_EQ(Kovrel::Features::LifeSystem::data()->count, livesBefore - 1);
    }
    // "Map" leaves the failed level for the map.
    game.View().AddPress({"Bind.ForceClose"});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "Map" && !PuzzleSpace::Current(); }, 600));
    EXPECT_EQ(game.View().ScriptLeft(), 0);
}

// The count that the level boosters' page shows on the booster's button; empty while it shows none.
std::string ShownCount(const std::string& boosterID) {
    for (auto& list : Platform::TaggedBehaviour::FindByTag<Platform::VirtualScrollList>(LevelBooster::ListTag))
        for (std::size_t index : list->ShownIndices()) {
            auto booster = std::dynamic_pointer_cast<LevelBooster>(list->Items()[index]);
            auto body = list->BodyOf(index);
            auto button = body ? body->GetComponent<BoosterButton>() : nullptr;
            if (booster && booster->ItemID() == boosterID && button && button->count &&
                button->count->Owner()->ActiveInHierarchy())
                return button->count->Text();
        }
    return "";
}

// The names of the shown objects on a page whose layout rectangles reach beyond the page's own
// (the screen's): drawn off its edges.
std::vector<std::string> OutsideOfPage(const std::string& pageID) {
    std::vector<std::string> outside;
    auto page = Platform::PageSwitcher::Current().GetPage(pageID);
    auto root = page ? page->Owner() : nullptr;
    auto rootRect = root ? root->GetComponent<Platform::UIRect>() : nullptr;
    if (!rootRect)
        return {"no page " + pageID};
    Platform::Rect screen = rootRect->WorldRect();
    constexpr float Slack = 1e-3f;
    std::function<void(const Platform::SceneObject&)> visit = [&](const Platform::SceneObject& object) {
        for (auto& child : object.Children()) {
            if (!child->ActiveInHierarchy())
                continue;
            if (auto rect = child->GetComponent<Platform::UIRect>()) {
                Platform::Rect drawn = rect->WorldRect();
                if (drawn.xMin() < screen.xMin() - Slack || drawn.xMax() > screen.xMax() + Slack ||
                    drawn.yMin() < screen.yMin() - Slack || drawn.yMax() > screen.yMax() + Slack)
                    outside.push_back(child->Name());
            }
            visit(*child);
        }
    };
    visit(*root);
    return outside;
}

TEST(GameFlow, AnUnownedBoosterOpensTheStoreWhereItsPackIsBoughtWithCoinsAndThenUsedInTheLevel) {
    Game game;
    game.passBoosters = false;
    std::string error;
    game.session = Pindlewood::LevelSession::Start({PINDLEWOOD_DATA_DIR, "", true, true}, error);
    ASSERT_TRUE(game.session) << error;
    game.View().Camera().viewportWidth = 540;
    game.View().Camera().viewportHeight = 960;

    // A new player who has won the meadow's first two levels, and with them the coins for the
    // pack that sells the bombs booster, which level 3 offers before it starts.
    const std::string booster = "BombsBooster";
    auto progress = KMatchThree::Meta::PlayerData::levelProgress()->GetWorldPropgress("Meadow", true);
    progress->SetBestScore("Meadow_1", 1000);
    progress->SetBestScore("Meadow_2", 1000);
    auto pack = std::dynamic_pointer_cast<Kovrel::Store::StorePackCurrency>(Kovrel::Store::StoreList::FindPackSelling(booster));
    ASSERT_TRUE(pack) << "the bombs booster is sold for coins";
    auto inventory = KMatchThree::Meta::PlayerData::inventory();
    ASSERT_EQ(inventory->GetItemCount(booster), 0);
    inventory->EarnItems(pack->currencyID, pack->currencyCount - inventory->GetItemCount(pack->currencyID));

    ASSERT_TRUE(game.RunUntil([] { return MapButton("Meadow_3") && !MapButton("Meadow_3")->locked; }, 900));
    game.View().AddPress({"Meadow_3"});
    game.View().AddPress({"StartLevel"});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == LevelBooster::PageID && game.View().CanPress(booster); }, 1200));
    EXPECT_EQ(ShownCount(booster), "");
    EXPECT_EQ(OutsideOfPage(LevelBooster::PageID), std::vector<std::string>{}) << "drawn off the screen";

    // Its tap opens the store, shown on the pack, whose buy button a tap reaches over the level.
    game.View().AddPress({booster});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == "Store" && game.View().CanPress(pack->ID); }, 300));
    game.View().AddPress({pack->ID});
    ASSERT_TRUE(game.RunUntil([&] { return inventory->GetItemCount(booster) > 0; }, 300));
    EXPECT_EQ(inventory->GetItemCount(pack->currencyID), 0);
    const int bought = inventory->GetItemCount(booster);

    // Back on the boosters' page, the booster shows its count; selected, it places its bombs
    // when the level starts and one is spent.
    game.View().AddPress({"Store.Back"});
    ASSERT_TRUE(game.RunUntil([&] { return game.View().CurrentPage() == LevelBooster::PageID && game.View().ScriptLeft() == 0; }, 300));
    EXPECT_EQ(ShownCount(booster), std::to_string(bought));
    game.View().AddPress({booster});
    game.View().AddPress({LevelBooster::ContinueTag});
    ASSERT_TRUE(game.RunUntil([&] { return inventory->GetItemCount(booster) == bought - 1; }, 1200));
    EXPECT_EQ(game.View().CurrentPage(), "Field");
    EXPECT_EQ(PlayedLevel(), "Meadow_3");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No test reads or writes the player's own save data or configuration.
    PindlewoodTests::TempFolder home;
    Platform::PersistentData::SetRoot(home / "data");
    Platform::UserConfig::SetRoot(home / "config");
    return RUN_ALL_TESTS();
}
