/*
 * Gives a store good its texts, its access check and the contents of its list body. The ID drives
 * most of this: it completes the localization keys and is also the access key looked up in the
 * player's store data. SetupBody writes the title, details and icon, while SetAction switches the
 * buy control between a working and an idle state, as SetupLockButton does for a locked good.
 * Parts that a body lacks are passed over.
 */
#include "meta/StoreGood.h"

#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "meta/StoreGoodButton.h"
#include "meta/StoreItemOfferPage.h"
#include "platform/ActionButton.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"
#include "platform/TextTable.h"
#include "platform/UIGraphic.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/ExtensionString.h"

namespace Kovrel::Store {

using Platform::TextTable;

// An ID of "gems" gives "Store/gems/title".
std::string StoreGood::LocalizatedNameKey() const { return Extensions::ExtensionString::FormatText(NameKeyFormat, ID); }

std::string StoreGood::LocalizatedDetailsKey() const {
    return Extensions::ExtensionString::FormatText(DetailsKeyFormat, ID);
}

std::string StoreGood::LocalizatedName() const { return TextTable::Get(LocalizatedNameKey()); }

std::string StoreGood::LocalizatedDetails() const { return TextTable::Get(LocalizatedDetailsKey()); }

// The flag is tested first, so a good that is always open does not touch the player data.
bool StoreGood::HasAccess() const { return alwaysAccess || KMatchThree::Meta::PlayerData::store()->HasAccess(ID); }

std::vector<std::string> StoreGood::GetLocalizationKeys() const {
    // The locked key is the same for every good, so lists joined from several goods contain it
    // more than once.
    return {LockedKey, LocalizatedNameKey(), LocalizatedDetailsKey()};
}

std::shared_ptr<StoreGoodButton> StoreGood::ButtonOf(Platform::SceneObject& body) {
    return body.GetComponent<StoreGoodButton>();
}

void StoreGood::SetupLockButton(StoreGoodButton& button) {
    // The action gets its own copy of the ID, so it does not depend on this good still existing
    // when pressed. The offer page is made on the press, not here.
    std::string key = ID;
    SetAction(button, TextTable::Get(LockedKey), [key] {
        auto page = std::make_shared<UnlockPackOfferPage>(key, StoreItemOfferPage::DefaultLayout);
        page->Show(StoreItemOfferPage::HostID);
    });
}

void StoreGood::SetupBody(Platform::SceneObject& body) {
    auto button = ButtonOf(body);
    if (!button)
        return;
    if (auto title = button->Title())
        title->SetText(LocalizatedName());
    // Goes through the virtual GetDetails, so a derived good can show other details without
    // replacing this method.
    if (auto details = button->Details())
        details->SetText(GetDetails());
    if (auto icon = button->Icon()) {
        // Set even when the name is empty, and the icon is then switched off, so a body that
        // showed another good before does not keep its picture.
        icon->SetSpriteName(iconName);
        icon->SetEnabled(!iconName.empty());
    }
}

void StoreGood::SetAction(StoreGoodButton& button, const std::string& label, std::function<void()> action) {
    auto buy = button.Buy();
    auto noAction = button.NoAction();
    auto cost = button.Cost();
    // Both states set the visibility of the controls again, so the method can be called repeatedly
    // on one body, in either order.
    if (action) {
        StoreGoodButton::Show(buy.get(), true);
        if (buy)
            buy->SetAction(std::move(action));
        StoreGoodButton::Show(noAction.get(), false);
        if (cost)
            cost->SetText(label);
        return;
    }
    // The old action is cleared before anything else, because the buy button may stay visible
    // below and would still run it.
    if (buy)
        buy->SetAction(nullptr);
    if (noAction) {
        StoreGoodButton::Show(buy.get(), false);
        StoreGoodButton::Show(noAction.get(), true);
        noAction->SetText(label);
        return;
    }
    // Without a `noAction` label the idle buy button stays in view, so that the cost label can
    // carry the text.
    StoreGoodButton::Show(buy.get(), true);
    if (cost)
        cost->SetText(label);
}

void StoreGood::Serialize(Serialization::Writer& writer) const {
    StoreItem::Serialize(writer);
    writer.Write("group", group);
    writer.Write("bodyName", bodyName);
    // The key is "icon" although the field is `iconName`; Deserialize must read the same key, or
    // stored goods lose their icon.
    writer.Write("icon", iconName);
    writer.Write("order", order);
    writer.Write("alwaysAccess", alwaysAccess);
}

void StoreGood::Deserialize(Serialization::Reader& reader) {
    StoreItem::Deserialize(reader);
    reader.Read("group", group);
    reader.Read("bodyName", bodyName);
    reader.Read("icon", iconName);
    reader.Read("order", order);
    reader.Read("alwaysAccess", alwaysAccess);
}

} // namespace Kovrel::Store
