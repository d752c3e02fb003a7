/*
 * Decides whether a pack is owned, grants it and sets up its list entry. SetupBody fills the
 * good's common parts, lets IsOwned choose between the owned caption and the subclass's buy
 * button, and then sets the badge. Redeem writes the grant to the player data.
 * PurchaseUnlessConflict stands in front of a purchase and either runs it or hands it to a
 * question popup.
 */
#include "meta/StorePack.h"

#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "meta/StoreGoodButton.h"
#include "meta/StorePackItem.h"
#include "platform/AnalyticsEvent.h"
#include "platform/ComposedPopup.h"
#include "platform/RefreshAllUI.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/KMath.h"

#include <algorithm>

namespace Kovrel::Store {

using KMatchThree::Meta::PlayerData;

// One missing key settles the answer before the contents are looked at. A pack with neither keys
// nor contents counts as owned, and a null content counts as not held.
bool StorePack::IsOwned() const {
    auto store = PlayerData::store();
    for (auto& key : unlocks)
        if (!store->HasAccess(key))
            return false;
    return std::all_of(items.begin(), items.end(), [](const auto& item) { return item && item->Has(); });
}

void StorePack::Redeem() {
    PlayerData::store()->AddKeychain(ID, unlocks);
    for (auto& item : items)
        if (item)
            item->Redeem();
    Platform::AnalyticsEvent::Send("StorePack_Redeem", {{"storeItemID", ID}});
    // Follows the grants so that the mark covers them all; the refresh comes last so that the UI
    // reads the finished state.
    PlayerData::SetDirty();
    Platform::RefreshAllUI();
}

void StorePack::PurchaseUnlessConflict(std::function<void()> purchase) const {
    auto store = PlayerData::store();
    // A single held key is a conflict, while IsOwned needs them all: with unlocks A and B and only
    // A held, the pack is not owned but the question is asked.
    bool conflict = std::any_of(unlocks.begin(), unlocks.end(), [&store](const auto& key) { return store->HasAccess(key); });
    if (!conflict) {
        // Calling an empty std::function would throw.
        if (purchase)
            purchase();
        return;
    }
    Platform::AcceptPopup::Show(PopupHostID, Platform::TextTable::Get(ConflictTextKey),
                                Platform::TextTable::Get(ConflictOkKey), std::move(purchase));
}

std::vector<std::string> StorePack::GetBoughtPackKeys() const {
    // The qualified call bypasses virtual dispatch. An override that builds its list from this
    // helper would otherwise be called back from here without end.
    auto keys = StorePack::GetLocalizationKeys();
    keys.insert(keys.end(), {TakeKey, ConflictTextKey, ConflictOkKey});
    return keys;
}

std::vector<std::string> StorePack::GetLocalizationKeys() const {
    auto keys = StoreGood::GetLocalizationKeys();
    keys.push_back(OwnKey);
    keys.push_back(SavingsKey);
    return keys;
}

void StorePack::SetupBody(Platform::SceneObject& body) {
    StoreGood::SetupBody(body);
    auto button = ButtonOf(body);
    if (!button)
        return;
    if (IsOwned())
        SetAction(*button, Platform::TextTable::Get(OwnKey), nullptr);
    else
        SetupBuyButton(*button);
    auto badge = button->Savings();
    if (!badge)
        return;
    bool shown = savings > 0;
    // Set both ways because bodies are reused: one that showed a badge for the last pack must hide
    // it for a pack without savings.
    badge->SetActive(shown);
    if (!shown)
        return;
    // Savings of 0.333 give 33. If the text cannot be formatted, the label keeps what it had.
    if (auto label = badge->GetComponentInChildren<Platform::TextLabel>(true))
        if (auto text = Platform::TextTable::TryFormat(SavingsKey, KMath::RoundToInt(savings * 100)))
            label->SetText(*text);
}

void StorePack::Serialize(Serialization::Writer& writer) const {
    StoreGood::Serialize(writer);
    writer.Write("offerOrder", offerOrder);
    writer.Write("unlocks", unlocks);
    writer.Write("items", items);
    writer.Write("savings", savings);
}

void StorePack::Deserialize(Serialization::Reader& reader) {
    StoreGood::Deserialize(reader);
    reader.Read("offerOrder", offerOrder);
    // A missing key leaves the list as it was; a present one replaces it, so reading twice does
    // not double the entries.
    if (reader.FindEntry("unlocks")) {
        unlocks.clear();
        for (auto& key : reader.ReadCollection<std::string>("unlocks"))
            if (!key.empty())
                unlocks.push_back(key);
    }
    if (reader.FindEntry("items")) {
        items.clear();
        for (auto& item : reader.ReadCollection<std::shared_ptr<StorePackItem>>("items"))
            if (item)
                items.push_back(item);
    }
    reader.Read("savings", savings);
}

} // namespace Kovrel::Store
