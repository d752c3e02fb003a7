/*
 * Checks purchases from a click on a store pack to the grant in the inventory, together with the
 * price texts and the purchase records. A pack asks the integration to buy its product, the fake
 * service holds its answer until DeliverDue, and the integration's listener then grants and
 * confirms the purchase or leaves it with the store. Start plays one run of the game and Restart
 * the next, carrying over the save, the settings and what the fake store remembers. The tests
 * watch the coins, the events in the sink, the log and the transactions still waiting at the
 * store.
 */
#include "meta/IAP.h"
#include "meta/IAPPriceLabel.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PurchasingSettings.h"
#include "meta/StoreListener.h"
#include "meta/StorePackIAP.h"
#include "meta/SubscriptionIAP.h"
#include "platform/Application.h"
#include "platform/DebugOverlay.h"
#include "platform/FakePurchaseService.h"
#include "platform/TimeSource.h"
#include "serialization/Serializator.h"
#include "tests/meta/StoreFixture.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using namespace Kovrel::Services;
using Platform::Purchasing::FakePurchaseService;
using Platform::Purchasing::PurchaseFailureReason;
using Kovrel::DateTime;
using Kovrel::TimeSpan;

TEST(PurchasePrices, PriceTextsRoundToCentsInTheirShortestForm) {
    struct Case {
        std::optional<float> value;
        std::string currency;
        std::string text;
    };
    // Halves go to the even cent: 0.125 is exactly 12.5 cents and gives 0.12, while 0.375 is 37.5
    // cents and gives 0.38. Trailing zeros are dropped, so 5.0 reads 5. Zero is a real price, but
    // a missing or negative price or an empty currency gives N/A.
    const Case cases[] = {
        {4.99f, "EUR", "4.99 EUR"}, {5.0f, "EUR", "5 EUR"},   {2.5f, "USD", "2.5 USD"}, {0.125f, "EUR", "0.12 EUR"},
        {0.375f, "EUR", "0.38 EUR"}, {1234.5f, "JPY", "1234.5 JPY"}, {0.0f, "EUR", "0 EUR"}, {std::nullopt, "EUR", "N/A"},
        {-1.0f, "EUR", "N/A"},       {4.99f, "", "N/A"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        ConsumableIAP iap;
        iap.SKU = "sku";
        if (test.value)
            iap.SetPriceValue(*test.value);
        iap.SetPriceCurrency(test.currency);
        EXPECT_EQ(iap.Price(), test.text);
    }
}

TEST(PurchasePrices, SubscriptionsWrapThePriceInTheirPeriodsText) {
    // The text table is shared by the whole process, so it is reset before the test and again at
    // its end.
    Platform::TextTable::Reset();
    Platform::TextTable::SetText("Store/SubscriptionPeriods/P1M", "{0} a month");
    // This text asks for a second value, {1}, but the price is the only one supplied. The weekly
    // case below expects the plain price instead of a broken sentence.
    Platform::TextTable::SetText("Store/SubscriptionPeriods/P1W", "{1} a week");
    struct Case {
        std::optional<std::string> raw;
        SubscriptionIAP::Period period;
        std::string text;
    };
    // A period is read from its name or from its number: 51 means the same as P1M, and it is the
    // form the settings keep. Names are case-sensitive, and whatever is not recognised becomes
    // Unknown, which shows the plain price.
    const Case cases[] = {
        {"P1M", SubscriptionIAP::Period::P1M, "0.99 EUR a month"},
        {"51", SubscriptionIAP::Period::P1M, "0.99 EUR a month"},
        {"P1W", SubscriptionIAP::Period::P1W, "0.99 EUR"},
        {"7", SubscriptionIAP::Period::Unknown, "0.99 EUR"},
        {"p1m", SubscriptionIAP::Period::Unknown, "0.99 EUR"},
        {"", SubscriptionIAP::Period::Unknown, "0.99 EUR"},
        {std::nullopt, SubscriptionIAP::Period::Unknown, "0.99 EUR"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.raw.value_or("none"));
        SubscriptionIAP club;
        club.SKU = "club";
        club.SetPriceValue(0.99f);
        club.SetPriceCurrency("EUR");
        club.SetRawPeriod(test.raw);
        EXPECT_EQ(club.PricePeriod(), test.period);
        EXPECT_EQ(club.Price(), test.text);
    }
    auto keys = SubscriptionIAP::GetLocalizationKeys();
    ASSERT_EQ(keys.size(), 14u);
    EXPECT_EQ(keys.front(), "Store/SubscriptionPeriods/Unknown");
    EXPECT_EQ(keys.back(), "Store/SubscriptionPeriods/P1Y");
    Platform::TextTable::Reset();
}

// Adds one product of each kind to the store fixture, plus helpers to start a run, restart it and
// buy. The service, container and settings members are replaced along the way, so a test should
// use them afresh after Restart and not keep older pointers.
class PurchaseTest : public MetaTests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Platform::DebugOverlay::Clear();
        // Kept in a member because a newly made service knows no products: Restart and the loop
        // over the kinds hand the same listings to each service they make.
        listings = {Listing("com.test.coins", 4.99f, "EUR"), Listing("com.test.orchard", 2.99f, "EUR"),
                    Listing("com.test.club", 0.99f, "EUR", "P1M")};
        service->SetProducts(listings);
    }
    void TearDown() override {
        Platform::DebugOverlay::Clear();
        StoreTest::TearDown();
    }

    static std::shared_ptr<FakePurchaseService::Listing> Listing(std::string sku, float price, std::string currency,
                                                                 std::string period = {}) {
        auto listing = std::make_shared<FakePurchaseService::Listing>();
        listing->SKU = std::move(sku);
        listing->price = price;
        listing->currency = std::move(currency);
        listing->period = std::move(period);
        return listing;
    }
    // The ID is what a pack names as its iapID; the SKU is what the store knows the product by.
    // The two must match the catalogue and the listings for a purchase to find its way back.
    template <class Kind> static std::shared_ptr<Kind> Product(std::string id, std::string sku) {
        auto product = std::make_shared<Kind>();
        product->ID = std::move(id);
        product->SKU = std::move(sku);
        return product;
    }
    // The integration of a fresh run: its products, started with the service.
    std::shared_ptr<PlatformIAPIntegration> Start(bool deliver = true) {
        integration = std::make_shared<PlatformIAPIntegration>();
        integration->active = true;
        integration->iaps = {Product<ConsumableIAP>("coins", "com.test.coins"),
                             Product<NonConsumableIAP>("orchard", "com.test.orchard"),
                             Product<SubscriptionIAP>("club", "com.test.club")};
        // The same sink is installed again with each new integration, so events of earlier runs
        // can still be counted after a restart.
        Platform::ServiceIntegration::Install({sink, integration});
        integration->Initialize();
        // The answer to the start waits in the service until it is delivered, so without this step
        // the store would not be open yet when Start returns.
        if (deliver)
            service->DeliverDue();
        return integration;
    }
    // The next start of the game: the save data, the game settings, the catalogue, the stand-in
    // store and the integration are read again from what the last run left.
    void Restart(const std::string& catalogue = MetaTests::StoreCatalogue) {
        Platform::GlobalScheduler::Reset();
        // Both stores are written before new ones are loaded from the same folder; otherwise the
        // next run would miss what this one changed. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(container->Flush());
        ASSERT_TRUE(settings->Flush());
        container = Reopen();
        Platform::SaveContainer::SetMain(container);
        settings = std::make_shared<Platform::SettingsStore>(folder / "Data");
        settings->Load(std::string("Q7w8E9r0T1y2U3i4O5p6"));
        Platform::SettingsStore::SetMain(settings);
        // The catalogue has to be loaded before Start, because a purchase delivered during the
        // start can be granted only to packs that are already known.
        Kovrel::Store::StoreItem::storage().LoadText(catalogue);
        // The new service takes up the transactions the last one remembered, which is how an
        // unfinished purchase reaches the next run.
        service = MakeService();
        service->SetProducts(listings);
        Platform::Purchasing::PurchaseService::Install(service);
        Start();
    }
    void Buy(const std::string& packID) {
        Item<Kovrel::Store::StorePackIAP>(packID)->OnClick();
        service->DeliverDue();
    }
    int Coins() const { return Inventory()->GetItemCount("Coin"); }
    // Counts lines equal to the whole text, so a second thank-you or failure line is noticed,
    // which Mentions would not show.
    static std::size_t Count(const PindlewoodTests::LogCapture& log, const std::string& text) {
        std::size_t found = 0;
        for (auto& line : log.Texts())
            found += line == text;
        return found;
    }
    std::size_t CountEvents(const std::string& event) const {
        std::size_t found = 0;
        for (auto& shown : Events())
            found += shown == event;
        return found;
    }

    std::vector<std::shared_ptr<FakePurchaseService::Listing>> listings;
    std::shared_ptr<PlatformIAPIntegration> integration;
};

