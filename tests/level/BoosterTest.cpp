/*
 * Runs boosters on a live swap level and checks what a use costs and what it gives back.
 * BoosterLevel adds the booster items and animation templates to a swap level, answers item counts
 * from an Inventory and records the log. A typical test activates a booster, which takes the
 * control from the gameplay, taps a slot, and runs frames until the booster is idle and the level
 * waits again; then it compares counts, board, control and turns. The run services and the log are
 * shared by the whole process, so what is installed there is taken out in the destructors, while
 * the templates stay in the catalog.
 */
#include "board/Chip.h"
#include "board/MatchingPool.h"
#include "board/Slot.h"
#include "board/SlotModule.h"
#include "board/Slots.h"
#include "level/BombChipBase.h"
#include "level/BombsBooster.h"
#include "level/BoosterButton.h"
#include "level/FieldBooster.h"
#include "level/FieldBoosterSet.h"
#include "level/FieldBoosterSlotBased.h"
#include "level/LevelRunServices.h"
#include "level/ShuffleBooster.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/SceneObject.h"
#include "platform/SpaceContext.h"
#include "platform/TextLabel.h"
#include "platform/UIGraphic.h"
#include "platform/VirtualScrollList.h"
#include "serialization/ISerializableExtensions.h"
#include "tests/level/SwapFixtures.h"
#include "utility/KDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Boosters on a running swap level: spending, the slot boosters' hits and shuffle, the hangs of
// animations that never call back, turns, the field's booster lists and the bombs booster.
namespace SwapTests {
namespace {

using namespace KMatchThree::Core;
using Rows = std::vector<std::string>;

// A board with moves and no ready match.
const Rows Board{"abcab", "bcabc", "cabca", "abcab", "bcabb"};

// Redeem animations: two callbacks, a clip that raises none, a shuffle box that opens only once.
const char* const Bodies = R"( {
	{"type":"Platform.BodyTemplate","name":"BoosterTests.TwoHits","root":{"type":"Platform.SceneObject","name":"Hits",
	 "components":{{"type":"KMatchThree.Core.BoosterAnimationBody"},
	  {"type":"Platform.ClipLibrary","clips":{{"type":"Platform.Clip","name":"Redeem","length":"1.2",
	   "events":{{"type":"Platform.ClipEvent","time":"0.1","name":"Hit"},{"type":"Platform.ClipEvent","time":"1","name":"Hit"}}}}},
	  {"type":"Platform.ClipPlayer"}}}},
	{"type":"Platform.BodyTemplate","name":"BoosterTests.Quiet","root":{"type":"Platform.SceneObject","name":"Quiet",
	 "components":{{"type":"KMatchThree.Core.BoosterAnimationBody"},
	  {"type":"Platform.ClipLibrary","clips":{{"type":"Platform.Clip","name":"Redeem","length":"0.5"}}},
	  {"type":"Platform.ClipPlayer"}}}},
	{"type":"Platform.BodyTemplate","name":"BoosterTests.OneOpen","root":{"type":"Platform.SceneObject","name":"Box",
	 "components":{{"type":"KMatchThree.Core.BoosterAnimationBody"},
	  {"type":"Platform.ClipLibrary","clips":{{"type":"Platform.Clip","name":"Redeem","length":"1",
	   "events":{{"type":"Platform.ClipEvent","time":"0.2","name":"Open"}}}}},
	  {"type":"Platform.ClipPlayer"}}}}
})";

