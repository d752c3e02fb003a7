/*
 * Keeps the access keys granted by store packs together with a map of item counts, and saves and
 * loads both. AddKeychain goes through RemoveKeychain first, so a pack it adds ends up with a
 * single keychain. The lookups scan the keychain list from the front and use its entries without a
 * null check, so the list must not hold null pointers. Adding and removing mark the module dirty,
 * while loading does not.
 */
#include "meta/StoreData.h"

#include "serialization/Reader.h"
#include "serialization/Writer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Kovrel::Store {

void StoreData::Keychain::Serialize(Serialization::Writer& writer) const {
    writer.Write("ID", ID);
    writer.Write("keys", keys);
}

void StoreData::Keychain::Deserialize(Serialization::Reader& reader) {
    reader.Read("ID", ID);
    // Without a "keys" entry the present keys stay; an entry that is there replaces them, even
    // with an empty list.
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
    // Entries whose ID did not come through are skipped, and so are null keychains below, which
    // the lookups could not handle.
    for (auto& [id, count] : reader.ReadDictionary<int>("inventory"))
        if (id)
            inventory.Set(*id, count);
    keychains.clear();
    for (auto& keychain : reader.ReadCollection<std::shared_ptr<Keychain>>("keychains"))
        if (keychain)
            keychains.push_back(keychain);
}
bool StoreData::HasAccess(const std::string& accessKey) const {
    for (auto& keychain : keychains)
        if (std::find(keychain->keys.begin(), keychain->keys.end(), accessKey) != keychain->keys.end())
            return true;
    return false;
}

void StoreData::AddKeychain(const std::string& packID, const std::vector<std::string>& keys) {
    if (packID.empty())
        return;
    // Done before the check for empty keys, so that a pack that no longer grants anything loses
    // its old keychain too.
    RemoveKeychain(packID);
    if (keys.empty())
        return;
    auto keychain = std::make_shared<Keychain>();
    keychain->ID = packID;
    keychain->keys = keys;
    keychains.push_back(keychain);
    // Raised after the keychain has joined the list, so a listener that calls HasAccess already
    // finds the key. The local pointer keeps the keys alive during the loop even if a listener
    // removes the pack.
    for (auto& key : keychain->keys)
        onAddAccess.Raise(key);
    SetDirty();
}

void StoreData::RemoveKeychain(const std::string& packID) {
    auto removed = std::erase_if(keychains, [&packID](const auto& keychain) { return keychain->ID == packID; });
    if (removed > 0)
        SetDirty();
}

bool StoreData::HasKeychain(const std::string& packID) const {
    return std::any_of(keychains.begin(), keychains.end(), [&packID](const auto& keychain) { return keychain->ID == packID; });
}

std::vector<std::string> StoreData::GetAllAccessKeys() const {
    std::vector<std::string> keys;
    // Keychains with (a, b) and (b, c) give a, b, c: the second b is found in the result and
    // skipped.
    for (auto& keychain : keychains)
        for (auto& key : keychain->keys)
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
    return keys;
}

int StoreData::GetCount(const std::string& itemID) const {
    if (itemID.empty())
        return 0;
    auto* count = inventory.Find(itemID);
    return count ? std::max(*count, 0) : 0;
}

void StoreData::AddItem(const std::string& itemID, int count) {
    if (count == 0 || itemID.empty())
        return;
    auto* stored = inventory.Find(itemID);
    // Added in 64 bits, because two ints can overflow an int. A stored 2147483647 plus 1 is
    // clamped back to 2147483647.
    std::int64_t sum = static_cast<std::int64_t>(stored ? *stored : 0) + count;
    sum = std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max());
    // An entry that falls to nothing is dropped instead of stored as 0: 3 stored and -5 added
    // clamps to 0 and removes it.
    if (sum == 0)
        inventory.Remove(itemID);
    else
        inventory.Set(itemID, static_cast<int>(sum));
    SetDirty();
}

} // namespace Kovrel::Store
