/*
 * Finds which projects may be added as dependencies of a given project, maps a tree node to its
 * project, and writes the report of the two trees. It keeps no state: the answers come from the
 * project table and from the trees passed in.
 */
#include "windows/trees/ProjDepsLogic.h"

#include "tables/ProjModule.h"
#include "tables/Tables.h"

namespace codrovan::ProjDepsLogic {

std::vector<int32_t> AddCandidates(int32_t projNr) {
    std::vector<int32_t> candidates;
    const ProjTable& projs = Projs();
    if (!projs.IsValid(projNr)) return candidates;
    // Version codes are compared by their order: a project up to VBA7 counts as classic, and only
    // then are candidates from VB2002 on skipped.
    const bool classic = projs[projNr].VBVersion <= VBVersionCode::VBA7;
    for (int32_t other = 1; other <= projs.Count(); ++other) {
        if (other == projNr || ProjModule::ReferencesDazavaz(projNr, other)) continue;
        if (!IsExposingDazavaz(other)) continue;
        if (classic && projs[other].VBVersion >= VBVersionCode::VB2002) continue;
        candidates.push_back(other);
    }
    return candidates;
}

int32_t ProjectOfNode(const ctlCallTreeLogic& tree, KeyedTree::NodeId node) {
    const KeyedTree& nodes = tree.Tree();
    if (!nodes.Contains(node)) return 0;
    const KeyedTree::NodeId parent = nodes.Parent(node);
    // One step up is enough because project trees have two levels.
    return tree.NumberOf(parent == KeyedTree::kNoNode ? node : parent);
}

void WriteReport(ReportSink& out, const ctlCallTreeLogic& backward, const ctlCallTreeLogic& forward,
                 std::u16string_view note) {
    out.StartReport(0, false);
    out.Title(u"Dependencies");
    out.MainHeading(u"Referred by");
    backward.Report2LevelTree(out, u"<-");
    out.MainHeading(u"Refers to");
    forward.Report2LevelTree(out, u"->");
    out.PrintLine(u"");
    out.PrintLine(note);
    out.EndReport(true);
}

}  // namespace codrovan::ProjDepsLogic
