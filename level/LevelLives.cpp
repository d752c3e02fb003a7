#include "level/LevelLives.h"

namespace KMatchThree::Core {

LevelLives::Action& LevelLives::unlockAction() {
    static Action action;
    return action;
}

LevelLives::Action& LevelLives::burnAction() {
    static Action action;
    return action;
}

void LevelLives::Install(Action unlockLife, Action burnLife) {
    unlockAction() = std::move(unlockLife);
    burnAction() = std::move(burnLife);
}

void LevelLives::UnlockLife() {
    if (auto& action = unlockAction())
        action();
}

void LevelLives::BurnLife() {
    if (auto& action = burnAction())
        action();
}

} // namespace KMatchThree::Core