TEST_F(PurchaseTest, APurchaseBeforeTheServiceStartedStartsItAgainAndGrantsNothing) {
    PindlewoodTests::LogCapture log;
    service->SetInitializeFailure(Platform::Purchasing::InitializationFailureReason::AppNotKnown);
    // With this answer any order that reached the store would be granted, so the zero coins below
    // show that none did.
    service->SetAnswer(FakePurchaseService::Answer::Succeed);
    Start();
    EXPECT_TRUE(log.Mentions("Platform IAP Purchasing initializing is failed: AppNotKnown"));
    EXPECT_FALSE(integration->IsStoreInitialized());
    EXPECT_EQ(integration->GetIAP("coins")->Price(), "N/A");

    service->SetInitializeFailure(std::nullopt);
    Buy("Coins500");
    EXPECT_EQ(Count(log, "BuyProductID FAIL. Not initialized."), 1u);
    EXPECT_TRUE(integration->IsStoreInitialized()) << "the purchase started the service again";
    EXPECT_EQ(Coins(), 0);
    // The attempt is reported, but no IAP_Purchased or redeem event follows: the click opens the
    // store again and is not kept to be bought afterwards.
    EXPECT_EQ(Events(), (std::vector<std::string>{"IAP_Purchase SKU=com.test.coins"}));
    EXPECT_EQ(integration->GetIAP("coins")->Price(), "4.99 EUR");
    EXPECT_TRUE(service->Remembered().transactions.empty());
}

