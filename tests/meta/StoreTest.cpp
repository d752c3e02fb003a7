/*
 * Checks the store from its stored data up to its pages, with expected values drawn from the
 * fixture's small catalogue. The first tests cover the two saved modules, the inventory's counts
 * and the store's keychains, including limits, dirty flags and the written text. The middle ones
 * set up packs, press their buttons and compare ownership, captions, coins and analytics events.
 * The last ones check the sorting of goods and the offer pages. Table-driven tests reuse shared
 * modules and catalogue objects between cases, so each case resets what it depends on before it
 * acts.
 */
#include "meta/Currency.h"
#include "meta/HasAccessNode.h"
#include "meta/IAP.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PurchasingSettings.h"
#include "meta/RefuelLivesStorePackItem.h"
#include "meta/StoreItemComposed.h"
#include "meta/StoreItemOfferPage.h"
#include "meta/StoreList.h"
#include "meta/StorePack.h"
#include "meta/StorePackCurrency.h"
#include "meta/StorePackIAP.h"
#include "meta/StorePackItemCount.h"
#include "meta/StorePackRewardedVideo.h"
#include "meta/StoreTopic.h"
#include "meta/LifeSystem.h"
#include "meta/LifeSystemData.h"
#include "meta/LevelRunBinding.h"
#include "level/LevelRunServices.h"
#include "platform/RefreshAllUI.h"
#include "platform/AssetCatalog.h"
#include "platform/ClipPlayer.h"
#include "platform/FrameLoop.h"
#include "platform/ComposedPopupHost.h"
#include "platform/RichTextTags.h"
#include "platform/TimeSource.h"
#include "platform/TintScheme.h"
#include "platform/UIGraphic.h"
#include "platform/UIRoot.h"
#include "platform/ViewCamera.h"
#include "serialization/Serializator.h"
#include "tests/meta/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Kovrel::Store;
using MetaTests::StoreTest;

TEST_F(StoreTest, InventoryEarnsAndSpendsOnlyPositiveCountsWithinBounds) {
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        std::string name;
        // Empty means that the map has no entry at all, which is a different start from an entry
        // at 0.
        std::optional<int> held;
        bool earn;
        int count;
        int after;
        bool dirty;
    };
    // Spending 50 of 30 stops at 0 instead of reaching -20, and Max - 2 plus 10 stops at Max where
    // plain int addition would overflow. Zero and negative counts do nothing in either direction,
    // so earning -5 is no way to spend.
    const Case cases[] = {
        {"spending more than held leaves 0", 30, false, 50, 0, true},
        {"spending part", 30, false, 10, 20, true},
        {"spending 0", 30, false, 0, 30, false},
        {"spending -5", 30, false, -5, 30, false},
        {"earning", 30, true, 5, 35, true},
        {"earning 0", 30, true, 0, 30, false},
        {"earning -5", 30, true, -5, 30, false},
        {"earning without an entry", std::nullopt, true, 7, 7, true},
        {"earning past the largest count saturates", Max - 2, true, 10, Max, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto inventory = Inventory();
        inventory->counts.Clear();
        if (test.held)
            inventory->counts.Set("Coin", *test.held);
        // Saving the starting count clears the dirty flag, so the check below reports only what
        // the earn or spend call did.
        ASSERT_TRUE(container->Flush());
        if (test.earn)
            inventory->EarnItems("Coin", test.count);
        else
            inventory->SpendItems("Coin", test.count);
        EXPECT_EQ(inventory->GetItemCount("Coin"), test.after);
        EXPECT_EQ(inventory->IsDirty(), test.dirty);
    }
    auto inventory = Inventory();
    inventory->counts.Clear();
    EXPECT_EQ(inventory->GetItemCount("Nothing"), 0);
    inventory->EarnItems("Coin", 3);
    inventory->SpendItems("Coin", 3);
    // GetItemCount gives 0 both for a missing entry and for an entry at 0, so the map is searched
    // directly; -1 would mean that the entry was removed.
    EXPECT_EQ(inventory->counts.Find("Coin") ? *inventory->counts.Find("Coin") : -1, 0) << "an entry at 0 stays";
}

