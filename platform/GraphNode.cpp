/*
 * Gives a node its stored ID and its owned ports, which are found by scanning the list in creation
 * order. The push and pull hooks here do nothing, so a kind overrides only those it needs. Stored
 * data carries no ports.
 */
#include "platform/GraphNode.h"

#include "platform/NodeGraph.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"

namespace Platform {

void GraphNode::Serialize(Kovrel::Serialization::Writer& writer) const { writer.Write("ID", id); }

void GraphNode::Deserialize(Kovrel::Serialization::Reader& reader) { reader.Read("ID", id); }

std::string GraphNode::GetTitle() const {
    // typeid on the polymorphic object yields the derived kind, so the base needs no override per
    // kind; an unregistered kind falls through to "Node".
    if (auto* type = Kovrel::Utilities::TypeCatalog::Application().Find(typeid(*this)))
        return type->Name();
    return "Node";
}

std::vector<GraphPort*> GraphNode::GetPorts() const {
    std::vector<GraphPort*> list;
    for (auto& port : ports)
        list.push_back(port.get());
    return list;
}

GraphPort* GraphNode::GetPort(int portID) const {
    for (auto& port : ports)
        if (port->ID() == portID)
            return port.get();
    return nullptr;
}

void GraphNode::OnPortPushed(const GraphPort&, const GraphPort&, const PortValues&) {}

PortValues GraphNode::OnPortPulled(const GraphPort&, const GraphPort&) { return {}; }

GraphPort& GraphNode::AddPort(int portID, std::string name, PortDirection direction, SideFlags side) {
    // GetPort returns the first match, so a duplicate ID would leave the later port unreachable.
    for (auto& port : ports)
        if (port->ID() == portID)
            throw Kovrel::InvalidOperationError("The node already has a port " + std::to_string(portID));
    // Each port is allocated on its own, so the returned reference stays valid as the vector
    // grows.
    ports.push_back(std::make_unique<GraphPort>(*this, portID, std::move(name), direction, side));
    return *ports.back();
}

} // namespace Platform