// The items differ in how their animation reports back: Line gets two Hit events, Wrap plays a
// clip without events, Pop and BareBox name no animation, and Box gets a single Open. Bombs lists
// one ID without a prototype between two that have one.
const char* const Boosters = R"(
	{"type":"KMatchThree.Core.LinedBooster","ID":"Line","animationName":"BoosterTests.TwoHits",
	 "hit":{"type":"KMatchThree.Core.LinedBombHit","side":"3"}},
	{"type":"KMatchThree.Core.LollipopBooster","ID":"Pop","buttonName":"BoosterTests.Button"},
	{"type":"KMatchThree.Core.WrappedBooster","ID":"Wrap","animationName":"BoosterTests.Quiet",
	 "hit":{"type":"KMatchThree.Core.BombHit","distance":"1","distanceType":"1"}},
	{"type":"KMatchThree.Core.ShuffleBooster","ID":"Box","animationName":"BoosterTests.OneOpen"},
	{"type":"KMatchThree.Core.ShuffleBooster","ID":"BareBox"},
	{"type":"KMatchThree.Core.BombsBooster","ID":"Bombs","bombs":{"Bomb","NoSuchBomb","Lined"}}
)";

// The player's inventory, as the meta game keeps it.
class Inventory {
public:
    // Both services capture `this`, which is why the class cannot be copied and why a second
    // inventory alive at the same time would take the services over.
    Inventory() {
        auto& services = LevelRunServices::Installed();
        // Reading through the map's index operator makes an ID that was not set count as 0.
        services.getItemCount = [this](const std::string& id) { return counts[id]; };
        // Clamped at zero, so a test that wants to notice a double spend has to start with at
        // least two items.
        services.spendItems = [this](const std::string& id, int count) { counts[id] = std::max(0, counts[id] - count); };
    }
    // The installed functions point into this object and would dangle after it, so they are
    // removed with it.
    ~Inventory() { LevelRunServices::Reset(); }
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    std::map<std::string, int> counts;
};

// Holds what the booster tests share; one object is built for each case, so counts, log and board
// start fresh.
class BoosterLevel : public SwapLevel {
public:
    explicit BoosterLevel(const std::vector<std::string>& rows = Board) : SwapLevel(rows, Options()) {
        // All templates come from one text, so the presence of one stands for the rest; the
        // catalog keeps them from one level to the next.
        if (!Platform::AssetCatalog::Main().HasBody("BoosterTests.Quiet"))
            Platform::AssetCatalog::Main().LoadText(Bodies, "booster tests");
        field->root->SetActive(true);
        // The member keeps the same logger that is registered, since the destructor needs it to
        // take exactly this one out again.
        errors = std::make_shared<Kovrel::KDebug::MemoryLogger>();
        Kovrel::KDebug::Log::AddLogger(errors);
    }
    // Without this the log would go on feeding messages of later tests into this recorder.
    ~BoosterLevel() { Kovrel::KDebug::Log::RemoveLogger(errors); }

    // Static because the result is an argument of the base constructor, which runs before this
    // object exists.
    static SwapLevelOptions Options() {
        SwapLevelOptions options;
        options.extraItems = Boosters;
        return options;
    }

    // A clone of the booster, on the field as the lists put it there.
    template <class T = FieldBoosterSlotBased> std::shared_ptr<T> Booster(const std::string& id) {
        // Works on a clone, so state such as an activation or a chosen slot does not stay on the
        // stored item and leak into the next case.
        auto booster = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<T>(id));
        field->AddContent(booster);
        return booster;
    }

    // A field booster set of the level, counting uses as turns or not.
    void CountTurns(bool on) {
        auto set = std::make_shared<FieldBoosterSetAll>();
        set->countsTurn = on;
        field->AddContent(set);
    }

    // Texts and kinds are parallel lists matched by index; everything that is not a plain message
    // counts as an error here, warnings included.
    std::vector<std::string> Errors() const {
        std::vector<std::string> found;
        auto texts = errors->Texts();
        auto kinds = errors->Kinds();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (kinds[i] != Kovrel::KDebug::MessageKind::Plain)
                found.push_back(texts[i]);
        return found;
    }

    // Both parts are needed: a booster that waits for another one to finish is busy although it is
    // not activated yet.
    bool Idle(const FieldBooster& booster) const { return booster.state == FieldBooster::State::None && !booster.busy; }

    // Goes before the base level does, so the level is torn down with the services already reset.
    Inventory inventory;
    std::shared_ptr<Kovrel::KDebug::MemoryLogger> errors;
};

