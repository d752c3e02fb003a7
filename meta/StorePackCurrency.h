#pragma once

#include "meta/StorePack.h"

#include <optional>
#include <string>

// A pack that is free (a count of 0 or less: "take") or bought with an inventory currency. Its
// buy button buys at once, without the conflict question; without enough currency it does
// nothing.
namespace Kovrel::Store {

class StorePackCurrency final : public StorePack {
public:
    std::string currencyID;
    int currencyCount = 0;

    // The player holds at least the price.
    bool IsEnough() const;
    // The price and the currency's symbol ("50©"); none when the catalogue has no such currency.
    std::optional<std::string> BuildPrice() const;
    // With enough currency: spends the price, marks the player data dirty and redeems the pack.
    // Nothing otherwise, or in silent mode.
    void Purchase();

    // Asks first, on the popup host "Popup", when the player holds a key the pack grants.
    void OnClick() override;
    void SetupBuyButton(StoreGoodButton& button) override;

    // The pack's keys, then "Store/take" and the conflict popup's two keys.
    std::vector<std::string> GetLocalizationKeys() const override;

    // The pack's keys, then "currencyID", "currencyCount".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
