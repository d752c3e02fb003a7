/*
 * Prices a pack in an inventory currency and settles the purchase against the player's inventory.
 * The button's set-up chooses between a free take, a purchase and no action, while a plain click
 * goes through the conflict question first. Both paid routes end in Purchase, which spends before
 * it redeems.
 */
#include "meta/StorePackCurrency.h"

#include "meta/Currency.h"
#include "meta/Inventory.h"
#include "meta/PlayerData.h"
#include "platform/TextTable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

using KMatchThree::Meta::PlayerData;

bool StorePackCurrency::IsEnough() const { return PlayerData::inventory()->GetItemCount(currencyID) >= currencyCount; }

std::optional<std::string> StorePackCurrency::BuildPrice() const {
    auto currency = storage().GetItem<Currency>(currencyID);
    if (!currency)
        return std::nullopt;
    return std::to_string(currencyCount) + currency->symbol;
}

void StorePackCurrency::Purchase() {
    // The balance is checked again because it can change after the button was set up: with a price
    // of 50, 60 held at set-up and 40 at the click, nothing is spent or granted.
    if (PlayerData::IsSilentMode() || !IsEnough())
        return;
    PlayerData::inventory()->SpendItems(currencyID, currencyCount);
    PlayerData::SetDirty();
    Redeem();
}

void StorePackCurrency::OnClick() { PurchaseUnlessConflict(Weakly(&StorePackCurrency::Purchase)); }

void StorePackCurrency::SetupBuyButton(StoreGoodButton& button) {
    if (currencyCount <= 0) {
        // The free take goes straight to Redeem, so a count of 0 or less never reaches SpendItems.
        SetAction(button, Platform::TextTable::Get(TakeKey), Weakly(&StorePack::Redeem));
        return;
    }
    SetAction(button, BuildPrice().value_or(std::string()),
              IsEnough() ? Weakly(&StorePackCurrency::Purchase) : std::function<void()>());
}

std::vector<std::string> StorePackCurrency::GetLocalizationKeys() const { return GetBoughtPackKeys(); }

void StorePackCurrency::Serialize(Serialization::Writer& writer) const {
    StorePack::Serialize(writer);
    writer.Write("currencyID", currencyID);
    writer.Write("currencyCount", currencyCount);
}

void StorePackCurrency::Deserialize(Serialization::Reader& reader) {
    StorePack::Deserialize(reader);
    reader.Read("currencyID", currencyID);
    reader.Read("currencyCount", currencyCount);
}

} // namespace Kovrel::Store
