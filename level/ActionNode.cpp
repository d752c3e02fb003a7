/*
 * Turns a push on the trigger port into a running routine, which a subclass supplies as Logic and
 * which can report onward through PushOutput.
 */
#include "level/ActionNode.h"

namespace KMatchThree::Core {

ActionNode::ActionNode() {
    AddPort(TriggerPort, "Trigger", Platform::PortDirection::Input, Platform::SideFlags::Top);
    AddPort(OutputPort, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
}

void ActionNode::OnPortPushed(const Platform::GraphPort&, const Platform::GraphPort& target,
                              const Platform::PortValues& values) {
    // A push that arrives at another port of the node is ignored.
    if (target.ID() == TriggerPort)
        OnTrigger(values);
}

void ActionNode::OnTrigger(const Platform::PortValues& args) {
    StartRoutine(Logic(args));
}

void ActionNode::PushOutput(const Platform::PortValues& values) const {
    if (auto* port = GetPort(OutputPort))
        port->Push(values);
}

} // namespace KMatchThree::Core
