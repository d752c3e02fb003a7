#include "meta/StoreData.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

void StoreData::Keychain::Serialize(Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("keys", keys);
}

void StoreData::Keychain::Deserialize(Serialization::Reader& reader) {
    reader.Read("ID", ID);
    if (!reader.FindEntry("keys"))
        return;
    keys.clear();
    for (auto& key : reader.ReadCollection<std::string>("keys"))
        keys.push_back(key);
}

void StoreData::Serialize(Serialization::Writer& writer) const {
    writer.Write("keychains", keychains);
    writer.Write("inventory", inventory);
}

void StoreData::Deserialize(Serialization::Reader& reader) {
    inventory.Clear();
    for (auto& [id, count] : reader.ReadDictionary<int>("inventory"))
        if (id)
            inventory.Set(*id, count);
    keychains.clear();
    for (auto& keychain : reader.ReadCollection<std::shared_ptr<Keychain>>("keychains"))
        if (keychain)
            keychains.push_back(keychain);
}

} // namespace Kovrel::Store
