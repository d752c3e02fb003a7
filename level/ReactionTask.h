#pragma once

#include "board/LevelGameplay.h"

// The reaction phase: the field's pending reactors, first to last, one at a time. Each reaction
// says how it ended: go on with the next, or let gravity run first (dropping the reactor, or
// keeping it first to run again from a fresh routine after the fall).
namespace KMatchThree::Core {

class ReactionTask final : public LevelGameplay::InternalTask {
public:
    Kovrel::Routine Logic() override;

private:
    static Kovrel::Routine LogicOf(std::shared_ptr<ReactionTask> self);
};

} // namespace KMatchThree::Core