TEST_F(PurchaseTest, EachKindIsProcessedAndADuplicateCountsOnlyForNonConsumables) {
    struct Case {
        std::string name;
        std::string pack;
        FakePurchaseService::Answer answer;
        PurchaseFailureReason reason;
        bool ownedAtTheStore;
        int coins;
        bool redeemed;
        std::string log;
    };
    using Answer = FakePurchaseService::Answer;
    // Orchard and Club give no coins even when they are redeemed, so the redeem event is checked
    // apart from the coins.
    const Case cases[] = {
        {"consumable", "Coins500", Answer::Succeed, {}, false, 500, true, "Thank You!"},
        {"consumable cancelled", "Coins500", Answer::Fail, PurchaseFailureReason::UserCancelled, false, 0, false,
         "Purchase failed: UserCancelled"},
        {"consumable duplicate", "Coins500", Answer::Fail, PurchaseFailureReason::DuplicateTransaction, false, 0, false,
         "Purchase failed: DuplicateTransaction"},
        {"non-consumable", "Orchard", Answer::Succeed, {}, false, 0, true, "Thank You!"},
        {"non-consumable bought on another device", "Orchard", Answer::Succeed, {}, true, 0, true, "Thank You!"},
        {"subscription", "Club", Answer::Succeed, {}, false, 0, true, "Thank You!"},
        {"the shipped answer", "Coins500", Answer::Unavailable, {}, false, 0, false, "Purchase failed: PurchasingUnavailable"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Removing the fake store's file first means the service made next remembers nothing from
        // the case before.
        std::filesystem::remove(folder / "FakeStore.ks");
        service = MakeService();
        service->SetProducts(listings);
        Platform::Purchasing::PurchaseService::Install(service);
        if (test.ownedAtTheStore) {
            service->SetAnswer(Answer::Succeed);
            Start();
            Buy(test.pack);
            // Drops the game's own records of the purchase. With them in place the purchase below
            // would be answered at once from the records, as an owned non-consumable is.
            Kovrel::Services::PurchasingSettings::Get()->purchases.clear();
            Kovrel::Services::PurchasingSettings::Get()->purchasesSKU.clear();
        }
        // Coins from an earlier case would add up, so the inventory and the store data are emptied
        // and each case can expect an exact count.
        Inventory()->counts.Clear();
        Store()->Clear();
        Start();
        sink->Clear();
        service->SetAnswer(test.answer, test.reason);
        // Capture starts after the preparation, so a thank-you from the earlier purchase is not
        // counted.
        PindlewoodTests::LogCapture log;
        Buy(test.pack);
        EXPECT_EQ(Coins(), test.coins);
        EXPECT_EQ(CountEvents("StorePack_Redeem storeItemID=" + test.pack), test.redeemed ? 1u : 0u);
        EXPECT_EQ(Count(log, test.log), 1u) << test.log;
        EXPECT_TRUE(service->Remembered().transactions.empty()) << "every answer was final";
    }
    auto records = Kovrel::Services::PurchasingSettings::Get();
    // Orchard is listed once although two cases bought it, since its record was cleared in
    // between. The coins are not listed, because consumables may be bought again, and the club is
    // kept among the subscriptions.
    EXPECT_EQ(records->purchasesSKU, (std::vector<std::string>{"com.test.orchard"}));
    EXPECT_TRUE(records->ValidateSubscription("com.test.club"));
    // The last case made a new integration after the club was bought and after the store's file
    // was removed, so Active comes from what the game kept.
    EXPECT_TRUE(std::dynamic_pointer_cast<SubscriptionIAP>(integration->GetIAP("club"))->Active);
}

TEST_F(PurchaseTest, AnOwnedNonConsumableSucceedsAtOnceAndThanksOnce) {
    service->SetAnswer(FakePurchaseService::Answer::Succeed);
    Start();
    Buy("Orchard");
    ASSERT_TRUE(Kovrel::Services::PurchasingSettings::Get()->HasPurchaseSKU("com.test.orchard"));
    PindlewoodTests::LogCapture log;
    sink->Clear();
    // An order sent to the store would now fail, so a success can only come from the purchase
    // record.
    service->SetAnswer(FakePurchaseService::Answer::Unavailable);
    Item<Kovrel::Store::StorePackIAP>("Orchard")->Purchase();
    EXPECT_EQ(Events(), (std::vector<std::string>{"IAP_Purchase SKU=com.test.orchard", "IAP_Purchased SKU=com.test.orchard",
                                                  "StorePack_Redeem storeItemID=Orchard"}))
        << "no answer from the store was needed";
    EXPECT_EQ(Count(log, "Thank You!"), 1u);
    // Delivering whatever is still waiting must not bring a second answer for the same purchase.
    service->DeliverDue();
    EXPECT_EQ(Count(log, "Thank You!"), 1u);
}

TEST_F(PurchaseTest, APurchaseRedeemsEveryPackOfItsProductOnce) {
    // Two packs sell the same product; the service is started twice and the packs are looked up
    // again, yet a purchase grants each pack once.
    std::string catalogue = MetaTests::StoreCatalogue;
    // The last closing brace ends the catalogue, so inserting in front of it adds the new pack as
    // the final entry.
    catalogue.insert(catalogue.rfind('}'), R"(,{"type":"Kovrel.Store.StorePackIAP","ID":"CoinsAgain","iapID":"coins",
	 "items":{{"type":"Kovrel.Store.StorePackItemCount","itemID":"Gem","count":"1"}}})");
    Kovrel::Store::StoreItem::storage().LoadText(catalogue);
    service->SetAnswer(FakePurchaseService::Answer::Succeed);
    Start();
    // Starting and binding again must not attach a pack twice. If it did, the purchase below would
    // give 1000 coins or more instead of 500.
    integration->InitializePurchasing();
    Kovrel::Store::StorePackIAP::BindAll(*integration);
    Item<Kovrel::Store::StorePackIAP>("Coins500")->GetIAP();
    Buy("Coins500");
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Inventory()->GetItemCount("Gem"), 1);
    EXPECT_EQ(CountEvents("IAP_Purchased SKU=com.test.coins"), 1u);
}

