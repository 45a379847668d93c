#include "tables/depgraph/clsDepGraph.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/CollFunc.h"

namespace codrovan {

namespace {

using NodeSet = std::unordered_set<const clsDepGraphNode*>;

std::size_t Size(const NodeList& list) {
    return static_cast<std::size_t>(list.Count());
}

// The ID of a node added under a key that begins with a digit: the key read as a whole
// decimal number.
std::int32_t KeyNumber(std::u16string_view key) {
    for (char16_t c : key)
        if (c < u'0' || c > u'9') throw VBError(13, "clsDepGraph.AddNode", "Type mismatch");
    std::int64_t value = 0;
    for (char16_t c : key) {
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            throw VBError(6, "clsDepGraph.AddNode", "Overflow");
    }
    return static_cast<std::int32_t>(value);
}

// A node that takes part in the compression: its member list is absent or holds one member. An
// ordinary node (empty member list) does not.
bool IsPlain(const clsDepGraphNode& node) {
    return !node.ContainedNodes.IsPresent() || node.ContainedNodes.Count() == 1;
}

// Merges the members of a group node, which are nodes of their own graph, into the first
// member: it takes the members' edges to and from nodes outside the group once each, the names
// of the others after its own (first member, then the others from the last to the second,
// joined by the two characters backslash and n, the line break of DOT labels), and the others
// are disconnected. The group node is left holding the first member alone.
void MergeMembers(clsDepGraphNode& group) {
    if (group.ContainedNodes.Count() == 0) return;
    const std::vector<NodeRef> members(group.ContainedNodes.begin(), group.ContainedNodes.end());
    NodeSet memberSet;
    for (const NodeRef& member : members) memberSet.insert(member.get());

    std::vector<NodeRef> sources, targets;
    for (const NodeRef& member : members) {
        for (const NodeRef& source : member->EdgeFrom)
            if (!memberSet.count(source.get())) sources.push_back(source);
        for (const NodeRef& target : member->EdgeTo)
            if (!memberSet.count(target.get())) targets.push_back(target);
        member->RemoveEdges();
    }

    // The first member has no edges left, so the sets mirror what is added to its lists.
    const NodeRef& first = members.front();
    NodeSet addedSources, addedTargets;
    for (const NodeRef& source : sources) {
        if (!addedSources.insert(source.get()).second) continue;
        source->AddEdgeTo(first);
        first->AddEdgeFrom(source);
    }
    for (const NodeRef& target : targets) {
        if (!addedTargets.insert(target.get()).second) continue;
        first->AddEdgeTo(target);
        target->AddEdgeFrom(first);
    }

    for (std::int32_t k = group.ContainedNodes.Count(); k >= 2; --k) {
        const NodeRef other = group.ContainedNodes.Item(k);
        first->Name += u"\\n";
        first->Name += other->Name;
        other->Destroy();
        group.ContainedNodes.Remove(k);
    }
}

// The walks over a whole graph run on numbers instead of node objects: each node gets a number,
// and the edges of each node are copied once, in list order, into one array of numbers. The
// copy is a pass in list order with independent reads; the walks that follow jump from node to
// node through a few compact arrays instead of through the node objects and their separate
// lists, which keeps their cost per edge flat as graphs outgrow the processor's caches.
//
// The neighbours of node v are items[start[v]] .. items[start[v + 1] - 1].
struct Adjacency {
    std::vector<std::uint32_t> start{0};  // edge counts stay within 32 bits
    std::vector<std::uint32_t> items;

    std::uint32_t Begin(std::uint32_t v) const { return start[v]; }
    std::uint32_t End(std::uint32_t v) const { return start[v + 1]; }
    // Appends the next node's list; resolve gives a neighbour's number, or kLeftOut.
    template <class Resolve>
    void Append(const NodeList& list, Resolve&& resolve) {
        for (const NodeRef& neighbour : list) {
            const std::uint32_t number = resolve(neighbour);
            if (number != kLeftOut) items.push_back(number);
        }
        start.push_back(static_cast<std::uint32_t>(items.size()));
    }
    void AppendEmpty() { start.push_back(static_cast<std::uint32_t>(items.size())); }

