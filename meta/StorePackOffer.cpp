/*
 * Decides whether one catalogue pack is still worth offering, from the pack's access keys and the
 * player's store data, and stores the pack's ID after the base offer's fields.
 */
#include "meta/StorePackOffer.h"

#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "meta/StorePack.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>

namespace Kovrel::Store {

std::shared_ptr<StorePack> StorePackOffer::GetPack() const { return StoreItem::storage().GetItem<StorePack>(packID); }

bool StorePackOffer::IsReady() const {
    auto pack = GetPack();
    if (!pack)
        return false;
    auto store = KMatchThree::Meta::PlayerData::store();
    if (store->HasKeychain(packID))
        return false;
    auto keys = pack->GetAccessKeys();
    // One missing key is enough: with one of two keys held the offer is ready, with both it is
    // not. A pack without keys gives no ready offer, since all_of is true for an empty list.
    return !std::all_of(keys.begin(), keys.end(), [&store](const auto& key) { return store->HasAccess(key); });
}

void StorePackOffer::Serialize(Serialization::Writer& writer) const {
    UXOffer::Serialize(writer);
    writer.Write("packID", packID);
}

void StorePackOffer::Deserialize(Serialization::Reader& reader) {
    UXOffer::Deserialize(reader);
    reader.Read("packID", packID);
}

} // namespace Kovrel::Store
