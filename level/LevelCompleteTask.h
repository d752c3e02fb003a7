#pragma once

#include "board/LevelGameplay.h"

// Completes the level once: the locked life is released, the level is marked complete and its end
// announced, and a wait task follows that keeps running external tasks (the completion bonus acts
// through them).
namespace KMatchThree::Core {

class LevelCompleteTask final : public LevelGameplay::InternalTask {
public:
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<LevelCompleteTask> self);
};

} // namespace KMatchThree::Core