    static constexpr std::uint32_t kLeftOut = std::numeric_limits<std::uint32_t>::max();
};

// Numbers for the nodes a walk meets: the graph's nodes 0, 1, 2 ... in list order (a node that
// stands twice keeps the number of its first entry), then the nodes outside the graph that
// edges lead to, as they are met. Numbers are found through a compact open-addressing table
// keyed by the node's address, so that telling a neighbour's number does not touch the
// neighbour itself.
class NodeNumbering {
  public:
    explicit NodeNumbering(const NodeList& nodes) {
        Reserve(Size(nodes));
        for (const NodeRef& node : nodes) Of(node);
        inGraph_ = nodes_.size();
    }

    std::size_t InGraph() const { return inGraph_; }
    std::size_t Count() const { return nodes_.size(); }
    const NodeRef& Ref(std::size_t number) const { return *nodes_[number]; }
    clsDepGraphNode& Node(std::size_t number) const { return *nodes_[number]->get(); }

    // The node's number; a node met for the first time gets the next one.
    std::uint32_t Of(const NodeRef& node) {
        std::size_t i = Hash(node.get());
        while (slots_[i].node) {
            if (slots_[i].node == node.get()) return slots_[i].number;
            i = (i + 1) & mask_;
        }
        const auto number = static_cast<std::uint32_t>(nodes_.size());
        slots_[i] = {node.get(), number};
        nodes_.push_back(&node);  // the entries of the lists, which no walk changes
        if (nodes_.size() * 2 > slots_.size()) Reserve(nodes_.size() * 2);
        return number;
    }

  private:
    struct Slot {
        const clsDepGraphNode* node;
        std::uint32_t number;
    };

    std::size_t Hash(const clsDepGraphNode* node) const {
        return static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(node) >> 4) * 0x9E3779B97F4A7C15ull >> shift_);
    }

    // Room for count nodes at most half full; the numbers stay.
    void Reserve(std::size_t count) {
        int bits = 4;
        while ((std::size_t{1} << bits) < count * 2) ++bits;
        if ((std::size_t{1} << bits) <= slots_.size()) return;
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::size_t{1} << bits, Slot{nullptr, 0});
        mask_ = slots_.size() - 1;
        shift_ = 64 - bits;
        for (const Slot& slot : old) {
            if (!slot.node) continue;
            std::size_t i = Hash(slot.node);
            while (slots_[i].node) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::vector<const NodeRef*> nodes_;
    std::size_t inGraph_ = 0;
};

// The strongly connected groups of a graph (Tarjan's algorithm with a node stack and visit
// numbers). The depth-first visit runs on a stack of frames; a frame goes on with its node's
// next target when the visit of a target returns, so nodes are visited, and groups completed,
// in the order of the recursive form: groups are numbered in the order they are completed, a
// group is completed only after every group it reaches, and the members of a group stand in
// the order they left the node stack (the node visited last first, the root last). Self-edges
// take no part. With strongNodesOnly, a node that is a group of its own makes no group.
//
// A node outside the graph that an edge leads to is visited like the graph's own nodes when
// its ID lies in the range of the graph's IDs; outside that range it cannot be numbered
// (error 9). Nodes are told apart by identity, so two nodes that share an ID are two nodes.
struct StrongGroups {
    explicit StrongGroups(const NodeList& list) : numbering(list) {}

    NodeNumbering numbering;
    Adjacency targets;
    std::vector<std::uint32_t> members;        // group after group
    std::vector<std::uint32_t> groupStart{0};  // group g: members[groupStart[g]] .. [groupStart[g + 1] - 1]
    std::vector<std::uint32_t> groupOf;        // by number; without strongNodesOnly only

