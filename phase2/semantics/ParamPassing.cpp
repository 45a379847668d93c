#include "phase2/semantics/ParamPassing.h"

#include <algorithm>
#include <array>

#include "tables/AnalysisContext.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "vbruntime/TextView.h"

namespace codrovan::ParamPassing {

namespace {

constexpr int32_t kRead = 2, kPassByRefReadOnly = 12, kPassPossibleWrite = 14, kAddress = 24;
constexpr int32_t kTargetLocal = 2, kTargetStructEntry = 4;
constexpr int32_t kVB2005 = 10;
constexpr int32_t kAttributeIn = 1, kAttributeOut = 2;

// Rows by output state -1 to 2, columns by input state 0 to 2.
constexpr std::array<std::array<std::u16string_view, 3>, 4> kDirections{{
    {u"in", u"in", u"in"},
    {u"", u"in?", u"in"},
    {u"out?", u"in?/out?", u"in/out?"},
    {u"out", u"in?/out", u"in/out"},
}};

// The ByRef walk of one analysis, a part of its context: a procedure visited in an earlier
// analysis is another procedure in this one, and the directions are filled by this analysis's run.
struct RunState {
    std::vector<bool> visited;  // per procedure; mutual ByRef passing ends at a visited procedure
    bool tableFilled = false;
    int64_t steps = 0;  // references looked at
};

RunState& State() {
    return AnalysisContext::Current().Part<RunState>();
}

bool IsByRef(PassingMode mode) {
    return mode == PassingMode::ByRef || mode == PassingMode::ByRefByDefault;
}

bool IsByVal(PassingMode mode) {
    return mode == PassingMode::ByVal || mode == PassingMode::ByValByDefault;
}

// A declared-only parameter can change the caller's argument when it is passed ByRef, or when it
// is a String handed to foreign code (which writes into the buffer). An [in] mark does not stop a
// ByRef one: the type libraries written for VB callers mark every pointer [in] (a handle a
// function creates, the buffer it fills), and components written in C++ fill arrays and raw
// buffers they mark so, as a VB caller expects. What the callee does with it is not known, so
// the argument is only possibly written, [out] or not.
bool IsWritable(const IdentRecord& param, const ProcRecord& proc) {
    if (IsByRef(param.Passing)) return true;
    if (!proc.IsDeclare && !proc.IsDllImport) return false;
    return TextView::EqualsNoCase(param.TypeName, u"string") || param.TypeChar == u"$";
}

bool IsAnalysed(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) return false;
    if (!ProcModule::HasBody(procNr) || proc.IsDllImport) {
        // An event or an implemented interface member has no body of its own; its handlers or
        // implementations stand for it.
        return !proc.Callees.empty() && (proc.IsEvent || ProcInfo(procNr).IsImplemented());
    }
    return true;
}

bool IsSettled(const IdentRecord& param) {
    return (param.OutputState == -1 || param.OutputState == 2) && param.InputState == 2;
}

}  // namespace

void RaiseOutState(int32_t localIdentNr, int32_t state) {
    if (!LocalIdents().IsValid(localIdentNr)) return;
    int32_t& current = LocalIdents()[localIdentNr].OutputState;
    current = std::max(current, state);
}

void RaiseInState(int32_t localIdentNr, int32_t state) {
    if (!LocalIdents().IsValid(localIdentNr)) return;
    int32_t& current = LocalIdents()[localIdentNr].InputState;
    current = std::max(current, state);
}

std::u16string_view DirectionText(int32_t outputState, int32_t inputState) {
    if (!State().tableFilled || outputState < -1 || outputState > 2 || inputState < 0 || inputState > 2)
        return {};
    return kDirections[static_cast<size_t>(outputState + 1)][static_cast<size_t>(inputState)];
}

int64_t ReferenceSteps() {
    return State().steps;
}

