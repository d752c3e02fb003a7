/*
 * Registers label values for the stored currencies and saves the symbol after the item's own keys.
 */
#include "meta/Currency.h"

#include "meta/Inventory.h"
#include "meta/PlayerData.h"
#include "platform/LabelValues.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

void Currency::AddReferences() {
    for (auto& currency : storage().GetItems<Currency>()) {
        // Copied into the count's closure, which then needs no currency object. The ID "Coin"
        // gives the labels "Coin" and "Coin_symbol".
        std::string id = currency->ID;
        Platform::LabelValues::SetInteger(id, [id] { return KMatchThree::Meta::PlayerData::inventory()->GetItemCount(id); });
        // Weak, so the label does not keep the currency alive; once it is gone the symbol reads as
        // empty.
        std::weak_ptr<Currency> held = currency;
        Platform::LabelValues::SetProvider(id + "_symbol", [held] {
            auto owner = held.lock();
            return owner ? owner->symbol : std::string();
        });
    }
}

void Currency::Serialize(Serialization::Writer& writer) const {
    StoreItem::Serialize(writer);
    writer.Write("symbol", symbol);
}

void Currency::Deserialize(Serialization::Reader& reader) {
    StoreItem::Deserialize(reader);
    reader.Read("symbol", symbol);
}

} // namespace Kovrel::Store
