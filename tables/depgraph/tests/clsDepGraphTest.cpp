// Components, strongly connected groups, dependency levels and compression.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "platform/VBError.h"
#include "tables/depgraph/clsDepGraph.h"
#include "tables/depgraph/tests/GraphBuilder.h"

namespace codrovan {
namespace {

using testing::Build;
using testing::Clusters;
using testing::Edges;
using testing::Groups;
using testing::Names;

struct GraphCase {
    const char* nodes;
    const char* edges;
    int components;
    const char* componentClusters;
    const char* groups;          // StronglyConnected(false), "|" between groups
    const char* condensedEdges;  // between group numbers
    const char* strongGroups;    // StronglyConnected(true)
    int highestLevel;
    const char* levels;  // CalculateDependencyLevels(false)
};

const GraphCase kGraphs[] = {
    {"", "", 0, "", "", "", "", 0, ""},
    {"ABC", "CB", 2, "1 2 2", "A|B|C", "3>2", "", 2, "1 1 2"},
    {"ABCD", "AB BC CA CD", 1, "1 1 1 1", "D|C B A", "2>1", "C B A", 2, "2 2 2 1"},
    {"ABC", "AB BC AC", 1, "1 1 1", "C|B|A", "2>1 3>2 3>1", "", 3, "3 2 1"},
    {"ABC", "AB BA BC", 1, "1 1 1", "C|B A", "2>1", "B A", 2, "2 2 1"},
    // A self-edge makes no group and no condensed edge; the node is a level of its own.
    {"AB", "AA", 2, "1 2", "A|B", "", "", 1, "1 1"},
    {"AB", "AA AB", 1, "1 1", "B|A", "2>1", "", 2, "2 1"},
    // Parallel edges give one condensed edge.
    {"ABC", "AB AB BC CB", 1, "1 1 1", "C B|A", "2>1", "C B", 2, "2 1 1"},
    {"ABCDEF", "AB BA BC CD DC FA", 2, "1 1 1 1 2 1", "D C|B A|E|F", "2>1 4>2", "D C|B A", 3, "2 2 1 1 1 3"},
    // Components spread over incoming edges too: D joins A's component through C.
    {"ABCD", "AB CB DC", 1, "1 1 1 1", "B|A|C|D", "2>1 3>1 4>3", "", 3, "2 1 2 3"},
};

TEST(clsDepGraph, ComponentsGroupsAndLevelsOfSmallGraphs) {
    for (const GraphCase& c : kGraphs) {
        SCOPED_TRACE(std::string(c.nodes) + ": " + c.edges);
        auto g = Build(c.nodes, c.edges);
        const std::string edges = Edges(g.graph);
        EXPECT_EQ(g.graph.CountConnectedComponents(), c.components);
        EXPECT_EQ(Clusters(g.graph), c.componentClusters);

        clsDepGraph condensed = g.graph.StronglyConnected(false);
        EXPECT_EQ(Groups(condensed), c.groups);
        EXPECT_EQ(Edges(condensed), c.condensedEdges);
        for (std::int32_t i = 1; i <= condensed.Nodes.Count(); ++i) {
            const NodeRef& group = condensed.Nodes.Item(i);
            EXPECT_EQ(group->ID, i);
            EXPECT_TRUE(group->Caption.empty());
        }
        clsDepGraph strong = g.graph.StronglyConnected(true);
        EXPECT_EQ(Groups(strong), c.strongGroups);
        EXPECT_EQ(strong.CountEdges(), 0);

        for (const auto& entry : g.node) entry.second->flag = true;
        EXPECT_EQ(g.graph.CalculateDependencyLevels(false), c.highestLevel);
        EXPECT_EQ(Clusters(g.graph), c.levels);
        for (const auto& entry : g.node) EXPECT_TRUE(entry.second->flag);
        EXPECT_EQ(Edges(g.graph), edges);
    }
}

TEST(clsDepGraph, LevelsOfAGraphWithoutCyclesClearFlags) {
    auto g = Build("ABC", "");
    for (const auto& entry : g.node) entry.second->flag = true;
    EXPECT_EQ(g.graph.CalculateDependencyLevels(true), 1);
    EXPECT_EQ(Clusters(g.graph), "1 1 1");
    for (const auto& entry : g.node) EXPECT_FALSE(entry.second->flag);
    EXPECT_EQ(clsDepGraph().CalculateDependencyLevels(true), 0);
}

TEST(clsDepGraph, LevelsWithoutCyclesEndOnAGraphThatHasOne) {
    // Rounds of raising sources would never end where a cycle reaches a node without outgoing
    // edges; the nodes on the cycle and behind it get no level.
    struct Case {
        const char* nodes;
        const char* edges;
        int highest;
        const char* levels;
    } cases[] = {
        {"ABC", "AB BA BC", 1, "0 0 1"},
        {"AB", "AA AB", 1, "0 1"},
        {"DABCE", "DA AB BA BC DE", 1, "0 0 0 1 1"},
        // A cycle that reaches no end stays at 0, as the rounds leave it.
        {"ABC", "AB BA", 1, "0 0 1"},
        {"AB", "AB BA", 0, "0 0"},
    };
    for (const Case& c : cases) {
        auto g = Build(c.nodes, c.edges);
        EXPECT_EQ(g.graph.CalculateDependencyLevels(true), c.highest) << c.edges;
        EXPECT_EQ(Clusters(g.graph), c.levels) << c.edges;
    }
}

TEST(clsDepGraph, StronglyConnectedNumbersNodesOutsideTheGraphWithinTheIDRange) {
    auto g = Build("ABC", "");
    g['C']->ID = 10;
    NodeRef outside = clsDepGraphNode::New();
    outside->Name = std::u16string(1, u'X');
    outside->ID = 5;
    g.graph.AddEdge(g['A'], outside);
    g.graph.AddEdge(outside, g['A']);
    EXPECT_EQ(Groups(g.graph.StronglyConnected(false)), "X A|B|C");
    EXPECT_EQ(g.graph.CalculateDependencyLevels(false), 1);
    EXPECT_EQ(outside->Cluster, 1);

    // Beyond the graph's IDs the node cannot be numbered.
    outside->ID = 11;
    try {
        g.graph.StronglyConnected(false);
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 9);
    }
    outside->RemoveEdges();