    std::size_t Groups() const { return groupStart.size() - 1; }
};

StrongGroups FindStrongGroups(const NodeList& list, bool strongNodesOnly, const char* source) {
    StrongGroups result(list);
    // The range of the graph's IDs, read when the first node outside the graph is met.
    bool rangeRead = false;
    std::int32_t lowest = 0, highest = 0;
    auto inRange = [&](std::int32_t id) {
        if (!rangeRead) {
            lowest = highest = list.At(0)->ID;
            for (const NodeRef& node : list) {
                lowest = std::min(lowest, node->ID);
                highest = std::max(highest, node->ID);
            }
            rangeRead = true;
        }
        return id >= lowest && id <= highest;
    };
    NodeNumbering& numbering = result.numbering;
    auto& targets = result.targets;
    targets.start.reserve(numbering.Count() + 1);
    for (std::size_t v = 0; v < numbering.Count(); ++v) {  // grows as outside nodes are met
        const clsDepGraphNode* self = &numbering.Node(v);
        targets.Append(self->EdgeTo, [&](const NodeRef& target) {
            if (target.get() == self) return Adjacency::kLeftOut;
            const std::size_t known = numbering.Count();
            const std::uint32_t number = numbering.Of(target);
            if (number >= known && !inRange(target->ID)) throw VBError(9, source, "Subscript out of range");
            return number;
        });
    }
    const auto count = static_cast<std::uint32_t>(numbering.Count());

    // 0: not visited yet; finished: in a completed group, above every visit number, so that
    // such a node never lowers another node's low value.
    constexpr std::uint32_t finished = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> visit(count, 0);
    if (!strongNodesOnly) result.groupOf.assign(count, 0);
    struct Frame {
        std::uint32_t node;
        std::uint32_t next;
        std::uint32_t low;
    };
    std::vector<Frame> frames;
    std::vector<std::uint32_t> nodeStack;
    std::uint32_t counter = 0;
    auto enter = [&](std::uint32_t v) {
        visit[v] = ++counter;
        frames.push_back({v, targets.Begin(v), counter});
        nodeStack.push_back(v);
    };
    for (std::uint32_t start = 0; start < count; ++start) {
        if (visit[start] != 0) continue;
        enter(start);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const std::size_t end = targets.End(frame.node);
            bool descended = false;
            while (frame.next < end) {
                const std::uint32_t w = targets.items[frame.next++];
                if (visit[w] == 0) {
                    enter(w);  // frame is invalid from here on
                    descended = true;
                    break;
                }
                frame.low = std::min(frame.low, visit[w]);
            }
            if (descended) continue;

            const std::uint32_t v = frame.node, low = frame.low;
            frames.pop_back();
            if (!frames.empty()) frames.back().low = std::min(frames.back().low, low);
            if (low != visit[v]) continue;
            if (strongNodesOnly && nodeStack.back() == v) {
                nodeStack.pop_back();
                visit[v] = finished;
                continue;
            }
            const auto group = static_cast<std::uint32_t>(result.Groups());
            std::uint32_t member;
            do {
                member = nodeStack.back();
                nodeStack.pop_back();
                visit[member] = finished;
                result.members.push_back(member);
                if (!strongNodesOnly) result.groupOf[member] = group;
            } while (member != v);
            result.groupStart.push_back(result.members.size());
        }
    }
    return result;
}

}  // namespace

clsDepGraph::~clsDepGraph() {
    ReleaseNodes();
}

clsDepGraph::clsDepGraph(clsDepGraph&& other) noexcept
    : Nodes(std::move(other.Nodes)), memberClones_(std::move(other.memberClones_)) {
    other.Nodes = NodeList();
    other.memberClones_.clear();
}

clsDepGraph& clsDepGraph::operator=(clsDepGraph&& other) noexcept {
    if (this != &other) {
        ReleaseNodes();
        Nodes = std::move(other.Nodes);
        memberClones_ = std::move(other.memberClones_);
        other.Nodes = NodeList();
        other.memberClones_.clear();
    }
    return *this;
}

