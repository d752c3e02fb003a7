#pragma once

#include "platform/LabelTextSource.h"

#include <string>

// The price text of one product of the active purchase integration, by the product's game ID.
namespace Kovrel::Services {

class IAPPriceLabel final : public Platform::LabelTextSource {
public:
    std::string IAP_ID;

    // "N/A" without an ID; the product's price when the active integration knows it; none
    // otherwise.
    std::optional<std::string> GetText() const override;

    // "IAP_ID".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;
};

} // namespace Kovrel::Services
