#pragma once

#include <functional>

// The level run's side of the life system: the life locked when the level started is released
// when the level is complete and spent when it fails. The life system belongs to the meta game,
// which installs the two actions at start-up while a life system is active; without them a level
// plays without lives.
namespace KMatchThree::Core {

class LevelLives {
public:
    using Action = std::function<void()>;

    // An empty action does nothing.
    static void Install(Action unlockLife, Action burnLife);

    static void UnlockLife();
    static void BurnLife();

private:
    static Action& unlockAction();
    static Action& burnAction();
};

} // namespace KMatchThree::Core
