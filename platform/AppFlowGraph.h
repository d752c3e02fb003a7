#pragma once

#include "platform/GraphNode.h"
#include "platform/NodeGraph.h"

#include <any>
#include <vector>

// The app-flow graph: the node graph that decides what the app shows and offers between levels
// (which page, which offer), made of flow nodes. Value nodes answer questions about the player's
// state ("does the player hold this access key?") through their "Value" port: a node linked to
// it pulls the value, and a node without a value offers nothing. Main thread only.
namespace Platform {

// A node of the app-flow graph that answers with a value.
class FlowValueNode : public GraphNode {
public:
    static constexpr int ValuePortID = 0;

    FlowValueNode();

    // The node's value; false (value left empty) when it has none.
    virtual bool TryGetValue(std::any& value) const = 0;

    GraphPort& ValuePort() const { return *valuePort; }
    // The value for a pull at the "Value" port; nothing when there is no value.
    PortValues OnPortPulled(const GraphPort& source, const GraphPort& target) override;

private:
    GraphPort* valuePort;
};

class AppFlowGraph : public NodeGraph {
public:
    // Only flow nodes.
    std::vector<const Kovrel::Utilities::TypeInfo*> GetSupportedNodeTypes() const override;
};

} // namespace Platform
