/*
 * Enters the store and purchase classes in the type catalogue, each with its base types and a
 * registered name, and hooks the purchase packs to their products. The classes go into two
 * modules, one for the game's store and offers and one for the purchase service. The types are
 * registered on each call, while the hook is added once per process and does its work later, when
 * an integration raises its bind event.
 */
#include "meta/StoreTypes.h"

#include "meta/Currency.h"
#include "meta/HasAccessNode.h"
#include "meta/IAP.h"
#include "meta/IAPPriceLabel.h"
#include "meta/InventoryItem.h"
#include "meta/Offer.h"
#include "meta/PlatformIAPIntegration.h"
#include "meta/PurchasingSettings.h"
#include "meta/RefuelLivesStorePackItem.h"
#include "meta/StoreGood.h"
#include "meta/StoreGoodButton.h"
#include "meta/StoreItem.h"
#include "meta/StoreItemComposed.h"
#include "meta/StoreList.h"
#include "meta/StorePack.h"
#include "meta/StorePackCurrency.h"
#include "meta/StorePackIAP.h"
#include "meta/StorePackItemCount.h"
#include "meta/StorePackOffer.h"
#include "meta/StorePackRewardedVideo.h"
#include "meta/StoreTopic.h"
#include "meta/SubscriptionIAP.h"
#include "platform/AppFlowGraph.h"
#include "platform/Component.h"
#include "platform/ILocalized.h"
#include "platform/LabelTextSource.h"
#include "platform/SaveModule.h"
#include "platform/ServiceIntegration.h"
#include "platform/StorageElement.h"
#include "platform/TaggedBehaviour.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

namespace KMatchThree {

// A base that is registered here comes before the classes that name it: StoreItem, then StoreGood,
// then StorePack, then the three kinds of pack. Put a new class below its base. The text beside
// each type is written by hand and does not follow a C++ rename.
void RegisterStoreTypes(Kovrel::Utilities::TypeCatalog& catalog) {
    using Kovrel::Serialization::ISerializable;
    using Kovrel::Serialization::SerializeShort;
    using Platform::ILocalized;
    using Platform::IStorageElement;
    using namespace Kovrel::Store;
    auto& game = catalog.AddModule("Pindlewood");

    catalog.Register<StoreItem, IStorageElement>(game, "Kovrel.Store.StoreItem");
    // Types after the first are the bases the catalogue is told of; a class may give several, as
    // here a parent class and the interface for localized text.
    catalog.Register<InventoryItem, StoreItem, ILocalized>(game, "Kovrel.Store.InventoryItem");
    catalog.Register<Currency, InventoryItem>(game, "Kovrel.Store.Currency");
    catalog.Register<StoreGood, StoreItem, ILocalized>(game, "Kovrel.Store.StoreGood");
    catalog.Register<StoreTopic, StoreGood>(game, "Kovrel.Store.StoreTopic");
    catalog.Register<StorePack, StoreGood>(game, "Kovrel.Store.StorePack");
    catalog.Register<StorePackCurrency, StorePack>(game, "Kovrel.Store.StorePackCurrency");
    catalog.Register<StorePackIAP, StorePack>(game, "Kovrel.Store.StorePackIAP");
    catalog.Register<StorePackRewardedVideo, StorePack>(game, "Kovrel.Store.StorePackRewardedVideo");
    // Has and Redeem are pure virtual, so no object of this type itself can exist. It is listed as
    // the base that the concrete contents below refer to.
    catalog.Register<StorePackItem, ISerializable>(game, "Kovrel.Store.StorePackItem");
    catalog.Register<StorePackItemCount, StorePackItem>(game, "Kovrel.Store.StorePackItemCount");
    catalog.Register<Kovrel::Features::RefuelLivesStorePackItem, StorePackItem>(game,
                                                                               "Kovrel.Features.RefuelLivesStorePackItem");
    catalog.Register<StoreGoodButton, Platform::Component>(game, "Kovrel.Store.StoreGoodButton");
    catalog.Register<StoreItemComposed, Platform::Component>(game, "Kovrel.Store.StoreItemComposed");
    catalog.Register<StoreList, Platform::TaggedBehaviour>(game, "Kovrel.Store.StoreList");
    catalog.Register<HasAccessNode, Platform::FlowValueNode>(game, "Kovrel.Store.HasAccessNode");
    catalog.Register<Kovrel::Offers::Offer, IStorageElement>(game, "Kovrel.Offers.Offer");
    catalog.Register<Kovrel::Offers::UXOffer, Kovrel::Offers::Offer>(game, "Kovrel.Offers.UXOffer");
    catalog.Register<Kovrel::Offers::UXOfferComposedPage, Kovrel::Offers::UXOffer>(game, "Kovrel.Offers.UXOfferComposedPage");
    // The constructor is protected, so this entry too serves as a base for kinds of offer and not
    // as something to create directly.
    catalog.Register<StorePackOffer, Kovrel::Offers::UXOffer>(game, "Kovrel.Store.StorePackOffer");

    using namespace Kovrel::Services;
    // From here on the types belong to the purchase module; the module passed to Register decides
    // this, not the C++ namespace.
    auto& purchasing = catalog.AddModule("Kovrel.Purchasing");
    catalog.Register<IAP, ISerializable>(purchasing, "Kovrel.Services.IAP");
    catalog.Register<ConsumableIAP, IAP>(purchasing, "Kovrel.Services.ConsumableIAP");
    catalog.Register<NonConsumableIAP, IAP>(purchasing, "Kovrel.Services.NonConsumableIAP");
    catalog.Register<SubscriptionIAP, IAP>(purchasing, "Kovrel.Services.SubscriptionIAP");
    catalog.Register<PlatformIAPIntegration, Platform::ServiceIntegration>(purchasing,
                                                                          "Kovrel.Services.PlatformIAPIntegration");
    catalog.Register<PurchasingSettings, Platform::SaveModule>(purchasing, "Kovrel.Services.PurchasingSettings");
    // In the name of a nested class a "+" stands between the outer and the inner class, where C++
    // writes "::".
    catalog.Register<PurchasingSettings::Subscription, ISerializable>(purchasing,
                                                                     "Kovrel.Services.PurchasingSettings+Subscription");
    // The short-serialization mark is put on the two concrete subscription records one by one;
    // their base above is registered without it.
    catalog
        .Register<PurchasingSettings::SubscriptionOneSession, PurchasingSettings::Subscription>(
            purchasing, "Kovrel.Services.PurchasingSettings+SubscriptionOneSession")
        .With(std::make_shared<SerializeShort>());
    catalog
        .Register<PurchasingSettings::SubscriptionExpirationDate, PurchasingSettings::Subscription>(
            purchasing, "Kovrel.Services.PurchasingSettings+SubscriptionExpirationDate")
        .With(std::make_shared<SerializeShort>());
    catalog.Register<IAPPriceLabel, Platform::LabelTextSource>(purchasing, "Kovrel.Services.IAPPriceLabel");

    // Every purchase pack listens to its product before the service can deliver a purchase.
    static bool bound = false;
    // The event is static and outlives the catalogue passed in, so a second call, say with another
    // catalogue, must not add a second listener.
    if (!bound) {
        bound = true;
        // The packs are read from storage when the event is raised, not now, so the catalogue may
        // still be empty at this point. A pack missing from storage at that moment is bound by its
        // first GetIAP instead.
        PlatformIAPIntegration::onBindProducts.Add([](PlatformIAPIntegration& integration) {
            StorePackIAP::BindAll(integration);
        });
    }
}

} // namespace KMatchThree