    // Two nodes that share an ID are still two nodes.
    auto twins = Build("ABC", "AB BA BC");
    twins['B']->ID = 1;
    EXPECT_EQ(Groups(twins.graph.StronglyConnected(false)), "C|B A");
}

TEST(clsDepGraph, CompressGroupsMergesMembersIntoTheFirst) {
    auto g = Build("pqrXY", "Xp Xq qr rY pY");
    clsDepGraph groups;
    NodeRef group = groups.AddNode(u""), single = groups.AddNode(u""), ordinary = groups.AddNode(u"");
    for (char name : std::string("pqr")) group->ContainedNodes.Add(g[name]);
    single->ContainedNodes.Add(g['X']);
    groups.CompressGroups();

    EXPECT_EQ(g['p']->Name, u"p\\nr\\nq");
    ASSERT_EQ(group->ContainedNodes.Count(), 1);
    EXPECT_EQ(group->ContainedNodes.Item(1), g['p']);
    EXPECT_EQ(Edges(g.graph), "p\\nr\\nq>Y X>p\\nr\\nq");
    EXPECT_EQ(g['X']->OutDegree(), 1);
    EXPECT_EQ(g['Y']->InDegree(), 1);
    for (char name : std::string("qr")) {
        EXPECT_EQ(g[name]->InDegree() + g[name]->OutDegree(), 0);
        EXPECT_FALSE(g[name]->ContainedNodes.IsPresent());
    }
    EXPECT_EQ(Names(single->ContainedNodes), "X");
    EXPECT_EQ(ordinary->ContainedNodes.Count(), 0);
    EXPECT_EQ(Names(g.graph.Nodes), "p\\nr\\nq q r X Y");  // merged-away members stay in their graph
}

TEST(clsDepGraph, Compress1EntryMergesSingleEntryRegions) {
    auto g = Build("ABC", "AB BC");
    clsDepGraph condensed = g.graph.StronglyConnected(false);
    ASSERT_EQ(Groups(condensed), "C|B|A");
    condensed.Compress1Entry();
    ASSERT_EQ(condensed.Nodes.Count(), 1);
    EXPECT_EQ(condensed.Nodes.Item(1)->ContainedNodes.Count(), 1);
    EXPECT_EQ(condensed.Nodes.Item(1)->ContainedNodes.Item(1), g['A']);
    EXPECT_EQ(g['A']->Name, u"A\\nB\\nC");
    EXPECT_EQ(Edges(g.graph), "");
    EXPECT_EQ(g['B']->ContainedNodes.IsPresent(), false);

    // A region grows depth first: from e through a to x (whose sources e and a are both in
    // the region by then) before e's next target c. The merged names give the member order
    // e, a, x, c: the first member, then the others from the last.
    auto h = Build("eacx", "ea ec ex ax");
    clsDepGraph hc = h.graph.StronglyConnected(false);
    ASSERT_EQ(Groups(hc), "x|a|c|e");
    hc.Compress1Entry();
    ASSERT_EQ(hc.Nodes.Count(), 1);
    EXPECT_EQ(h['e']->Name, u"e\\nc\\nx\\na");

    // Nodes that can be entered from two places stay apart; an ordinary node is not plain.
    auto k = Build("abcd", "ab ac bd cd");
    clsDepGraph kc = k.graph.StronglyConnected(false);
    ASSERT_EQ(Groups(kc), "d|b|c|a");
    kc.Compress1Entry();
    EXPECT_EQ(Groups(kc), "a\\nd\\nc\\nb");
    auto plain = Build("ab", "ab");
    plain.graph.Compress1Entry();
    EXPECT_EQ(Edges(plain.graph), "a>b");
}

TEST(clsDepGraph, Compress1EntryKeepsEdgesToTheOutside) {
    // c can only be entered through b, d also through a: b's region takes c and keeps the
    // edge to d, then a's region takes the merged b and d.
    auto g = Build("abcd", "ab bc cd ad");
    clsDepGraph condensed = g.graph.StronglyConnected(false);
    ASSERT_EQ(Groups(condensed), "d|c|b|a");
    condensed.Compress1Entry();
    EXPECT_EQ(Groups(condensed), "a\\nd\\nb\\nc");
}

TEST(clsDepGraph, MakeGroupNodeGraphWiresMembersToOneCloneOfEachNeighbour) {
    auto g = Build("ABCNS", "AN BN AB SC");
    const std::map<char, int> ids{{'A', 10}, {'B', 11}, {'C', 13}, {'N', 12}, {'S', 14}};
    for (const auto& [name, id] : ids) g[name]->ID = id;
    clsDepGraph groups;
    NodeRef group = groups.AddNode(u"");
    for (char name : std::string("ABC")) group->ContainedNodes.Add(g[name]);
    // The group's number equals N's ID: N must still get one clone of its own.
    group->ID = 12;

    clsDepGraph h = groups.MakeGroupNodeGraph(group);
    ASSERT_EQ(Names(h.Nodes), "1 N");
    const NodeRef& central = h.Nodes.Item(u"Central");
    EXPECT_EQ(central->ID, 12);
    EXPECT_EQ(central->OutDegree() + central->InDegree(), 0);
    const NodeRef& n = h.Nodes.Item(u"12");
    EXPECT_NE(n, g['N']);
    EXPECT_EQ(n->InDegree(), 2);
    const NodeRef& a = central->ContainedNodes.Item(u"10");
    EXPECT_EQ(Names(a->EdgeTo), "N B");
    EXPECT_EQ(Names(central->ContainedNodes.Item(u"11")->EdgeFrom), "A");
    // C has no outgoing edges: its edge from S is left out.
    EXPECT_EQ(central->ContainedNodes.Item(u"13")->InDegree(), 0);
    EXPECT_FALSE(h.Nodes.Exists(u"14"));
    // The source graph is unchanged.
    EXPECT_EQ(Edges(g.graph), "A>N A>B B>N S>C");

    // The member clones, wired to each other, go with the graph.
    std::weak_ptr<clsDepGraphNode> memberClone = a;
    h = clsDepGraph();
    EXPECT_TRUE(memberClone.expired());
}

// The algorithms as the recursive steps describe them, to compare the explicit-stack versions
// with on many small graphs: same groups, same member order, same edge order.
struct StrongReference {
    std::vector<std::vector<clsDepGraphNode*>> groups;
    std::vector<std::pair<int, int>> edges;  // group positions, in the order they are added
};

StrongReference RecursiveStrong(const clsDepGraph& graph, bool strongNodesOnly) {
    StrongReference result;
    std::map<std::int32_t, std::int64_t> visit;
    std::int64_t highest = 0;
    for (const NodeRef& node : graph.Nodes) highest = std::max<std::int64_t>(highest, node->ID);
    const std::int64_t finished = highest + 2;
    std::vector<clsDepGraphNode*> stack;
    std::int64_t counter = 0;
    std::function<std::int64_t(clsDepGraphNode*)> visitStrong = [&](clsDepGraphNode* v) {
        visit[v->ID] = ++counter;
        std::int64_t low = counter;
        stack.push_back(v);
        for (const NodeRef& w : v->EdgeTo) {
            if (w.get() == v) continue;
            const std::int64_t candidate = visit[w->ID] != 0 ? visit[w->ID] : visitStrong(w.get());
            low = std::min(low, candidate);
        }
        if (low != visit[v->ID]) return low;
        if (strongNodesOnly && stack.back() == v) {
            stack.pop_back();
            visit[v->ID] = finished;
            return low;
        }
        result.groups.emplace_back();
        clsDepGraphNode* x;
        do {
            x = stack.back();
            stack.pop_back();
            result.groups.back().push_back(x);
            visit[x->ID] = finished;
        } while (x != v);
        return low;
    };
    for (const NodeRef& node : graph.Nodes)
        if (visit[node->ID] == 0) visitStrong(node.get());
    if (!strongNodesOnly) {
        std::map<const clsDepGraphNode*, int> groupOf;
        for (std::size_t g = 0; g < result.groups.size(); ++g)
            for (auto* member : result.groups[g]) groupOf[member] = static_cast<int>(g);
        for (const NodeRef& node : graph.Nodes)
            for (const NodeRef& target : node->EdgeTo) {
                std::pair<int, int> edge{groupOf[node.get()], groupOf[target.get()]};
                if (edge.first != edge.second &&
                    std::find(result.edges.begin(), result.edges.end(), edge) == result.edges.end())
                    result.edges.push_back(edge);
            }
    }
    return result;
}

std::int32_t RecursiveComponents(clsDepGraph& graph) {
    for (const NodeRef& node : graph.Nodes) node->Cluster = 0;
    std::function<void(clsDepGraphNode*)> spread = [&](clsDepGraphNode* n) {
        for (const NodeRef& t : n->EdgeTo)
            if (t->Cluster == 0) {
                t->Cluster = n->Cluster;
                spread(t.get());
            }
        for (const NodeRef& s : n->EdgeFrom)
            if (s->Cluster == 0) {
                s->Cluster = n->Cluster;
                spread(s.get());
            }
    };
    std::int32_t counter = 0;
    for (const NodeRef& node : graph.Nodes)
        if (node->Cluster == 0) {
            node->Cluster = ++counter;
            spread(node.get());
        }
    return counter;
}

// Rounds of raising the sources of the nodes of the previous level, as the levels are
// defined; only for graphs without cycles.
std::int32_t LevelsByRounds(clsDepGraph& graph) {
    std::int32_t result = 0;
    for (const NodeRef& node : graph.Nodes) {
        node->Cluster = node->OutDegree() == 0 ? 1 : 0;
        if (node->Cluster == 1) result = 1;
        node->flag = false;
    }
    for (std::int32_t i = 2;; ++i) {
        bool set = false;
        for (const NodeRef& node : graph.Nodes)
            if (node->Cluster == i - 1)
                for (const NodeRef& source : node->EdgeFrom) {
                    source->Cluster = i;
                    set = true;
                }
        if (!set) break;
        result = i;
    }
    return result;
}

TEST(clsDepGraph, ExplicitStacksVisitAsTheRecursionDoes) {
    std::mt19937 random(27);
    for (int round = 0; round < 400; ++round) {
        const int nodes = 1 + static_cast<int>(random() % 10);
        const int edges = static_cast<int>(random() % (3 * nodes + 1));
        clsDepGraph graph;
        std::vector<NodeRef> node;
        std::vector<std::int32_t> ids(3 * static_cast<std::size_t>(nodes));
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::int32_t>(i);
        std::shuffle(ids.begin(), ids.end(), random);
        for (int i = 0; i < nodes; ++i) {
            node.push_back(graph.AddNode(u""));
            node.back()->ID = ids[static_cast<std::size_t>(i)];  // unique, not from 1, 0 possible
        }
        for (int e = 0; e < edges; ++e) graph.AddEdge(node[random() % nodes], node[random() % nodes]);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + Edges(graph));

        // Components, also with a node outside the graph: spread through when its Cluster is
        // 0, a barrier otherwise.
        NodeRef outside = clsDepGraphNode::New();
        const std::int32_t outsideStart = round % 4 == 0 ? 0 : 7;
        outside->Cluster = outsideStart;
        if (round % 2 == 0) {
            graph.AddEdge(node[random() % nodes], outside);
            graph.AddEdge(outside, node[random() % nodes]);
        }
        const std::int32_t count = RecursiveComponents(graph);
        const std::string clusters = Clusters(graph);
        const std::int32_t outsideCluster = outside->Cluster;
        outside->Cluster = outsideStart;
        EXPECT_EQ(graph.CountConnectedComponents(), count);
        EXPECT_EQ(Clusters(graph), clusters);
        EXPECT_EQ(outside->Cluster, outsideCluster);
        outside->RemoveEdges();

        for (bool strongNodesOnly : {false, true}) {
            const StrongReference expected = RecursiveStrong(graph, strongNodesOnly);
            clsDepGraph result = graph.StronglyConnected(strongNodesOnly);
            ASSERT_EQ(static_cast<std::size_t>(result.Nodes.Count()), expected.groups.size());
            for (std::size_t g = 0; g < expected.groups.size(); ++g) {
                const NodeRef& group = result.Nodes.Item(static_cast<std::int32_t>(g + 1));
                std::vector<clsDepGraphNode*> members;
                for (const NodeRef& member : group->ContainedNodes) members.push_back(member.get());
                EXPECT_EQ(members, expected.groups[g]);
                std::vector<int> to, from;
                for (const auto& [a, b] : expected.edges) {
                    if (a == static_cast<int>(g)) to.push_back(b + 1);
                    if (b == static_cast<int>(g)) from.push_back(a + 1);
                }
                std::vector<int> actualTo, actualFrom;
                for (const NodeRef& t : group->EdgeTo) actualTo.push_back(t->ID);
                for (const NodeRef& s : group->EdgeFrom) actualFrom.push_back(s->ID);
                EXPECT_EQ(actualTo, to);
                EXPECT_EQ(actualFrom, from);
            }
        }

        // Levels of any graph: the rounds on the condensation, copied to the members.
        {
            clsDepGraph condensed = graph.StronglyConnected(false);
            const std::int32_t highest = LevelsByRounds(condensed);
            std::map<const clsDepGraphNode*, std::int32_t> expected;
            for (const NodeRef& group : condensed.Nodes)
                for (const NodeRef& member : group->ContainedNodes) expected[member.get()] = group->Cluster;
            EXPECT_EQ(graph.CalculateDependencyLevels(false), highest);
            for (const NodeRef& n : graph.Nodes) EXPECT_EQ(n->Cluster, expected[n.get()]);
        }

        // Levels of a graph without cycles, with parallel edges, and with a source outside the
        // graph (it gets a level but passes nothing on).
        clsDepGraph acyclic;
        std::vector<NodeRef> an;
        for (int i = 0; i < nodes; ++i) an.push_back(acyclic.AddNode(u""));
        for (int e = 0; e < edges; ++e) {
            int a = static_cast<int>(random() % nodes), b = static_cast<int>(random() % nodes);
            if (a == b) continue;
            acyclic.AddEdge(an[std::max(a, b)], an[std::min(a, b)]);
        }
        std::shuffle(an.begin(), an.end(), random);
        NodeRef source = clsDepGraphNode::New();
        if (round % 3 == 0) acyclic.AddEdge(source, an.front());
        const std::int32_t highest = LevelsByRounds(acyclic);
        const std::string levels = Clusters(acyclic);
        const std::int32_t sourceLevel = source->Cluster;
        source->Cluster = 0;
        for (const NodeRef& n : an) n->flag = true;
        EXPECT_EQ(acyclic.CalculateDependencyLevels(true), highest);
        EXPECT_EQ(Clusters(acyclic), levels);
        EXPECT_EQ(source->Cluster, sourceLevel);
        for (const NodeRef& n : an) EXPECT_FALSE(n->flag);
        source->RemoveEdges();
    }
}

}  // namespace
}  // namespace codrovan
