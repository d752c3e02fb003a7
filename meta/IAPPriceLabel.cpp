/*
 * Supplies a label's text with the price of one store product. The product is looked up again on
 * each call, so the text follows whichever integration is active then, and the ID is the state
 * that is saved.
 */
#include "meta/IAPPriceLabel.h"

#include "meta/IAP.h"
#include "meta/PlatformIAPIntegration.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Services {

std::optional<std::string> IAPPriceLabel::GetText() const {
    if (IAP_ID.empty())
        return IAP::NoPrice;
    auto integration = Platform::ServiceIntegration::GetActive<PlatformIAPIntegration>();
    auto iap = integration ? integration->GetIAP(IAP_ID) : nullptr;
    if (!iap)
        return std::nullopt;
    return iap->Price();
}

void IAPPriceLabel::Serialize(Serialization::Writer& writer) const { writer.Write("IAP_ID", IAP_ID); }

void IAPPriceLabel::Deserialize(Serialization::Reader& reader) { reader.Read("IAP_ID", IAP_ID); }

} // namespace Kovrel::Services
