/*
 * Turns a push on the trigger port into a routine and ignores pushes to other ports.
 */
#include "level/LevelFinalNode.h"

namespace KMatchThree::Core {

LevelFinalNode::LevelFinalNode() {
    AddPort(TriggerPort, "Trigger", Platform::PortDirection::Input, Platform::SideFlags::Top);
}

void LevelFinalNode::OnPortPushed(const Platform::GraphPort&, const Platform::GraphPort& target,
                                  const Platform::PortValues& values) {
    if (target.ID() == TriggerPort)
        OnTrigger(values);
}

void LevelFinalNode::OnTrigger(const Platform::PortValues& args) {
    // Nothing here checks for an earlier run, so two pushes start Logic twice.
    StartRoutine(Logic(args));
}

} // namespace KMatchThree::Core
