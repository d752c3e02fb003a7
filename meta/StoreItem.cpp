/*
 * Keeps the catalogue in one function-local static and runs the launch pass over it. The storage
 * comes into being at the first call of storage(), which also sets the decoder before it hands out
 * the reference, so callers cannot reach the items without it.
 */
#include "meta/StoreItem.h"

#include "platform/CatalogCipher.h"
#include "platform/FirstAccessGate.h"
#include "platform/ILocalized.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

std::optional<std::string> StoreItem::GetID() const {
    if (ID.empty())
        return std::nullopt;
    return ID;
}

void StoreItem::Serialize(Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("storageElementFlags", storageElementFlags);
}

void StoreItem::Deserialize(Serialization::Reader& reader) {
    reader.Read("ID", ID);
    reader.Read("storageElementFlags", storageElementFlags);
}

Platform::PrototypeStorage<StoreItem>& StoreItem::storage() {
    static Platform::PrototypeStorage<StoreItem> items(StorageName);
    // The comma expression calls SetDecoder and yields true for the flag. A local static is
    // initialised once, so later calls skip it.
    static bool deciphered = (items.SetDecoder(Platform::CatalogCipher::Decoder(StorageName)), true);
    (void)deciphered;
    return items;
}

void StoreItem::InitializeOnLoad() {
    if (!Platform::FirstAccessGate::Pass("StoreItem"))
        return;
    for (auto& item : storage().GetItems())
        item->Initialize();
}

std::vector<std::shared_ptr<StoreItem>> StoreItem::GetKeys() {
    std::vector<std::shared_ptr<StoreItem>> found;
    // Tests the item's real type, since StoreItem itself is not ILocalized.
    for (auto& item : storage().GetItems())
        if (dynamic_cast<const Platform::ILocalized*>(item.get()))
            found.push_back(item);
    return found;
}

} // namespace Kovrel::Store