// The coins a completed level gives go through the inventory: saturating, saved with the
// inventory module, and shown at once.
TEST_F(StoreTest, TheLevelRunEarnsCoinsThroughTheInventory) {
    constexpr int Max = std::numeric_limits<int>::max();
    // Connects the level's static EarnItems to the inventory; the calls below reach it only
    // through this binding.
    KMatchThree::Meta::BindLevelRun();
    int refreshes = 0;
    // The lambda counts through a reference, so the handler is declared after the counter and
    // leaves scope before it.
    Kovrel::ScopedHandler<> counting(nullptr, Platform::OnRefreshAllUI(), [&refreshes] { ++refreshes; });
    // Ten below the limit, so that earning 40 would overflow without saturation.
    Inventory()->counts.Set("Coin", Max - 10);
    ASSERT_TRUE(container->Flush());

    // Earning nothing must neither mark the module for saving nor refresh the screen.
    KMatchThree::Core::LevelRunServices::EarnItems("Coin", 0);
    EXPECT_FALSE(Inventory()->IsDirty());
    EXPECT_EQ(refreshes, 0);
    KMatchThree::Core::LevelRunServices::EarnItems("Coin", 40);
    EXPECT_EQ(Inventory()->GetItemCount("Coin"), Max);
    EXPECT_TRUE(Inventory()->IsDirty());
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(container->Flush());
    // The reopened container replaces the one in memory, so the last check reads the count that
    // Flush wrote.
    Platform::SaveContainer::SetMain(Reopen());
    EXPECT_EQ(Inventory()->GetItemCount("Coin"), Max);
}

TEST_F(StoreTest, KeychainsAreReplacedAndRemovedAndRaiseEachKeyInOrder) {
    auto& store = *Store();
    std::vector<std::string> raised;
    auto listen = [&raised](const std::string& key) { raised.push_back(key); };
    // The event is static while the listener writes to a local vector, so the listeners are
    // cleared further down, before that vector goes away.
    StoreData::onAddAccess.Add(listen);
    store.AddKeychain("Pack", {"A", "B"});
    store.AddKeychain("Other", {"B", "C"});
    // B is raised for both keychains although it is already held the second time, yet the list of
    // all keys names it once.
    EXPECT_EQ(raised, (std::vector<std::string>{"A", "B", "B", "C"}));
    EXPECT_EQ(store.GetAllAccessKeys(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(store.HasAccess("A"));
    // Keys are compared with their case.
    EXPECT_FALSE(store.HasAccess("a"));

    // Redeemed again: the pack's keychain is replaced and goes to the end.
    raised.clear();
    store.AddKeychain("Pack", {"D"});
    ASSERT_EQ(store.GetAllKeychains().size(), 2u);
    // A keychain's ID is unique. Replacing Pack removes its old entry and appends the new one, so
    // Other moves to the front, and A is lost because no other keychain holds it.
    EXPECT_EQ(store.GetAllKeychains()[0]->ID, "Other");
    EXPECT_EQ(store.GetAllKeychains()[1]->keys, (std::vector<std::string>{"D"}));
    EXPECT_FALSE(store.HasAccess("A"));
    EXPECT_EQ(raised, (std::vector<std::string>{"D"}));

    // No keys: the older keychain goes, nothing is added or raised.
    raised.clear();
    // Flushed so that the dirty flag seen next comes from removing the old keychain alone.
    ASSERT_TRUE(container->Flush());
    store.AddKeychain("Pack", {});
    EXPECT_FALSE(store.HasKeychain("Pack"));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(raised.empty());
    ASSERT_TRUE(container->Flush());
    // Three calls with no effect: emptying a pack that has no keychain, adding under an empty ID
    // and removing an unknown ID. None of them may mark the module dirty, and Other is still the
    // single keychain.
    store.AddKeychain("Pack", {});
    store.AddKeychain("", {"E"});
    store.RemoveKeychain("Missing");
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetAllKeychains().size(), 1u);
    StoreData::onAddAccess.Clear();

    // The second count map: a result of 0 or less removes the entry; sums saturate.
    store.AddItem("Gem", 5);
    // 5 - 7 gives -2, so the entry is removed and the count reads 0. The inventory differs here:
    // it keeps an entry that falls to 0.
    store.AddItem("Gem", -7);
    EXPECT_EQ(store.GetCount("Gem"), 0);
    EXPECT_EQ(store.inventory.Find("Gem"), nullptr);
    store.AddItem("Gem", std::numeric_limits<int>::max());
    store.AddItem("Gem", 1);
    EXPECT_EQ(store.GetCount("Gem"), std::numeric_limits<int>::max());
    // An empty item ID is ignored, so nothing is stored under it.
    store.AddItem("", 3);
    EXPECT_EQ(store.GetCount(""), 0);
}

TEST_F(StoreTest, TheStoreModuleIsWrittenKeychainsFirst) {
    StoreData store;
    store.AddKeychain("Orchard", {"Orchard", "Club"});
    store.AddItem("Gem", 4);
    // The exact saved text: the type comes first, then the keychains, then the counts, which are
    // written as quoted strings. A change to a name, the order or the indentation shows up here.
    const std::string golden = " {\n"
                               "\t\"type\":\"Kovrel.Store.StoreData\",\n"
                               "\t\"keychains\":{\n"
                               "\t\t{\n"
                               "\t\t\t\"type\":\"Kovrel.Store.StoreData+Keychain\",\n"
                               "\t\t\t\"ID\":\"Orchard\",\n"
                               "\t\t\t\"keys\":{\n"
                               "\t\t\t\t\"Orchard\",\n"
                               "\t\t\t\t\"Club\"\n"
                               "\t\t\t}\n"
                               "\t\t}\n"
                               "\t},\n"
                               "\t\"inventory\":{\n"
                               "\t\t\"Gem\":\"4\"\n"
                               "\t}\n"
                               "}";
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(store), golden);
    // A second, empty object is filled from the text, so the key and the count can only have come
    // from reading it.
    StoreData read;
    Kovrel::Serialization::Serializator::FromTextData(read, golden);
    EXPECT_TRUE(read.HasAccess("Club"));
    EXPECT_EQ(read.GetCount("Gem"), 4);
}