void clsDepGraph::ReleaseNodes() {
    // The list keeps every node alive until all of them are disconnected, so no node is freed
    // while a neighbour still refers to it.
    auto release = [](clsDepGraphNode& node) {
        node.ContainedNodes = NodeList::Absent();
        node.EdgeFrom = NodeList::Absent();
        node.EdgeTo = NodeList::Absent();
    };
    for (const NodeRef& node : Nodes) release(*node);
    for (const NodeRef& node : memberClones_) release(*node);
    Nodes = NodeList();
    memberClones_.clear();
}

NodeRef clsDepGraph::AddNode(std::u16string_view key) {
    const bool numbered = !key.empty() && key[0] >= u'0' && key[0] <= u'9';
    // The key is read before the node is stored, so a key that is not a number adds nothing.
    const std::int32_t number = numbered ? KeyNumber(key) : 0;
    NodeRef node = clsDepGraphNode::New();
    Nodes.Add(node, key);
    node->ID = numbered ? number : Nodes.Count();
    node->Name = IDText(Nodes.Count());
    return node;
}

void clsDepGraph::AddExistingNode(const NodeRef& node) {
    if (!GetNodeByID(node->ID)) Nodes.Add(node, IDText(node->ID));
}

void clsDepGraph::AddEdge(const NodeRef& nodeFrom, const NodeRef& nodeTo) {
    // Copies: either reference may stand in a list that the other call makes grow.
    const NodeRef from = nodeFrom, to = nodeTo;
    from->AddEdgeTo(to);
    to->AddEdgeFrom(from);
}

void clsDepGraph::AddEdgeKey(std::u16string_view keyFrom, std::u16string_view keyTo) {
    const NodeRef& from = Nodes.Item(keyFrom);
    AddEdge(from, Nodes.Item(keyTo));
}

void clsDepGraph::AddEdgeKeyNoDuplicate(std::u16string_view keyFrom, std::u16string_view keyTo) {
    const NodeRef& from = Nodes.Item(keyFrom);
    const NodeRef& to = Nodes.Item(keyTo);
    if (!from->HasEdgeTo(to.get())) AddEdge(from, to);
}

void clsDepGraph::RemoveNode(const NodeRef& nodeToRemove) {
    const NodeRef node = nodeToRemove;  // the reference may be the entry that goes
    node->Destroy();
    Nodes.RemoveFirst(node.get());
}

NodeRef clsDepGraph::GetNodeByID(std::int32_t id) const {
    for (const NodeRef& node : Nodes)
        if (node->ID == id) return node;
    return nullptr;
}

std::int32_t clsDepGraph::CountEdges() const {
    std::int64_t count = 0;
    for (const NodeRef& node : Nodes) count += node->OutDegree();
    return static_cast<std::int32_t>(count);
}

std::int32_t clsDepGraph::CountEdgesUndirected() const {
    std::int64_t sum = 0, mutual = 0;
    for (const NodeRef& node : Nodes) {
        sum += node->OutDegree();
        for (const NodeRef& target : node->EdgeTo)
            if (target->HasEdgeToFast(node.get())) ++mutual;
    }
    return static_cast<std::int32_t>(sum - mutual / 2);
}

void clsDepGraph::MakeBiDirectional() {
    for (std::int32_t i = 1; i <= Nodes.Count(); ++i) {
        const NodeRef node = Nodes.Item(i);
        for (std::int32_t k = 1; k <= node->EdgeTo.Count(); ++k) {
            const NodeRef target = node->EdgeTo.Item(k);
            const bool reverse = target->OutDegree() >= node->InDegree()
                                     ? node->EdgeFrom.Contains(target.get())
                                     : target->EdgeTo.Contains(node.get());
            if (!reverse) AddEdge(target, node);
        }
    }
}

