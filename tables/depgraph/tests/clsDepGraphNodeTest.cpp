// Nodes, edges and the basic graph operations.
#include <gtest/gtest.h>

#include "tables/depgraph/clsDepGraph.h"
#include "tables/depgraph/tests/GraphBuilder.h"

namespace codrovan {
namespace {

using testing::Build;
using testing::Edges;
using testing::ErrorNumber;
using testing::Names;

TEST(clsDepGraphNode, NewNodeHasEmptyListsAndDefaults) {
    NodeRef node = clsDepGraphNode::New();
    EXPECT_TRUE(node->EdgeTo.IsPresent() && node->EdgeFrom.IsPresent() && node->ContainedNodes.IsPresent());
    EXPECT_EQ(node->OutDegree() + node->InDegree() + node->ContainedNodes.Count(), 0);
    EXPECT_TRUE(node->Name.empty() && node->Caption.empty() && node->GotoDestination.empty());
    EXPECT_EQ(node->ID + node->Style + node->Cluster, 0);
    EXPECT_EQ(node->TempValue, 0.0f);
    EXPECT_FALSE(node->flag || node->IsCall || node->CopyFlag);
}

TEST(clsDepGraphNode, IDText) {
    EXPECT_EQ(IDText(0), u"0");
    EXPECT_EQ(IDText(17), u"17");
    EXPECT_EQ(IDText(-5), u"-5");
    EXPECT_EQ(IDText(2147483647), u"2147483647");
    // The literal 2147483648 does not fit a 32-bit int, so the lowest value is written as a
    // subtraction.
    EXPECT_EQ(IDText(-2147483647 - 1), u"-2147483648");
}

TEST(clsDepGraph, AddNodeNumbersByPositionOrByNumericKey) {
    clsDepGraph graph;
    NodeRef first = graph.AddNode(u"");
    NodeRef second = graph.AddNode(u"");
    EXPECT_EQ(first->ID, 1);
    EXPECT_EQ(first->Name, u"1");
    EXPECT_EQ(second->ID, 2);
    EXPECT_EQ(second->Name, u"2");
    EXPECT_FALSE(graph.Nodes.Exists(u""));

    // A key that is not a number only serves for lookup: as the third node this one still gets ID
    // 3 and Name 3.
    NodeRef third = graph.AddNode(u"Proc7");
    EXPECT_EQ(third->ID, 3);
    EXPECT_EQ(third->Name, u"3");
    EXPECT_EQ(graph.Nodes.Item(u"proc7"), third);

    clsDepGraph files;
    // A numeric key sets the ID, while Name still follows the position: key 17 on the first node
    // gives ID 17 but Name 1.
    NodeRef file = files.AddNode(u"17");
    EXPECT_EQ(file->ID, 17);
    EXPECT_EQ(file->Name, u"1");
    EXPECT_EQ(files.AddNode(u"2147483647")->ID, 2147483647);

    // Refused keys add no node.
    EXPECT_EQ(ErrorNumber([&] { files.AddNode(u"17"); }), 457);
    // A key that begins as a number must be one throughout, and it must fit 32 bits: 2147483648 is
    // one past the highest ID.
    EXPECT_EQ(ErrorNumber([&] { files.AddNode(u"1x"); }), 13);
    EXPECT_EQ(ErrorNumber([&] { files.AddNode(u"2147483648"); }), 6);
    EXPECT_EQ(files.Nodes.Count(), 2);
}

TEST(clsDepGraph, ParallelEdgesAndOneSidedRemoval) {
    auto g = Build("AB", "AB AB");
    EXPECT_EQ(g['A']->OutDegree(), 2);
    EXPECT_EQ(g['B']->InDegree(), 2);
    EXPECT_EQ(g.graph.CountEdges(), 2);
    // One call drops both parallel entries from A's list but leaves B's EdgeFrom alone, so the two
    // sides disagree until the caller also clears the other one.
    g['A']->RemoveEdgeTo(g['B'].get());
    EXPECT_EQ(g['A']->OutDegree(), 0);
    EXPECT_EQ(g['B']->InDegree(), 2);

    // Keyed edges: duplicates allowed, or refused by the NoDuplicate form; unknown keys add
    // nothing.
    clsDepGraph keyed;
    NodeRef p1 = keyed.AddNode(u"P1"), p2 = keyed.AddNode(u"P2");
    keyed.AddEdgeKey(u"P1", u"P2");
    keyed.AddEdgeKey(u"P1", u"P2");
    keyed.AddEdgeKeyNoDuplicate(u"P1", u"P2");
    // Direction counts when looking for a duplicate: P2 to P1 is new although P1 to P2 stands
    // twice, which makes three edges in all.
    keyed.AddEdgeKeyNoDuplicate(u"P2", u"P1");
    EXPECT_EQ(p1->OutDegree(), 2);
    EXPECT_EQ(p1->InDegree(), 1);
    EXPECT_EQ(p2->InDegree(), 2);
    EXPECT_EQ(ErrorNumber([&] { keyed.AddEdgeKey(u"P1", u"P3"); }), 5);
    EXPECT_EQ(ErrorNumber([&] { keyed.AddEdgeKeyNoDuplicate(u"P3", u"P1"); }), 5);
    EXPECT_EQ(keyed.CountEdges(), 3);
}

// The expected values fit the directed count less half the edges that have a reverse, rounded
// down. "AB AB BA" has three such edges, giving 3 - 1 = 2; a single self-edge is its own reverse
// and gives 1 - 0 = 1.
TEST(clsDepGraph, CountEdgesUndirected) {
    struct Case {
        const char* edges;
        int directed, undirected;
    } cases[] = {
        {"", 0, 0},         {"AB", 1, 1},       {"AB BA", 2, 1},          {"AA", 1, 1},
        {"AB AB BA", 3, 2}, {"AB BC CA", 3, 3}, {"AB BA BC CB AA", 5, 3},
    };
    for (const Case& c : cases) {
        auto g = Build("AB", c.edges);
        EXPECT_EQ(g.graph.CountEdges(), c.directed) << c.edges;
        EXPECT_EQ(g.graph.CountEdgesUndirected(), c.undirected) << c.edges;
    }
}

TEST(clsDepGraph, HasEdgeToFastAnswersAsHasEdgeTo) {
    // Degrees on both sides of the length test: a hub with many targets and sources.
    auto g = Build("HABCD", "HA HB HC AH BH DA DC CC AA");
    // Tries every ordered pair, a node with itself included, so the self-edges on C and A are
    // covered as well as pairs without an edge.
    for (const auto& [x, from] : g.node)
        for (const auto& [y, to] : g.node)
            EXPECT_EQ(from->HasEdgeToFast(to.get()), from->HasEdgeTo(to.get())) << x << ">" << y;
}

TEST(clsDepGraph, MakeBiDirectionalAddsMissingReverses) {
    auto g = Build("ABCD", "AB AB BA AC CC DA");
    g.graph.MakeBiDirectional();
    // One B>A is enough for both A>B entries, and C>C needs no partner. Only C>A and A>D are new,
    // each at the end of its node's list.
    EXPECT_EQ(Edges(g.graph), "A>B A>B A>C A>D B>A C>C C>A D>A");
    // All eight edges now have a reverse, so the undirected count is half of them.
    EXPECT_EQ(g.graph.CountEdgesUndirected(), 4);
}

TEST(clsDepGraphNode, TwoWayEdgesAndTwoLevelLoops) {
    auto g = Build("ABCD", "AB AB BA AC AA CA CB AD DA");
    // B is listed once for each parallel edge, while the self-edge on A is left out.
    EXPECT_EQ(Names(g['A']->Get2WayEdges()), "B B C D");
    // B has more than one edge in and C more than one out; D has one in and one out.
    EXPECT_EQ(g['A']->HasTwoLevelLoop(), g['D']);

    // Only the neighbour's degrees matter here: A's further edge to C does not stop B from being
    // found.
    auto h = Build("ABC", "AB BA AC");
    EXPECT_EQ(h['A']->HasTwoLevelLoop(), h['B']);
    auto none = Build("ABC", "AB BC");
    EXPECT_EQ(none['A']->HasTwoLevelLoop(), nullptr);
}

TEST(clsDepGraphNode, JoinTakesOverEdgesWithoutSelfEdgeOrRepeat) {
    auto g = Build("ABCD", "BA BC AC DB");
    // B>A would turn into a self-edge and is dropped, B>C repeats A>C and is dropped too, and D>B
    // becomes D>A. The lists of C and D are rewritten as well, so both ends of each edge still
    // agree.
    g['A']->Join(g['B']);
    EXPECT_EQ(Names(g['A']->EdgeTo), "C");
    EXPECT_EQ(Names(g['A']->EdgeFrom), "D");
    EXPECT_EQ(Names(g['C']->EdgeFrom), "A");
    EXPECT_EQ(Names(g['D']->EdgeTo), "A");
    EXPECT_EQ(g['B']->OutDegree() + g['B']->InDegree(), 0);
    EXPECT_FALSE(g['B']->ContainedNodes.IsPresent());
    EXPECT_EQ(g.graph.Nodes.Count(), 4);  // the caller removes B next
    g.graph.RemoveNode(g['B']);
    EXPECT_EQ(Names(g.graph.Nodes), "A C D");
}

TEST(clsDepGraph, RemoveNodeDisconnectsEvenWhenNotInTheGraph) {
    auto g = Build("ABC", "AB BC CB");
    clsDepGraph other;
    // The call goes to a graph that never held B, yet B loses its edges in the graph it belongs
    // to. It stays in that graph's Nodes, as the last expectation shows.
    other.RemoveNode(g['B']);
    EXPECT_EQ(other.Nodes.Count(), 0);
    EXPECT_EQ(g['B']->OutDegree() + g['B']->InDegree(), 0);
    EXPECT_EQ(Edges(g.graph), "");
    EXPECT_EQ(Names(g.graph.Nodes), "A B C");

    // RemoveEdges on a self-edge and parallel edges leaves the invariant intact.
    auto h = Build("AB", "AA AB AB BA");
    h['A']->RemoveEdges();
    EXPECT_EQ(Edges(h.graph), "");
    EXPECT_EQ(h['B']->InDegree(), 0);
    EXPECT_TRUE(h['A']->ContainedNodes.IsPresent());
    // Destroy goes further than RemoveEdges, which kept the member list: afterwards ContainedNodes
    // is absent, not just empty.
    h['A']->Destroy();
    EXPECT_FALSE(h['A']->ContainedNodes.IsPresent());
}

TEST(clsDepGraph, CopyTakesTheSubgraphOfTheGivenNodes) {
    auto g = Build("ABC", "AB AB BC");
    g['A']->ID = 10;
    g['B']->ID = 20;
    NodeList given;
    given.Add(g['A']);
    given.Add(g['B']);
    clsDepGraph copy = g.graph.Copy(given);
    EXPECT_EQ(Names(copy.Nodes), "A B");
    // The two parallel A>B edges become one in the copy, and B>C is left out because C was not
    // given.
    EXPECT_EQ(Edges(copy), "A>B");
    EXPECT_EQ(copy.Nodes.Item(u"10")->ID, 10);
    EXPECT_NE(copy.Nodes.Item(u"10"), g['A']);
    // CopyFlag must be down again on the source nodes once Copy returns.
    EXPECT_FALSE(g['A']->CopyFlag || g['B']->CopyFlag || g['C']->CopyFlag);

    // A second node of an ID already copied is skipped; its edges go to the first one's clone.
    g['C']->ID = 10;
    given.Add(g['C']);
    clsDepGraph second = g.graph.Copy(given);
    EXPECT_EQ(Names(second.Nodes), "A B");
    // C now shares ID 10 with A, so the source edge B>C arrives as B>A in the copy.
    EXPECT_EQ(Edges(second), "A>B B>A");
    // A and C both have ID 10 here; the one that stands first in Nodes is returned.
    EXPECT_EQ(g.graph.GetNodeByID(10), g['A']);
    EXPECT_EQ(g.graph.GetNodeByID(99), nullptr);
}

TEST(clsDepGraph, AddExistingNodeSkipsAKnownID) {
    clsDepGraph graph;
    NodeRef a = clsDepGraphNode::New(), b = clsDepGraphNode::New();
    a->ID = 5;
    b->ID = 5;
    // Nodes added this way are keyed by their ID as text. A second node with ID 5 is dropped
    // without an error, whereas AddNode raises 457 for a repeated key.
    graph.AddExistingNode(a);
    graph.AddExistingNode(b);
    EXPECT_EQ(graph.Nodes.Count(), 1);
    EXPECT_EQ(graph.Nodes.Item(u"5"), a);
}

TEST(clsDepGraphNode, CloneKeepsFieldsAndMembersButNoEdges) {
    auto g = Build("ABCG", "AB GC");
    NodeRef group = g['G'];
    group->ID = 7;
    group->Caption = u"Group";
    group->GotoDestination = u"Module1";
    group->IsCall = true;
    group->flag = true;
    group->Style = 3;
    group->Cluster = 4;
    group->TempValue = 1.5f;
    g['A']->ID = 11;
    g['B']->ID = 12;
    group->ContainedNodes.Add(g['A']);
    group->ContainedNodes.Add(g['B']);

    NodeRef clone = group->Clone();
    EXPECT_EQ(clone->ID, 7);
    EXPECT_EQ(clone->Name, u"G");
    EXPECT_EQ(clone->Caption, u"Group");
    EXPECT_EQ(clone->GotoDestination, u"Module1");
    EXPECT_TRUE(clone->IsCall && clone->flag);
    EXPECT_EQ(clone->Style, 3);
    // Cluster and TempValue start again from zero, unlike Style, flag and the texts, which are
    // carried over.
    EXPECT_EQ(clone->Cluster, 0);
    EXPECT_EQ(clone->TempValue, 0.0f);
    EXPECT_EQ(clone->OutDegree(), 0);
    EXPECT_EQ(Names(clone->ContainedNodes), "A B");
    // Members are cloned too and keyed by their ID as text, so key 11 finds a new node and not A
    // itself.
    EXPECT_NE(clone->ContainedNodes.Item(u"11"), g['A']);
    EXPECT_EQ(clone->ContainedNodes.Item(u"12")->OutDegree(), 0);
    EXPECT_EQ(clone->GetContainedNodeByID(12), clone->ContainedNodes.Item(2));
    EXPECT_EQ(clone->GetContainedNodeByID(13), nullptr);
    EXPECT_EQ(clone->DisplayName(), u"G: A B");

    // Since the IDs become keys in the clone, two members with the same ID make Clone fail; member
    // IDs must be unique beforehand.
    g['B']->ID = 11;
    EXPECT_EQ(ErrorNumber([&] { group->Clone(); }), 457);
}

TEST(clsDepGraphNode, MembersAndDisplayNames) {
    auto g = Build("ABCGH", "");
    g['G']->ContainedNodes.Add(g['A']);
    g['G']->ContainedNodes.Add(g['B']);
    g['G']->ContainedNodes.Add(g['A']);
    g['H']->ContainedNodes.Add(g['G']);
    g['H']->ContainedNodes.Add(g['C']);
    // Names nest: G expands to "G: A B A" inside H before C follows, and a member that stands
    // twice is written twice.
    EXPECT_EQ(g['H']->DisplayName(), u"H: G: A B A C");
    EXPECT_TRUE(g['G']->ContainsNode(g['B'].get()));
    EXPECT_FALSE(g['G']->ContainsNode(g['C'].get()));
    // Only the first of the two A entries goes, which leaves B before the remaining A.
    g['G']->RemoveContainedNode(g['A'].get());
    EXPECT_EQ(Names(g['G']->ContainedNodes), "B A");
    // With an absent member list, removal does nothing, the membership test is false and the
    // display name loses its colon.
    g['G']->ContainedNodes = NodeList::Absent();
    g['G']->RemoveContainedNode(g['B'].get());
    EXPECT_FALSE(g['G']->ContainsNode(g['B'].get()));
    EXPECT_EQ(g['G']->DisplayName(), u"G");
}

TEST(clsDepGraphNode, CompareEdges) {
    auto g = Build("ABCDEF", "AC BC DA DB AE");
    struct Case {
        char one, other;
        bool same;
    } cases[] = {
        {'A', 'B', false},  // A has one more target
        {'E', 'E', true},
        {'F', 'F', false},  // no edges at all
        {'C', 'C', true},
    };
    // A node without edges does not even match itself, so a true result also means that there were
    // edges to compare.
    for (const Case& c : cases) EXPECT_EQ(g[c.one]->CompareEdges(*g[c.other]), c.same) << c.one << c.other;
    auto h = Build("ABCD", "AC BC DA DB");
    // A and B both lead to C and are both reached from D, so they match; D has other neighbours.
    EXPECT_TRUE(h['A']->CompareEdges(*h['B']));
    EXPECT_FALSE(h['A']->CompareEdges(*h['D']));
}

TEST(clsDepGraph, ReleaseLeavesSurvivingNodesWithoutEdges) {
    NodeRef kept;
    {
        // The nodes form a cycle of shared references, which would keep them all alive if
        // releasing the graph did not clear their lists. The inner scope ends the graph while kept
        // still holds B.
        auto g = Build("ABC", "AB BC CA");
        kept = g['B'];
        kept->ContainedNodes.Add(g['C']);
        EXPECT_EQ(kept->DisplayName(), u"B: C");
    }
    EXPECT_FALSE(kept->EdgeTo.IsPresent() || kept->EdgeFrom.IsPresent() || kept->ContainedNodes.IsPresent());
    EXPECT_EQ(kept->InDegree(), 0);
    EXPECT_EQ(kept->OutDegree(), 0);
    EXPECT_EQ(kept->DisplayName(), u"B");
    // Adding to an absent list is an error.
    EXPECT_EQ(ErrorNumber([&] { kept->AddEdgeTo(kept); }), 91);

    // A moved graph is released once, by its new owner.
    clsDepGraph target;
    {
        auto g = Build("AB", "AB");
        kept = g['A'];
        target = std::move(g.graph);
        EXPECT_EQ(g.graph.Nodes.Count(), 0);
    }
    // The emptied source graph has gone out of scope by now, and A's edge is still there because
    // target owns the nodes.
    EXPECT_EQ(kept->OutDegree(), 1);
    // Assigning over a graph releases the nodes it held, so A loses its edge although kept keeps
    // the node itself alive.
    target = clsDepGraph();
    EXPECT_EQ(kept->OutDegree(), 0);
}

}  // namespace
}  // namespace codrovan