TEST_F(StoreTest, TheCatalogueReadsEveryKindAndLabelsFollowTheCoins) {
    auto coin = Item<Currency>("Coin");
    EXPECT_EQ(coin->symbol, "c");
    EXPECT_EQ(Item<StorePackIAP>("Coins500")->unlocks, (std::vector<std::string>{"Tools"})) << "empty keys are dropped";
    auto hammers = Item<StorePackCurrency>("Hammers");
    ASSERT_EQ(hammers->items.size(), 1u);
    // The pack holds its items by their base type, so the cast also checks that the reader created
    // the kind named in the text.
    auto count = std::dynamic_pointer_cast<StorePackItemCount>(hammers->items[0]);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->itemID, "Hammer");
    EXPECT_EQ(count->count, 3);
    EXPECT_FLOAT_EQ(hammers->savings, 0.125f);

    Platform::LabelValues::Clear();
    // Adding the references fills the label at once, with 0 for a currency without an entry.
    // Earning coins then updates it with no further call, here from 0 to 42.
    Currency::AddReferences();
    EXPECT_EQ(Platform::LabelValues::Get("Coin"), "0");
    Inventory()->EarnItems("Coin", 42);
    EXPECT_EQ(Platform::LabelValues::Get("Coin"), "42");
    EXPECT_EQ(Platform::LabelValues::Get("Coin_symbol"), "c");
    // Label values are static, so they are emptied again for the tests that follow.
    Platform::LabelValues::Clear();
}

TEST_F(StoreTest, TheAccessNodeHasNoValueWithoutAKey) {
    HasAccessNode node;
    // Starts with a value to show that a failed call empties it and does not leave the old one
    // behind.
    std::any value = 5;
    EXPECT_FALSE(node.TryGetValue(value));
    EXPECT_FALSE(value.has_value());
    EXPECT_TRUE(node.OnPortPulled(node.ValuePort(), node.ValuePort()).empty());
    node.accessKey = "Orchard";
    ASSERT_TRUE(node.TryGetValue(value));
    // With a key set, a missing right is a real answer, false. Without a key there is no answer at
    // all.
    EXPECT_FALSE(std::any_cast<bool>(value));
    Store()->AddKeychain("Orchard", {"Orchard"});
    auto pulled = node.OnPortPulled(node.ValuePort(), node.ValuePort());
    ASSERT_EQ(pulled.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(pulled[0]));
}

