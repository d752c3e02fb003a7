/*
 * Checks how a node graph is written to text and read back, which links it accepts, and how values
 * travel along them. The expected texts are put together from the fixture's Node() helper, and
 * most graphs come from Build(), where port 1 of node 3 feeds port 0 of nodes 7 and 9. The
 * TestNode objects record what is pushed to them and offer their count when pulled, which makes
 * the traffic over the links visible.
 */
#include "platform/NodeGraph.h"
#include "serialization/Serializator.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/PlatformTestTypes.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using PindlewoodTests::LogCapture;
using PindlewoodTests::TestNode;
using Kovrel::Serialization::Serializator;

class NodeGraphTest : public ::testing::Test {
protected:
    // The texts name their node type, so TestNode has to be registered under that name before a
    // graph is read. Repeated calls are harmless, since the registration runs once per process.
    void SetUp() override { PindlewoodTests::RegisterPlatformTestTypes(); }

    // Nodes 3, 7 and 9; links 3.1-7.0 and 3.1-9.0.
    static std::shared_ptr<NodeGraph> Build() {
        auto graph = std::make_shared<NodeGraph>();
        for (int id : {3, 7, 9}) {
            auto node = std::make_shared<TestNode>();
            node->SetID(id);
            node->count = id * 10;
            graph->AddNode(node);
        }
        EXPECT_TRUE(graph->Connect(*graph->FindNode(3)->GetPort(1), *graph->FindNode(7)->GetPort(0)));
        EXPECT_TRUE(graph->Connect(*graph->FindNode(3)->GetPort(1), *graph->FindNode(9)->GetPort(0)));
        return graph;
    }

    // Gives the exact text of one node inside the "nodes" block, tabs included. Entries are parted
    // by commas, so the final node has to be built with last = true.
    static std::string Node(int id, int count, bool last = false) {
        return "\t\t{\n\t\t\t\"type\":\"PindlewoodTests.TestNode\",\n\t\t\t\"ID\":\"" + std::to_string(id) +
               "\",\n\t\t\t\"count\":\"" + std::to_string(count) + "\"\n\t\t}" + (last ? "\n" : ",\n");
    }
};

TEST_F(NodeGraphTest, WritesNodesThenLinkTexts) {
    auto graph = Build();
    EXPECT_EQ(Serializator::ToTextData(*graph), " {\n\t\"type\":\"Platform.NodeGraph\",\n\t\"nodes\":{\n" + Node(3, 30) +
                                                    Node(7, 70) + Node(9, 90, true) +
                                                    "\t},\n\t\"connections\":{\n\t\t\"(3, 1)-(7, 0)\",\n"
                                                    "\t\t\"(3, 1)-(9, 0)\"\n\t}\n}");
}

TEST_F(NodeGraphTest, ReadsBackTheSameGraph) {
    auto graph = Build();
    std::string text = Serializator::ToTextData(*graph);
    auto read = Serializator::FromTextData<NodeGraph>(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Nodes().size(), 3u);
    EXPECT_EQ(read->Nodes()[1]->ID(), 7);
    EXPECT_EQ(std::dynamic_pointer_cast<TestNode>(read->Nodes()[2])->count, 90);
    EXPECT_EQ(read->Nodes()[0]->Graph(), read.get());
    ASSERT_EQ(read->Connections().size(), 2u);
    // Compares addresses: the ends of a link that was read must be the new graph's own nodes and
    // ports, not copies of them.
    EXPECT_EQ(&read->Connections()[0].a->Node(), read->FindNode(3));
    EXPECT_EQ(read->Connections()[0].b, read->FindNode(7)->GetPort(0));
    EXPECT_EQ(Serializator::ToTextData(*read), text);
}

TEST_F(NodeGraphTest, LinksToMissingNodesOrPortsAreDroppedTheOthersStay) {
    LogCapture log;
    // Six link texts go in and two links come out. The last text joins the same two nodes as the
    // third but uses their other ports, so it counts as a link of its own.
    std::string text = " {\n\t\"type\":\"Platform.NodeGraph\",\n\t\"nodes\":{\n" + Node(3, 1) + Node(7, 1, true) +
                       "\t},\n\t\"connections\":{\n"
                       "\t\t\"(3, 1)-(5, 0)\",\n"  // no node 5
                       "\t\t\"(3, 1)-(7, 4)\",\n"  // node 7 has no port 4
                       "\t\t\"(3, 1)-(7, 0)\",\n"
                       "\t\t\"(7, 0)-(3, 1)\",\n"  // the same link again, ends swapped
                       "\t\t\"3, 1-7, 0\",\n"      // not a link text
                       "\t\t\"(7, 1)-(3, 0)\"\n"
                       "\t}\n}";
    auto graph = Serializator::FromTextData<NodeGraph>(text);
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->Connections().size(), 2u);
    EXPECT_EQ(NodeGraph::LinkText(graph->Connections()[0]), "(3, 1)-(7, 0)");
    EXPECT_EQ(NodeGraph::LinkText(graph->Connections()[1]), "(7, 1)-(3, 0)");
    EXPECT_TRUE(log.Mentions("names no node 5"));
    EXPECT_TRUE(log.Mentions("names no port 4 of node 7"));
    EXPECT_TRUE(log.Mentions("\"3, 1-7, 0\" is not of the form"));
}