void AnalyzeAll() {
    RunState& state = State();
    state.visited.assign(static_cast<size_t>(Procs().Count()) + 1, false);
    // The parameters of each interface member mirror its implementors'.
    const ImplementorIndexScope implementors;
    for (int32_t p = 1; p <= Procs().Count(); ++p) AnalyzeProc(p);
    // The data-flow direction code that the reference post-processing and the metrics read: the
    // output state (2 written, 1 possibly written, 0 and -1 not written).
    for (IdentRecord& local : LocalIdents()) local.Direction = local.OutputState;
    state.tableFilled = true;
}

void AnalyzeProc(int32_t procNr) {
    RunState& state = State();
    if (!Procs().IsValid(procNr)) return;
    if (state.visited.size() <= static_cast<size_t>(procNr))
        state.visited.resize(static_cast<size_t>(procNr) + 1);
    if (state.visited[static_cast<size_t>(procNr)]) return;
    state.visited[static_cast<size_t>(procNr)] = true;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.FirstParamNr > 0 && proc.LastParamNr >= proc.FirstParamNr)
        AnalyzeParams(procNr, proc.FirstParamNr, proc.LastParamNr, false);
    const int32_t version =
        Files().IsValid(proc.FileNr) ? static_cast<int32_t>(Files()[proc.FileNr].VBVersion) : 0;
    if (proc.FirstLocalNr > 0 && version > kVB2005) {
        for (int32_t l = proc.FirstLocalNr; l <= proc.LastLocalNr; ++l)
            if (LocalIdents().IsValid(l) && LocalIdents()[l].IsLambdaParam) AnalyzeParams(procNr, l, l, true);
    }
}

void AnalyzeParams(int32_t procNr, int32_t first, int32_t last, bool isLambda) {
    if (!Procs().IsValid(procNr)) return;
    first = std::max(first, 1);
    last = std::min(last, LocalIdents().Count());
    if (!IsAnalysed(procNr)) {
        const ProcRecord& proc = Procs()[procNr];
        for (int32_t l = first; l <= last; ++l) {
            IdentRecord& param = LocalIdents()[l];
            const bool out = (param.InOut & kAttributeOut) != 0, in = (param.InOut & kAttributeIn) != 0;
            if (IsWritable(param, proc))
                RaiseOutState(l, 1);
            else
                param.OutputState = -1;
            RaiseInState(l, in ? 2 : (out ? 0 : 1));
        }
        return;
    }
    // The references a procedure makes are contiguous: its own range, when the reference
    // processing has set it, spares a walk over the whole file for every procedure. Once that
    // processing has set the ranges, a procedure without one makes no reference: walking its
    // file for nothing made a file's many empty handlers cost the square of its references.
    const ProcRecord& proc = Procs()[procNr];
    int32_t from = 1, to = 0;
    if (Files().IsValid(proc.FileNr)) {
        const FileRecord& file = Files()[proc.FileNr];
        const bool own = proc.FirstXRefNr > 0;
        if (own || !XRefModule::ReferenceRangesSet()) {
            from = std::max(own ? proc.FirstXRefNr : file.FirstXRefNr, 1);
            to = std::min(own ? proc.LastXRefNr : file.LastXRefNr, XRefs().Count());
        }
    }
    // VarPtr, StrPtr and ObjPtr count as writes of their argument, whose address code may write
    // through, and so does passing it to a member of an unknown object; only the other writes
    // are sure to.
    std::vector<int32_t> addressed(static_cast<size_t>(std::max(last - first + 1, 0)), 0);
    bool written = false;
    for (int32_t l = first; l <= last; ++l)
        written = written || (IsByRef(LocalIdents()[l].Passing) && LocalIdents()[l].WriteCount > 0);
    RunState& state = State();
    for (int32_t x = written ? from : to + 1; x <= to; ++x) {
        ++state.steps;
        const XRefRecord& ref = XRefs()[x];
        if (ref.ProcNr == procNr && (ref.Kind == kAddress || ref.Kind == kPassPossibleWrite) &&
            ref.TargetKind == kTargetLocal && ref.TargetNr >= first && ref.TargetNr <= last)
            ++addressed[static_cast<size_t>(ref.TargetNr - first)];
    }
    bool open = false;
    for (int32_t l = first; l <= last; ++l) {
        IdentRecord& param = LocalIdents()[l];
        if (IsByVal(param.Passing)) {
            param.OutputState = -1;
        } else if (IsByRef(param.Passing)) {
            const int32_t byAddress = addressed[static_cast<size_t>(l - first)];
            if (param.WriteCount > byAddress) {
                RaiseOutState(l, 2);
            } else {
                if (byAddress > 0) RaiseOutState(l, 1);
                open = true;
            }
        }
        if (param.Passing != PassingMode::None) {
            if (param.ReadCount > 0)
                RaiseInState(l, 2);
            else
                open = true;
        }
    }
    if (!isLambda) MergeFromRelated(procNr);
    if (!open) return;
    // What stays open may be decided by the procedures the parameters are passed on to ByRef:
    // the parameter itself, or a field of a record parameter ("AddStep g.Steps", the record read
    // just before the fields that lead to the one passed), which the callee may fill.
    for (int32_t x = from; x <= to; ++x) {
        ++state.steps;
        const XRefRecord ref = XRefs()[x];
        if (ref.ProcNr != procNr || ref.Kind != kPassByRefReadOnly || !LocalIdents().IsValid(ref.ExtraNr))
            continue;
        int32_t passed = 0;
        if (ref.TargetKind == kTargetLocal) {
            passed = ref.TargetNr;
        } else if (ref.TargetKind == kTargetStructEntry) {
            int32_t head = x - 1;
            while (head >= from && XRefs()[head].ProcNr == procNr && XRefs()[head].LineNr == ref.LineNr &&
                   XRefs()[head].TargetKind == kTargetStructEntry && XRefs()[head].Kind == kRead)
                --head;
            if (head >= from) {
                const XRefRecord& root = XRefs()[head];
                if (root.ProcNr == procNr && root.LineNr == ref.LineNr && root.TargetKind == kTargetLocal &&
                    root.Kind == kRead)
                    passed = root.TargetNr;
            }
        }
        if (passed < first || passed > last) continue;
        if (IsSettled(LocalIdents()[passed])) continue;
        AnalyzeProc(LocalIdents()[ref.ExtraNr].ProcNr);
        const IdentRecord& receiving = LocalIdents()[ref.ExtraNr];
        if (receiving.OutputState >= 1) RaiseOutState(passed, receiving.OutputState);
        // A record whose field is passed is read only as far as the callee reads the field.
        if (ref.TargetKind == kTargetLocal) RaiseInState(passed, receiving.InputState);
    }
}

