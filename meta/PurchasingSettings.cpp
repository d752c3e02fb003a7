/*
 * Records purchases and subscriptions and answers what is owned or running. OwnPurchase adds to
 * two lists at once, RegisterSubscription keeps one record per SKU, and both mark the module dirty
 * so that it gets written. Whether a subscription runs is worked out anew at each question, and
 * ActiveSubscriptions is the filter that validation and saving share.
 */
#include "meta/PurchasingSettings.h"

#include "platform/LocalTime.h"
#include "platform/SettingsStore.h"
#include "platform/TimeSource.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Kovrel::Services {

void PurchasingSettings::Subscription::Serialize(Serialization::Writer& writer) const { writer.Write("SKU", SKU); }

void PurchasingSettings::Subscription::Deserialize(Serialization::Reader& reader) { reader.Read("SKU", SKU); }

std::string PurchasingSettings::SubscriptionOneSession::ToString() const { return SKU + " (one session)"; }

// The comparison is strict: at the very moment of expiry the subscription is over.
bool PurchasingSettings::SubscriptionExpirationDate::IsActive() const { return expirationDate > UtcNow(); }

std::string PurchasingSettings::SubscriptionExpirationDate::ToString() const {
    return SKU + " (" + Platform::LocalTime::DateTimeText(expirationDate) + ")";
}

void PurchasingSettings::SubscriptionExpirationDate::Serialize(Serialization::Writer& writer) const {
    Subscription::Serialize(writer);
    writer.Write("expirationDate", expirationDate.ticks);
}

void PurchasingSettings::SubscriptionExpirationDate::Deserialize(Serialization::Reader& reader) {
    Subscription::Deserialize(reader);
    std::int64_t ticks = expirationDate.ticks;
    // Only ticks are stored, so the UTC kind is set again here; without the key the date stays as
    // it was.
    if (reader.Read("expirationDate", ticks))
        expirationDate = {ticks, DateTimeKind::Utc};
}

std::shared_ptr<PurchasingSettings> PurchasingSettings::Get() {
    return Platform::SettingsStore::Main().Get<PurchasingSettings>();
}

DateTime PurchasingSettings::UtcNow() {
    auto source = Platform::TimeSource::Find();
    // The time source can exist before it has a time; until then the device clock answers.
    if (source && source->HasTime())
        return source->UtcNow();
    return Platform::DeviceClock::Instance()->UtcNow();
}

bool PurchasingSettings::HasPurchase(const std::string& transactionID) const {
    return std::find(purchases.begin(), purchases.end(), transactionID) != purchases.end();
}

bool PurchasingSettings::HasPurchaseSKU(const std::string& sku) const {
    return std::find(purchasesSKU.begin(), purchasesSKU.end(), sku) != purchasesSKU.end();
}

bool PurchasingSettings::OwnPurchase(const std::string& transactionID, const std::string& sku) {
    // Either match refuses: after "T1" for "skin", "T2" for "skin" returns false and "T2" stays
    // unrecorded, so HasPurchase still says no to it.
    if (HasPurchase(transactionID) || HasPurchaseSKU(sku))
        return false;
    purchasesSKU.push_back(sku);
    purchases.push_back(transactionID);
    SetDirty();
    return true;
}

void PurchasingSettings::RegisterSubscription(const std::shared_ptr<Subscription>& record) {
    if (!record)
        return;
    // The old record goes even if it runs longer than the new one. The list must hold no nulls
    // here.
    std::erase_if(subscriptions, [&record](const auto& held) { return held->SKU == record->SKU; });
    subscriptions.push_back(record);
    SetDirty();
}

std::vector<std::shared_ptr<PurchasingSettings::Subscription>> PurchasingSettings::ActiveSubscriptions() const {
    std::vector<std::shared_ptr<Subscription>> active;
    for (auto& record : subscriptions)
        if (record->IsActive())
            active.push_back(record);
    return active;
}

bool PurchasingSettings::ValidateSubscription(const std::string& sku) const {
    for (auto& record : ActiveSubscriptions())
        if (record->SKU == sku)
            return true;
    return false;
}

void PurchasingSettings::Serialize(Serialization::Writer& writer) const {
    writer.Write("purchases", purchases);
    writer.Write("purchasesSKU", purchasesSKU);
    // A one-session record that is active gets written, but without its flag; read back, it is
    // inactive and drops out at the next write. Expired records stay in memory and are missing
    // only from the output.
    writer.Write("subscriptions", ActiveSubscriptions());
}

void PurchasingSettings::Deserialize(Serialization::Reader& reader) {
    purchases.clear();
    for (auto& id : reader.ReadCollection<std::string>("purchases"))
        purchases.push_back(id);
    purchasesSKU.clear();
    for (auto& sku : reader.ReadCollection<std::string>("purchasesSKU"))
        purchasesSKU.push_back(sku);
    subscriptions.clear();
    // Nulls are dropped because the other methods dereference records unchecked.
    for (auto& record : reader.ReadCollection<std::shared_ptr<Subscription>>("subscriptions"))
        if (record)
            subscriptions.push_back(record);
}

} // namespace Kovrel::Services
