/*
 * Keeps a node's edge lists in step with those of its neighbours, answers questions about these
 * lists, and copies or renders a node together with its members. Join and RemoveEdges change both
 * sides of an edge by calling the one-sided methods on the node and on its neighbour. Join ends in
 * Destroy, which runs RemoveEdges, so the node merged away is left without edges. Clone and
 * DisplayName descend through ContainedNodes by recursion.
 */
#include "tables/depgraph/clsDepGraphNode.h"

#include <string>

namespace codrovan {

std::u16string IDText(std::int32_t id) {
    // Written directly: group nodes are made by the million.
    char16_t digits[12];
    // Twelve places are enough: the longest text, -2147483648, has 11 characters and no terminator
    // is stored.
    char16_t* end = digits + 12;
    char16_t* p = end;
    // Widened to 64 bits before the sign is dropped, because -2147483648 has no positive
    // counterpart in 32 bits.
    std::int64_t value = id;
    const bool negative = value < 0;
    if (negative) value = -value;
    // The test comes last so that 0 still yields one digit.
    do {
        *--p = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative) *--p = u'-';
    return std::u16string(p, end);
}

NodeRef clsDepGraphNode::New() {
    return std::make_shared<clsDepGraphNode>(Token{});
}

void clsDepGraphNode::AddEdgeTo(const NodeRef& destination) {
    EdgeTo.Add(destination);
}

void clsDepGraphNode::AddEdgeFrom(const NodeRef& source) {
    EdgeFrom.Add(source);
}

NodeList clsDepGraphNode::Get2WayEdges() const {
    NodeList result;
    for (const NodeRef& target : EdgeTo)
        if (target.get() != this && target->HasEdgeTo(this)) result.Add(target);
    return result;
}

void clsDepGraphNode::Join(const NodeRef& other) {
    const NodeRef self = shared_from_this();
    // By position, re-reading the count: a list may grow while it is walked (a self-edge of the
    // other node, or the other node being this one).
    for (std::int32_t i = 1; i <= other->EdgeTo.Count(); ++i) {
        NodeRef target = other->EdgeTo.Item(i);
        if (target.get() != this && !HasEdgeTo(target.get())) {
            AddEdgeTo(target);
            target->AddEdgeFrom(self);
        }
    }
    for (std::int32_t i = 1; i <= other->EdgeFrom.Count(); ++i) {
        NodeRef source = other->EdgeFrom.Item(i);
        if (source.get() != this && !HasEdgeFrom(source.get())) {
            source->AddEdgeTo(self);
            AddEdgeFrom(source);
        }
    }
    // Must come last, since both loops read the other node's lists. It also removes the edges
    // between the two nodes, including those the loops add when the other node has a self-edge.
    other->Destroy();
}

void clsDepGraphNode::RemoveEdges() {
    // The old lists are held until the neighbours are done, so that no neighbour dies while it
    // is being updated.
    if (EdgeTo.IsPresent()) {
        // With a self-edge the target is this node, so its entry leaves EdgeFrom here and the
        // second block no longer meets it.
        NodeList targets = std::move(EdgeTo);
        EdgeTo = NodeList();
        for (const NodeRef& target : targets) target->RemoveEdgeFrom(this);
    }
    if (EdgeFrom.IsPresent()) {
        NodeList sources = std::move(EdgeFrom);
        EdgeFrom = NodeList();
        for (const NodeRef& source : sources) source->RemoveEdgeTo(this);
    }
}

bool clsDepGraphNode::HasEdgeToFast(const clsDepGraphNode* nodeTo) const {
    if (OutDegree() <= 0) return false;
    // Relies on both sides of the edge being recorded. With 3 edges out here and 1000 into the
    // target, only the 3 are searched; on a tie the target's list is.
    if (OutDegree() < nodeTo->InDegree()) return EdgeTo.Contains(nodeTo);
    return nodeTo->EdgeFrom.Contains(this);
}

NodeRef clsDepGraphNode::HasTwoLevelLoop() const {
    for (const NodeRef& target : EdgeTo)
        if (target->OutDegree() == 1 && target->InDegree() == 1 && target->HasEdgeTo(this)) return target;
    return nullptr;
}

void clsDepGraphNode::Destroy() {
    RemoveEdges();
    ContainedNodes = NodeList::Absent();
}

std::u16string clsDepGraphNode::DisplayName() const {
    if (ContainedNodes.Count() == 0) return Name;
    std::u16string text = Name;
    text += u':';
    // A group named 7 with members A and B gives "7: A B".
    for (const NodeRef& member : ContainedNodes) {
        text += u' ';
        text += member->DisplayName();
    }
    return text;
}

bool clsDepGraphNode::CompareEdges(const clsDepGraphNode& otherNode) const {
    if (InDegree() + OutDegree() == 0) return false;
    if (InDegree() != otherNode.InDegree() || OutDegree() != otherNode.OutDegree()) return false;
    // Tests membership, not multiplicity; only the totals were compared above.
    for (const NodeRef& source : EdgeFrom)
        if (!otherNode.EdgeFrom.Contains(source.get())) return false;
    for (const NodeRef& target : EdgeTo)
        if (!otherNode.EdgeTo.Contains(target.get())) return false;
    return true;
}

NodeRef clsDepGraphNode::GetContainedNodeByID(std::int32_t id) const {
    for (const NodeRef& member : ContainedNodes)
        if (member->ID == id) return member;
    return nullptr;
}

NodeRef clsDepGraphNode::Clone() const {
    // Cluster, TempValue and CopyFlag keep their initial values in the copy.
    NodeRef copy = New();
    copy->ID = ID;
    copy->Caption = Caption;
    copy->flag = flag;
    copy->GotoDestination = GotoDestination;
    copy->IsCall = IsCall;
    copy->Name = Name;
    copy->Style = Style;
    for (const NodeRef& member : ContainedNodes)
        copy->ContainedNodes.Add(member->Clone(), IDText(member->ID));
    return copy;
}

}  // namespace codrovan
