/*
 * Starts a forward search of the flow graph at every write to a reviewed variable and reports the
 * write when the search meets no read. Init must come first, as it ties the object to one graph;
 * Review then fills the number range, the per-variable lists and the handler list that the checks
 * index. Parameters are searched from the start node and assignments from their own node, and both
 * go through CheckValueUsed to the recursive IsReadLater. Each search has its own stamp, so the
 * marks of earlier searches need no clearing.
 */
#include "passes/flow/CFReviewAssignments.h"

#include "passes/flow/CFReview.h"
#include "phase1/text/VBParse.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/minmaxlib.h"

namespace codrovan {

namespace {

// TargetNr is a LocalIdents number only in references of this TargetKind, so each loop tests the
// kind before the number.
constexpr int32_t kLocalTarget = 2;

}  // namespace

void CFReviewAssignments::Init(CodeFlow& flow, int32_t procNr) {
    // Edges are slots resolved through process-wide pool pointers, which may still point to the
    // pool of another analysis.
    flow.BindPool();
    CodeFlow_ = &flow;
    ProcNr = procNr;
    FileNr = Procs().IsValid(procNr) ? Procs()[procNr].FileNr : 0;
}

// Leans towards no problem: kinds that are neither plain reads nor plain writes count as reads.
CFReviewAssignments::Access CFReviewAssignments::ClassifyAccess(int32_t referenceKind) {
    switch (static_cast<ReferenceKind>(referenceKind)) {
        case ReferenceKind::Write:
        case ReferenceKind::Instantiate:
        case ReferenceKind::Clear:
        case ReferenceKind::Allocate:
        case ReferenceKind::WriteHandle:
            return Access::Write;
        case ReferenceKind::WriteRead:
        case ReferenceKind::ReadWrite:
            // Counts on both sides: it keeps an earlier value in use, and the value it stores gets
            // a search of its own.
            return Access::ReadAndWrite;
        case ReferenceKind::Use:
            return Access::None;
        default:
            return Access::Read;
    }
}

// Locals and ByVal parameters; not For or Catch variables, records, structures or Static locals,
// whose values live on beyond the statements that follow.
bool CFReviewAssignments::IsReviewedVariable(int32_t localNr) {
    if (!LocalIdents().IsValid(localNr)) return false;
    const IdentRecord& rec = LocalIdents()[localNr];
    if (rec.IsConst || rec.IsRemoved) return false;
    // A write to a ByRef parameter reaches the caller's variable, so it can matter without a read
    // in this procedure.
    if (rec.Passing == PassingMode::ByRef || rec.Passing == PassingMode::ByRefByDefault) return false;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::For) ||
        ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::Catch))
        return false;
    const Objectness objectness = objectness_ ? objectness_->Of(localNr) : IdentMod::GetObjectness(rec);
    if (objectness == Objectness::ClassicRecord || objectness == Objectness::NetStructure) return false;
    return !LocalIdentMod::IsStatic(localNr);
}

void CFReviewAssignments::Review() {
    // Assignments and reads are those of the references at the nodes: without any, none is found.
    if (!Procs().IsValid(ProcNr) || !CodeFlow_->HasReferences()) return;
    const ProcRecord& proc = Procs()[ProcNr];
    FirstParam = LastParam = 0;
    if (proc.FirstParamNr > 0) {
        // Narrows the range to the first and last reviewed parameter. With 10 to 13 of which 11
        // and 13 are reviewed, it becomes 11 to 13, and reviewed_ still excludes 12.
        for (int32_t param = proc.FirstParamNr; param <= proc.LastParamNr; ++param) {
            if (!IsReviewedVariable(param)) continue;
            if (FirstParam == 0) FirstParam = param;
            LastParam = param;
        }
    }
    if (proc.FirstLocalNr <= 0 && FirstParam == 0) return;
    lo_ = VBParse::FirstNonZero(proc.FirstLocalNr, FirstParam);
    hi_ = minmaxlib::Max(proc.LastLocalNr, LastParam);
    if (lo_ < 1 || hi_ < lo_) return;
    LastReportLine.assign(static_cast<size_t>(hi_ - lo_ + 1), -1);
    reviewed_.assign(LastReportLine.size(), 0);
    for (int32_t local = lo_; local <= hi_; ++local)
        reviewed_[Slot(local)] = IsReviewedVariable(local) ? 1 : 0;
    CatchNodes.clear();
    // Zero matches no search, since the counter is raised before its first use.
    stamps_.assign(CodeFlow_->GetNodes().size(), 0);
    for (const auto& node : CodeFlow_->GetNodes())
        if (node->CatchNode != nullptr) CatchNodes.push_back(node->CatchNode);
    CheckParameters();
    for (const auto& node : CodeFlow_->GetNodes()) CheckAssignmentsInNode(node);
}

