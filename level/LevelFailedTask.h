#pragma once

#include "board/LevelGameplay.h"

// Fails the level once, unless it is complete: the locked life is spent, the level is marked
// failed, its end announced and the sound "Failed" played. Nothing is queued after it: the turn
// loop idles and no external task starts any more.
namespace KMatchThree::Core {

class LevelFailedTask final : public LevelGameplay::InternalTask {
public:
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<LevelFailedTask> self);
};

} // namespace KMatchThree::Core
