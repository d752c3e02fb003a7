#pragma once

#include "meta/StoreGood.h"

#include <memory>
#include <string>
#include <vector>

// A good that grants something when it is redeemed: the access keys of `unlocks` (kept as the
// pack's keychain) and its contents. Its kind says how it is obtained (free or for a currency, by
// an in-app purchase, by watching a rewarded advert) and how its buy button looks. A pack is owned
// when it holds every one of its keys and has nothing left to grant; its list entry then says so
// and offers nothing.
namespace Kovrel::Store {

class StorePackItem;

class StorePack : public StoreGood {
public:
    inline static const std::string OwnKey = "Store/own";
    inline static const std::string SavingsKey = "Store/savings";
    // The free take, and the question asked before buying a pack whose keys the player holds.
    inline static const std::string TakeKey = "Store/take";
    inline static const std::string ConflictTextKey = "Popups/PackConflict/text";
    inline static const std::string ConflictOkKey = "Popups/PackConflict/ok";
    inline static const std::string PopupHostID = "Popup";

    // Its place among the packs an offer shows, ascending.
    int offerOrder = 0;
    // The access keys it grants; empty keys are dropped on reading.
    std::vector<std::string> unlocks;
    std::vector<std::shared_ptr<StorePackItem>> items;
    // The savings fraction its badge shows (0.25 shows 25); 0 hides the badge.
    float savings = 0;

    // Sets the buy button of its list entry.
    virtual void SetupBuyButton(StoreGoodButton& button) = 0;
    // What a press of the buy button does.
    virtual void OnClick() = 0;
    virtual bool IsOwned() const;
    virtual std::vector<std::string> GetAccessKeys() const { return unlocks; }

    // Grants the pack: its keychain, then every content in order, then the analytics event
    // "StorePack_Redeem" (segment "storeItemID"), then the player data is marked dirty and all UI
    // refreshed.
    void Redeem();

    // The good's keys, then "Store/own", "Store/savings".
    std::vector<std::string> GetLocalizationKeys() const override;
    // The good's parts, then the owned caption or the buy button, then the savings badge.
    void SetupBody(Platform::SceneObject& body) override;

    // The good's keys, then "offerOrder", "unlocks", "items", "savings".
    void Serialize(Serialization::Writer& writer) const override;
    void Deserialize(Serialization::Reader& reader) override;

protected:
    StorePack() = default;

    // Runs `purchase` at once; when the player holds a key the pack grants, only after the player
    // accepts the conflict question on the popup host "Popup".
    void PurchaseUnlessConflict(std::function<void()> purchase) const;
    // The pack's keys, then "Store/take" and the conflict question's two keys.
    std::vector<std::string> GetBoughtPackKeys() const;
    // A callable that runs `action` on this pack while the catalogue holds it.
    template <class Kind> std::function<void()> Weakly(void (Kind::*action)()) {
        std::weak_ptr<StoreItem> self = weak_from_this();
        return [self, action] {
            if (auto held = std::dynamic_pointer_cast<Kind>(self.lock()))
                ((*held).*action)();
        };
    }
};

} // namespace Kovrel::Store
