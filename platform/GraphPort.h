#pragma once

#include "platform/SideFlags.h"

#include <any>
#include <string>
#include <vector>

// One port of a graph node: an ID unique within its node (links in stored graphs name ports by
// it), a name, a direction and the side of the node on which the editor draws it. Nodes create
// their ports in their constructors; ports are not stored. A node's flow goes through its ports:
// Push hands values to every node linked to the port, link by link, before it returns; Pull
// gathers what the linked nodes offer.
namespace Platform {

class GraphNode;

enum class PortDirection { Input = 0, Output = 1 };

// What travels through a push or a pull: any values, most often one shared pointer to the
// object the flow is about.
using PortValues = std::vector<std::any>;

class GraphPort {
public:
    GraphPort(GraphNode& node, int id, std::string name, PortDirection direction, SideFlags side)
        : node(&node), id(id), name(std::move(name)), direction(direction), side(side) {}
    GraphPort(const GraphPort&) = delete;
    GraphPort& operator=(const GraphPort&) = delete;

    GraphNode& Node() const { return *node; }
    int ID() const { return id; }
    const std::string& Name() const { return name; }
    PortDirection Direction() const { return direction; }
    SideFlags Side() const { return side; }

    // The ports linked to this one in its node's graph, in link order; none outside a graph.
    std::vector<GraphPort*> LinkedPorts() const;
    bool IsConnected() const { return !LinkedPorts().empty(); }
    // For each link of this port, in link order: the other end's node receives
    // OnPortPushed(this port, its port, values).
    void Push(const PortValues& values = {}) const;
    // For each link, in link order, the other end's node offers OnPortPulled(this port, its port);
    // the offers joined in that order.
    PortValues Pull() const;

    // The first value that holds a T, or none.
    template <class T> static const T* FirstOf(const PortValues& values) {
        for (auto& value : values)
            if (auto typed = std::any_cast<T>(&value))
                return typed;
        return nullptr;
    }

private:
    GraphNode* node;
    int id;
    std::string name;
    PortDirection direction;
    SideFlags side;
};

} // namespace Platform
