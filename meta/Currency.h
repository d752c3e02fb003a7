#pragma once

#include "meta/InventoryItem.h"

#include <string>

// A currency that goods are priced in ("Coin"). Its price text is the count followed directly by
// its symbol. Labels show its live count under its ID and its symbol under the ID followed by
// "_symbol".
namespace Kovrel::Store {

class Currency final : public InventoryItem {
public:
    std::string symbol;

    // The label values of every catalogue currency, in catalogue order: the count, asked of the
    // inventory whenever a label reads it, and the symbol (launch order -1000).
    static void AddReferences();

    // The item's keys, then "symbol".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Store
