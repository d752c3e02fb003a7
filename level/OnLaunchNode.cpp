/*
 * The constructor registers the output port under its number, and the launch hook later looks it
 * up by that number.
 */
#include "level/OnLaunchNode.h"

namespace KMatchThree::Core {

OnLaunchNode::OnLaunchNode() {
    AddPort(OutputPort, "Output", Platform::PortDirection::Output, Platform::SideFlags::Bottom);
}

void OnLaunchNode::OnLauch() {
    if (auto* port = GetPort(OutputPort))
        port->Push({});
}

} // namespace KMatchThree::Core
