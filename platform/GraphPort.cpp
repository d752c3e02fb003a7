/*
 * Carries values between linked nodes: the port asks its node's graph for the links, then calls
 * the far nodes' hooks directly, so a push or pull runs on the caller's stack.
 */
#include "platform/GraphPort.h"

#include "platform/GraphNode.h"
#include "platform/NodeGraph.h"

namespace Platform {

std::vector<GraphPort*> GraphPort::LinkedPorts() const {
    NodeGraph* graph = node->Graph();
    return graph ? graph->LinkedPorts(*this) : std::vector<GraphPort*>();
}

void GraphPort::Push(const PortValues& values) const {
    // The list is taken before the first hook runs, so links added during the push are not
    // visited.
    for (GraphPort* target : LinkedPorts())
        target->Node().OnPortPushed(*this, *target, values);
}

PortValues GraphPort::Pull() const {
    PortValues gathered;
    for (GraphPort* target : LinkedPorts())
        for (auto& value : target->Node().OnPortPulled(*this, *target))
            gathered.push_back(std::move(value));
    return gathered;
}

} // namespace Platform