TEST_F(StoreTest, APackIsOwnedWhenItHoldsEveryKeyAndHasNothingLeftToGrant) {
    auto lives = std::make_shared<Kovrel::Features::LifeSystem>();
    lives->active = true;
    // Five is the full number of lives, so a refill has nothing to give at 5 and something to give
    // at 2.
    lives->lifeCount = 5;
    lives->SetTimeSource(std::make_shared<Platform::ManualTimeSource>(Kovrel::DateTime::FromDate(2031, 3, 14)));
    Platform::ServiceIntegration::Install({sink, lives});
    auto refill = std::make_shared<Kovrel::Features::RefuelLivesStorePackItem>();
    // Left without an item or count, because its mere presence decides the cases below.
    auto coins = std::make_shared<StorePackItemCount>();
    struct Case {
        std::string name;
        std::shared_ptr<StorePack> pack;
        std::vector<std::string> unlocks;
        std::vector<std::shared_ptr<StorePackItem>> items;
        bool keyHeld;
        int lifeCount;
        bool owned;
    };
    auto currency = std::make_shared<StorePackCurrency>();
    auto video = std::make_shared<StorePackRewardedVideo>();
    // Two rules side by side. A currency pack is owned when all its keys are held and none of its
    // items can still grant something, so an empty pack counts as owned and one with item counts
    // never does. An advert pack ignores its items and needs at least one key, so without keys it
    // is not owned.
    const Case cases[] = {
        {"nothing to grant", currency, {}, {}, false, 5, true},
        {"a key not held", currency, {"K"}, {}, false, 5, false},
        {"the key held", currency, {"K"}, {}, true, 5, true},
        {"counts are never owned", currency, {"K"}, {coins}, true, 5, false},
        {"an advert pack is owned by its keys", video, {"K"}, {coins}, true, 5, true},
        {"an advert pack without the key", video, {"K"}, {coins}, false, 5, false},
        {"an advert pack without keys", video, {}, {coins}, false, 5, false},
        {"lives full", currency, {}, {refill}, false, 5, true},
        {"lives to refill", currency, {}, {refill}, false, 2, false},
    };
    // The cases share two pack objects, so ID, keys and items are all overwritten before each
    // check.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test.pack->ID = "Pack";
        test.pack->unlocks = test.unlocks;
        test.pack->items = test.items;
        // The key is then added under a keychain ID other than the pack's own: ownership asks
        // whether the key is held, not which pack gave it.
        Store()->Clear();
        if (test.keyHeld)
            Store()->AddKeychain("Elsewhere", {"K"});
        Kovrel::Features::LifeSystem::data()->count = test.lifeCount;
        EXPECT_EQ(test.pack->IsOwned(), test.owned);
    }
    // The last case left 2 lives, so this refill really raises the count to 5.
    refill->Redeem();
    EXPECT_EQ(Kovrel::Features::LifeSystem::data()->count, 5);
}

