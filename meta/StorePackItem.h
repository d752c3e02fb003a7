#pragma once

#include "serialization/ISerializable.h"

// One content of a store pack, granted when the pack is redeemed: a count of an inventory item,
// a refill of the lives. A content that the player already has in full makes the pack owned.
namespace Kovrel::Store {

class StorePackItem : public Serialization::ISerializable {
public:
    // Whether the player has this already, so that there is nothing left to grant.
    virtual bool Has() const = 0;
    virtual void Redeem() = 0;

    void Serialize(Serialization::Writer&) const override {}
    void Deserialize(Serialization::Reader&) override {}

protected:
    StorePackItem() = default;
};

} // namespace Kovrel::Store
