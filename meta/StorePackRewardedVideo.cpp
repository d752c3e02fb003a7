/*
 * Sells a pack for watching an advert: the button starts the advert, and the advert's success
 * callback redeems the pack. Ownership is the base rule widened by the access keys the player
 * holds.
 */
#include "meta/StorePackRewardedVideo.h"

#include "meta/PlayerData.h"
#include "meta/StoreData.h"
#include "platform/AdvertService.h"
#include "platform/TextTable.h"

#include <algorithm>

namespace Kovrel::Store {

void StorePackRewardedVideo::OnClick() {
    Platform::AdvertService::Current().Show(Platform::AdvertKind::Rewarded, false,
                                            Weakly(&StorePackRewardedVideo::OnSuccess), nullptr);
}

bool StorePackRewardedVideo::IsOwned() const {
    if (StorePack::IsOwned())
        return true;
    auto store = KMatchThree::Meta::PlayerData::store();
    // The empty check is needed because all_of is true for an empty list: a pack that unlocks
    // nothing would otherwise count as owned from the start.
    return !unlocks.empty() &&
           std::all_of(unlocks.begin(), unlocks.end(), [&store](const auto& key) { return store->HasAccess(key); });
}

void StorePackRewardedVideo::SetupBuyButton(StoreGoodButton& button) {
    bool ready = Platform::AdvertService::Current().IsReady(Platform::AdvertKind::Rewarded);
    SetAction(button, Platform::TextTable::Get(WatchAdsKey),
              ready ? Weakly(&StorePackRewardedVideo::OnClick) : std::function<void()>());
}

} // namespace Kovrel::Store