clsDepGraph clsDepGraph::Copy(const NodeList& nodes) const {
    clsDepGraph copy;
    // CopyFlag is false outside this call, also when a list refuses a key half-way.
    struct ClearFlags {
        const NodeList& nodes;
        ~ClearFlags() {
            for (const NodeRef& node : nodes) node->CopyFlag = false;
        }
    } clearFlags{nodes};

    for (const NodeRef& node : nodes) {
        // The copy holds only nodes stored under their ID text, so the key answers what a walk
        // looking for the ID would.
        std::u16string key = IDText(node->ID);
        NodeRef clone = node->Clone();
        if (!copy.Nodes.Exists(key)) copy.Nodes.Add(std::move(clone), key);
        node->CopyFlag = true;
    }
    for (const NodeRef& node : nodes) {
        const std::u16string key = IDText(node->ID);
        for (const NodeRef& target : node->EdgeTo)
            if (target->CopyFlag) copy.AddEdgeKeyNoDuplicate(key, IDText(target->ID));
        for (const NodeRef& source : node->EdgeFrom)
            if (source->CopyFlag) copy.AddEdgeKeyNoDuplicate(IDText(source->ID), key);
    }
    return copy;
}

std::int32_t clsDepGraph::CountConnectedComponents() {
    // Every node of the graph starts at 0. A node outside the graph that an edge leads to is
    // spread through when its Cluster is 0 and stops the spreading otherwise, as a walk node by
    // node would treat it.
    NodeNumbering numbering(Nodes);
    const std::size_t inGraph = numbering.InGraph();
    std::vector<std::int32_t> cluster(inGraph, 0);
    Adjacency targets, sources;
    auto numberOf = [&](const NodeRef& node) { return numbering.Of(node); };
    for (std::size_t v = 0; v < numbering.Count(); ++v) {  // grows as outside nodes are met
        const clsDepGraphNode& node = numbering.Node(v);
        if (v >= inGraph) {
            cluster.push_back(node.Cluster);
            if (node.Cluster != 0) {
                targets.AppendEmpty();
                sources.AppendEmpty();
                continue;
            }
        }
        targets.Append(node.EdgeTo, numberOf);
        sources.Append(node.EdgeFrom, numberOf);
    }

    // Depth first, outgoing edges before incoming ones, as a recursive spread would go.
    struct Frame {
        std::uint32_t node;
        bool incoming;
        std::uint32_t next;
    };
    std::vector<Frame> stack;
    std::int32_t counter = 0;
    for (std::uint32_t start = 0; start < inGraph; ++start) {
        if (cluster[start] != 0) continue;
        cluster[start] = ++counter;
        stack.push_back({start, false, targets.Begin(start)});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const Adjacency& edges = frame.incoming ? sources : targets;
            if (frame.next < edges.End(frame.node)) {
                const std::uint32_t next = edges.items[frame.next++];
                if (cluster[next] == 0) {
                    cluster[next] = cluster[frame.node];
                    stack.push_back({next, false, targets.Begin(next)});
                }
            } else if (!frame.incoming) {
                frame.incoming = true;
                frame.next = sources.Begin(frame.node);
            } else {
                stack.pop_back();
            }
        }
    }
    for (std::size_t v = 0; v < numbering.Count(); ++v) numbering.Node(v).Cluster = cluster[v];
    return counter;
}

