#pragma once

#include "platform/SaveModule.h"
#include "utility/OrderedMap.h"

#include <string>

// The player's counts of inventory items (coins, boosters) by item ID. An item without an entry
// has count 0. Reached through PlayerData::inventory().
namespace Kovrel::Store {

class Inventory final : public Platform::SaveModule {
public:
    OrderedMap<std::string, int> counts;

    // "counts", a block keyed by item ID.
    void Serialize(Serialization::Writer& writer) const override;
    // The map is cleared and refilled from the block; entries that fail to read are skipped.
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
