#pragma once

#include <functional>
#include <memory>

namespace Platform {
class ComposedPopup;
}

// The level run's side of the life system: a life is locked when a level starts, released when
// the level is complete and spent when it fails or the player leaves it; without a life left no
// level starts and the no-life popup shows. The life system and its popups belong to the meta
// game, which installs them at start-up; without them (or while no life system is active) levels
// are free, as a game without a life system plays them.
namespace KMatchThree::Core {

class LevelLives {
public:
    using Action = std::function<void()>;

    struct Services {
        // Whether a life system is active now; the other services are asked only while it is.
        std::function<bool()> isActive;
        std::function<bool()> hasLife;
        // Whether a life is locked.
        std::function<bool()> isLocked;
        Action lockLife;
        Action unlockLife;
        Action burnLife;
        // The no-life popup, and the warning before a locked life is lost whose accept runs the
        // given action (the burn); both for the popup host "Popup".
        std::function<std::shared_ptr<Platform::ComposedPopup>()> noLifePopup;
        std::function<std::shared_ptr<Platform::ComposedPopup>(Action accept)> loseLifePopup;
    };

    // The popup host the life popups show on.
    inline static const char* const PopupHost = "Popup";

    static void Install(Services services);
    // Only the release and the burn, with a life system that is always active (tests of the turn
    // loop). Two empty actions uninstall.
    static void Install(Action unlockLife, Action burnLife);
    static void Uninstall() { Install(Services{}); }

    static bool IsActive();
    // True without an active life system.
    static bool HasLife();
    static bool IsLocked();
    // Each does nothing without an active life system.
    static void LockLife();
    static void UnlockLife();
    static void BurnLife();
    // Shows the no-life popup on "Popup"; nothing without one.
    static void ShowNoLifePopup();
    // The lose-life warning for "Popup", not yet shown; none without one.
    static std::shared_ptr<Platform::ComposedPopup> LoseLifePopup(Action accept);

private:
    static Services& Installed();
};

} // namespace KMatchThree::Core
