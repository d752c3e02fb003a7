/*
 * Adds a set count of one item to the player's inventory, and reads and writes the two fields that
 * name the item and the count.
 */
#include "meta/StorePackItemCount.h"

#include "meta/Inventory.h"
#include "meta/PlayerData.h"
#include "platform/RefreshAllUI.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

void StorePackItemCount::Redeem() {
    KMatchThree::Meta::PlayerData::inventory()->EarnItems(itemID, count);
    // Refreshed after the earning, so that the UI is redrawn with the new count.
    Platform::RefreshAllUI();
    KMatchThree::Meta::PlayerData::SetDirty();
}

void StorePackItemCount::Serialize(Serialization::Writer& writer) const {
    writer.Write("itemID", itemID);
    writer.Write("count", count);
}

void StorePackItemCount::Deserialize(Serialization::Reader& reader) {
    reader.Read("itemID", itemID);
    reader.Read("count", count);
}

} // namespace Kovrel::Store