std::vector<int32_t> RelatedProcs(int32_t procNr) {
    std::vector<int32_t> related;
    if (!Procs().IsValid(procNr)) return related;
    const ProcRecord& proc = Procs()[procNr];
    const ProcInfo info(procNr);
    if (proc.IsOverridden)
        for (const ProcInfo& o : info.FindOverrides(0)) related.push_back(o.Nr());
    if (info.IsImplemented()) {
        const std::vector<int32_t> implementors = info.FindImplementors(false);
        related.insert(related.end(), implementors.begin(), implementors.end());
    }
    if (proc.IsEvent) related.insert(related.end(), proc.Callees.begin(), proc.Callees.end());
    return related;
}

void MergeFromRelated(int32_t procNr) {
    for (const int32_t q : RelatedProcs(procNr)) {
        if (!Procs().IsValid(q) || q == procNr) continue;
        AnalyzeProc(q);
        const ProcRecord& p = Procs()[procNr];
        const ProcRecord& other = Procs()[q];
        const int32_t shared =
            std::min(p.LastParamNr - p.FirstParamNr, other.LastParamNr - other.FirstParamNr);
        if (p.FirstParamNr <= 0 || other.FirstParamNr <= 0) continue;
        for (int32_t i = 0; i <= shared; ++i) {
            const int32_t mine = p.FirstParamNr + i, theirs = other.FirstParamNr + i;
            if (!LocalIdents().IsValid(theirs)) break;
            RaiseOutState(mine, LocalIdents()[theirs].OutputState);
            RaiseInState(mine, LocalIdents()[theirs].InputState);
        }
    }
}

}  // namespace codrovan::ParamPassing
