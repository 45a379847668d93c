// Graphs of a million nodes or edges: paths as long as the graph must not exhaust the stack, and
// the groups must be right. The expected groups of the random graph come from an independent
// algorithm (Kosaraju's, two passes over the edges).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "tables/depgraph/clsDepGraph.h"

namespace codrovan {
namespace {

constexpr std::int32_t kMillion = 1000000;

// Positions of a graph's nodes (0-based), found through their IDs 1..n.
std::size_t At(const clsDepGraphNode& node) {
    // Holds only for nodes added with an empty key, whose ID is their position; the expected
    // arrays are indexed the same way.
    return static_cast<std::size_t>(node.ID - 1);
}

TEST(LargeGraph, ChainOfAMillionNodes) {
    clsDepGraph graph;
    std::vector<NodeRef> nodes;
    nodes.reserve(kMillion);
    for (std::int32_t i = 0; i < kMillion; ++i) nodes.push_back(graph.AddNode(u""));
    // Node i leads to node i + 1, so the last node is the only one without an outgoing edge.
    for (std::int32_t i = 0; i + 1 < kMillion; ++i) graph.AddEdge(nodes[i], nodes[i + 1]);

    EXPECT_EQ(graph.CountConnectedComponents(), 1);
    EXPECT_EQ(nodes.back()->Cluster, 1);
    {
        // The end of the chain is completed first: group k holds node n - k + 1.
        clsDepGraph condensed = graph.StronglyConnected(false);
        // Stops the test on a wrong count, because the loop below reads items up to kMillion.
        ASSERT_EQ(condensed.Nodes.Count(), kMillion);
        bool right = true;
        // Ends at the first wrong group, so that a fault gives one message instead of a million.
        // Group 1 holds nodes[999999] and has no edge out; group 2 holds nodes[999998] and its one
        // edge leads to group 1.
        for (std::int32_t k = 1; k <= kMillion && right; ++k) {
            const NodeRef& group = condensed.Nodes.Item(k);
            right = group->ContainedNodes.Count() == 1 &&
                    group->ContainedNodes.Item(1) == nodes[kMillion - k] &&
                    group->OutDegree() == (k == 1 ? 0 : 1) && (k == 1 || group->EdgeTo.Item(1)->ID == k - 1);
            EXPECT_TRUE(right) << "group " << k;
        }
        EXPECT_EQ(condensed.CountEdges(), kMillion - 1);
    }
    // Without a cycle no group has two members, so nothing qualifies.
    EXPECT_EQ(graph.StronglyConnected(true).Nodes.Count(), 0);

    EXPECT_EQ(graph.CalculateDependencyLevels(false), kMillion);
    bool levels = true;
    // Levels count nodes down to the end of the chain: the last node has 1, the first 1000000.
    for (std::int32_t i = 0; i < kMillion && levels; ++i) levels = nodes[i]->Cluster == kMillion - i;
    EXPECT_TRUE(levels);
    // Asks for the variant meant for graphs without a cycle, so it has to run before the closing
    // edge is added below.
    EXPECT_EQ(graph.CalculateDependencyLevels(true), kMillion);
    EXPECT_EQ(nodes.front()->Cluster, kMillion);

    // Closed into one cycle, the chain is one group of a million members, the last visited
    // first.
    graph.AddEdge(nodes.back(), nodes.front());
    clsDepGraph strong = graph.StronglyConnected(true);
    ASSERT_EQ(strong.Nodes.Count(), 1);
    const NodeList& members = strong.Nodes.Item(1)->ContainedNodes;
    ASSERT_EQ(members.Count(), kMillion);
    EXPECT_EQ(members.Item(1), nodes.back());
    EXPECT_EQ(members.Item(kMillion), nodes.front());
    // The whole cycle is now a single group with no edge leaving it, hence level 1 for all its
    // members.
    EXPECT_EQ(graph.CalculateDependencyLevels(false), 1);
}

// The strongly connected groups of an adjacency list, as a group number per node.
std::vector<std::int32_t> KosarajuGroups(const std::vector<std::vector<std::int32_t>>& out) {
    const auto n = out.size();
    // The reversed edges, needed by the second pass.
    std::vector<std::vector<std::int32_t>> in(n);
    for (std::size_t v = 0; v < n; ++v)
        for (std::int32_t w : out[v]) in[static_cast<std::size_t>(w)].push_back(static_cast<std::int32_t>(v));
    std::vector<char> seen(n, 0);
    std::vector<std::int32_t> finishOrder;
    // Each entry is a node and the index of its next edge to follow, which replaces the recursion
    // of a depth-first walk.
    std::vector<std::pair<std::int32_t, std::size_t>> stack;
    for (std::size_t s = 0; s < n; ++s) {
        if (seen[s]) continue;
        seen[s] = 1;
        stack.push_back({static_cast<std::int32_t>(s), 0});
        while (!stack.empty()) {
            // These references point into the stack, so a push may invalidate them. The index is
            // therefore advanced before the push, and neither is used after it in the same round.
            auto& [v, next] = stack.back();
            const auto& targets = out[static_cast<std::size_t>(v)];
            if (next < targets.size()) {
                const std::int32_t w = targets[next++];
                if (!seen[static_cast<std::size_t>(w)]) {
                    seen[static_cast<std::size_t>(w)] = 1;
                    stack.push_back({w, 0});
                }
            } else {
                // A node is recorded once all its edges are followed, and before the pop that ends
                // the life of v.
                finishOrder.push_back(v);
                stack.pop_back();
            }
        }
    }
    // -1 means not yet assigned and doubles as the visited mark of the second pass.
    std::vector<std::int32_t> group(n, -1);
    std::int32_t groups = 0;
    std::vector<std::int32_t> work;
    // Starting from the node finished last, the reversed edges reach only its own group or groups
    // already numbered. For the single edge 0 to 1 the finish order is 1, 0: node 0 becomes group
    // 0, then node 1 finds its source already numbered and becomes group 1.
    for (auto it = finishOrder.rbegin(); it != finishOrder.rend(); ++it) {
        if (group[static_cast<std::size_t>(*it)] >= 0) continue;
        group[static_cast<std::size_t>(*it)] = groups;
        work.push_back(*it);
        while (!work.empty()) {
            const std::int32_t v = work.back();
            work.pop_back();
            for (std::int32_t w : in[static_cast<std::size_t>(v)])
                if (group[static_cast<std::size_t>(w)] < 0) {
                    group[static_cast<std::size_t>(w)] = groups;
                    work.push_back(w);
                }
        }
        ++groups;
    }
    return group;
}

std::int32_t Find(std::vector<std::int32_t>& parent, std::int32_t v) {
    while (parent[static_cast<std::size_t>(v)] != v) {
        // Points the node at its grandparent while climbing, which shortens later searches. With 0
        // under 1, 1 under 2 and 2 under the root 3, Find(0) leaves 0 under 2 and returns 3.
        parent[static_cast<std::size_t>(v)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(v)])];
        v = parent[static_cast<std::size_t>(v)];
    }
    return v;
}

