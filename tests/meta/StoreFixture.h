/*
 * Builds a full store environment around each test and takes it apart afterwards. SetUp starts
 * from MetaTest's folder, installs the settings, texts, analytics sink, adverts and purchase
 * service as process-wide instances, and loads the catalogue; TearDown removes or resets the
 * shared parts and runs the base last. The fixture's pointers are the same objects that were
 * installed, so a test can change the adverts or read the sink while the store code reaches them
 * through the globals. A typical test takes a good with Item, fills a body from MakeBody, presses
 * its button and compares the inventory and Events.
 */
#pragma once

#include "meta/Inventory.h"
#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "meta/StoreGoodButton.h"
#include "meta/StoreItem.h"
#include "platform/ActionButton.h"
#include "platform/AdvertService.h"
#include "platform/AnalyticsEvent.h"
#include "platform/FakePurchaseService.h"
#include "platform/GlobalScheduler.h"
#include "platform/LabelValues.h"
#include "platform/PurchaseService.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIGraphic.h"
#include "tests/meta/MetaFixture.h"

#include <memory>
#include <string>
#include <vector>

// A small store catalogue of every kind of good, the game settings in the test's folder, the
// texts the store shows, and an analytics sink that records what the store sends.
namespace MetaTests {

// Coin; a heading; packs for a currency (a hammer pack with a savings badge, a free gift, an
// empty pack), for purchases (coins, a map unlock, a subscription), for an advert (a life refill
// behind a key); and a heading of another group. "Coins500" shares its order with "Hammers".
inline const std::string StoreCatalogue = R"( {
	{"type":"Kovrel.Store.Currency","ID":"Coin","storageElementFlags":"0","symbol":"c"},
	{"type":"Kovrel.Store.StoreTopic","ID":"BoostersTopic","group":"main","bodyName":"Topic","order":"10"},
	{"type":"Kovrel.Store.StorePackCurrency","ID":"Hammers","group":"main","bodyName":"Good","icon":"Hammer","order":"20",
	 "offerOrder":"3","unlocks":{"Tools"},"items":{{"type":"Kovrel.Store.StorePackItemCount","itemID":"Hammer","count":"3"}},
	 "savings":"0.125","currencyID":"Coin","currencyCount":"50"},
	{"type":"Kovrel.Store.StorePackCurrency","ID":"Gift","group":"main","bodyName":"Good","order":"5",
	 "items":{{"type":"Kovrel.Store.StorePackItemCount","itemID":"Coin","count":"10"}},"currencyID":"Coin","currencyCount":"0"},
	{"type":"Kovrel.Store.StorePackIAP","ID":"Coins500","group":"main","bodyName":"Good","order":"20","offerOrder":"1",
	 "unlocks":{"Tools",""},"items":{{"type":"Kovrel.Store.StorePackItemCount","itemID":"Coin","count":"500"}},"iapID":"coins"},
	{"type":"Kovrel.Store.StorePackIAP","ID":"Orchard","group":"maps","bodyName":"Good","order":"1","offerOrder":"2",
	 "unlocks":{"Orchard"},"iapID":"orchard"},
	{"type":"Kovrel.Store.StorePackIAP","ID":"Club","group":"maps","bodyName":"Good","order":"2","unlocks":{"Club"},"iapID":"club"},
	{"type":"Kovrel.Store.StorePackRewardedVideo","ID":"AdLives","group":"main","bodyName":"Good","order":"30",
	 "unlocks":{"Tools"},"items":{{"type":"Kovrel.Store.StorePackItemCount","itemID":"Coin","count":"5"}}},
	{"type":"Kovrel.Store.StorePackCurrency","ID":"Nothing","group":"main","bodyName":"Good","order":"40",
	 "currencyID":"Coin","currencyCount":"10"},
	{"type":"Kovrel.Store.StoreTopic","ID":"MapsTopic","group":"maps","bodyName":"Topic","order":"0"}
})";