TEST(SlotBoosters, SpendBeforeTheAnimationHitEvenWithoutACallbackAndGiveTicketAndControlBack) {
    struct Case {
        const char* id;
        const char* animation;
    };
    for (auto c : {Case{"Pop", "no template"}, Case{"Wrap", "a clip without callbacks"},
                   Case{"Line", "a clip with two callbacks"}}) {
        SCOPED_TRACE(std::string(c.id) + ", " + c.animation);
        BoosterLevel level;
        // Two are owned so that a double spend shows: one spend leaves 1, while spending again on
        // the second Hit would leave 0.
        level.inventory.counts[c.id] = 2;
        level.Start();
        ASSERT_TRUE(level.RunUntilWaiting());
        auto booster = level.Booster(c.id);
        booster->Activate();
        EXPECT_TRUE(booster->IsActivated());
        // Without the player's control the next tap chooses a slot for the booster and does not
        // start a move.
        EXPECT_EQ(level.gameplay->control(), nullptr);

        // Taken before the tap, since the slot will hold other content afterwards; the pointer
        // keeps the hit chip available for the check.
        auto hit = level.ContentAt(2, 2);
        level.Tap(2, 2);
        // Spent at the tap, before anything on the board has gone.
        EXPECT_EQ(level.inventory.counts[c.id], 1);
        // The booster can be done before the board has settled, so the test waits for both.
        ASSERT_TRUE(level.RunUntil([&] { return level.Idle(*booster) && level.gameplay->IsWaitingForPlayerTurn(); }));
        EXPECT_FALSE(hit->IsAlive());
        // A ticket that is not given back would leave the pool open, whether the clip called back
        // twice, once or not at all.
        EXPECT_EQ(MatchingPool::Get(*level.field->GetContext())->OpenTickets(), 0u);
        EXPECT_NE(level.gameplay->control(), nullptr);
        // Every wave met an open pool.
        EXPECT_EQ(level.Errors(), std::vector<std::string>{});
        // This level has no booster set, so the use counts no turn although it changed the board.
        EXPECT_EQ(level.gameplay->Turns(), 0);
    }
}

TEST(SlotBoosters, NothingIsSpentWithoutAChosenSlotOrWhileTheFieldIsNotWaiting) {
    BoosterLevel level;
    level.inventory.counts["Pop"] = 3;
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto booster = level.Booster("Pop");

    // Deactivated before a slot: the use ends, the control comes back.
    booster->Activate();
    // A click on an activated booster starts its deactivation, which takes frames; until it is
    // through the state is Working.
    booster->OnClick();
    EXPECT_EQ(booster->state, FieldBooster::State::Working);
    // Pressed again before the deactivation has finished: nothing.
    booster->OnClick();
    ASSERT_TRUE(level.RunUntil([&] { return level.Idle(*booster); }));
    EXPECT_NE(level.gameplay->control(), nullptr);

    // A tap further than one slot from every slot chooses nothing.
    booster->Activate();
    // Injected by hand because the point lies off the board, where there is no slot coordinate to
    // tap.
    auto& touches = level.space->Touches();
    touches.Inject({0, Platform::Vector2(-5, -5), false, Platform::TouchPhase::Began});
    // The frame between the two phases lets the touch be seen as begun before it ends.
    level.Frame();
    touches.Inject({0, Platform::Vector2(-5, -5), false, Platform::TouchPhase::Ended});
    level.Frame();
    EXPECT_EQ(booster->targetSlot, nullptr);
    // A miss does not end the use: the booster stays activated and takes the next tap.
    EXPECT_TRUE(booster->IsActivated());

    // A slot chosen while the field still falls (after the level is complete, too).
    level.gameplay->SetState(LevelGameplay::State::WaitTurn, false);
    // The waiting state was just cleared by hand, so this tap does choose a slot, but the use must
    // end without a hit and without spending.
    auto untouched = level.ContentAt(1, 1);
    level.Tap(1, 1);
    ASSERT_TRUE(level.RunUntil([&] { return level.Idle(*booster); }));
    level.gameplay->SetState(LevelGameplay::State::WaitTurn, true);
    EXPECT_TRUE(untouched->IsAlive());
    // Three uses were tried, one for each way to fail, and the count is still the starting 3.
    EXPECT_EQ(level.inventory.counts["Pop"], 3);
    EXPECT_NE(level.gameplay->control(), nullptr);
}

