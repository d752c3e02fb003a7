#pragma once

#include "meta/StorePack.h"

#include <string>
#include <vector>

// A pack granted for watching a rewarded advert to its end. Its button works only while an
// advert is ready. Unlike the other packs, it is owned as soon as every key it grants is held.
namespace Kovrel::Store {

class StorePackRewardedVideo final : public StorePack {
public:
    inline static const std::string WatchAdsKey = "Store/watchAds";

    // Shows a rewarded advert; the pack is redeemed when it was watched to its end.
    void OnClick() override;
    void OnSuccess() { Redeem(); }
    bool IsOwned() const override;
    void SetupBuyButton(StoreGoodButton& button) override;

    // "Store/watchAds".
    static std::vector<std::string> GetKeys() { return {WatchAdsKey}; }
};

} // namespace Kovrel::Store