clsDepGraph clsDepGraph::StronglyConnected(bool strongNodesOnly) const {
    const StrongGroups found = FindStrongGroups(Nodes, strongNodesOnly, "clsDepGraph.StronglyConnected");
    clsDepGraph result;
    const std::size_t groups = found.Groups();
    for (std::size_t g = 0; g < groups; ++g) {
        NodeRef group = result.AddNode(u"");
        for (std::size_t k = found.groupStart[g]; k < found.groupStart[g + 1]; ++k)
            group->ContainedNodes.Add(found.numbering.Ref(found.members[k]));
    }
    if (strongNodesOnly) return result;

    // One condensed edge per ordered pair of distinct groups, in the order of the first edge
    // that joins them (the graph's nodes in order, each node's targets in order). The pairs are
    // sorted by source group with a stable counting sort, so that the first of equal pairs is
    // found with one mark per target group instead of a walk of the group's edges.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t v = 0; v < found.numbering.InGraph(); ++v) {
        const std::uint32_t from = found.groupOf[v];
        for (std::size_t k = found.targets.Begin(v); k < found.targets.End(v); ++k) {
            const std::uint32_t to = found.groupOf[found.targets.items[k]];
            if (from != to) pairs.emplace_back(from, to);
        }
    }
    std::vector<std::size_t> bucketStart(groups + 1, 0);
    for (const auto& pair : pairs) ++bucketStart[pair.first + 1];
    for (std::size_t g = 0; g < groups; ++g) bucketStart[g + 1] += bucketStart[g];
    std::vector<std::size_t> byGroup(pairs.size());
    {
        std::vector<std::size_t> fill(bucketStart.begin(), bucketStart.end() - 1);
        for (std::size_t i = 0; i < pairs.size(); ++i) byGroup[fill[pairs[i].first]++] = i;
    }
    std::vector<char> firstOfPair(pairs.size(), 0);
    std::vector<std::size_t> seenFrom(groups, groups);
    for (std::size_t g = 0; g < groups; ++g) {
        for (std::size_t k = bucketStart[g]; k < bucketStart[g + 1]; ++k) {
            const std::size_t i = byGroup[k];
            std::size_t& seen = seenFrom[pairs[i].second];
            if (seen == g) continue;
            seen = g;
            firstOfPair[i] = 1;
        }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (firstOfPair[i])
            result.AddEdge(result.Nodes.Item(static_cast<std::int32_t>(pairs[i].first) + 1),
                           result.Nodes.Item(static_cast<std::int32_t>(pairs[i].second) + 1));
    return result;
}