TEST_F(PurchaseTest, APurchaseDeliveredAtTheNextStartIsGrantedOnceEvenBeforeTheStoreOpens) {
    service->SetAnswer(FakePurchaseService::Answer::DeliverAtNextStart);
    Start();
    Buy("Coins500");
    EXPECT_EQ(Coins(), 0);
    // The store has taken the purchase but not handed it over, so one transaction waits in what it
    // remembers.
    ASSERT_EQ(service->Remembered().transactions.size(), 1u);

    // The next start knows no pack of the product (nothing would grant it): the purchase stays
    // with the store.
    PindlewoodTests::LogCapture log;
    // This catalogue holds the coin currency and no packs.
    Restart(R"( {{"type":"Kovrel.Store.Currency","ID":"Coin","symbol":"c"}})");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(service->Remembered().transactions.size(), 1u);
    EXPECT_TRUE(log.Mentions("left for the next start"));

    // The start after that grants it before any store page is made, and only once.
    Restart();
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(service->Remembered().transactions.empty());
    // The third start finds the 500 coins in the save and no transaction at the store, so nothing
    // is granted again.
    Restart();
    EXPECT_EQ(Coins(), 500);
    // The sink lives through the restarts, so this is the count over all the runs of the test.
    EXPECT_EQ(CountEvents("StorePack_Redeem storeItemID=Coins500"), 1u);
}