class StoreTest : public MetaTest {
protected:
    void SetUp() override {
        // The base runs first because the folder used below comes from it.
        MetaTest::SetUp();
        Platform::GlobalScheduler::Reset();
        settings = std::make_shared<Platform::SettingsStore>(folder / "Data");
        // The settings are loaded before they become the main ones, so code that asks for the main
        // settings gets them already filled.
        settings->Load(std::string("Q7w8E9r0T1y2U3i4O5p6"));
        Platform::SettingsStore::SetMain(settings);
        Platform::TextTable::Reset();
        // The {0} in the savings text takes the percentage, so savings of 0.125 shows as -12%. Of
        // the goods, only Hammers gets a title and details here; a test that compares other titles
        // has to set them itself.
        for (auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
                 {"Store/own", "Owned"},
                 {"Store/take", "Take"},
                 {"Store/watchAds", "Watch"},
                 {"Store/savings", "-{0}%"},
                 {"Store/Hammers/title", "Three hammers"},
                 {"Store/Hammers/details", "Smash a chip"},
                 {"Popups/PackConflict/text", "You have it"},
                 {"Popups/PackConflict/ok", "Buy"}})
            Platform::TextTable::SetText(key, text);
        // A new sink for each test, so its events start empty. Tests that install further
        // integrations list this sink again when they still want to read Events.
        sink = std::make_shared<Platform::RecordingAnalyticsSink>();
        Platform::ServiceIntegration::Install({sink});
        adverts = std::make_shared<Platform::FakeAdvertService>();
        Platform::AdvertService::Install(adverts);
        Kovrel::Store::StoreItem::storage().LoadText(StoreCatalogue);
        // The service is made after the base setup because its memory file lies in the folder.
        service = MakeService();
        Platform::Purchasing::PurchaseService::Install(service);
    }
    // A stand-in store over the test's folder, on the test's clock.
    std::shared_ptr<Platform::Purchasing::FakePurchaseService> MakeService() {
        Platform::Purchasing::FakePurchaseService::Options options;
        // The path is the same at each call, so a second service made within one test works with
        // the same file as the first.
        options.memoryFile = folder / "FakeStore.ks";
        // The lambda reads the member each time it is called and copies nothing, so changing now
        // in a test moves the clock of a service that already exists. It holds the fixture's
        // address and must not be called after the fixture is gone.
        options.utcNow = [this] { return now; };
        return std::make_shared<Platform::Purchasing::FakePurchaseService>(options);
    }
    // These instances are static and outlive the fixture, so whatever SetUp put in place has to be
    // taken out here or the next test would meet it. The base goes last because the rest was built
    // on it.
    void TearDown() override {
        Platform::GlobalScheduler::Reset();
        Platform::Purchasing::PurchaseService::Uninstall();
        Platform::AdvertService::Uninstall();
        Platform::SettingsStore::SetMain(nullptr);
        Platform::TextTable::Reset();
        // The storage is shared by the whole process, so the catalogue text loaded by SetUp is not
        // left in it.
        Kovrel::Store::StoreItem::storage().Reload();
        MetaTest::TearDown();
    }

    // T may be the exact kind or a base: Hammers can be fetched as StorePackCurrency, StorePack or
    // StoreGood. A failed lookup is recorded with its id but does not stop the test, since a fatal
    // assertion needs a function returning void; the caller then receives the null pointer.
    template <class T> static std::shared_ptr<T> Item(const std::string& id) {
        auto item = Kovrel::Store::StoreItem::storage().GetItem<T>(id);
        EXPECT_TRUE(item) << id;
        return item;
    }
    // Asked for anew at each call and not kept in a member, so after a test swaps the main save
    // container the next call reads from the new one.
    static std::shared_ptr<Kovrel::Store::Inventory> Inventory() { return KMatchThree::Meta::PlayerData::inventory(); }
    static std::shared_ptr<Kovrel::Store::StoreData> Store() { return KMatchThree::Meta::PlayerData::store(); }

    // The names of the recorded events, each with its segments ("StorePack_Redeem storeItemID=Gift").
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (auto& event : sink->Events()) {
            // Starts with the bare name, which is all that remains for an event without segments;
            // segments follow in the order the event holds them.
            std::string shown = event.name;
            for (auto& [key, value] : event.segments)
                shown += " " + key + "=" + value;
            names.push_back(shown);
        }
        return names;
    }

    // A list body with every part a good can fill: icon, title, details, a buy button with its
    // cost text, the text shown in its place, and a savings badge.
    struct Body {
        std::shared_ptr<Platform::SceneObject> root;
        // The savings label is the text inside the badge, so whether the badge is visible is read
        // from the label's parent object. noAction stays null when the body is made without it.
        std::shared_ptr<Platform::TextLabel> title, details, cost, noAction, savings;
        std::shared_ptr<Platform::ActionButton> buy;
    };
    static Body MakeBody(bool withNoAction = true) {
        using Platform::SceneObject;
        Body body;
        body.root = SceneObject::Create("Good");
        auto button = body.root->AddComponent<Kovrel::Store::StoreGoodButton>();
        SceneObject::Create("Icon", body.root)->AddComponent<Platform::UIGraphic>();
        body.title = SceneObject::Create("Title", body.root)->AddComponent<Platform::TextLabel>();
        body.details = SceneObject::Create("Details", body.root)->AddComponent<Platform::TextLabel>();
        auto buy = SceneObject::Create("Buy", body.root);
        body.buy = buy->AddComponent<Platform::ActionButton>();
        body.cost = SceneObject::Create("Cost", buy)->AddComponent<Platform::TextLabel>();
        auto badge = SceneObject::Create("Savings", body.root);
        body.savings = SceneObject::Create("Text", badge)->AddComponent<Platform::TextLabel>();
        // The parts are named by their path below the root, which is why the cost, a child of the
        // buy button, is "Buy/Cost". "Savings" names the whole badge and not its text, so the
        // badge can be hidden as one.
        button->icon = "Icon";
        button->title = "Title";
        button->details = "Details";
        button->buy = "Buy";
        button->cost = "Buy/Cost";
        button->savings = "Savings";
        // Without this part the button has nowhere else to show a caption such as "Owned" and
        // writes it into the cost text.
        if (withNoAction) {
            body.noAction = SceneObject::Create("NoAction", body.root)->AddComponent<Platform::TextLabel>();
            button->noAction = "NoAction";
        }
        return body;
    }

    std::shared_ptr<Platform::SettingsStore> settings;
    std::shared_ptr<Platform::RecordingAnalyticsSink> sink;
    std::shared_ptr<Platform::FakeAdvertService> adverts;
    std::shared_ptr<Platform::Purchasing::FakePurchaseService> service;
    // A fixed start keeps results independent of the real date; the purchase service reads it
    // through utcNow.
    Kovrel::DateTime now = Kovrel::DateTime::FromDate(2031, 3, 14, Kovrel::DateTimeKind::Utc);
};

} // namespace MetaTests
