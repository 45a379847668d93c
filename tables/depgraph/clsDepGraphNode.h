#pragma once
// A node of the directed graph. It keeps its own edges: EdgeTo holds the target of each outgoing
// edge and EdgeFrom the source of each incoming edge, parallel edges as repeated entries. The
// fields are public; the users read and write them directly.
//
// Two-sided operations keep the invariant that B stands in A's EdgeTo exactly as often as A
// stands in B's EdgeFrom; AddEdgeTo, AddEdgeFrom, RemoveEdgeTo and RemoveEdgeFrom touch one side
// only, and callers that use them keep it themselves.
//
// Nodes are shared (std::shared_ptr): neighbours refer to each other, so the references form
// cycles that Destroy and the release of a graph break. Create nodes with New().
#include <cstdint>
#include <memory>
#include <string>

#include "tables/depgraph/NodeList.h"

namespace codrovan {

class clsDepGraphNode : public std::enable_shared_from_this<clsDepGraphNode> {
    struct Token {};

  public:
    explicit clsDepGraphNode(Token) {}
    // A node with present, empty lists, empty texts, zero numbers and false marks.
    static NodeRef New();

    // The numbers and marks come first and the edge lists right after them, so that the graph
    // walks, which read a node's ID or Cluster and then its edges, touch one stretch of memory.
    std::int32_t ID = 0;
    // Component number, dependency level or a cluster number of the user's.
    std::int32_t Cluster = 0;
    std::int32_t Style = 0;
    float TempValue = 0;
    bool IsCall = false;
    // The user's mark; CalculateDependencyLevels(true) clears it.
    bool flag = false;
    // Set only while clsDepGraph::Copy runs.
    bool CopyFlag = false;
    NodeList EdgeTo;
    NodeList EdgeFrom;
    // The members of a group node; empty for an ordinary node.
    NodeList ContainedNodes;
    std::u16string Name;
    std::u16string Caption;
    // Carried and copied by Clone; the graph gives it no meaning.
    std::u16string GotoDestination;

    // One side of an edge: appends to EdgeTo (EdgeFrom) only.
    void AddEdgeTo(const NodeRef& destination);
    void AddEdgeFrom(const NodeRef& source);
    // The targets, in EdgeTo order, other than this node, that have an edge back to it; a target
    // reached by two parallel edges stands twice.
    NodeList Get2WayEdges() const;
    // Takes over the other node's edges (no self-edge, no second edge to the same neighbour),
    // then disconnects the other node. This node's fields and members stay as they are.
    void Join(const NodeRef& other);
    // Removes every edge at this node, on both sides.
    void RemoveEdges();
    // The degrees count list entries (parallel edges each); an absent list counts 0. Counts are
    // not limited to 16 bits.
    std::int32_t InDegree() const { return EdgeFrom.Count(); }
    std::int32_t OutDegree() const { return EdgeTo.Count(); }
    bool HasEdgeTo(const clsDepGraphNode* nodeTo) const { return EdgeTo.Contains(nodeTo); }
    // The same answer as HasEdgeTo, from whichever of the two lists is shorter.
    bool HasEdgeToFast(const clsDepGraphNode* nodeTo) const;
    bool HasEdgeFrom(const clsDepGraphNode* nodeFrom) const { return EdgeFrom.Contains(nodeFrom); }
    // The first target with one edge in, one edge out and an edge back to this node; null when
    // there is none.
    NodeRef HasTwoLevelLoop() const;
    // One side of an edge: removes every entry of the node from EdgeTo (EdgeFrom) only.
    void RemoveEdgeTo(const clsDepGraphNode* nodeTo) { EdgeTo.RemoveEvery(nodeTo); }
    void RemoveEdgeFrom(const clsDepGraphNode* nodeFrom) { EdgeFrom.RemoveEvery(nodeFrom); }
    // Removes the first member entry that is the node, only that one.
    void RemoveContainedNode(const clsDepGraphNode* nodeToRemove) {
        ContainedNodes.RemoveFirst(nodeToRemove);
    }
    // Disconnects the node for good: no edges, and the member list absent.
    void Destroy();
    // Name, and for a group ":" and each member's own DisplayName after a blank.
    std::u16string DisplayName() const;
    // True when this node has an edge, both nodes have the same degrees and every neighbour of
    // this node is a neighbour of the other on the same side.
    bool CompareEdges(const clsDepGraphNode& otherNode) const;
    bool ContainsNode(const clsDepGraphNode* containedNode) const {
        return ContainedNodes.Contains(containedNode);
    }
    // The first member with the ID; null when there is none.
    NodeRef GetContainedNodeByID(std::int32_t id) const;
    // A copy without edges: ID, Caption, flag, GotoDestination, IsCall, Name and Style, and a
    // clone of each member stored under its ID as decimal text (two members of one ID: error
    // 457).
    NodeRef Clone() const;
};

// A node ID as the decimal text that keys it in a list.
std::u16string IDText(std::int32_t id);

}  // namespace codrovan
