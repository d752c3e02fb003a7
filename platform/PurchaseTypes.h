#pragma once

#include "utility/DateTime.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the in-app purchase service and the game say to each other about products: their kinds,
// the configuration the game hands over at start, the products as the service reports them (price,
// transaction, subscription state), and the reasons it gives when something fails. Main thread
// only.
namespace Platform::Purchasing {

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// The reason's name ("DuplicateTransaction").
std::string ToString(PurchaseFailureReason reason);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
std::string ToString(InitializationFailureReason reason);

// What the game answers for a delivered purchase: done with it, or keep it for later (the service
// delivers it again at the next start until it is confirmed).
enum class PurchaseProcessingResult { Complete, Pending };

// The stores a product is sold in, by the names the service knows them under.
inline const std::string AppleAppStore = "AppleAppStore";
inline const std::string GooglePlay = "GooglePlay";

struct ProductDefinition {
    // The product's ID towards the service.
    std::string id;
    ProductType type = ProductType::Consumable;
    // Store name to the product's ID in that store.
    std::vector<std::pair<std::string, std::string>> storeIDs;
};

// The products the game asks the service for at start.
class ConfigurationBuilder {
public:
    void AddProduct(std::string id, ProductType type, std::vector<std::pair<std::string, std::string>> storeIDs);
    const std::vector<ProductDefinition>& Products() const { return products; }

private:
    std::vector<ProductDefinition> products;
};

// The local price of a product, as the store gives it.
struct ProductMetadata {
    // A decimal amount in the currency below.
    double localizedPrice = 0;
    // ISO 4217 ("EUR").
    std::string isoCurrencyCode;
    // The subscription period of the Google Play product details (ISO 8601, "P1M"); none for
    // products without such details.
    std::optional<std::string> subscriptionPeriod;
};

// The state of a subscription as the store reports it: Google Play says whether it is running,
// the App Store until when (UTC).
struct SubscriptionInfo {
    std::string store;
    bool isSubscribed = false;
    std::optional<Kovrel::DateTime> expireDate;
};

class Product {
public:
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // The store's transaction of the latest purchase (a bought non-consumable keeps it).
    std::optional<std::string> transactionID;
    // For subscriptions the store reports on; none otherwise.
    std::optional<SubscriptionInfo> subscription;
};

} // namespace Platform::Purchasing
