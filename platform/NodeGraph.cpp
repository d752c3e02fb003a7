/*
 * Keeps shared nodes and undirected links between their ports, and turns both into stored text and
 * back. Each node carries a back pointer to its graph, which AddNode sets and RemoveNode, Clear
 * and the destructor reset; Connect relies on it to tell its own ports from foreign ones. Links
 * hold plain port pointers that own nothing, so they have to go no later than the nodes they
 * touch. Reading restores the nodes first, because the links are stored as ID pairs that are
 * looked up among them.
 */
#include "platform/NodeGraph.h"

#include "serialization/NumberText.h"
#include "serialization/Reader.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"
#include "utility/KDebug.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_map>

namespace Platform {

namespace {

using Kovrel::Serialization::NumberText::TryParseInt32;

void SkipSpaces(const std::string& text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
}

// Reads "(a, b)" at `at`.
std::optional<std::pair<int, int>> ReadPoint(const std::string& text, std::size_t& at) {
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] != '(')
        return std::nullopt;
    // The search takes the first ')' after the '(', so a point cannot contain nested brackets.
    std::size_t close = text.find(')', at);
    if (close == std::string::npos)
        return std::nullopt;
    std::string inside = text.substr(at + 1, close - at - 1);
    std::size_t comma = inside.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    // For "(3, 0)" the inside is "3, 0": x is parsed from "3" and y from " 0", with its leading
    // space still on.
    auto x = TryParseInt32(std::string_view(inside).substr(0, comma));
    auto y = TryParseInt32(std::string_view(inside).substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    // Only a complete point moves the position past its ')', which is where ParseLink looks for
    // the '-'.
    at = close + 1;
    return std::pair<int, int>(*x, *y);
}

} // namespace

// Nodes are shared and may outlive the graph, so their back pointers are cleared here rather than
// left dangling.
NodeGraph::~NodeGraph() {
    for (auto& node : nodes)
        if (node->graph == this)
            node->graph = nullptr;
}

// The list is empty when the type catalog does not know GraphNode. AddNode does not consult it.
std::vector<const Kovrel::Utilities::TypeInfo*> NodeGraph::GetSupportedNodeTypes() const {
    if (auto* type = Kovrel::Utilities::TypeCatalog::Application().Find<GraphNode>())
        return {type};
    return {};
}

// Throws on null and on a node of another graph; adding a node twice changes nothing. IDs are not
// compared, so two nodes may share one, and a lookup by ID then answers with the first added.
void NodeGraph::AddNode(const std::shared_ptr<GraphNode>& node) {
    if (!node)
        throw Kovrel::NullReferenceError("node");
    if (node->graph == this)
        return;
    if (node->graph)
        throw Kovrel::InvalidOperationError("The node belongs to another graph");
    node->graph = this;
    nodes.push_back(node);
}

// The node is matched by address, not by ID.
bool NodeGraph::RemoveNode(const GraphNode& node) {
    auto found = std::find_if(nodes.begin(), nodes.end(), [&](auto& n) { return n.get() == &node; });
    if (found == nodes.end())
        return false;
    // The links go while the node is still held, since this test reads the node through their
    // ports.
    std::erase_if(connections, [&](const Connection& c) { return &c.a->Node() == &node || &c.b->Node() == &node; });
    (*found)->graph = nullptr;
    // This may drop the last reference to the node, so the parameter must not be used after it.
    nodes.erase(found);
    return true;
}

GraphNode* NodeGraph::FindNode(int nodeID) const {
    for (auto& node : nodes)
        if (node->ID() == nodeID)
            return node.get();
    return nullptr;
}

// With the IDs 0, 1 and 5 the answer is 6; the gaps are not filled. The count starts at 0, so a
// graph with only negative IDs also gets 0.
int NodeGraph::NextNodeID() const {
    int next = 0;
    for (auto& node : nodes)
        next = std::max(next, node->ID() + 1);
    return next;
}

bool NodeGraph::Holds(const GraphPort& port) const { return port.Node().graph == this; }

bool NodeGraph::Connect(GraphPort& x, GraphPort& y) {
    if (&x == &y || !Holds(x) || !Holds(y))
        return false;
    // Joins compares both orders, so linking y to x after x to y is refused as well. The scan
    // covers every link, which is why Deserialize keeps a set instead of calling this.
    for (auto& connection : connections)
        if (connection.Joins(x, y))
            return false;
    connections.push_back({&x, &y});
    return true;
}

bool NodeGraph::Disconnect(const GraphPort& x, const GraphPort& y) {
    auto found = std::find_if(connections.begin(), connections.end(), [&](auto& c) { return c.Joins(x, y); });
    if (found == connections.end())
        return false;
    connections.erase(found);
    return true;
}

