#include "passes/metrics/RecursionAnalyzer.h"

#include <utility>
#include <vector>

#include "platform/VBError.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"

namespace codrovan {

namespace {

std::u16string NodeKey(int32_t procNr) {
    return u"P" + IDText(procNr);
}

}  // namespace

void RecursionAnalyzer::Init() {
    callGraph_ = clsDepGraph();
    const int32_t count = Procs().Count();
    const ProcTable& procs = Procs();
    // The node of each procedure by its number: the edges find their ends here instead of
    // looking their keys up in the graph.
    std::vector<NodeRef> nodeOf(static_cast<size_t>(count) + 1);
    for (int32_t p = 1; p <= count; ++p) {
        const ProcRecord& proc = procs[p];
        if (proc.CallerCount <= 0 || proc.CalleeCount() <= 0) continue;
        NodeRef node = callGraph_.AddNode(NodeKey(p));
        node->ID = p;
        nodeOf[static_cast<size_t>(p)] = std::move(node);
    }
    for (int32_t p = 1; p <= count; ++p) {
        const NodeRef& from = nodeOf[static_cast<size_t>(p)];
        if (!from) continue;
        for (int32_t q : procs[p].Callees) {
            if (!procs.IsValid(q) || procs[q].CalleeCount() <= 0) continue;
            // A callee with callees has callers too (this one), so its node exists, unless the
            // caller counts were not built from these lists.
            if (const NodeRef& to = nodeOf[static_cast<size_t>(q)]) callGraph_.AddEdge(from, to);
        }
    }
    strongly_ = callGraph_.StronglyConnected(true);
    componentOf_.assign(static_cast<size_t>(count) + 1, 0);
    // Only the members of a cycle are ever shown, so only they need their display names.
    for (const NodeRef& group : strongly_.Nodes)
        for (const NodeRef& member : group->ContainedNodes) {
            componentOf_[static_cast<size_t>(member->ID)] = group->ID;
            member->Name = ProcModule::GetDisplayName(member->ID, false, true);
            member->Caption = member->Name;
        }
}

int32_t RecursionAnalyzer::ComponentOf(int32_t procNr) const {
    if (procNr < 1 || static_cast<size_t>(procNr) >= componentOf_.size()) return 0;
    return componentOf_[static_cast<size_t>(procNr)];
}

const NodeRef& RecursionAnalyzer::Group(int32_t strongID) const {
    // The groups stand in the order of their numbers; error 9 for a number that is none of them.
    const NodeRef& group = strongly_.Nodes.Item(strongID);
    if (group->ID != strongID) throw VBError(9, "RecursionAnalyzer.Group", "Subscript out of range");
    return group;
}

NodeRef RecursionAnalyzer::GetCentralProc(int32_t strongID) const {
    const NodeRef& group = Group(strongID);
    const int32_t cycle = group->ID;
    NodeRef central;
    int32_t bestLinks = -1;
    for (const NodeRef& member : group->ContainedNodes) {
        int32_t links = 0;
        for (const NodeRef& source : member->EdgeFrom)
            if (ComponentOf(source->ID) == cycle) ++links;
        for (const NodeRef& target : member->EdgeTo)
            if (ComponentOf(target->ID) == cycle) ++links;
        if (links > bestLinks || (links == bestLinks && member->Caption.size() < central->Caption.size())) {
            central = member;
            bestLinks = links;
        }
    }
    return central;
}

clsDepGraph RecursionAnalyzer::GetRecursionGraph(int32_t strongID) const {
    return callGraph_.Copy(Group(strongID)->ContainedNodes);
}

void RecursionAnalyzer::Trigger() {
    for (const NodeRef& group : strongly_.Nodes) {
        std::u16string list;
        for (const NodeRef& member : group->ContainedNodes) {
            if (!list.empty()) list += u", ";
            list += ProcModule::GetDisplayName(member->ID, true, false);
        }
        const NodeRef central = GetCentralProc(group->ID);
        if (Recursion) Recursion(central->ID, list);
    }
}

}  // namespace codrovan
