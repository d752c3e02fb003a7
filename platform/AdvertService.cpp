/*
 * Keeps the one service in use and supplies a fake with debug actions when none is installed. The
 * fake moves through a fixed cycle: SetReady marks a kind as ready, Show uses up that mark and
 * stores both callbacks, and Finish ends the advert and calls them. While an advert is showing, no
 * kind counts as ready, so a second Show is turned down.
 */
#include "platform/AdvertService.h"

#include "platform/DebugOverlay.h"

namespace Platform {

namespace {

std::shared_ptr<AdvertService>& Installed() {
    static std::shared_ptr<AdvertService> service;
    return service;
}

} // namespace

AdvertService& AdvertService::Current() {
    // This is a reference to the stored pointer, so assigning to it below also installs the fake
    // for later calls.
    auto& service = Installed();
    if (!service) {
        // The fake must already be owned by a shared_ptr here, because AddDebugActions takes
        // weak_from_this.
        auto fake = std::make_shared<FakeAdvertService>();
        fake->AddDebugActions();
        service = fake;
    }
    return *service;
}

void AdvertService::Install(std::shared_ptr<AdvertService> service) { Installed() = std::move(service); }

void AdvertService::Uninstall() { Installed().reset(); }

bool FakeAdvertService::IsReady(AdvertKind kind) const {
    if (showing != AdvertKind::None)
        return false;
    switch (kind) {
    case AdvertKind::Rewarded:
        return rewardedReady;
    case AdvertKind::Interstitial:
        return interstitialReady;
    case AdvertKind::None:
        break;
    }
    return false;
}

void FakeAdvertService::Show(AdvertKind kind, bool, std::function<void()> onReward, std::function<void(bool)> onStatus) {
    if (!IsReady(kind)) {
        if (onStatus)
            onStatus(false);
        return;
    }
    SetReady(kind, false);
    showing = kind;
    reward = std::move(onReward);
    status = std::move(onStatus);
}

void FakeAdvertService::SetReady(AdvertKind kind, bool ready) {
    if (kind == AdvertKind::Rewarded)
        rewardedReady = ready;
    else if (kind == AdvertKind::Interstitial)
        interstitialReady = ready;
}

void FakeAdvertService::Finish(bool watched) {
    if (showing == AdvertKind::None)
        return;
    bool rewarded = watched && showing == AdvertKind::Rewarded;
    // The state is cleared and both callbacks are moved out before either runs, so a callback can
    // call Show again without its new callbacks being wiped.
    showing = AdvertKind::None;
    auto onReward = std::move(reward);
    auto onStatus = std::move(status);
    reward = nullptr;
    status = nullptr;
    if (rewarded && onReward)
        onReward();
    if (onStatus)
        onStatus(true);
}

void FakeAdvertService::AddDebugActions() {
    // The debug actions hold weak pointers, so they do not keep a replaced fake alive and do
    // nothing once it is gone.
    std::weak_ptr<FakeAdvertService> self = weak_from_this();
    DebugOverlay::AddAction(DebugGroup, "Rewarded Ready", [self] {
        if (auto owner = self.lock())
            owner->SetReady(AdvertKind::Rewarded, true);
    });
    DebugOverlay::AddAction(DebugGroup, "Watch To End", [self] {
        if (auto owner = self.lock())
            owner->Finish(true);
    });
    DebugOverlay::AddAction(DebugGroup, "Skip", [self] {
        if (auto owner = self.lock())
            owner->Finish(false);
    });
}

} // namespace Platform