TEST(LargeGraph, RandomGraphOfAMillionEdges) {
    constexpr std::int32_t kNodes = 400000;
    // The fixed seed repeats the engine's sequence, but the distribution may differ between
    // standard libraries, so the expected results are computed and not written as constants.
    std::mt19937_64 random(1000000);
    std::uniform_int_distribution<std::int32_t> pick(0, kNodes - 1);
    clsDepGraph graph;
    std::vector<NodeRef> nodes;
    nodes.reserve(kNodes);
    for (std::int32_t i = 0; i < kNodes; ++i) nodes.push_back(graph.AddNode(u""));
    std::vector<std::vector<std::int32_t>> out(kNodes);
    std::vector<std::int32_t> parent(kNodes);
    std::iota(parent.begin(), parent.end(), 0);
    for (std::int32_t e = 0; e < kMillion; ++e) {
        // The two ends may coincide and a pair may come up again, so self-edges and parallel edges
        // are covered too.
        const std::int32_t a = pick(random), b = pick(random);
        graph.AddEdge(nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)]);
        out[static_cast<std::size_t>(a)].push_back(b);
        // Hangs one root under the other, ignoring the direction of the edge; when both ends
        // already share a root this changes nothing.
        parent[static_cast<std::size_t>(Find(parent, a))] = Find(parent, b);
    }

    std::int32_t components = 0;
    // Only a root is its own parent, and there is one root per component.
    for (std::int32_t v = 0; v < kNodes; ++v) components += Find(parent, v) == v;
    EXPECT_EQ(graph.CountConnectedComponents(), components);
    // Two nodes share a component number exactly when they share a root.
    std::unordered_map<std::int32_t, std::int32_t> clusterOfRoot;
    bool sameComponents = true;
    for (std::int32_t v = 0; v < kNodes && sameComponents; ++v) {
        // An entry already present is kept, so the comparison is with the number of the first node
        // met under that root.
        auto [it, added] =
            clusterOfRoot.emplace(Find(parent, v), nodes[static_cast<std::size_t>(v)]->Cluster);
        sameComponents = it->second == nodes[static_cast<std::size_t>(v)]->Cluster;
    }
    EXPECT_TRUE(sameComponents);
    EXPECT_EQ(clusterOfRoot.size(), static_cast<std::size_t>(components));

    const std::vector<std::int32_t> expected = KosarajuGroups(out);
    // Group numbers run from 0 without gaps, so the highest plus one is their count.
    const std::int32_t expectedGroups = *std::max_element(expected.begin(), expected.end()) + 1;
    // 0 stands for no group yet, which works because the condensed graph numbers its groups from
    // 1.
    std::vector<std::int32_t> groupOf(kNodes, 0);
    {
        clsDepGraph condensed = graph.StronglyConnected(false);
        ASSERT_EQ(condensed.Nodes.Count(), expectedGroups);
        // Each group is one of Kosaraju's, and every node is in exactly one group.
        std::vector<std::int32_t> groupOfExpected(static_cast<std::size_t>(expectedGroups), 0);
        bool same = true;
        for (const NodeRef& group : condensed.Nodes)
            for (const NodeRef& member : group->ContainedNodes) {
                auto& seen = groupOfExpected[static_cast<std::size_t>(expected[At(*member)])];
                // Both marks are tested before they are set below: a member already placed fails,
                // and so does one of Kosaraju's groups spread over two group nodes.
                same = same && groupOf[At(*member)] == 0 && (seen == 0 || seen == group->ID);
                seen = group->ID;
                groupOf[At(*member)] = group->ID;
            }
        EXPECT_TRUE(same);
        EXPECT_EQ(std::count(groupOf.begin(), groupOf.end(), 0), 0);
        // Condensed edges lead from a later group to an earlier one, once per pair.
        std::int64_t edges = 0;
        bool downhill = true;
        for (const NodeRef& group : condensed.Nodes) {
            std::vector<std::int32_t> targets;
            for (const NodeRef& target : group->EdgeTo) targets.push_back(target->ID);
            // The strict comparison also rules out an edge from a group to itself.
            downhill = downhill && std::all_of(targets.begin(), targets.end(),
                                               [&](std::int32_t t) { return t < group->ID; });
            std::sort(targets.begin(), targets.end());
            downhill = downhill && std::adjacent_find(targets.begin(), targets.end()) == targets.end();
            edges += static_cast<std::int64_t>(targets.size());
        }
        EXPECT_TRUE(downhill);
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        for (std::int32_t v = 0; v < kNodes; ++v)
            for (std::int32_t w : out[static_cast<std::size_t>(v)])
                if (groupOf[static_cast<std::size_t>(v)] != groupOf[static_cast<std::size_t>(w)])
                    pairs.emplace_back(groupOf[static_cast<std::size_t>(v)],
                                       groupOf[static_cast<std::size_t>(w)]);
        std::sort(pairs.begin(), pairs.end());
        // The expected count is the number of distinct ordered pairs: (5,2), (5,2), (7,2) give 2
        // edges.
        EXPECT_EQ(edges, std::unique(pairs.begin(), pairs.end()) - pairs.begin());
    }

    // Levels: a group without edges to other groups has level 1, any other group one more than
    // its highest target group, and every member has its group's level. These equations hold
    // for the longest-path levels alone.
    const std::int32_t highest = graph.CalculateDependencyLevels(false);
    // Indexed by group ID, leaving place 0 unused; 1 is the level of a group with no edge out.
    std::vector<std::int32_t> groupLevel(static_cast<std::size_t>(expectedGroups) + 1, 1);
    for (std::int32_t v = 0; v < kNodes; ++v)
        for (std::int32_t w : out[static_cast<std::size_t>(v)]) {
            const auto from = static_cast<std::size_t>(groupOf[static_cast<std::size_t>(v)]);
            // Edges inside a group are skipped, since they would demand a level above the group's
            // own. Targets at levels 1 and 4 give 5.
            if (static_cast<std::int32_t>(from) != groupOf[static_cast<std::size_t>(w)])
                groupLevel[from] =
                    std::max(groupLevel[from], nodes[static_cast<std::size_t>(w)]->Cluster + 1);
        }
    bool consistent = true;
    std::int32_t top = 0;
    for (std::int32_t v = 0; v < kNodes; ++v) {
        const std::int32_t level = nodes[static_cast<std::size_t>(v)]->Cluster;
        consistent =
            consistent && level == groupLevel[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(v)])];
        top = std::max(top, level);
    }
    EXPECT_TRUE(consistent);
    EXPECT_EQ(highest, top);
}

}  // namespace
}  // namespace codrovan
