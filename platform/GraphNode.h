#pragma once

#include "platform/GraphPort.h"
#include "serialization/ISerializable.h"

#include <memory>
#include <string>
#include <vector>

// The base of the nodes of a node graph: an integer ID (stored as "ID", first of the node's keys),
// the ports its constructor creates, and the hooks through which it receives pushes and answers
// pulls. Kinds add their own stored keys after the ID. A node belongs to at most one graph.
namespace Platform {

class NodeGraph;

class GraphNode : public virtual Kovrel::Serialization::ISerializable {
public:
    GraphNode() = default;
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;
    ~GraphNode() override = default;

    int ID() const { return id; }
    void SetID(int value) { id = value; }
    // The graph that holds the node; none outside a graph.
    NodeGraph* Graph() const { return graph; }

    void Serialize(Kovrel::Serialization::Writer& writer) const override;
    void Deserialize(Kovrel::Serialization::Reader& reader) override;
    // The editor's icon for the node kind; none by default.
    virtual std::string GetIconName() const { return {}; }
    // Called when the graph creates a new node of this kind (not when one is read).
    virtual void OnCreate() {}
    // The node's display title: its registered kind name by default.
    virtual std::string GetTitle() const;
    // The ports in the order the node created them.
    virtual std::vector<GraphPort*> GetPorts() const;
    // The port with the ID; none when the node has none.
    virtual GraphPort* GetPort(int portID) const;
    // A linked node pushed `source`, which reaches this node at `target`. Nothing by default.
    virtual void OnPortPushed(const GraphPort& source, const GraphPort& target, const PortValues& values);
    // A linked node pulls at `source` from this node's `target`; the values this node offers.
    // None by default.
    virtual PortValues OnPortPulled(const GraphPort& source, const GraphPort& target);

protected:
    // Creates a port; a second port with the same ID is a programming error.
    GraphPort& AddPort(int portID, std::string name, PortDirection direction, SideFlags side);

private:
    friend class NodeGraph;

    int id = 0;
    NodeGraph* graph = nullptr;
    std::vector<std::unique_ptr<GraphPort>> ports;
};

} // namespace Platform