TEST_F(PurchaseTest, APurchaseWaitingForApprovalIsGrantedWhenApproved) {
    service->SetAnswer(FakePurchaseService::Answer::Pending);
    Start();
    Buy("Coins500");
    EXPECT_EQ(Coins(), 0);
    Restart();
    EXPECT_EQ(Coins(), 0) << "still waiting";
    // The service here is the one made by Restart, so the waiting purchase was carried over from
    // the previous run. Approval alone grants nothing until the answer is delivered.
    service->ApprovePending();
    service->DeliverDue();
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(service->Remembered().transactions.empty());
}

TEST_F(PurchaseTest, APurchaseOfAnUnknownProductStaysWithTheStore) {
    Start();
    auto stranger = std::make_shared<Platform::Purchasing::Product>();
    stranger->definition.id = "com.test.stranger";
    stranger->transactionID = "T9";
    // The listener is called directly, without the service. Pending tells the store to keep the
    // purchase and offer it again, while Complete would let it be forgotten without a grant.
    EXPECT_EQ(integration->storeListener->ProcessPurchase({stranger}), Platform::Purchasing::PurchaseProcessingResult::Pending);
    // A recorded non-consumable is confirmed without a second grant.
    auto orchard = std::make_shared<Platform::Purchasing::Product>();
    orchard->definition.id = "com.test.orchard";
    orchard->transactionID = "T1";
    EXPECT_EQ(integration->storeListener->ProcessPurchase({orchard}), Platform::Purchasing::PurchaseProcessingResult::Complete);
    // A new transaction ID for the same SKU: the record of the first purchase is found by the SKU,
    // so it is confirmed and the redeem count stays at one.
    orchard->transactionID = "T2";
    EXPECT_EQ(integration->storeListener->ProcessPurchase({orchard}), Platform::Purchasing::PurchaseProcessingResult::Complete);
    EXPECT_EQ(CountEvents("StorePack_Redeem storeItemID=Orchard"), 1u);
    // A subscription the store reports as not running is confirmed and grants nothing.
    auto club = std::make_shared<Platform::Purchasing::Product>();
    club->definition.id = "com.test.club";
    club->subscription = Platform::Purchasing::SubscriptionInfo{Platform::Purchasing::GooglePlay, false, std::nullopt};
    EXPECT_EQ(integration->storeListener->ProcessPurchase({club}), Platform::Purchasing::PurchaseProcessingResult::Complete);
    EXPECT_EQ(CountEvents("StorePack_Redeem storeItemID=Club"), 0u);
}