// The far ends come in the order the links were made. The pointers are borrowed and last only as
// long as the nodes' ports.
std::vector<GraphPort*> NodeGraph::LinkedPorts(const GraphPort& port) const {
    std::vector<GraphPort*> linked;
    for (auto& connection : connections)
        if (connection.Touches(port))
            linked.push_back(connection.Other(port));
    return linked;
}

void NodeGraph::Clear() {
    connections.clear();
    for (auto& node : nodes)
        node->graph = nullptr;
    nodes.clear();
}

std::string NodeGraph::LinkText(const Connection& connection) {
    auto end = [](const GraphPort& port) {
        return "(" + std::to_string(port.Node().ID()) + ", " + std::to_string(port.ID()) + ")";
    };
    return end(*connection.a) + "-" + end(*connection.b);
}

// For "(-3, 0)-(7, 1)" the first point ends at index 6, the '-' is found at 7 and the second point
// is read from 8. Spaces and tabs may stand around either point.
std::optional<std::pair<NodeGraph::End, NodeGraph::End>> NodeGraph::ParseLink(const std::string& text) {
    // The ends are split at the '-' that follows the first end's ')', so negative IDs read too.
    std::size_t at = 0;
    auto first = ReadPoint(text, at);
    if (!first)
        return std::nullopt;
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] != '-')
        return std::nullopt;
    ++at;
    auto second = ReadPoint(text, at);
    if (!second)
        return std::nullopt;
    // Anything but blanks after the second point makes the whole text invalid.
    SkipSpaces(text, at);
    if (at != text.size())
        return std::nullopt;
    return std::pair<End, End>{{first->first, first->second}, {second->first, second->second}};
}

void NodeGraph::Serialize(Kovrel::Serialization::Writer& writer) const {
    writer.Write("nodes", nodes);
    std::vector<std::string> links;
    for (auto& connection : connections)
        links.push_back(LinkText(connection));
    writer.Write("connections", links);
}

// Each key is handled only when present: without "nodes" the present nodes stay, and "connections"
// is then resolved against them.
void NodeGraph::Deserialize(Kovrel::Serialization::Reader& reader) {
    if (reader.FindEntry("nodes")) {
        Clear();
        // A node that already has a graph is skipped: it is either a repeat in this list or owned
        // elsewhere, and AddNode would throw for the latter.
        for (auto& node : reader.ReadCollection<std::shared_ptr<GraphNode>>("nodes"))
            if (node && !node->graph)
                AddNode(node);
    }
    if (!reader.FindEntry("connections"))
        return;
    connections.clear();
    // Nodes by ID (the first of an ID, as FindNode answers) and the links made so far, so that a
    // graph of many links reads in linear time.
    std::unordered_map<int, GraphNode*> byID;
    // emplace leaves an existing key alone, which is what makes the first node of an ID win.
    for (auto& node : nodes)
        byID.emplace(node->ID(), node.get());
    // Each pair is stored with the lower pointer first, so "(3, 0)-(7, 1)" and "(7, 1)-(3, 0)"
    // give one entry. std::less is used because plain < on unrelated pointers has no guaranteed
    // order.
    std::set<std::pair<const GraphPort*, const GraphPort*>> linked;
    for (auto& text : reader.ReadCollection<std::string>("connections")) {
        auto link = ParseLink(text);
        if (!link) {
            Kovrel::KDebug::Log::Error("Node graph: the link \"" + text + "\" is not of the form (n, p)-(n, p); dropped");
            continue;
        }
        GraphPort* ends[2] = {nullptr, nullptr};
        const End* parts[2] = {&link->first, &link->second};
        bool found = true;
        // The loop stops at the first end that fails, so a bad link is logged once even when both
        // ends are wrong.
        for (int i = 0; i < 2 && found; ++i) {
            auto at = byID.find(parts[i]->node);
            GraphNode* node = at == byID.end() ? nullptr : at->second;
            ends[i] = node ? node->GetPort(parts[i]->port) : nullptr;
            if (!ends[i]) {
                Kovrel::KDebug::Log::Error("Node graph: the link \"" + text + "\" names " +
                                           (node ? "no port " + std::to_string(parts[i]->port) + " of node "
                                                 : std::string("no node ")) +
                                           std::to_string(parts[i]->node) + "; dropped");
                found = false;
            }
        }
        // As Connect: one port with itself, or a link that exists already, is not linked again.
        if (found && ends[0] != ends[1] &&
            linked.emplace(std::min(ends[0], ends[1], std::less<>()), std::max(ends[0], ends[1], std::less<>())).second)
            connections.push_back({ends[0], ends[1]});
    }
}

} // namespace Platform
