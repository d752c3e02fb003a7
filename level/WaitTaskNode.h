#pragma once

#include "level/ActionNode.h"

// Pushes "Output" with [field] once the field's gameplay runs its wait task (it waits for the player, or the
// level is over). A missing or killed field ends the run without a push.
namespace KMatchThree::Core {

class WaitTaskNode final : public ActionNode {
public:
    Kovrel::Routine Logic(const Platform::PortValues& args) override;

    // Ends once the field's gameplay runs its wait task; at once for a field that is gone, has
    // no gameplay, or whose gameplay failed (it runs no wait task again). Also used by the
    // dialogue node.
    static Kovrel::Routine Wait(std::weak_ptr<Field> field);

private:
    static Kovrel::Routine Run(std::shared_ptr<WaitTaskNode> self, std::weak_ptr<Field> fieldRef);
};

} // namespace KMatchThree::Core