TEST_F(StoreTest, BuyButtonsByKindAndState) {
    auto iaps = std::make_shared<Kovrel::Services::PlatformIAPIntegration>();
    iaps->active = true;
    auto coinsProduct = std::make_shared<Kovrel::Services::ConsumableIAP>();
    // The catalogue's iapID is matched with this ID, while recorded purchases are listed by SKU.
    coinsProduct->ID = "coins";
    coinsProduct->SKU = "com.pindlewood.coins";
    coinsProduct->SetPriceValue(4.99f);
    coinsProduct->SetPriceCurrency("EUR");
    // This product gets no price, so its button shows "N/A" but can still be pressed.
    auto orchardProduct = std::make_shared<Kovrel::Services::NonConsumableIAP>();
    orchardProduct->ID = "orchard";
    orchardProduct->SKU = "com.pindlewood.orchard";
    iaps->iaps = {coinsProduct, orchardProduct};
    auto iap = [](const std::string& text) {
        return Platform::RichTextTags::Colored(text, *Platform::TintScheme::Main()->Find("IAP"));
    };
    struct Case {
        std::string name;
        std::string pack;
        int coins;
        bool integration;
        bool advertReady;
        bool orchardRecorded;
        std::string label;
        // True when the buy button is shown with the label as its cost; false when the label
        // stands in the button's place.
        bool action;
        // What a press does to the coins and whether it redeems.
        int coinsAfter;
        // Whether the press itself redeems. Purchases and adverts have an action but grant nothing
        // at once, so they are false here.
        bool redeems;
    };
    // Gift costs 0 and grants 10 coins. Hammers costs 50, so 60 coins leave 10, while 49 are one
    // too few and stay untouched. A non-consumable already on record is redeemed again without a
    // new purchase.
    const Case cases[] = {
        {"free take", "Gift", 0, false, false, false, "Take", true, 10, true},
        {"enough coins, key held: no conflict question", "Hammers", 60, false, false, false, "50c", true, 10, true},
        {"too few coins", "Hammers", 49, false, false, false, "50c", false, 49, false},
        {"owned", "Nothing", 0, false, false, false, "Owned", false, 0, false},
        {"no purchase integration", "Coins500", 0, false, false, false, "N/A", false, 0, false},
        {"unknown product", "Club", 0, true, false, false, "N/A", false, 0, false},
        {"purchase", "Coins500", 0, true, false, false, iap("4.99 EUR"), true, 0, false},
        {"no price yet", "Orchard", 0, true, false, false, iap("N/A"), true, 0, false},
        {"recorded non-consumable takes again", "Orchard", 0, true, false, true, iap("Take"), true, 0, true},
        {"advert ready", "AdLives", 0, false, true, false, "Watch", true, 0, false},
        {"no advert", "AdLives", 0, false, false, false, "Watch", false, 0, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Store()->Clear();
        // "Tools2" only resembles the key "Tools" and must not count as it. For Hammers the same
        // keychain is replaced by one with the real key.
        Store()->AddKeychain("Elsewhere", {"Tools2"});
        if (test.pack == "Hammers")
            Store()->AddKeychain("Elsewhere", {"Tools"});
        Inventory()->counts.Clear();
        Inventory()->counts.Set("Coin", test.coins);
        auto purchases = Kovrel::Services::PurchasingSettings::Get();
        // These settings are shared by the cases, so an earlier recorded purchase would turn a
        // later "N/A" into "Take".
        purchases->purchasesSKU.clear();
        if (test.orchardRecorded)
            purchases->purchasesSKU.push_back(orchardProduct->SKU);
        // The sink is in both lists because the redeem check reads its events.
        Platform::ServiceIntegration::Install(test.integration ? std::vector<std::shared_ptr<Platform::ServiceIntegration>>{sink, iaps}
                                                               : std::vector<std::shared_ptr<Platform::ServiceIntegration>>{sink});
        adverts->SetReady(Platform::AdvertKind::Rewarded, test.advertReady);
        // Cleared before the body is set up, so the first event found later belongs to this case.
        sink->Clear();

        auto pack = Item<StorePack>(test.pack);
        auto body = MakeBody();
        pack->SetupBody(*body.root);
        // Read before the click, since a press may change what is shown.
        bool buyShown = body.buy->Owner()->ActiveSelf();
        EXPECT_EQ(buyShown, test.action);
        EXPECT_EQ(body.noAction->Owner()->ActiveSelf(), !test.action);
        EXPECT_EQ(test.action ? body.cost->Text() : body.noAction->Text(), test.label);
        // Pressed even when the button is hidden, to show that a pack without an action changes
        // neither coins nor events.
        body.buy->Click();
        EXPECT_EQ(Inventory()->GetItemCount("Coin"), test.coinsAfter);
        EXPECT_EQ(!Events().empty() && Events().front() == "StorePack_Redeem storeItemID=" + test.pack, test.redeems)
            << (Events().empty() ? "" : Events().front());
        body.root->Destroy();
    }

    // Without a text in place of the button, the button stays, carries no action and its cost
    // shows the caption.
    Platform::ServiceIntegration::Install({sink});
    auto body = MakeBody(false);
    Item<StorePack>("Nothing")->SetupBody(*body.root);
    EXPECT_TRUE(body.buy->Owner()->ActiveSelf());
    EXPECT_EQ(body.cost->Text(), "Owned");
    // With no listener the visible button does nothing when pressed.
    EXPECT_EQ(body.buy->onClick.ListenerCount(), 0u);
}

TEST_F(StoreTest, TheBodyShowsNameDetailsIconAndTheSavingsBadge) {
    auto body = MakeBody();
    auto hammers = Item<StorePack>("Hammers");
    hammers->SetupBody(*body.root);
    EXPECT_EQ(body.title->Text(), "Three hammers");
    EXPECT_EQ(body.details->Text(), "Smash a chip");
    auto icon = body.root->Find("Icon")->GetComponent<Platform::UIGraphic>();
    EXPECT_EQ(icon->SpriteName(), "Hammer");
    EXPECT_TRUE(icon->IsEnabled());
    EXPECT_TRUE(body.savings->Owner()->Parent()->ActiveSelf());
    // 0.125 is exact in binary, so the percentage is a true tie at 12.5 and the rounding rule
    // decides.
    EXPECT_EQ(body.savings->Text(), "-12%") << "12.5 goes to the even neighbour";

    // The same body reused for a good without an icon and without savings.
    body.root->GetComponent<StoreGoodButton>()->Rollout();
    Item<StorePack>("Gift")->SetupBody(*body.root);
    // Only the graphic is switched off for a good without an icon, and its sprite name is emptied
    // so the hammer cannot linger. The badge is hidden as a whole object.
    EXPECT_FALSE(icon->IsEnabled());
    EXPECT_EQ(icon->SpriteName(), "");
    EXPECT_FALSE(body.savings->Owner()->Parent()->ActiveSelf());
    body.root->Destroy();
}

TEST_F(StoreTest, RedeemingGrantsKeysThenItemsThenSendsOneEvent) {
    // The sink sees the coins already granted when the event arrives.
    class Watching final : public Platform::AnalyticsSink {
    public:
        std::string GetName() const override { return "Watching"; }
        void Event(const std::string& name, const Platform::AnalyticsSegments&) override {
            // Reads the live inventory and keys at the moment the event arrives, so the recorded
            // line shows what had been granted by then.
            seen.push_back(name + " " + std::to_string(KMatchThree::Meta::PlayerData::inventory()->GetItemCount("Coin")) +
                           (KMatchThree::Meta::PlayerData::store()->HasAccess("Tools") ? " Tools" : ""));
        }
        std::vector<std::string> seen;
    };
    auto watching = std::make_shared<Watching>();
    watching->active = true;
    Platform::ServiceIntegration::Install({watching});
    // Lowered first, so that the flag checked at the end was raised by Redeem.
    KMatchThree::Meta::PlayerData::isDirty = false;
    Item<StorePack>("Coins500")->Redeem();
    // A single entry proves a single event, and its contents show that both the 500 coins and the
    // key were in place before it was sent.
    EXPECT_EQ(watching->seen, (std::vector<std::string>{"StorePack_Redeem 500 Tools"}));
    EXPECT_TRUE(KMatchThree::Meta::PlayerData::isDirty);
}

TEST_F(StoreTest, TheListSortsByOrderAndKeepsCatalogueOrderForTies) {
    auto ids = [](const std::string& group) {
        std::vector<std::string> found;
        for (auto& good : StoreList::GoodsOf(group))
            found.push_back(good->ID);
        return found;
    };
    // An empty group means every group. The orders run 0, 1, 2, 5, 10, 20, 20, 30, 40; Hammers
    // precedes Coins500 at the tie because the catalogue lists it first. The currency is not a
    // good and is left out.
    EXPECT_EQ(ids(""), (std::vector<std::string>{"MapsTopic", "Orchard", "Club", "Gift", "BoostersTopic", "Hammers",
                                                 "Coins500", "AdLives", "Nothing"}));
    EXPECT_EQ(ids("maps"), (std::vector<std::string>{"MapsTopic", "Orchard", "Club"}));
    EXPECT_TRUE(ids("none").empty());
    EXPECT_EQ(StoreList::FindPackSelling("Hammer")->ID, "Hammers");
    // Gift, Coins500 and AdLives all contain coins; Gift wins with the lowest order, 5.
    EXPECT_EQ(StoreList::FindPackSelling("Coin")->ID, "Gift");
    // "Nothing" is the ID of a pack, not of an item in one, so the search finds no pack.
    EXPECT_EQ(StoreList::FindPackSelling("Nothing"), nullptr);
}

// An offer page over a fixed list of candidates.
class CandidatesPage final : public StoreItemOfferPage {
public:
    explicit CandidatesPage(std::vector<std::shared_ptr<StoreGood>> candidates)
        : StoreItemOfferPage(DefaultLayout), candidates(std::move(candidates)) {}
    // Returns the list as given, with nulls and repeats; dropping those and limiting the number is
    // left to the page.
    std::vector<std::shared_ptr<StoreGood>> GetGoods() const override { return candidates; }
    std::vector<std::shared_ptr<StoreGood>> candidates;
};

TEST_F(StoreTest, TheOfferPageShowsAtMostThreeDistinctGoods) {
    // A page needs a canvas fitted to a camera and a popup host beneath it before it can be shown.
    auto canvas = Platform::AssetCatalog::Main().Instantiate("UI.Canvas");
    Platform::ViewCamera camera;
    camera.orthographicSize = 640;
    camera.viewportWidth = 720;
    camera.viewportHeight = 1280;
    canvas->GetComponent<Platform::UIRoot>()->FitToCamera(camera);
    auto host = Platform::AssetCatalog::Main().Instantiate("UI.PopupHost", canvas)->GetComponent<Platform::ComposedPopupHost>();
    ASSERT_TRUE(host);
    auto shownTitles = [](const std::shared_ptr<Platform::SceneObject>& under) {
        std::vector<std::string> titles;
        for (auto& composed : under->GetComponentsInChildren<StoreItemComposed>())
            titles.push_back(composed->Button()->Title()->Text());
        return titles;
    };
    // Hammers already has its title from SetUp; these two make the other shown goods recognisable.
    Platform::TextTable::SetText("Store/Gift/title", "Gift");
    Platform::TextTable::SetText("Store/Orchard/title", "Orchard");
    auto hammers = Item<StoreGood>("Hammers");
    auto gift = Item<StoreGood>("Gift");
    auto orchard = Item<StoreGood>("Orchard");
    // The null and the second Hammers are skipped, so Hammers, Gift and Orchard fill the three
    // places and Club is left out.
    auto five = std::make_shared<CandidatesPage>(std::vector<std::shared_ptr<StoreGood>>{hammers, nullptr, hammers, gift, orchard,
                                                                                        Item<StoreGood>("Club")});
    ASSERT_TRUE(five->Show("Popup"));
    ASSERT_TRUE(five->goods);
    EXPECT_EQ(five->goods->size(), 3u);
    auto content = five->Content();
    ASSERT_TRUE(content);
    ASSERT_EQ(content->Children().size(), 1u);
    // Several goods are wrapped in one horizontal layout, which is why the content has a single
    // child and not three.
    EXPECT_EQ(content->Children()[0]->Name(), "ComposedHorizontalLayout");
    EXPECT_EQ(shownTitles(content), (std::vector<std::string>{"Three hammers", "Gift", "Orchard"}));
    five->Close();
    // Eight steps of 0.25 advance clips and frames by 2 seconds, giving the first page time to
    // finish closing before the next one is shown.
    for (int i = 0; i < 8; ++i) {
        Platform::ClipPlayer::AdvanceAll(0.25f);
        Platform::FrameLoop::Step(0.25f);
    }

    // One good stands alone; a page that closes on buying ends with the buy press.
    auto one = std::make_shared<CandidatesPage>(std::vector<std::shared_ptr<StoreGood>>{gift, gift});
    one->closeOnBuy = true;
    ASSERT_TRUE(one->Show("Popup"));
    ASSERT_TRUE(one->IsCurrent());
    content = one->Content();
    ASSERT_TRUE(content);
    ASSERT_EQ(content->Children().size(), 1u);
    // The repeated Gift counts once, and a lone good uses its own layout directly with no
    // horizontal wrapper.
    EXPECT_EQ(content->Children()[0]->Name(), StoreItemOfferPage::DefaultLayout);
    EXPECT_EQ(shownTitles(content), (std::vector<std::string>{"Gift"}));
    EXPECT_TRUE(content->GetComponentInChildren<StoreItemComposed>()->Button()->Buy()->Click());
    // Gift is free, so the press goes straight to redeeming and raises the coins from 0 to 10
    // before the page closes.
    EXPECT_EQ(Inventory()->GetItemCount("Coin"), 10);
    EXPECT_FALSE(one->IsCurrent());

    // The packs that unlock a key, by their offer order.
    UnlockPackOfferPage tools("Tools", StoreItemOfferPage::DefaultLayout);
    std::vector<std::string> ids;
    for (auto& good : tools.GetGoods())
        ids.push_back(good->ID);
    // AdLives names no offer order and comes first, then Coins500 with 1 and Hammers with 3.
    // Orchard has 2 but unlocks another key, so it is absent.
    EXPECT_EQ(ids, (std::vector<std::string>{"AdLives", "Coins500", "Hammers"}));
    canvas->Destroy();
}

} // namespace
