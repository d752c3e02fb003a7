#pragma once

#include "platform/SaveModule.h"
#include "utility/OrderedMap.h"

#include <string>

// The player's counts of inventory items (coins, boosters) by item ID. An item without an entry
// has count 0. Earning and spending mark the module dirty; neither refreshes the UI nor marks the
// whole player data dirty, which callers do. Reached through PlayerData::inventory().
namespace Kovrel::Store {

class Inventory final : public Platform::SaveModule {
public:
    OrderedMap<std::string, int> counts;

    // The stored count; 0 for an item without an entry.
    int GetItemCount(const std::string& itemID) const;
    // Adds a positive count; the sum stops at the largest count rather than wrapping round. A
    // count of 0 or less does nothing.
    void EarnItems(const std::string& itemID, int count);
    // Takes a positive count away, never below 0 (an entry that reaches 0 stays with 0). A count
    // of 0 or less does nothing.
    void SpendItems(const std::string& itemID, int count);

    // "counts", a block keyed by item ID.
    void Serialize(Serialization::Writer& writer) const override;
    // The map is cleared and refilled from the block; entries that fail to read are skipped.
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