TEST(SlotBoosters, ActivatingASecondDeactivatesTheFirstAndWaitsUntilItHasFinished) {
    BoosterLevel level;
    level.inventory.counts["Pop"] = 1;
    level.inventory.counts["Wrap"] = 1;
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    auto first = level.Booster("Pop");
    auto second = level.Booster("Wrap");
    first->Activate();
    // This only begins the second use: it is busy at once but becomes activated after the first
    // has finished deactivating.
    second->Activate();
    EXPECT_FALSE(second->IsActivated());
    EXPECT_TRUE(second->busy);
    ASSERT_TRUE(level.RunUntil([&] { return second->IsActivated(); }));
    // Checked at the moment the second becomes activated, which shows that the two uses do not
    // overlap.
    EXPECT_TRUE(level.Idle(*first));
    // The control is still away because the second booster holds it now; the end of the first must
    // not have handed it to the player.
    EXPECT_EQ(level.gameplay->control(), nullptr);
}

TEST(ShuffleBooster, SpendsOnlyOnSuccessAndEndsWhenTheBoxOpensOnceOrNeverComes) {
    struct Case {
        const char* id;
        Rows rows;
        bool shuffles;
    };
    // Four colours in a row of four never give a move, whatever the order.
    for (auto c : {Case{"Box", Board, true}, Case{"BareBox", Board, true}, Case{"Box", {"abcd"}, false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.shuffles ? ", a shuffle with a move" : ", no order has a move"));
        BoosterLevel level(c.rows);
        level.inventory.counts[c.id] = 1;
        level.Start();
        // The board of five waits for a move, while the row of four fails for lack of one, so
        // either state ends the wait.
        ASSERT_TRUE(level.RunUntil([&] { return level.gameplay->IsWaitingForPlayerTurn() || level.gameplay->IsLevelFailed(); }));
        // The row of four never waits for a move: the booster is tried as if it did.
        level.gameplay->SetState(LevelGameplay::State::WaitTurn, true);
        auto booster = level.Booster(c.id);
        // Remembers the chips and not their slots, because a shuffle moves the chips between
        // slots.
        std::vector<std::shared_ptr<SlotContent>> before;
        for (auto& [coordinate, slot] : level.field->slots->all)
            before.push_back(slot->GetCurrentContent());
        booster->Activate();
        level.Tap(0, 0);
        // The frame limit turns a use that waits for another Open, or for an animation it does not
        // have, into a failure of the test.
        ASSERT_TRUE(level.RunUntil([&] { return level.Idle(*booster); }, 400));
        // A shuffle that finds no order with a move is not paid for, so the single item stays in
        // the inventory.
        EXPECT_EQ(level.inventory.counts[c.id], c.shuffles ? 0 : 1);
        for (auto& content : before) {
            EXPECT_TRUE(content->IsEnabled());
            // Compared with the slot the chip belongs to now, so this holds after a successful
            // shuffle as well as after one that left the order alone.
            EXPECT_EQ(content->Position(), content->slotModule->Slot()->Position());
        }
        EXPECT_EQ(level.Errors(), std::vector<std::string>{});
        // A locker left behind would keep hints blocked after the use, also when the shuffle
        // failed.
        EXPECT_EQ(level.gameplay->hintLockers.size(), 0u);
    }
}

