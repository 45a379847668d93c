#include "metrics/RecursionAnalyzer.h"

#include "database/ProcModule.h"
#include "database/Tables.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {

std::u16string NodeKey(int32_t procNr) {
    return u"P" + IDText(procNr);
}

}  // namespace

void RecursionAnalyzer::Init() {
    callGraph_ = clsDepGraph();
    const int32_t count = Procs().Count();
    for (int32_t p = 1; p <= count; ++p) {
        const ProcRecord& proc = Procs()[p];
        if (proc.CallerCount <= 0 || proc.CalleeCount() <= 0) continue;
        const std::u16string key = NodeKey(p);
        NodeRef node = callGraph_.AddNode(key);
        node->ID = p;
        node->Name = ProcModule::GetDisplayName(p, false, true);
        node->Caption = node->Name;
    }
    for (int32_t p = 1; p <= count; ++p) {
        const ProcRecord& proc = Procs()[p];
        if (proc.CallerCount <= 0 || proc.CalleeCount() <= 0) continue;
        const NodeRef& from = callGraph_.Nodes.Item(NodeKey(p));
        for (int32_t q : proc.Callees) {
            if (!Procs().IsValid(q) || Procs()[q].CalleeCount() <= 0) continue;
            // A callee with callees has callers too (this one), so its node exists, unless the
            // caller counts were not built from these lists.
            const std::u16string key = NodeKey(q);
            if (callGraph_.Nodes.Exists(key)) callGraph_.AddEdge(from, callGraph_.Nodes.Item(key));
        }
    }
    strongly_ = callGraph_.StronglyConnected(true);
    componentOf_.assign(static_cast<size_t>(count) + 1, 0);
    for (const NodeRef& group : strongly_.Nodes)
        for (const NodeRef& member : group->ContainedNodes)
            componentOf_[static_cast<size_t>(member->ID)] = group->ID;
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
