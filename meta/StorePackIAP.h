#pragma once

#include "meta/StorePack.h"

#include <memory>
#include <string>

namespace Kovrel::Services {
class IAP;
class PlatformIAPIntegration;
} // namespace Kovrel::Services

// A pack bought through an in-app purchase product (`iapID`, the product's game ID). The pack
// listens to its product's success once it has found it, so a completed purchase of that product
// redeems it; every purchase pack of the catalogue is bound before the purchase service starts,
// so a purchase delivered at start-up finds its pack (packs sharing a product all redeem). A
// non-consumable this device has bought offers the free take; a product the integration does not
// know (or no integration) shows "N/A" and offers nothing.
namespace Kovrel::Store {

class StorePackIAP final : public StorePack {
public:
    std::string iapID;

    // The product: looked up in the active purchase integration until found, then kept for as
    // long as the integration keeps it; the first find binds the pack to its success.
    std::shared_ptr<Services::IAP> GetIAP();
    // Buys the product through the active integration; nothing without one, or in silent mode.
    void Purchase();
    // A completed purchase: the pack is redeemed.
    void OnSuccess() { Redeem(); }

    // Asks first, on the popup host "Popup", when the player holds a key the pack grants.
    void OnClick() override;
    void SetupBuyButton(StoreGoodButton& button) override;

    // The pack's keys, then "Store/take" and the conflict popup's two keys.
    std::vector<std::string> GetLocalizationKeys() const override { return GetBoughtPackKeys(); }

    // Binds every purchase pack of the catalogue to its product of the integration.
    static void BindAll(Services::PlatformIAPIntegration& integration);

    // The pack's keys, then "iapID".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

private:
    std::shared_ptr<Services::IAP> Bind(Services::PlatformIAPIntegration& integration);

    std::weak_ptr<Services::IAP> iap;
};

} // namespace Kovrel::Store
