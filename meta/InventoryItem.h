#pragma once

#include "meta/StoreItem.h"
#include "platform/ILocalized.h"

// A catalogue item that the inventory counts under its ID (a currency, a booster).
namespace Kovrel::Store {

class InventoryItem : public StoreItem, public Platform::ILocalized {
public:
    std::vector<std::string> GetLocalizationKeys() const override { return {}; }

protected:
    InventoryItem() = default;
};

} // namespace Kovrel::Store
