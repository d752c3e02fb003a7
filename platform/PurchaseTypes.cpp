/*
 * Turns failure reasons into text and gathers the products of a configuration. Purchase reasons
 * are looked up in a table, start-up reasons in a switch; a value that neither covers comes out as
 * "Unknown", so a caller always has a name to log.
 */
#include "platform/PurchaseTypes.h"

#include <array>
#include <utility>

namespace Platform::Purchasing {

namespace {

// The count is written out, so a new reason needs both an entry and a larger count; without an
// entry ToString answers "Unknown" for it.
constexpr std::array<std::pair<PurchaseFailureReason, const char*>, 8> FailureNames{{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

} // namespace

std::string ToString(PurchaseFailureReason reason) {
    for (auto& [value, name] : FailureNames)
        if (value == reason)
            return name;
    return "Unknown";
}

std::string ToString(InitializationFailureReason reason) {
    switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
        return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
        return "AppNotKnown";
    }
    return "Unknown";
}

void ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                      std::vector<std::pair<std::string, std::string>> storeIDs) {
    // Appended unchecked: an ID added twice is listed twice, and Products() keeps the order of the
    // calls.
    products.push_back({std::move(id), type, std::move(storeIDs)});
}

} // namespace Platform::Purchasing
