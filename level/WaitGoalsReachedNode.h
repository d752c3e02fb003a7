#pragma once

#include "level/ActionNode.h"

// Pushes "Output" with [field] in the first step in which the field's level is complete (at once when it is
// already). A missing or killed field ends the run without a push.
namespace KMatchThree::Core {

class WaitGoalsReachedNode final : public ActionNode {
public:
    Kovrel::Routine Logic(const Platform::PortValues& args) override;

private:
    static Kovrel::Routine Run(std::shared_ptr<WaitGoalsReachedNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