TEST_F(PurchaseTest, PricesAreWrittenOnlyWhenTheyChange) {
    Start();
    auto coins = integration->GetIAP("coins");
    EXPECT_EQ(settings->GetString("priceValue.com.test.coins"), "4.99");
    EXPECT_EQ(settings->GetString("priceCurrency.com.test.coins"), "EUR");
    EXPECT_EQ(settings->GetString("pricePeriod.com.test.club"), "51");
    // Flushing clears the dirty mark, so the check after the repeated prices would catch even one
    // needless write.
    ASSERT_TRUE(settings->Flush());
    coins->SetPriceValue(4.99f);
    coins->SetPriceCurrency("EUR");
    integration->UpdatePrices();
    EXPECT_FALSE(settings->IsDirty());
    // The keys are never read back: a changed key stays until the price changes.
    settings->SetString("priceValue.com.test.coins", "1");
    // The price is compared with the 4.99 held in memory, not with the 1 in the settings, so
    // nothing is written. The change to 3.5 below replaces the altered key.
    coins->SetPriceValue(4.99f);
    EXPECT_EQ(settings->GetString("priceValue.com.test.coins"), "1");
    coins->SetPriceValue(3.5f);
    EXPECT_EQ(settings->GetString("priceValue.com.test.coins"), "3.5");

    // A label without an ID shows N/A, while an ID no product has gives no text at all.
    IAPPriceLabel label;
    EXPECT_EQ(label.GetText(), "N/A");
    label.IAP_ID = "coins";
    EXPECT_EQ(label.GetText(), "3.5 EUR");
    label.IAP_ID = "nothing";
    EXPECT_EQ(label.GetText(), std::nullopt);
}

