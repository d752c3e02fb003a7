#pragma once

#include "board/LevelGameplay.h"

// One matching pass of the rule set inside an open matching pool. The pass ends when the rule
// set's matching has run and every ticket taken meanwhile is back; a pass that took a ticket
// changed the field and sends the turn loop back to gravity, else the reactions follow.
namespace KMatchThree::Core {

class MatchingTask final : public LevelGameplay::InternalTask {
public:
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<MatchingTask> self);
};

} // namespace KMatchThree::Core
