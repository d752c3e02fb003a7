/*
 * Holds one installed set of life callbacks and puts the level run's questions and actions to it.
 * The queries and the lock, unlock and burn actions pass through IsActive first, while the two
 * popup calls test just their own callback.
 */
#include "level/LevelLives.h"

#include "platform/ComposedPopup.h"

namespace KMatchThree::Core {

LevelLives::Services& LevelLives::Installed() {
    static Services services;
    return services;
}

// The whole set is replaced, so a callback left empty here also drops the one installed before;
// Uninstall relies on this.
void LevelLives::Install(Services services) { Installed() = std::move(services); }

void LevelLives::Install(Action unlockLife, Action burnLife) {
    if (!unlockLife && !burnLife) {
        Uninstall();
        return;
    }
    Services services;
    // Without this answer IsActive would be false and neither action would ever run.
    services.isActive = [] { return true; };
    services.unlockLife = std::move(unlockLife);
    services.burnLife = std::move(burnLife);
    Install(std::move(services));
}

bool LevelLives::IsActive() {
    auto& services = Installed();
    return services.isActive && services.isActive();
}

bool LevelLives::HasLife() {
    auto& services = Installed();
    // False needs an active system whose hasLife callback answers false; an inactive system or an
    // empty callback gives true.
    return !IsActive() || !services.hasLife || services.hasLife();
}

bool LevelLives::IsLocked() {
    auto& services = Installed();
    return IsActive() && services.isLocked && services.isLocked();
}

namespace {

void Run(const LevelLives::Action& action) {
    if (action)
        action();
}

} // namespace

void LevelLives::LockLife() {
    if (IsActive())
        Run(Installed().lockLife);
}

void LevelLives::UnlockLife() {
    if (IsActive())
        Run(Installed().unlockLife);
}

void LevelLives::BurnLife() {
    if (IsActive())
        Run(Installed().burnLife);
}

void LevelLives::ShowNoLifePopup() {
    auto& services = Installed();
    if (!services.noLifePopup)
        return;
    if (auto popup = services.noLifePopup())
        popup->Show(PopupHost);
}

std::shared_ptr<Platform::ComposedPopup> LevelLives::LoseLifePopup(Action accept) {
    auto& services = Installed();
    return services.loseLifePopup ? services.loseLifePopup(std::move(accept)) : nullptr;
}

} // namespace KMatchThree::Core
