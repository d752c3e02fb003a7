#pragma once

#include "platform/SaveModule.h"
#include "utility/DateTime.h"

#include <memory>
#include <string>
#include <vector>

// The purchases this device has recorded, kept in the game settings ("GameSettings.ks"): the
// transactions and SKUs of bought non-consumables (each SKU once per device) and the running
// subscriptions. Subscription records that are no longer running are left out whenever the module
// is written. Main thread only.
namespace Kovrel::Services {

class PurchasingSettings final : public Platform::SaveModule {
public:
    // A subscription the store reported as running.
    class Subscription : public Serialization::ISerializable {
    public:
        std::string SKU;

        virtual bool IsActive() const = 0;
        // How the debug panel lists it.
        virtual std::string ToString() const = 0;

        // "SKU".
        void Serialize(Serialization::Writer& writer) const override;
        void Deserialize(Serialization::Reader& reader) override;

    protected:
        Subscription() = default;
    };

    // Running for this run only: its flag is not stored, so it is gone after the run.
    class SubscriptionOneSession final : public Subscription {
    public:
        bool activeSessoin = false;

        bool IsActive() const override { return activeSessoin; }
        // The SKU followed by " (one session)".
        std::string ToString() const override;
    };

    // Running until its expiry.
    class SubscriptionExpirationDate final : public Subscription {
    public:
        // UTC; stored under "expirationDate" as its ticks.
        DateTime expirationDate;

        // The expiry is later than the current UTC time.
        bool IsActive() const override;
        // "{SKU} ({expiry in the device's local time})".
        std::string ToString() const override;

        // "SKU", then "expirationDate".
        void Serialize(Serialization::Writer& writer) const override;
        void Deserialize(Serialization::Reader& reader) override;
    };

    std::vector<std::string> purchases;
    std::vector<std::string> purchasesSKU;
    std::vector<std::shared_ptr<Subscription>> subscriptions;

    // The module of the game settings.
    static std::shared_ptr<PurchasingSettings> Get();
    // The current UTC time: the time integration's when it has one, else the device's.
    static DateTime UtcNow();

    bool HasPurchase(const std::string& transactionID) const;
    bool HasPurchaseSKU(const std::string& sku) const;
    // Records a purchase; false, recording nothing, when the transaction or the SKU is known.
    bool OwnPurchase(const std::string& transactionID, const std::string& sku);
    // Replaces the records of the same SKU by this one; none does nothing.
    void RegisterSubscription(const std::shared_ptr<Subscription>& record);
    std::vector<std::shared_ptr<Subscription>> ActiveSubscriptions() const;
    bool ValidateSubscription(const std::string& sku) const;

    // "purchases", "purchasesSKU", "subscriptions" (the running ones only).
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Services
