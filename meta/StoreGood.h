#pragma once

#include "meta/StoreItem.h"
#include "platform/ILocalized.h"
#include "platform/VirtualScrollList.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {
class ActionButton;
class SceneObject;
} // namespace Platform

// A sellable entry of the store catalogue, shown in the store list as a body made from its
// `bodyName` template: its name, details and icon, and for packs a buy button. A good is
// accessible when `alwaysAccess` is set or the player holds the access key named by its ID.
namespace Kovrel::Store {

class StoreGoodButton;

class StoreGood : public StoreItem, public Platform::ILocalized, public Platform::IVirtualScrollItem {
public:
    inline static const std::string NameKeyFormat = "Store/{0}/title";
    inline static const std::string DetailsKeyFormat = "Store/{0}/details";
    inline static const std::string LockedKey = "Pages/Store/locked";

    // The list group it belongs to.
    std::string group;
    // The body template of its list entry.
    std::string bodyName;
    // Its icon's sprite; empty for none.
    std::string iconName;
    // Its place in the list, ascending.
    int order = 0;
    bool alwaysAccess = false;

    std::string LocalizatedNameKey() const;
    std::string LocalizatedDetailsKey() const;
    std::string LocalizatedName() const;
    std::string LocalizatedDetails() const;
    virtual std::string GetDetails() const { return LocalizatedDetails(); }

    bool HasAccess() const;

    // "Pages/Store/locked", the name key, the details key.
    std::vector<std::string> GetLocalizationKeys() const override;

    // The buy control shows the locked caption and opens the offer of the packs that unlock this
    // good on the popup host "Popup".
    virtual void SetupLockButton(StoreGoodButton& button);
    // Fills a list body: title, details and icon, where the body has them. Bodies that are not a
    // StoreGoodButton are left alone.
    virtual void SetupBody(Platform::SceneObject& body) override;
    std::string GetBodyPrefabName() const override { return bodyName; }

    // With an action the buy button runs it and the cost shows the label; without one the button
    // does nothing and the label shows on `noAction` in its place, or on the cost when the body
    // has no `noAction`.
    static void SetAction(StoreGoodButton& button, const std::string& label, std::function<void()> action);

    // The item's keys, then "group", "bodyName", "icon", "order", "alwaysAccess".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    StoreGood() = default;
    // The button of a body, or none.
    static std::shared_ptr<StoreGoodButton> ButtonOf(Platform::SceneObject& body);
};

} // namespace Kovrel::Store
