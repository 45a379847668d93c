#pragma once
// A directed graph: the keyed, ordered list of its nodes and the operations that build, query,
// copy and take apart the graph, with the graph algorithms (weakly connected components,
// strongly connected groups and the condensed graph, dependency levels, compression of
// single-entry regions and of group nodes).
//
// A graph is a value that can be moved but not copied. When it goes, its release step makes the
// three lists of each of its nodes absent, which breaks the reference cycles between neighbours;
// a node that something else still holds survives without edges.
//
// The walks that follow paths (components, strongly connected groups, entry regions) use
// explicit stacks instead of recursion, so that a path as long as the graph (a chain of a
// million calls) cannot exhaust the thread's stack; they visit the nodes in the same order as
// the depth-first recursion would.
#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/depgraph/NodeList.h"
#include "tables/depgraph/clsDepGraphNode.h"

namespace codrovan {

class clsDepGraph {
  public:
    clsDepGraph() = default;
    ~clsDepGraph();
    clsDepGraph(const clsDepGraph&) = delete;
    clsDepGraph& operator=(const clsDepGraph&) = delete;
    clsDepGraph(clsDepGraph&& other) noexcept;
    clsDepGraph& operator=(clsDepGraph&& other) noexcept;

    // The nodes in insertion order, each under the key given to AddNode (none for an empty key)
    // or under its ID as decimal text (AddExistingNode).
    NodeList Nodes;

    // Numbers the weakly connected components 1, 2, ... in the order of their first node and
    // writes each node's number into its Cluster; returns how many there are (0 when empty).
    std::int32_t CountConnectedComponents();
    // The number of edges; a pair of opposite edges counts once in the undirected count.
    std::int32_t CountEdges() const;
    std::int32_t CountEdgesUndirected() const;
    // Adds the reverse of every edge that has none.
    void MakeBiDirectional();
    // Writes each node's dependency level into Cluster: the number of nodes (with
    // isStronglyConnected false: of strongly connected groups) on the longest path from it to a
    // node without outgoing edges. Returns the highest level, 0 when no node lacks outgoing
    // edges. isStronglyConnected true says the graph has no cycle; it also clears every flag. A
    // node that reaches no node without outgoing edges gets 0, and so, with isStronglyConnected
    // true, does a node on or behind a cycle, whose level would have no bound.
    std::int32_t CalculateDependencyLevels(bool isStronglyConnected);
    // A new graph of group nodes, one per strongly connected group (with strongNodesOnly true,
    // only groups of two or more nodes, and no edges), numbered in the order the groups are
    // completed, each holding its members (this graph's nodes) in ContainedNodes; with
    // strongNodesOnly false, the condensed graph with one edge per joined pair of groups. A node
    // outside the graph that an edge leads to joins the groups when its ID lies within the
    // range of the graph's IDs; beyond it the call fails with error 9.
    clsDepGraph StronglyConnected(bool strongNodesOnly) const;

    // Creates a node and appends it, under the key when it is not empty. Its ID is the key's
    // number when the key begins with a digit (a key that is not a whole decimal number: error
    // 13, beyond 32 bits: error 6), otherwise its position; its Name is its position as text.
    // On an error no node is added.
    NodeRef AddNode(std::u16string_view key);
    // Appends the node itself under its ID text, unless a node of that ID is in the graph.
    void AddExistingNode(const NodeRef& node);
    // Adds the edge on both sides; no test for an existing edge; the nodes need not belong to
    // this graph.
    void AddEdge(const NodeRef& nodeFrom, const NodeRef& nodeTo);
    // The same between the nodes stored under two keys (a key not in the graph: error 5).
    void AddEdgeKey(std::u16string_view keyFrom, std::u16string_view keyTo);
    // As AddEdgeKey, but nothing when the edge is there already.
    void AddEdgeKeyNoDuplicate(std::u16string_view keyFrom, std::u16string_view keyTo);
    // Disconnects the node (Destroy) and removes its first entry from Nodes, if it has one.
    void RemoveNode(const NodeRef& nodeToRemove);
    // Merges each region of plain group nodes (one member or none) that can be entered only
    // through its first node into one node. Made for a condensed graph.
    void Compress1Entry();
    // The first node with the ID; null when there is none.
    NodeRef GetNodeByID(std::int32_t id) const;
    // Merges the members of every group node of two or more members into the first member.
    void CompressGroups();
    // A new graph of one group and its surroundings: a clone of the group node under the key
    // "Central" with its member clones wired to each other and to one clone of each outside
    // neighbour (keyed by ID text).
    clsDepGraph MakeGroupNodeGraph(const NodeRef& centralNode) const;
    // A new graph of clones of the given nodes (one per distinct ID, keyed by ID text) with one
    // edge for each ordered pair of them joined in this graph.
    clsDepGraph Copy(const NodeList& nodes) const;

  private:
    void ReleaseNodes();

    // Nodes that only this graph holds outside Nodes and that have edges: the member clones of
    // a group-node graph, wired to each other. The release step disconnects them too, or their
    // references to each other would keep them alive for ever.
    std::vector<NodeRef> memberClones_;
};

}  // namespace codrovan
