/*
 * Ties a store pack to a product of the purchase integration, so that a completed purchase grants
 * the pack. Bind finds the product and adds a success listener; BindAll does this for the whole
 * catalogue, and GetIAP does it on demand for a pack that has no product yet. Purchase only starts
 * the transaction: the grant comes later, through the product's success event and OnSuccess.
 */
#include "meta/StorePackIAP.h"

#include "meta/IAP.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PlayerData.h"
#include "meta/PurchasingSettings.h"
#include "meta/StoreGoodButton.h"
#include "platform/RichTextTags.h"
#include "platform/TextTable.h"
#include "platform/TintScheme.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"

namespace Kovrel::Store {

using Services::PlatformIAPIntegration;

namespace {

// The colour of purchase captions.
std::string InPurchaseColour(const std::string& text) {
    auto colour = Platform::TintScheme::Main()->Find("IAP");
    return colour ? Platform::RichTextTags::Colored(text, *colour) : text;
}

} // namespace

std::shared_ptr<Services::IAP> StorePackIAP::Bind(PlatformIAPIntegration& integration) {
    // A live product means the listener is already added. Without this early return each look-up
    // would add another one, and a single purchase would redeem the pack several times. Once the
    // product is gone the lock fails, and the next look-up binds afresh.
    if (auto held = iap.lock())
        return held;
    auto found = integration.GetIAP(iapID);
    if (!found)
        return nullptr;
    iap = found;
    // The listener holds the pack weakly, so the product does not keep it alive; a success after
    // the pack is gone does nothing. The pointer comes from the StoreItem base, hence the cast
    // back.
    std::weak_ptr<StoreItem> self = weak_from_this();
    found->onSuccess.Add([self](const Services::IAP::PurchaseInfo&) {
        if (auto pack = std::dynamic_pointer_cast<StorePackIAP>(self.lock()))
            pack->OnSuccess();
    });
    return found;
}

std::shared_ptr<Services::IAP> StorePackIAP::GetIAP() {
    if (auto held = iap.lock())
        return held;
    auto integration = Platform::ServiceIntegration::GetActive<PlatformIAPIntegration>();
    return integration ? Bind(*integration) : nullptr;
}

void StorePackIAP::BindAll(PlatformIAPIntegration& integration) {
    for (auto& pack : storage().GetItems<StorePackIAP>())
        pack->Bind(integration);
}

void StorePackIAP::Purchase() {
    if (KMatchThree::Meta::PlayerData::IsSilentMode())
        return;
    auto integration = Platform::ServiceIntegration::GetActive<PlatformIAPIntegration>();
    if (!integration)
        return;
    integration->Purchase(GetIAP());
}

void StorePackIAP::OnClick() { PurchaseUnlessConflict(Weakly(&StorePackIAP::Purchase)); }

void StorePackIAP::SetupBuyButton(StoreGoodButton& button) {
    auto product = GetIAP();
    if (!product) {
        SetAction(button, Services::IAP::NoPrice, nullptr);
        return;
    }
    if (product->GetProductType() == Platform::Purchasing::ProductType::NonConsumable &&
        Services::PurchasingSettings::Get()->HasPurchaseSKU(product->SKU)) {
        SetAction(button, InPurchaseColour(Platform::TextTable::Get(TakeKey)), Weakly(&StorePack::Redeem));
        return;
    }
    // Unlike the currency pack's button, this one goes through OnClick, so the conflict question
    // comes before the purchase.
    SetAction(button, InPurchaseColour(product->Price()), Weakly(&StorePackIAP::OnClick));
}

void StorePackIAP::Serialize(Serialization::Writer& writer) const {
    StorePack::Serialize(writer);
    writer.Write("iapID", iapID);
}

void StorePackIAP::Deserialize(Serialization::Reader& reader) {
    StorePack::Deserialize(reader);
    reader.Read("iapID", iapID);
}

} // namespace Kovrel::Store
