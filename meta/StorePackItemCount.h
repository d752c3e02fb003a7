#pragma once

#include "meta/StorePackItem.h"

#include <string>

// A count of an inventory item (coins, a booster) that a pack grants. A count is never "had":
// a pack holding one can always be redeemed again.
namespace Kovrel::Store {

class StorePackItemCount final : public StorePackItem {
public:
    std::string itemID;
    int count = 100;

    bool Has() const override { return false; }
    // Earns the count, then refreshes all UI and marks the player data dirty.
    void Redeem() override;

    // "itemID", "count".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
