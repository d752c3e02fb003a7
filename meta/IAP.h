#pragma once

#include "platform/PurchaseTypes.h"
#include "serialization/ISerializable.h"
#include "utility/Event.h"

#include <string>

// A product that the game sells through the in-app purchase service: the game's name for it
// (`ID`, what packs ask for), its `SKU` in the stores, and the local price the service reports
// at each start ("N/A" until then). Whoever grants the product listens to `onSuccess`. The last
// price is written to the game settings ("priceValue.{SKU}", "priceCurrency.{SKU}") whenever it
// changes; the game never reads it back. Main thread only.
namespace Kovrel::Services {

class IAP : public Serialization::ISerializable {
public:
    struct PurchaseInfo {
        // The store's transaction.
        std::string orderID;
    };

    inline static const std::string NoPrice = "N/A";
    inline static const std::string PriceValueKey = "priceValue.{0}";
    inline static const std::string PriceCurrencyKey = "priceCurrency.{0}";

    std::string ID;
    std::string SKU;
    // Raised when a purchase of the product completes.
    Event<const PurchaseInfo&> onSuccess;

    IAP(const IAP&) = delete;
    IAP& operator=(const IAP&) = delete;

    virtual Platform::Purchasing::ProductType GetProductType() const = 0;
    // The price rounded to cents (a half to the even cent) in its shortest form, a space and the
    // currency ("4.99 EUR", "5 EUR"); "N/A" without a price.
    virtual std::string Price() const;

    // -1 until the service reports a price.
    float PriceValue() const { return priceValue; }
    void SetPriceValue(float value);
    const std::string& PriceCurrency() const { return priceCurrency; }
    void SetPriceCurrency(std::string value);

    // "ID", "SKU".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    IAP() = default;
    // Writes a settings key of this product (the format's placeholder is the SKU).
    void WriteSetting(const std::string& keyFormat, std::string value) const;

private:
    float priceValue = -1;
    std::string priceCurrency;
};

class ConsumableIAP final : public IAP {
public:
    Platform::Purchasing::ProductType GetProductType() const override {
        return Platform::Purchasing::ProductType::Consumable;
    }
};

class NonConsumableIAP final : public IAP {
public:
    Platform::Purchasing::ProductType GetProductType() const override {
        return Platform::Purchasing::ProductType::NonConsumable;
    }
};

} // namespace Kovrel::Services