TEST_F(PurchaseTest, RecordsRefuseAKnownTransactionOrSkuAndKeepOnlyRunningSubscriptions) {
    auto records = PurchasingSettings::Get();
    EXPECT_TRUE(records->OwnPurchase("T1", "S"));
    // Either a known SKU or a known transaction is enough to refuse, and a refusal adds to neither
    // list.
    EXPECT_FALSE(records->OwnPurchase("T2", "S"));
    EXPECT_FALSE(records->OwnPurchase("T1", "S2"));
    EXPECT_EQ(records->purchases, (std::vector<std::string>{"T1"}));
    EXPECT_EQ(records->purchasesSKU, (std::vector<std::string>{"S"}));

    // Expiry is UTC; the shown date is the device's local time. The device here runs five hours
    // ahead of UTC: a local-time comparison would call a subscription that ends in an hour over.
    const char* oldZone = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the text getenv points to. Afterwards oldZone
    // only tells whether the variable was set.
    std::string saved = oldZone ? oldZone : "";
    // In TZ the sign is reversed: XYZ-5 is a zone five hours ahead of UTC.
    setenv("TZ", "XYZ-5", 1);
    tzset();
    auto clock = std::make_shared<Platform::ManualTimeSource>(DateTime::FromDate(2031, 3, 14, Kovrel::DateTimeKind::Utc));
    Platform::ServiceIntegration::Install({clock});
    auto ends = std::make_shared<PurchasingSettings::SubscriptionExpirationDate>();
    ends->SKU = "monthly";
    // The clock stands at midnight UTC, so this ends at 01:00 UTC, shown below as 06:00 local
    // time.
    ends->expirationDate = clock->UtcNow() + TimeSpan::FromMinutes(60);
    auto session = std::make_shared<PurchasingSettings::SubscriptionOneSession>();
    session->SKU = "weekly";
    session->activeSessoin = true;
    auto older = std::make_shared<PurchasingSettings::SubscriptionOneSession>();
    older->SKU = "monthly";
    older->activeSessoin = true;
    // The order matters: the one-session record for monthly goes in first, so the dated one with
    // the same SKU has something to replace. The null record adds nothing, leaving monthly and
    // weekly.
    records->RegisterSubscription(older);
    records->RegisterSubscription(ends);
    records->RegisterSubscription(session);
    records->RegisterSubscription(nullptr);
    ASSERT_EQ(records->subscriptions.size(), 2u) << "the newer record replaced the older of its SKU";
    EXPECT_TRUE(records->ValidateSubscription("monthly"));
    EXPECT_EQ(ends->ToString(), "monthly (2031-03-14 06:00:00)");
    EXPECT_EQ(session->ToString(), "weekly (one session)");
    // Now 02:00 UTC, an hour past the end.
    clock->Advance(TimeSpan::FromMinutes(120));
    EXPECT_FALSE(records->ValidateSubscription("monthly"));
    // Back to midnight, because the texts written and read below need monthly to be running still.
    clock->Advance(TimeSpan::FromMinutes(-120));
    // The time zone belongs to the whole process, so it is put back, or removed if there was none,
    // before later tests run.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // A one-session record is written while its run lasts, read back as over, and so drops out
    // at the next run's first write; the kinds read by their bare names too.
    auto text = Kovrel::Serialization::Serializator::ToTextData(*records);
    EXPECT_NE(text.find("\"type\":\"Kovrel.Services.PurchasingSettings+SubscriptionExpirationDate\""), std::string::npos);
    PurchasingSettings read;
    Kovrel::Serialization::Serializator::FromTextData(read, text);
    EXPECT_TRUE(read.ValidateSubscription("monthly"));
    EXPECT_FALSE(read.ValidateSubscription("weekly"));
    EXPECT_EQ(Kovrel::Serialization::Serializator::ToTextData(read).find("weekly"), std::string::npos);
    std::string bare = text;
    bare.replace(bare.find("Kovrel.Services.PurchasingSettings+SubscriptionExpirationDate"),
                 std::string("Kovrel.Services.PurchasingSettings+SubscriptionExpirationDate").size(), "SubscriptionExpirationDate");
    PurchasingSettings readBare;
    Kovrel::Serialization::Serializator::FromTextData(readBare, bare);
    EXPECT_TRUE(readBare.ValidateSubscription("monthly"));
}

TEST_F(PurchaseTest, RestoringIsOnlyForTheAppStore) {
    Start();
    std::vector<bool> restored;
    integration->onRestore.Add([&restored](bool success) { restored.push_back(success); });
    // Outside the App Store the answer is false and comes at once, with no delivery needed.
    integration->RestorePurchases();
    EXPECT_EQ(restored, (std::vector<bool>{false}));
    Platform::Application::SetRunningPlatform(Platform::Application::RuntimePlatform::IPhonePlayer);
    integration->RestorePurchases();
    service->DeliverDue();
    // The platform is set for the whole process, so it is reset before the check.
    Platform::Application::Reset();
    EXPECT_EQ(restored, (std::vector<bool>{false, true}));
}

} // namespace
