/*
 * Starts the platform's purchase service with the configured products and carries a purchase from
 * request to reward. InitializePurchasing gives the service a listener; once the controller and
 * extension provider are set, the OnInitialize without arguments refreshes prices and subscription
 * flags, then runs the queued start actions. Purchase only starts a transaction, except for a
 * non-consumable already recorded, which goes straight to Success. The gratitude flag joins both
 * ends: Purchase and RestorePurchases raise it, and Gratitude spends it.
 */
#include "meta/PlatformIAPIntegration.h"

#include "meta/IAP.h"
#include "meta/PurchasingSettings.h"
#include "meta/StoreListener.h"
#include "meta/SubscriptionIAP.h"
#include "platform/AnalyticsEvent.h"
#include "platform/Application.h"
#include "platform/DebugOverlay.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KDebug.h"

namespace Kovrel::Services {

using KDebug::Log;
using namespace Platform::Purchasing;

void PlatformIAPIntegration::Initialize() {
    ServiceIntegration::Initialize();
    // Added before the service starts, so that thanks raised during the start are logged too.
    onGratitude.Add([] { Log::Plain("Thank You!"); });
    InitializePurchasing();
}

std::shared_ptr<IAP> PlatformIAPIntegration::GetIAP(const std::string& id) const {
    for (auto& iap : iaps)
        if (iap->ID == id)
            return iap;
    return nullptr;
}

std::shared_ptr<IAP> PlatformIAPIntegration::FindBySKU(const std::string& sku) const {
    for (auto& iap : iaps)
        if (iap->SKU == sku)
            return iap;
    return nullptr;
}

void PlatformIAPIntegration::InitializePurchasing() {
    // Until both store objects are set, each call raises onBindProducts again and makes a new
    // listener, so bind handlers must cope with running more than once.
    if (IsStoreInitialized())
        return;
    onBindProducts.Raise(*this);
    ConfigurationBuilder configuration;
    // The SKU serves as the product's own ID and as its ID in both stores, which is why later
    // lookups go by SKU.
    for (auto& iap : iaps)
        configuration.AddProduct(iap->SKU, iap->GetProductType(), {{AppleAppStore, iap->SKU}, {GooglePlay, iap->SKU}});
    // A weak pointer, since this object already owns the listener and a strong one back would keep
    // both alive. shared_from_this needs the integration to be held by a shared_ptr.
    std::weak_ptr<PlatformIAPIntegration> self = std::static_pointer_cast<PlatformIAPIntegration>(shared_from_this());
    storeListener = std::make_shared<StoreListener>(self);
    PurchaseService::Initialize(storeListener, configuration);
}

void PlatformIAPIntegration::OnInitialize(std::function<void()> action) {
    if (!action)
        return;
    // A missing event means the start is over, and nothing added now would ever be raised.
    if (!onInitialize)
        action();
    else
        onInitialize->Add(std::move(action));
}

void PlatformIAPIntegration::OnInitialize() {
    if (!onInitialize)
        return;
    // Prices and subscription flags come first, so that the queued actions already see them.
    UpdatePrices();
    CheckSubscriptions();
    // Moved out and reset before the raise: an action that calls OnInitialize with a further
    // action then has it run at once, instead of adding to the event being raised.
    auto started = std::move(*onInitialize);
    onInitialize.reset();
    started.Raise();
}

void PlatformIAPIntegration::UpdatePrices() {
    if (!storeController)
        return;
    for (auto& iap : iaps) {
        auto product = storeController->WithID(iap->SKU);
        // A product the service does not know keeps the price it had.
        if (!product)
            continue;
        iap->SetPriceValue(static_cast<float>(product->metadata.localizedPrice));
        iap->SetPriceCurrency(product->metadata.isoCurrencyCode);
        if (auto subscription = std::dynamic_pointer_cast<SubscriptionIAP>(iap))
            subscription->SetRawPeriod(product->metadata.subscriptionPeriod);
    }
    onPricesUpdate.Raise();
}

void PlatformIAPIntegration::CheckSubscriptions() {
    auto settings = PurchasingSettings::Get();
    // This pass only sets Active to true; a subscription without a running record keeps its value.
    for (auto& record : settings->ActiveSubscriptions())
        for (auto& iap : iaps)
            if (auto subscription = std::dynamic_pointer_cast<SubscriptionIAP>(iap); subscription && subscription->SKU == record->SKU) {
                subscription->Active = true;
                break;
            }
    // The action reads the settings when it is chosen, so it lists what is running at that moment.
    Platform::DebugOverlay::AddAction("Purchases", "Active Subscriptions", [] {
        std::string lines;
        for (auto& record : PurchasingSettings::Get()->ActiveSubscriptions())
            lines += (lines.empty() ? "" : "\n") + record->ToString();
        Log::Plain(lines);
    });
}

void PlatformIAPIntegration::Purchase(const std::shared_ptr<IAP>& iap) {
    if (!iap)
        return;
    // Sent before the checks, so it counts requests, including those refused below.
    Platform::AnalyticsEvent::Send("IAP_Purchase", {{"SKU", iap->SKU}});
    // With no listener nobody would hand out the reward, so the purchase is refused before the
    // service is asked.
    if (iap->onSuccess.Count() == 0) {
        Log::Error("IAP Reward is empty");
        return;
    }
    try {
        // The request is not queued: it only tries the start again, and the player has to ask once
        // more.
        if (!IsStoreInitialized()) {
            Log::Plain("BuyProductID FAIL. Not initialized.");
            InitializePurchasing();
            return;
        }
        auto product = storeController->WithID(iap->SKU);
        if (!product || !product->availableToPurchase) {
            Log::Plain("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
            return;
        }
        // A non-consumable whose transaction, say "T1", is already in the settings is rewarded
        // again under "T1" without going to the service.
        if (iap->GetProductType() == ProductType::NonConsumable && product->transactionID &&
            PurchasingSettings::Get()->HasPurchase(*product->transactionID)) {
            gratitude = true;
            Success(iap, *product->transactionID);
            return;
        }
        Log::Plain("Purchasing product asychronously:'" + iap->ID + "'");
        // Both steps precede the call, so an answer that arrives during it finds the flag up and
        // the status reported.
        gratitude = true;
        onProcessingStatusChanged.Raise(true);
        storeController->InitiatePurchase(product);
    } catch (const std::exception& e) {
        Log::Plain(std::string("BuyProductID: FAIL. Exception during purchase. ") + e.what());
    }
}

void PlatformIAPIntegration::Success(const std::shared_ptr<IAP>& iap, const std::string& orderID) {
    if (!iap)
        return;
    Platform::AnalyticsEvent::Send("IAP_Purchased", {{"SKU", iap->SKU}});
    iap->onSuccess.Raise(IAP::PurchaseInfo{orderID});
    Gratitude();
}

void PlatformIAPIntegration::Gratitude() {
    // Purchase raises the flag, the first Success thanks and lowers it, and a second Success stays
    // silent. A restore that brings three purchases therefore thanks once.
    if (!gratitude)
        return;
    onGratitude.Raise();
    gratitude = false;
}

void PlatformIAPIntegration::RestorePurchases() {
    using Platform::Application;
    if (Application::RunningPlatform() != Application::RuntimePlatform::IPhonePlayer) {
        onRestore.Raise(false);
        return;
    }
    gratitude = true;
    auto* apple = storeExtensionProvider ? storeExtensionProvider->GetAppleExtensions() : nullptr;
    if (!apple) {
        // Not started yet: there is nobody to ask.
        onRestore.Raise(false);
        return;
    }
    std::weak_ptr<PlatformIAPIntegration> self = std::static_pointer_cast<PlatformIAPIntegration>(shared_from_this());
    // The answer may come after the integration is gone; it is then dropped.
    apple->RestoreTransactions([self](bool success) {
        if (auto owner = self.lock())
            owner->onRestore.Raise(success);
    });
}

void PlatformIAPIntegration::Serialize(Serialization::Writer& writer) const {
    ServiceIntegration::Serialize(writer);
    writer.Write("iaps", iaps);
}

void PlatformIAPIntegration::Deserialize(Serialization::Reader& reader) {
    ServiceIntegration::Deserialize(reader);
    iaps.clear();
    // Null entries are dropped because the loops over iaps dereference each one unchecked.
    for (auto& iap : reader.ReadCollection<std::shared_ptr<IAP>>("iaps"))
        if (iap)
            iaps.push_back(iap);
}

} // namespace Kovrel::Services