std::int32_t clsDepGraph::CalculateDependencyLevels(bool isStronglyConnected) {
    if (!isStronglyConnected) {
        // The levels of the condensed graph, given to the members of each group. Groups are
        // completed after every group they reach, so each group's targets have their levels
        // when its turn comes; no condensed graph needs to be built for that.
        const StrongGroups found = FindStrongGroups(Nodes, false, "clsDepGraph.CalculateDependencyLevels");
        std::vector<std::int32_t> level(found.Groups(), 1);
        std::int32_t highest = 0;
        for (std::size_t g = 0; g < found.Groups(); ++g) {
            for (std::size_t k = found.groupStart[g]; k < found.groupStart[g + 1]; ++k) {
                const std::uint32_t v = found.members[k];
                // The condensed edges leave from the graph's own nodes only.
                if (v >= found.numbering.InGraph()) continue;
                for (std::size_t e = found.targets.Begin(v); e < found.targets.End(v); ++e) {
                    const std::uint32_t target = found.groupOf[found.targets.items[e]];
                    if (target != g) level[g] = std::max(level[g], level[target] + 1);
                }
            }
            highest = std::max(highest, level[g]);
        }
        for (std::size_t v = 0; v < found.numbering.Count(); ++v)
            found.numbering.Node(v).Cluster = level[found.groupOf[v]];
        return highest;
    }

    // A node's level is 1 for a node without outgoing edges, else one more than the highest
    // level among the nodes that list it as a source; a node that reaches no such node keeps 0.
    // The levels are worked out from the nodes without outgoing edges towards their sources, each
    // node once its targets are done (a topological order), which gives what rounds of raising
    // sources one level at a time would give, in time linear in the size of the graph. A source
    // outside the graph gets a level too, but passes nothing on.
    NodeNumbering numbering(Nodes);
    const std::size_t inGraph = numbering.InGraph();
    Adjacency sources;
    sources.start.reserve(inGraph + 1);
    std::vector<std::int32_t> level(inGraph, 0);
    std::vector<char> reachesEnd(inGraph, 0);
    std::vector<std::uint32_t> queue;
    queue.reserve(inGraph);
    auto numberOf = [&](const NodeRef& node) { return numbering.Of(node); };
    for (std::uint32_t v = 0; v < inGraph; ++v) {
        clsDepGraphNode& node = numbering.Node(v);
        node.flag = false;
        if (node.OutDegree() == 0) {
            level[v] = 1;
            reachesEnd[v] = 1;
            queue.push_back(v);
        }
        sources.Append(node.EdgeFrom, numberOf);
    }
    level.resize(numbering.Count(), 0);  // outside sources, met while copying the lists

    // Every node that gets a level: the sources, again and again, of the nodes without
    // outgoing edges.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const std::uint32_t v = queue[i];
        for (std::size_t k = sources.Begin(v); k < sources.End(v); ++k) {
            const std::uint32_t s = sources.items[k];
            if (s < inGraph && !reachesEnd[s]) {
                reachesEnd[s] = 1;
                queue.push_back(s);
            }
        }
    }
    std::vector<std::uint32_t> pending(inGraph, 0);
    for (std::uint32_t v : queue)
        for (std::size_t k = sources.Begin(v); k < sources.End(v); ++k)
            if (sources.items[k] < inGraph) ++pending[sources.items[k]];

    std::int32_t highest = 0;
    std::vector<std::uint32_t> ready;
    ready.reserve(queue.size());
    for (std::uint32_t v : queue)
        if (pending[v] == 0) ready.push_back(v);
    for (std::size_t i = 0; i < ready.size(); ++i) {
        const std::uint32_t v = ready[i];
        highest = std::max(highest, level[v]);
        for (std::size_t k = sources.Begin(v); k < sources.End(v); ++k) {
            const std::uint32_t s = sources.items[k];
            level[s] = std::max(level[s], level[v] + 1);
            if (s >= inGraph)
                highest = std::max(highest, level[s]);
            else if (--pending[s] == 0)
                ready.push_back(s);
        }
    }
    // A node on a cycle (a self-edge included) that reaches a node without outgoing edges would
    // be raised without end: the graph breaks the promise of the caller. Such nodes, and the
    // nodes whose paths run through them, get no level (0), like nodes that reach no end.
    if (ready.size() != queue.size())
        for (std::uint32_t v : queue)
            if (pending[v] != 0) level[v] = 0;

    for (std::size_t v = 0; v < inGraph; ++v) numbering.Node(v).Cluster = level[v];
    for (std::size_t v = inGraph; v < numbering.Count(); ++v)
        if (level[v] > 0) numbering.Node(v).Cluster = level[v];
    return highest;
}

void clsDepGraph::CompressGroups() {
    for (std::int32_t i = 1; i <= Nodes.Count(); ++i) {
        const NodeRef node = Nodes.Item(i);
        if (node->ContainedNodes.Count() > 1) MergeMembers(*node);
    }
}

