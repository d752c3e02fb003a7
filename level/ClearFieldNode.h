#pragma once

#include "level/ActionNode.h"

// Clears a running field between moves: holding an external task of its gameplay, every chip hides and dies,
// 0.3 s of engine game time later a gravity task goes to the head of the queue and the task is ended; once
// that gravity task has started the node pushes "Output" with [field]. The task is ended also when the run is
// stopped or fails. A missing or killed field ends the run without a push.
namespace KMatchThree::Core {

class ClearFieldNode final : public ActionNode {
public:
    Kovrel::Routine Logic(const Platform::PortValues& args) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<ClearFieldNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
