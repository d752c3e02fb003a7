#pragma once

#include "meta/Offer.h"

#include <memory>
#include <string>

namespace Kovrel::Store {
class StorePack;
}

// An offer of one store pack, ready while the pack exists and the player has not redeemed it nor
// holds all it grants. No kind of it exists yet.
namespace Kovrel::Store {

class StorePackOffer : public Offers::UXOffer {
public:
    std::string packID;

    // The first catalogue pack with the ID; none.
    std::shared_ptr<StorePack> GetPack() const;
    bool IsReady() const override;

    // The offer's keys, then "packID".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    StorePackOffer() = default;
};

} // namespace Kovrel::Store
