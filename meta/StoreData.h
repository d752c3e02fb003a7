#pragma once

#include "platform/SaveModule.h"
#include "utility/Event.h"
#include "utility/OrderedMap.h"

#include <memory>
#include <string>
#include <vector>

// The access keys that redeemed store packs grant, one keychain per pack, in the order of
// redemption, and a second map of item counts. Reached through PlayerData::store().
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

    // "keychains", then "inventory".
    void Serialize(Serialization::Writer& writer) const override;
    // Clears and refills "inventory", then clears "keychains" and appends every keychain that
    // reads cleanly.
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