// A parameter that no reference touches is left to the dead-parameter rule.
void CFReviewAssignments::CheckParameters() {
    int32_t first = 0, last = 0;
    CodeFlow_->GetXRef(first, last);
    if (FirstParam < 1 || first < 1) return;
    std::vector<uint8_t> accessed(static_cast<size_t>(LastParam - FirstParam + 1), 0);
    for (int32_t nr = first; nr <= last; ++nr) {
        const XRefRecord& xref = XRefs()[nr];
        if (xref.TargetKind != kLocalTarget || xref.TargetNr < FirstParam || xref.TargetNr > LastParam)
            continue;
        bool isRead = false, isWrite = false, isRealWrite = false;
        XRefModule::ReferenceKindAccess(xref.Kind, isRead, isWrite, false, isRealWrite);
        if (isRead || isWrite) accessed[static_cast<size_t>(xref.TargetNr - FirstParam)] = 1;
    }
    // The passed value is treated as written at the start node, so it is reported when every path
    // overwrites it or ends before a read.
    for (int32_t param = FirstParam; param <= LastParam; ++param)
        if (accessed[static_cast<size_t>(param - FirstParam)] && reviewed_[Slot(param)])
            CheckValueUsed(CodeFlow_->GetStartNode(), param, true);
}

void CFReviewAssignments::CheckAssignmentsInNode(CFNode* node) {
    if (node->XRefFirst < 1) return;
    for (int32_t nr = node->XRefFirst; nr <= node->XRefLast; ++nr) {
        const XRefRecord& xref = XRefs()[nr];
        // A Clear still ends the life of an earlier value in IsReadLater, but is not itself
        // checked as an assignment.
        if (xref.TargetKind != kLocalTarget || xref.Kind == static_cast<int32_t>(ReferenceKind::Clear))
            continue;
        const Access access = ClassifyAccess(xref.Kind);
        if (access == Access::Write || access == Access::ReadAndWrite)
            CheckValueUsed(node, xref.TargetNr, false);
    }
}

void CFReviewAssignments::CheckValueUsed(CFNode* node, int32_t localNr, bool isParam) {
    // The range test must come first: below lo_, Slot would wrap to a huge index.
    if (!InRange(localNr) || !reviewed_[Slot(localNr)]) return;
    if (LastReportLine[Slot(localNr)] == node->LineNr) return;
    const int32_t stamp = ++searchCounter_;
    // The search begins after the node, so the node's own reads count only if a path leads back to
    // it. In a loop, x = x + 1 finds its own read on the next round.
    if (node->AnyFollower([&](CFNode* next) { return IsReadLater(next, localNr, stamp); })) return;
    // An error may move control to any handler after the assignment.
    for (CFNode* handler : CatchNodes)
        if (IsReadLater(handler, localNr, stamp)) return;
    const IdentRecord& rec = LocalIdents()[localNr];
    const int32_t rule = isParam                            ? Rules::ParameterValueNotUsed
                         : CFReview::IsObjectLocal(localNr) ? Rules::AssignedObjectNotUsed
                                                            : Rules::AssignedValueNotUsed;
    std::u16string type = IdentMod::GetDeclaredType(rec);
    if (Types::IsTypeChar(type)) type = Types::GetSuffixType(type, FileModule::GetVBVersion(rec.FileNr));
    // A parameter is reported at its declaration, as the start node has no source line.
    problems_.Add(rule, FileNr, ProcNr, isParam ? rec.LineNr : node->LineNr, localNr,
                  ProblemRefType::LocalIdent, 0, type, 0, 0);
    LastReportLine[Slot(localNr)] = node->LineNr;
}

// Whether the value the local holds may still be read from the node on.
bool CFReviewAssignments::IsReadLater(CFNode* node, int32_t localNr, int32_t stamp) {
    // A jump to an unknown place may go on to a read.
    if (node->NodeType == CFNodeType::GoTo && !node->HasFollowers()) return true;
    int32_t& seen = stamps_[static_cast<size_t>(node->ID - 1)];
    // A node met before in this search adds nothing new, which also ends the walk around loops.
    if (seen == stamp) return false;
    seen = stamp;
    bool overwritten = false;
    if (node->XRefFirst > 0) {
        for (int32_t nr = node->XRefFirst; nr <= node->XRefLast; ++nr) {
            const XRefRecord& xref = XRefs()[nr];
            if (xref.TargetKind != kLocalTarget || xref.TargetNr != localNr) continue;
            const Access access = ClassifyAccess(xref.Kind);
            // A read wins over a write in the same node, whatever the order of the references.
            if (access == Access::Read || access == Access::ReadAndWrite) return true;
            if (access == Access::Write) overwritten = true;
        }
    }
    // A write to an array may touch another element.
    if (overwritten && !LocalIdents()[localNr].IsArray) return false;
    // One reading path is enough. After x = 1, a branch with x = 2 returns false, but the path
    // around it that reaches a read of x returns true, so x = 1 is not reported.
    return node->AnyFollower([&](CFNode* next) { return IsReadLater(next, localNr, stamp); });
}

}  // namespace codrovan
