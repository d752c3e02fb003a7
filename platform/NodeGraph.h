#pragma once

#include "platform/GraphNode.h"
#include "platform/GraphPort.h"
#include "serialization/ISerializable.h"
#include "utility/TypeCatalog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A graph of nodes and the links between their ports, stored as "nodes" (a list of node blocks)
// and "connections" (one text per link, "(n, p)-(n, p)" with the node ID and port ID of each
// end). A link joins two ports without a direction of its own: (3, 0)-(7, 1) and (7, 1)-(3, 0)
// are the same link. On reading, a link whose end names no node or no port of that node is
// dropped (and logged), the others stay. Level scripts derive from it and write the graph after
// their own keys. Main thread only.
namespace Platform {

class NodeGraph : public virtual Kovrel::Serialization::ISerializable {
public:
    struct Connection {
        GraphPort* a = nullptr;
        GraphPort* b = nullptr;

        bool Joins(const GraphPort& x, const GraphPort& y) const {
            return (a == &x && b == &y) || (a == &y && b == &x);
        }
        bool Touches(const GraphPort& port) const { return a == &port || b == &port; }
        GraphPort* Other(const GraphPort& port) const { return a == &port ? b : a; }
    };

    NodeGraph() = default;
    NodeGraph(const NodeGraph&) = delete;
    NodeGraph& operator=(const NodeGraph&) = delete;
    ~NodeGraph() override;

    const std::vector<std::shared_ptr<GraphNode>>& Nodes() const { return nodes; }
    const std::vector<Connection>& Connections() const { return connections; }

    // The node kinds the graph accepts; every node kind by default.
    virtual std::vector<const Kovrel::Utilities::TypeInfo*> GetSupportedNodeTypes() const;

    // Adds a node as it is (its ID kept). A node of another graph is refused.
    void AddNode(const std::shared_ptr<GraphNode>& node);
    // A new node of kind T with the next free ID, after its OnCreate hook.
    template <class T> std::shared_ptr<T> CreateNode() {
        auto node = std::make_shared<T>();
        node->SetID(NextNodeID());
        node->OnCreate();
        AddNode(node);
        return node;
    }
    // Removes the node and its links; false when it is not in the graph.
    bool RemoveNode(const GraphNode& node);
    // The first node with the ID, or none.
    GraphNode* FindNode(int nodeID) const;
    // One more than the highest node ID (0 for an empty graph).
    int NextNodeID() const;

    // Links two ports of nodes of this graph. False when an end is outside the graph, both ends
    // are one port, or the link exists already.
    bool Connect(GraphPort& x, GraphPort& y);
    bool Disconnect(const GraphPort& x, const GraphPort& y);
    std::vector<GraphPort*> LinkedPorts(const GraphPort& port) const;
    void Clear();

    // "(3, 0)-(7, 1)": node ID and port ID of each end, in the link's own order.
    static std::string LinkText(const Connection& connection);

    // "nodes", then "connections". Reading "nodes" replaces the nodes and drops every link first;
    // reading "connections" replaces the links.
    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;

private:
    struct End {
        int node = 0;
        int port = 0;
    };
    static std::optional<std::pair<End, End>> ParseLink(const std::string& text);
    bool Holds(const GraphPort& port) const;

    std::vector<std::shared_ptr<GraphNode>> nodes;
    std::vector<Connection> connections;
};

} // namespace Platform