void clsDepGraph::Compress1Entry() {
    std::size_t position = 0;  // 0-based
    while (position < Size(Nodes)) {
        const NodeRef entry = Nodes.Item(static_cast<std::int32_t>(position + 1));
        if (!IsPlain(*entry)) {
            ++position;
            continue;
        }
        // The region: the entry, and every plain node reachable from it whose incoming edges
        // all come from the region (tested when the node is reached), in depth-first order.
        std::vector<NodeRef> region{entry};
        NodeSet inRegion{entry.get()};
        struct Frame {
            clsDepGraphNode* node;
            std::size_t next;
        };
        std::vector<Frame> stack{{entry.get(), 0}};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next >= Size(frame.node->EdgeTo)) {
                stack.pop_back();
                continue;
            }
            const NodeRef& candidate =
                *(frame.node->EdgeTo.begin() + static_cast<std::ptrdiff_t>(frame.next++));
            if (!IsPlain(*candidate) || inRegion.count(candidate.get())) continue;
            bool enclosed = true;
            for (const NodeRef& source : candidate->EdgeFrom)
                if (!inRegion.count(source.get())) {
                    enclosed = false;
                    break;
                }
            if (!enclosed) continue;
            region.push_back(candidate);
            inRegion.insert(candidate.get());
            stack.push_back({candidate.get(), 0});
        }
        if (region.size() == 1) {
            ++position;
            continue;
        }

        // The walk goes on at the first node after the entry that the merge leaves, or, when
        // there is none, at the merged node, which is appended last.
        std::size_t resumeAt = position + 1;
        while (resumeAt < Size(Nodes) && inRegion.count(Nodes.At(resumeAt))) ++resumeAt;
        const clsDepGraphNode* resume = resumeAt < Size(Nodes) ? Nodes.At(resumeAt) : nullptr;

        // Merge the region into a new node m.
        const NodeRef merged = AddNode(u"");
        for (std::int32_t i = 1; i <= entry->EdgeFrom.Count(); ++i) {
            const NodeRef source = entry->EdgeFrom.Item(i);
            AddEdge(source, merged);
            source->RemoveEdgeTo(entry.get());
        }
        NodeSet members, targets;  // what merged holds and the targets it has edges to
        for (const NodeRef& node : region) {
            if (node->ContainedNodes.IsPresent()) {
                for (const NodeRef& member : node->ContainedNodes)
                    if (members.insert(member.get()).second) merged->ContainedNodes.Add(member);
                node->ContainedNodes = NodeList::Absent();
            }
            for (std::int32_t i = 1; i <= node->EdgeTo.Count(); ++i) {
                const NodeRef target = node->EdgeTo.Item(i);
                if (!inRegion.count(target.get()) && targets.insert(target.get()).second)
                    AddEdge(merged, target);
            }
        }
        // Each region node leaves the graph disconnected, as RemoveNode would leave it; the
        // entries go in one pass over the list.
        for (const NodeRef& node : region) node->Destroy();
        Nodes.RemoveFirstEntries(region);
        MergeMembers(*merged);

        if (!resume) {
            position = Size(Nodes) - 1;
        } else {
            // The resume node moved down by the region entries that stood before it.
            position = resumeAt >= region.size() ? resumeAt - region.size() : 0;
            while (Nodes.At(position) != resume) ++position;
        }
    }
}

clsDepGraph clsDepGraph::MakeGroupNodeGraph(const NodeRef& centralNode) const {
    clsDepGraph graph;
    const NodeRef central = centralNode->Clone();
    graph.Nodes.Add(central, u"Central");
    NodeSet members;
    for (const NodeRef& member : centralNode->ContainedNodes) members.insert(member.get());
    for (const NodeRef& clone : central->ContainedNodes) graph.memberClones_.push_back(clone);

    // The clone standing for a node: a member's clone inside the central clone, or the one
    // clone of an outside neighbour, stored under its ID text. The neighbour is looked up by
    // that key, not by ID: the central clone keeps the group's ID, which may equal a
    // neighbour's, and a walk by ID would then find the central clone instead.
    auto counterpart = [&](const NodeRef& node) -> NodeRef {
        const std::u16string key = IDText(node->ID);
        if (members.count(node.get())) return central->ContainedNodes.Item(key);
        if (CollFunc::ExistsInCollection(graph.Nodes, key)) return graph.Nodes.Item(key);
        NodeRef clone = node->Clone();
        graph.Nodes.Add(clone, key);
        return clone;
    };

    for (const NodeRef& member : centralNode->ContainedNodes) {
        if (member->OutDegree() <= 0) continue;
        const NodeRef memberClone = central->ContainedNodes.Item(IDText(member->ID));
        for (const NodeRef& target : member->EdgeTo) {
            const NodeRef targetClone = counterpart(target);
            if (!memberClone->HasEdgeTo(targetClone.get())) graph.AddEdge(memberClone, targetClone);
        }
        for (const NodeRef& source : member->EdgeFrom) {
            const NodeRef sourceClone = counterpart(source);
            if (!memberClone->HasEdgeFrom(sourceClone.get())) graph.AddEdge(sourceClone, memberClone);
        }
    }
    return graph;
}

}  // namespace codrovan
