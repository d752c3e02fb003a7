#pragma once

#include "platform/SaveModule.h"
#include "utility/Event.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <string>
#include <vector>

// The access keys that redeemed store packs grant, one keychain per pack, in the order of
// redemption, and a second map of item counts that nothing in the game uses yet (the store's
// counts live in the inventory). Reached through PlayerData::store().
namespace Kovrel::Store {

class StoreData final : public Platform::SaveModule {
public:
    // The access keys one pack granted.
    class Keychain final : public Serialization::ISerializable {
    public:
        std::string ID;
        std::vector<std::string> keys;

        // "ID", then "keys" (a list of texts).
        void Serialize(Serialization::Writer& writer) const override;
        void Deserialize(Serialization::Reader& reader) override;
    };

    std::vector<std::shared_ptr<Keychain>> keychains;
    OrderedMap<std::string, int> inventory;

    // Raised once per key of every keychain added; nothing listens yet.
    inline static Event<const std::string&> onAddAccess;

    // Whether any keychain holds the key (exact comparison).
    bool HasAccess(const std::string& accessKey) const;
    // Replaces the pack's keychain by one with these keys, in order, and raises onAddAccess once
    // per key. A pack without keys keeps no keychain: an older one is removed and nothing is
    // raised. An empty pack ID does nothing.
    void AddKeychain(const std::string& packID, const std::vector<std::string>& keys);
    // Removes every keychain of the pack; marks the module dirty only when one went.
    void RemoveKeychain(const std::string& packID);
    bool HasKeychain(const std::string& packID) const;
    const std::vector<std::shared_ptr<Keychain>>& GetAllKeychains() const { return keychains; }
    // Every key of every keychain in keychain order, each once (its first place kept).
    std::vector<std::string> GetAllAccessKeys() const;
    // Empties the keychains (the counts stay); marks nothing dirty.
    void Clear() { keychains.clear(); }

    // 0 for an empty ID, a missing entry or a stored value below 0.
    int GetCount(const std::string& itemID) const;
    // Adds a count that may be negative: a result of 0 or less removes the entry, and a sum
    // beyond the largest count stops there. A count of 0 or an empty ID does nothing.
    void AddItem(const std::string& itemID, int count);

    // "keychains", then "inventory".
    void Serialize(Serialization::Writer& writer) const override;
    // Clears and refills "inventory", then clears "keychains" and appends every keychain that
    // reads cleanly.
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