TEST(SlotBoosters, AUseCountsATurnOnlyWhenTheLevelSaysSoAndOnlyWhenItSpent) {
    struct Case {
        const char* id;
        bool counts;
        int turns;
    };
    // One booster that hits and one that shuffles, each with the flag off and on, so both kinds
    // are shown to follow the level's setting.
    for (auto c : {Case{"Pop", false, 0}, Case{"Pop", true, 1}, Case{"Box", false, 0}, Case{"Box", true, 1}}) {
        SCOPED_TRACE(std::string(c.id) + (c.counts ? ", counted" : ", not counted"));
        BoosterLevel level;
        level.CountTurns(c.counts);
        level.inventory.counts[c.id] = 1;
        level.Start();
        ASSERT_TRUE(level.RunUntilWaiting());
        auto booster = level.Booster(c.id);
        booster->Activate();
        level.Tap(2, 2);
        ASSERT_TRUE(level.RunUntil([&] { return level.Idle(*booster) && level.gameplay->IsWaitingForPlayerTurn(); }));
        // The item is spent in all four cases, which leaves the flag as the only reason for the
        // different turn counts.
        EXPECT_EQ(level.inventory.counts[c.id], 0);
        EXPECT_EQ(level.gameplay->Turns(), c.turns);
    }
}

TEST(FieldBoosterLists, OfferTheBoostersTheLevelsSetAdmitsWithTheirCounts) {
    // Pop names this body in its buttonName; it is built in code and registered once for the
    // process.
    if (!Platform::AssetCatalog::Main().HasBody("BoosterTests.Button")) {
        auto root = std::make_shared<Platform::SceneObject>();
        root->AddComponent(std::make_shared<BoosterButton>());
        for (auto* part : {"Icon", "Count", "Empty"}) {
            auto child = std::make_shared<Platform::SceneObject>();
            child->SetName(part);
            if (std::string(part) == "Icon")
                child->AddComponent(std::make_shared<Platform::UIGraphic>());
            if (std::string(part) == "Count")
                child->AddComponent(std::make_shared<Platform::TextLabel>());
            child->SetParent(root);
        }
        auto body = std::make_shared<Platform::BodyTemplate>();
        body->name = "BoosterTests.Button";
        body->root = root;
        Platform::AssetCatalog::Main().Add(body, "booster tests");
    }
    auto listObject = Platform::SceneObject::Create("List");
    // The tag is how the static fill and clear calls find this list, which they are not given.
    listObject->SetTag(FieldBooster::ListTag);
    auto list = std::make_shared<Platform::VirtualScrollList>();
    listObject->AddComponent(list);

    BoosterLevel level;
    // Without a set nothing is offered.
    FieldBooster::FillBoosterLists(level.field);
    EXPECT_TRUE(list->Items().empty());

    auto set = std::make_shared<FieldBoosterSet>();
    // Named in the opposite order to the storage on purpose: an offer that followed the set would
    // come out as Box, Pop.
    set->boosterIDs = {"Box", "Pop"};
    level.field->AddContent(set);
    FieldBooster::FillBoosterLists(level.field);
    std::vector<std::string> offered;
    for (auto& item : list->Items())
        offered.push_back(*std::dynamic_pointer_cast<FieldBooster>(item)->GetID());
    // In storage order, each on the field.
    EXPECT_EQ(offered, (std::vector<std::string>{"Pop", "Box"}));
    auto pop = std::dynamic_pointer_cast<FieldBooster>(list->Items().front());
    EXPECT_EQ(pop->field(), level.field);

    // With 0 owned the empty mark is shown and the count hidden; with 3 it is the other way round
    // and the label reads 3.
    for (int owned : {0, 3}) {
        level.inventory.counts["Pop"] = owned;
        // A new button for each count, so nothing set up for the previous one can pass the checks.
        auto shown = Platform::AssetCatalog::Main().Instantiate("BoosterTests.Button");
        pop->SetupBody(*shown);
        auto button = shown->GetComponent<BoosterButton>();
        // The button holds its booster weakly, so it has to be locked to compare it.
        EXPECT_EQ(button->booster.lock(), pop);
        EXPECT_EQ(button->empty->ActiveSelf(), owned == 0);
        EXPECT_EQ(button->count->Owner()->ActiveSelf(), owned > 0);
        if (owned > 0) {
            EXPECT_EQ(button->count->Text(), "3");
        }
        shown->Destroy();
    }
    // Clears the list while it still exists, so the offered boosters are let go before the list
    // object is destroyed.
    FieldBooster::ClearBoosterLists();
    EXPECT_TRUE(list->Items().empty());
    // The list was created outside the level and is removed by hand, so a later fill does not find
    // it.
    listObject->Destroy();
}