TEST_F(NodeGraphTest, NegativeIDsReadBecauseEndsSplitAfterTheirParenthesis) {
    auto graph = std::make_shared<NodeGraph>();
    // The link text "(-2, 1)-(4, 0)" holds two minus signs; a split at the first one would cut
    // into the ID -2.
    Serializator::FromTextData(*graph, " {\n\t\"nodes\":{\n" + Node(-2, 1) + Node(4, 1, true) +
                                           "\t},\n\t\"connections\":{\n\t\t\"(-2, 1)-(4, 0)\"\n\t}\n}");
    ASSERT_EQ(graph->Connections().size(), 1u);
    EXPECT_EQ(graph->LinkedPorts(*graph->FindNode(4)->GetPort(0)).front(), graph->FindNode(-2)->GetPort(1));
}

TEST_F(NodeGraphTest, ReadingNodesReplacesNodesAndLinks) {
    auto graph = Build();
    // Holding the shared pointer keeps node 3 alive after the graph lets go of it, so that its
    // cleared graph pointer can be checked below.
    auto old = graph->Nodes()[0];
    // The text has no "connections" key, yet the old links must go too, because the nodes they
    // joined are replaced.
    Serializator::FromTextData(*graph, " {\n\t\"nodes\":{\n" + Node(1, 5, true) + "\t}\n}");
    ASSERT_EQ(graph->Nodes().size(), 1u);
    EXPECT_EQ(graph->Nodes()[0]->ID(), 1);
    EXPECT_TRUE(graph->Connections().empty());
    EXPECT_EQ(old->Graph(), nullptr);
    // A text without the graph's keys leaves it alone.
    Serializator::FromTextData(*graph, " {\n\t\"other\":\"1\"\n}");
    EXPECT_EQ(graph->Nodes().size(), 1u);
}

TEST_F(NodeGraphTest, PushesReachLinkedNodesLinkByLinkAndPullsGatherOffers) {
    auto graph = Build();
    auto* start = graph->FindNode(3);
    start->GetPort(1)->Push({5});
    // The record reads source node, source port, target port and value: 5 pushed from port 1 of
    // node 3 into port 0 gives "3.1>0=5".
    EXPECT_EQ(dynamic_cast<TestNode*>(graph->FindNode(7))->received, (std::vector<std::string>{"3.1>0=5"}));
    EXPECT_EQ(dynamic_cast<TestNode*>(graph->FindNode(9))->received, (std::vector<std::string>{"3.1>0=5"}));
    EXPECT_TRUE(dynamic_cast<TestNode*>(start)->received.empty());

    // Node 7's trigger pulls from node 3's output.
    auto offers = graph->FindNode(7)->GetPort(0)->Pull();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(offers[0]), 30);
    // In this direction nodes 7 and 9 are asked at their port 0, for which TestNode returns no
    // values, so nothing is gathered.
    EXPECT_EQ(start->GetPort(1)->Pull().size(), 0u);

    // Refused in turn: a link that exists already with its ends swapped, a port linked to itself,
    // and a port of a node outside the graph.
    EXPECT_FALSE(graph->Connect(*graph->FindNode(7)->GetPort(0), *start->GetPort(1)));
    EXPECT_FALSE(graph->Connect(*start->GetPort(1), *start->GetPort(1)));
    TestNode outsider;
    EXPECT_FALSE(graph->Connect(*start->GetPort(0), *outsider.GetPort(1)));
    // Removing node 9 takes its link along, which leaves one of two. The highest ID is then 7, and
    // the next one handed out is 8, not 10.
    EXPECT_TRUE(graph->RemoveNode(*graph->FindNode(9)));
    EXPECT_EQ(graph->Connections().size(), 1u);
    EXPECT_EQ(graph->NextNodeID(), 8);
    auto created = graph->CreateNode<TestNode>();
    EXPECT_EQ(created->ID(), 8);
    EXPECT_EQ(created->GetTitle(), "TestNode");
}

} // namespace
