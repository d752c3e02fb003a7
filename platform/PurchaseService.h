#pragma once

#include "platform/PurchaseTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The in-app purchase service as the game uses it: the game starts it with a listener and the
// products it sells; the service answers through the listener, later (a frame or more), with
// a controller to buy with, or with the reason it could not start. Bought products arrive
// through ProcessPurchase, at the time of purchase or again at a later start for a purchase that
// was not confirmed. Which service runs is installed at start-up; this machine's is the
// FakePurchaseService. Main thread only.
namespace Platform::Purchasing {

// Asks the store for the products and starts purchases.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The products the store knows, in configuration order.
    virtual std::vector<std::shared_ptr<Product>> AllProducts() const = 0;
    // The product with the ID; none when the store does not know it.
    virtual std::shared_ptr<Product> WithID(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::shared_ptr<Product>& product) = 0;
    // Finishes a purchase that was answered Pending.
    virtual void ConfirmPendingPurchase(const std::shared_ptr<Product>& product) = 0;
};

// The App Store's own operations.
class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    // Delivers the purchases of this account again (through ProcessPurchase), then reports.
    virtual void RestoreTransactions(std::function<void(bool success)> done) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // None when the service has no App Store.
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

struct PurchaseEvent {
    std::shared_ptr<Product> purchasedProduct;
};

// What the game gives the service to hear its answers.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const std::shared_ptr<Product>& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(std::shared_ptr<IStoreController> controller,
                               std::shared_ptr<IExtensionProvider> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
};

// A purchase service.
class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    virtual void Initialize(std::shared_ptr<IStoreListener> listener, const ConfigurationBuilder& configuration) = 0;
};

class PurchaseService {
public:
    // Starts the installed service (made on first use when none is installed).
    static void Initialize(std::shared_ptr<IStoreListener> listener, const ConfigurationBuilder& configuration);

    // The service in use: the installed one, else a fake that answers every purchase
    // "PurchasingUnavailable", so the game grants nothing unpaid.
    static IPurchaseService& Current();
    static void Install(std::shared_ptr<IPurchaseService> service);
    // Back to the default (tests).
    static void Uninstall();
};

} // namespace Platform::Purchasing
