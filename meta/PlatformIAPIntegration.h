#pragma once

#include "platform/PurchaseService.h"
#include "platform/ServiceIntegration.h"
#include "utility/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The store's link to the in-app purchase service ("Platform IAP"): the products the game sells
// (its settings in the storage "Integrations", under "iaps"), the service's start at launch, the
// local prices and periods it reports, purchases and their answers. Completed purchases are
// recorded in the game settings (PurchasingSettings) and handed to the product's owner through
// the product's onSuccess. A purchase the game cannot hand to an owner yet (no such product, or
// nobody listening) is left unfinished at the service, which delivers it again at the next start;
// the store's purchase packs are bound to their products before the service starts. Main thread
// only.
namespace Kovrel::Services {

class IAP;
class StoreListener;

class PlatformIAPIntegration final : public Platform::ServiceIntegration {
public:
    inline static const std::string Name = "Platform IAP";

    std::vector<std::shared_ptr<IAP>> iaps;
    std::shared_ptr<StoreListener> storeListener;
    std::shared_ptr<Platform::Purchasing::IStoreController> storeController;
    std::shared_ptr<Platform::Purchasing::IExtensionProvider> storeExtensionProvider;

    Event<Platform::Purchasing::PurchaseFailureReason> onPurchaseFailed;
    Event<const std::shared_ptr<Platform::Purchasing::Product>&> onPurchase;
    // Gone once the service has started.
    std::optional<Event<>> onInitialize = Event<>();
    Event<bool> onRestore;
    // True while a purchase the player started is with the service.
    Event<bool> onProcessingStatusChanged;
    Event<> onPricesUpdate;
    Event<> onGratitude;
    // A purchase the player started: its success thanks the player once.
    bool gratitude = false;

    // Raised before every start of the service, so that the products' owners listen before the
    // service can deliver a purchase (the store binds its purchase packs here).
    inline static Event<PlatformIAPIntegration&> onBindProducts;

    std::string GetName() const override { return Name; }
    // The launch: the thanks in the log, then the service's start.
    void Initialize() override;

    // The first product with the game ID; none.
    std::shared_ptr<IAP> GetIAP(const std::string& id) const;
    // Starts the service with every product (nothing when it runs already).
    void InitializePurchasing();
    // The service has started: there is a controller and an extension provider.
    bool IsStoreInitialized() const { return storeController && storeExtensionProvider; }
    // Runs the action once the service has started (at once when it has).
    void OnInitialize(std::function<void()> action);
    // The service has started: prices, subscriptions, then onInitialize, once.
    void OnInitialize();
    void UpdatePrices();
    // Marks the subscriptions the game settings hold as running active.
    void CheckSubscriptions();
    void Purchase(const std::shared_ptr<IAP>& iap);
    // A completed purchase: analytics, the product's owners, then the thanks when the player
    // started it.
    void Success(const std::shared_ptr<IAP>& iap, const std::string& orderID);
    void Gratitude();
    // Asks the App Store to deliver this account's purchases again; elsewhere reports false.
    void RestorePurchases();

    // The product whose SKU is the service's ID; none.
    std::shared_ptr<IAP> FindBySKU(const std::string& sku) const;

    // The integration's keys, then "iaps".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Services
