#pragma once

#include "meta/StorePackItem.h"

// A pack content that fills the lives up. There is nothing to refill, so the player "has" it,
// when the lives are full or the game runs without a life system.
namespace Kovrel::Features {

class RefuelLivesStorePackItem final : public Store::StorePackItem {
public:
    bool Has() const override;
    // Fills the lives (with a life system), then refreshes all UI.
    void Redeem() override;
};

} // namespace Kovrel::Features