TEST(BombsBooster, PlacesItsBombsHoldingTheExternalTaskSkipsAMissingPrototypeAndSpendsOnceAfter) {
    BoosterLevel level;
    level.inventory.counts["Bombs"] = 2;
    level.Start();
    ASSERT_TRUE(level.RunUntilWaiting());
    // Cloned here and not through Booster(), because this one joins the space and not the field.
    auto booster = Kovrel::Serialization::ISerializableExtensions::Clone(LevelContent::GetItem<BombsBooster>("Bombs"));
    // Joining the space is enough to start it: there is no activation and no tap.
    level.space->Add(booster);
    EXPECT_EQ(booster->puzzleSpace(), level.space);
    // Waits for its turn through the gameplay's external task; nothing is spent meanwhile.
    ASSERT_TRUE(level.RunUntil([&] { return level.inventory.counts["Bombs"] == 1; }));
    ASSERT_TRUE(level.RunUntilWaiting());
    int bombs = 0;
    int chips = 0;
    for (auto& [coordinate, slot] : level.field->slots->all) {
        auto content = slot->GetCurrentContent();
        if (std::dynamic_pointer_cast<BombChipBase>(content)) {
            ++bombs;
            EXPECT_EQ(content->emitType, SlotContent::EmitType::Script);
        } else if (content) {
            ++chips;
        }
    }
    // Two of the three listed IDs have a prototype, so two of the 25 chips become bombs and 23
    // stay.
    EXPECT_EQ(bombs, 2);
    EXPECT_EQ(chips, 23);
    // The task has to be released after use, or the gameplay would go on holding it for a booster
    // that is done.
    EXPECT_EQ(level.gameplay->externalTasks.size(), 0u);
    // The entry without a prototype is reported, once.
    auto errors = level.Errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& text) { return text.find("NoSuchBomb") != std::string::npos; }),
              1);
}

TEST(Booster, RedeemSpendsOneAndSaysSoOrChangesNothingWhenNoneIsOwned) {
    // The level is not started: redeeming works on the inventory and the events alone and needs no
    // running board.
    BoosterLevel level;
    auto booster = level.Booster("Pop");
    std::vector<std::string> redeemed;
    level.scriptEvents->onRedeemBooseter += [&](const std::shared_ptr<KMatchThree::Core::Booster>& which) {
        redeemed.push_back(*which->GetID());
    };
    // Nothing is owned yet, so the call fails before the event is raised and the list stays empty.
    EXPECT_FALSE(booster->Redeem());
    EXPECT_TRUE(redeemed.empty());
    level.inventory.counts["Pop"] = 1;
    EXPECT_TRUE(booster->Redeem());
    // The only item was spent by the call above, so a further use is refused.
    EXPECT_FALSE(booster->CanBeRedeemed());
    // The event came once in total: the refused attempt left no entry.
    EXPECT_EQ(redeemed, std::vector<std::string>{"Pop"});
}

} // namespace
} // namespace SwapTests
