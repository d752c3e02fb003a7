/*
 * Passes the purchase service's answers on to the integration, which it holds weakly: once that is
 * gone, a successful start or a failed purchase is dropped and a delivered one stays pending. A
 * delivered purchase is matched to a product by SKU, checked for somebody to grant it, recorded in
 * the settings if its type calls for it, and then granted through Success. The returned result
 * tells the service whether the purchase is finished.
 */
#include "meta/StoreListener.h"

#include "meta/IAP.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PurchasingSettings.h"
#include "utility/KDebug.h"

namespace Kovrel::Services {

using KDebug::Log;
using namespace Platform::Purchasing;

void StoreListener::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Error("Platform IAP Purchasing initializing is failed: " + ToString(reason));
}

void StoreListener::OnInitializeFailed(InitializationFailureReason reason, const std::string&) {
    OnInitializeFailed(reason);
}

void StoreListener::OnInitialized(std::shared_ptr<IStoreController> controller,
                                  std::shared_ptr<IExtensionProvider> extensions) {
    auto owner = integration.lock();
    if (!owner)
        return;
    Log::Plain("Platform IAP Purchasing is initialized");
    // Both are in place before OnInitialize, so the integration can use them there.
    owner->storeController = std::move(controller);
    owner->storeExtensionProvider = std::move(extensions);
    owner->OnInitialize();
}

PurchaseProcessingResult StoreListener::ProcessPurchase(const PurchaseEvent& purchase) {
    auto owner = integration.lock();
    auto& product = purchase.purchasedProduct;
    if (!owner || !product)
        return PurchaseProcessingResult::Pending;
    // Raised ahead of the checks below, so listeners hear it even when the purchase is then left
    // pending.
    owner->onProcessingStatusChanged.Raise(false);
    auto iap = owner->FindBySKU(product->definition.id);
    if (!iap) {
        Log::Error("Platform IAP: the purchase of \"" + product->definition.id +
                   "\" matches no product; it is left for the next start");
        return PurchaseProcessingResult::Pending;
    }
    // Has to come before the purchase is recorded. A non-consumable recorded now but left pending
    // would look already owned at its next delivery and be completed without a grant.
    if (iap->onSuccess.Count() == 0) {
        Log::Error("Platform IAP: nothing grants \"" + iap->ID + "\" yet; the purchase is left for the next start");
        return PurchaseProcessingResult::Pending;
    }
    std::string transaction = product->transactionID.value_or(std::string());
    auto settings = PurchasingSettings::Get();
    switch (iap->GetProductType()) {
    case ProductType::Consumable:
        break;
    case ProductType::NonConsumable:
        // Records the purchase and tests it in one call; false means it was on record already.
        if (!settings->OwnPurchase(transaction, iap->SKU))
            return PurchaseProcessingResult::Complete;
        break;
    case ProductType::Subscription: {
        auto& info = product->subscription;
        // The two stores are judged by different facts: Google Play by its subscribed flag, the
        // App Store by an expiry date that must lie after the current time. An expiry equal to now
        // counts as ended.
        if (info && info->store == GooglePlay && info->isSubscribed) {
            auto record = std::make_shared<PurchasingSettings::SubscriptionOneSession>();
            record->SKU = iap->SKU;
            record->activeSessoin = true;
            settings->RegisterSubscription(record);
        } else if (info && info->store == AppleAppStore && info->expireDate &&
                   *info->expireDate > PurchasingSettings::UtcNow()) {
            auto record = std::make_shared<PurchasingSettings::SubscriptionExpirationDate>();
            record->SKU = iap->SKU;
            record->expirationDate = *info->expireDate;
            settings->RegisterSubscription(record);
        } else {
            return PurchaseProcessingResult::Complete;
        }
        break;
    }
    }
    // Listeners of onPurchase run before the grant, and only for purchases that reach it.
    owner->onPurchase.Raise(product);
    owner->Success(iap, transaction);
    return PurchaseProcessingResult::Complete;
}

void StoreListener::OnPurchaseFailed(const std::shared_ptr<Product>& product, PurchaseFailureReason reason) {
    auto owner = integration.lock();
    if (!owner || !product)
        return;
    owner->onProcessingStatusChanged.Raise(false);
    auto iap = owner->FindBySKU(product->definition.id);
    if (!iap)
        return;
    // The duplicate answer means the player has bought this before, so it takes the success path
    // and returns before onPurchaseFailed can be raised.
    if (reason == PurchaseFailureReason::DuplicateTransaction && iap->GetProductType() == ProductType::NonConsumable) {
        owner->Success(iap, product->transactionID.value_or(std::string()));
        return;
    }
    if (owner->onPurchaseFailed.Count() > 0)
        owner->onPurchaseFailed.Raise(reason);
    Log::Plain("Purchase failed: " + ToString(reason));
}

} // namespace Kovrel::Services
