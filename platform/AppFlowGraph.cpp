/*
 * Gives a value node its single output port and answers pulls on that port by asking the node's
 * TryGetValue.
 */
#include "platform/AppFlowGraph.h"

namespace Platform {

FlowValueNode::FlowValueNode()
    : valuePort(&AddPort(ValuePortID, "Value", PortDirection::Output, SideFlags::Right)) {}

PortValues FlowValueNode::OnPortPulled(const GraphPort&, const GraphPort& target) {
    // Ports are compared by address, so only this node's own port gets an answer.
    if (&target != valuePort)
        return {};
    std::any value;
    if (!TryGetValue(value))
        return {};
    return {std::move(value)};
}

std::vector<const Kovrel::Utilities::TypeInfo*> AppFlowGraph::GetSupportedNodeTypes() const {
    return {&Kovrel::Utilities::TypeOf<FlowValueNode>()};
}

} // namespace Platform
