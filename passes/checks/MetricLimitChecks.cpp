// The metric values of procedures and files as problems whose filter limits decide which are kept,
// and the clearing requirements of object variables, dynamic arrays and API handles.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "phase2/semantics/TypeInference.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Types.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// Value of the clearing problems: above every requirement code, so the limit test keeps them.
constexpr int32_t kClearingValue = 255;

// One record per identifier, at the index of its number. Locals use just some of the counters:
// their check reads Clears alone.
struct ClearCounts {
    int32_t Assignments = 0, Allocations = 0, Clears = 0, ClearsInModule = 0, HandleWrites = 0;
    bool DestructorClear = false;
};

// Returns 0 for an invalid module number, so callers can compare the results without testing
// first.
int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// One walk over the references fills the counters of both identifier tables.
void CountReferences(std::vector<ClearCounts>& globals, std::vector<ClearCounts>& locals,
                     const ReleaseFitsHandleHook& releaseFitsHandle) {
    // Both vectors must be one entry longer than their identifier table, because they are indexed
    // directly with numbers that start at 1.
    const XRefTable& refs = XRefs();
    const IdentTable& globalTable = Idents();
    const IdentTable& localTable = LocalIdents();
    const ProcTable& procs = Procs();
    // Whether each procedure runs when its object goes, asked once per procedure: the answer
    // searches the module's terminate events and what they reach.
    std::vector<int8_t> atDestruction(static_cast<size_t>(procs.Count()) + 1, -1);
    auto executesAtDestruction = [&](int32_t procNr) {
        int8_t& answer = atDestruction[static_cast<size_t>(procNr)];
        if (answer < 0) answer = ProcInfo(procNr).ExecutesAtDestruction() ? 1 : 0;
        return answer == 1;
    };
    refs.ForEach([&](int32_t, const XRefRecord& ref) {
        // Most references are reads, which count for nothing here: the kind is asked first.
        const auto kind = static_cast<ReferenceKind>(ref.Kind);
        // This list and the switch further down must name the same kinds. A kind added only below
        // would be turned away here and never counted.
        switch (kind) {
            case ReferenceKind::Write:
            case ReferenceKind::WriteRead:
            case ReferenceKind::ReadWrite:
            case ReferenceKind::Instantiate:
            case ReferenceKind::Allocate:
            case ReferenceKind::WriteHandle:
            case ReferenceKind::Clear:
            case ReferenceKind::Release:
                break;
            default:
                return;
        }
        const auto target = static_cast<TargetKind>(ref.TargetKind);
        // An invalid target number makes both flags false, and the reference is dropped before any
        // record or counter is read.
        const bool global = target == TargetKind::Ident && globalTable.IsValid(ref.TargetNr);
        const bool local = target == TargetKind::LocalIdent && localTable.IsValid(ref.TargetNr);
        if (!global && !local) return;
        const IdentRecord& ident = global ? globalTable[ref.TargetNr] : localTable[ref.TargetNr];
        ClearCounts& counts =
            global ? globals[static_cast<size_t>(ref.TargetNr)] : locals[static_cast<size_t>(ref.TargetNr)];
        bool isClear = false;
        switch (kind) {
            case ReferenceKind::Write:
            case ReferenceKind::WriteRead:
            case ReferenceKind::ReadWrite:
            case ReferenceKind::Instantiate:
                ++counts.Assignments;
                break;
            case ReferenceKind::Allocate:
                ++counts.Allocations;
                break;
            case ReferenceKind::WriteHandle:
                ++counts.HandleWrites;
                break;
            case ReferenceKind::Clear:
                isClear = true;
                break;
            case ReferenceKind::Release:
                // A release reference carries the kind of its release call.
                isClear = releaseFitsHandle(ref.ExtraNr, ident.HandleKind);
                break;
            default:
                break;
        }
        if (!isClear) return;
        ++counts.Clears;
        const int32_t ownLog = LogModuleOf(ident.VBModuleNr);
        // Logical modules are compared when the variable has one, so a clear in another part of
        // the same logical module counts as its own. Without one, the module numbers themselves
        // must match.
        const bool inOwnModule =
            ownLog != 0 ? LogModuleOf(ref.VBModuleNr) == ownLog : ref.VBModuleNr == ident.VBModuleNr;
        // The place of a clear matters for globals only; the check of locals asks just whether
        // there was one.
        if (!global || !inOwnModule) return;
        ++counts.ClearsInModule;
        // Once a destructor clear is found the question is not asked again. The procedure number
        // is validated before it indexes the vector of remembered answers.
        if (!counts.DestructorClear && procs.IsValid(ref.ProcNr) && executesAtDestruction(ref.ProcNr))
            counts.DestructorClear = true;
    });
}

std::u16string_view ClearingVerb(int32_t variableClass) {
    return variableClass == 32 ? u"deallocated" : variableClass == 64 ? u"released" : u"cleared";
}

// The text of a requirement the variable fails; empty when it meets it.
std::u16string ViolationText(int32_t requirement, int32_t variableClass, const ClearCounts& counts,
                             int32_t vbModuleNr) {
    const std::u16string verb(ClearingVerb(variableClass));
    // A variable that is never cleared fails under any requirement. Requirement 1 asks for no more
    // than one clear, so it has no case below.
    if (counts.Clears == 0) return u"Not " + verb;
    switch (requirement) {
        case 2:
            if (counts.ClearsInModule == 0)
                return u"Not " + verb + u" in " + PhysModInfo(vbModuleNr).DisplayName(0);
            break;
        case 3:
            if (!counts.DestructorClear) return u"Not " + verb + u" by destructor";
            break;
        case 4:
            // Each class is measured against its own counter: class 32 against allocations, class
            // 64 against handle writes, the rest against assignments. Three allocations with two
            // clears give "Allocates > Clears"; three with three pass.
            if (variableClass == 32 && counts.Clears < counts.Allocations) return u"Allocates > Clears";
            if (variableClass == 64 && counts.Clears < counts.HandleWrites)
                return u"Handle writes > Releases";
            if (variableClass != 32 && variableClass != 64 && counts.Clears < counts.Assignments)
                return u"Writes > Clears";
            break;
        default:
            break;
    }
    // An empty text tells CheckResourceRelease that the requirement is met and nothing is to be
    // added.
    return {};
}

bool IsCodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

}  // namespace

void CheckMetricLimits() {
    const Problems& problems = Problems::Current();
    // One enabled rule in this range is enough to go on; otherwise the walk over procedures and
    // files is saved.
    bool anyEnabled = false;
    for (int32_t kind = Rules::ProcedureLinesExceedLimit; kind <= 36; ++kind)
        anyEnabled |= problems.GetProblemKindEnabled(kind);
    if (!anyEnabled) return;
    // Pairs each rule with the metric number that GetMetricValue expects. The pairs can stand in
    // any order, but enabled follows the same order by index.
    static constexpr struct {
        int32_t Rule, Metric;
    } kProcedureMetrics[] = {
        {Rules::ConditionalsNestedTooDeeply, 8}, {Rules::CyclomaticComplexityExceedsLimit, 6},
        {Rules::FanInFanOutExceedsLimit, 4},     {Rules::InformationalComplexityExceedsLimit, 5},
        {Rules::LoopsNestedTooDeeply, 7},        {Rules::ProcedureLinesExceedLimit, 1}};
    // The store keeps none of a rule the filter disables: its values need not be worked out.
    bool enabled[std::size(kProcedureMetrics)];
    for (size_t m = 0; m < std::size(kProcedureMetrics); ++m)
        enabled[m] = problems.GetProblemKindEnabled(kProcedureMetrics[m].Rule);
    const ProcTable& procs = Procs();
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        const ProcRecord& proc = procs[procNr];
        // The declarations section and procedures without a body have no code to measure.
        if (proc.IsDeclarations || !ProcModule::HasBody(procNr)) continue;
        // Every value is added, even a small one; comparing it with the limit is left to the
        // filter.
        for (size_t m = 0; m < std::size(kProcedureMetrics); ++m)
            if (enabled[m])
                AddProblem(kProcedureMetrics[m].Rule, proc.FileNr, procNr, proc.FirstLine, procNr,
                           ProblemRefType::Procedure,
                           MetricsFunc::GetMetricValue(kProcedureMetrics[m].Metric, procNr));
    }
    if (!problems.GetProblemKindEnabled(Rules::FileLinesExceedLimit)) return;
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        if (!file.CodeParsed || file.IsBinary) continue;
        AddProblem(Rules::FileLinesExceedLimit, fileNr, 0, 1, fileNr, ProblemRefType::File,
                   MetricsFunc::GetMetricValue(10, fileNr));
    }
}

void CheckResourceRelease(const ReleaseFitsHandleHook& releaseFitsHandle) {
    const Problems& problems = Problems::Current();
    // Without a current filter there are no limits to read, and therefore no requirements to
    // check.
    if (problems.CurFilter() < 1) return;
    const ProblemFilter& filter = problems.Filter(problems.CurFilter());
    // A limit packs two things: the low three bits hold the requirement, and higher bits name the
    // variable classes it covers. A limit of 33 is 32 + 1, which means requirement 1 for class 32.
    auto code = [&](int32_t kind) { return filter.Rules[static_cast<size_t>(kind)].Limit; };
    // The limit of each rule holds its requirement; without one that the store keeps, the walk
    // over every reference would find nothing.
    auto applies = [&](int32_t kind, bool local) {
        const int32_t requirement = code(kind) & 7;
        // Locals and parameters know only requirement 1, while globals accept any that is not 0.
        // The same distinction returns in the loops below and must stay in step with them.
        return (local ? requirement == 1 : requirement != 0) && problems.Keeps(kind, kClearingValue);
    };
    if (!applies(Rules::VariableClearingViolation, false) && !applies(Rules::VariableNotCleared, false) &&
        !applies(Rules::LocalVariableNotCleared, true) && !applies(Rules::ParameterNotCleared, true))
        return;

    // One entry more than there are identifiers, as CountReferences indexes by numbers from 1.
    std::vector<ClearCounts> globals(static_cast<size_t>(Idents().Count()) + 1);
    std::vector<ClearCounts> locals(static_cast<size_t>(LocalIdents().Count()) + 1);
    CountReferences(globals, locals, releaseFitsHandle);

    const IdentTable& globalTable = Idents();
    for (int32_t nr = 1; nr <= globalTable.Count(); ++nr) {
        const IdentRecord& v = globalTable[nr];
        // Constants, identifiers from files that were not parsed and variables that are neither
        // read nor written are passed over.
        if (v.IsConst || !IsCodeParsed(v.FileNr) || v.ReadCount + v.WriteCount == 0) continue;
        const int32_t variableClass = Problems::GetClearingClass(v);
        if (variableClass == 0) continue;
        // The rule depends on where the variable lives, a standard module or another kind, and
        // each rule brings its own limit and requirement.
        const int32_t rule = modPhysModule::IsStandardModule(v.VBModuleNr) ? Rules::VariableClearingViolation
                                                                           : Rules::VariableNotCleared;
        const int32_t limit = code(rule);
        const int32_t requirement = limit & 7;
        if (requirement == 0 || (limit & variableClass) == 0) continue;
        const std::u16string text =
            ViolationText(requirement, variableClass, globals[static_cast<size_t>(nr)], v.VBModuleNr);
        if (text.empty()) continue;
        // The procedure number is 0, as a module-level variable belongs to no procedure; its
        // module number is passed instead.
        AddProblem(rule, v.FileNr, 0, v.LineNr, nr, ProblemRefType::GlobalIdent, kClearingValue, text,
                   v.VBModuleNr);
    }

    const IdentTable& localTable = LocalIdents();
    for (int32_t nr = 1; nr <= localTable.Count(); ++nr) {
        const IdentRecord& l = localTable[nr];
        if (l.IsConst || l.IsRemoved || !IsCodeParsed(l.FileNr)) continue;
        int32_t rule = 0;
        // A parameter passed by reference leaves the rule at 0 and is skipped: the variable
        // belongs to the caller. A local must be used at least once, and a ByVal parameter needs a
        // procedure with body lines.
        if (l.Passing == PassingMode::None) {
            if (l.ReadCount + l.WriteCount > 0) rule = Rules::LocalVariableNotCleared;
        } else if (l.Passing == PassingMode::ByVal || l.Passing == PassingMode::ByValByDefault) {
            if (ProcModule::CountBodyLines(l.ProcNr) > 0) rule = Rules::ParameterNotCleared;
        }
        if (rule == 0) continue;
        const int32_t limit = code(rule);
        // Only "require clearing" applies to locals: they live no longer than their procedure.
        if ((limit & 7) != 1 || locals[static_cast<size_t>(nr)].Clears > 0) continue;
        const int32_t variableClass = Problems::GetClearingClass(l);
        if (variableClass == 0 || (limit & variableClass) == 0) continue;
        // A local declared without a type whose type Option Infer takes from its value (or its
        // loop's range) holds no object when that is a value: Dim count = rows.Count is an
        // Integer, For Each key In names.Keys a String.
        if (rule == Rules::LocalVariableNotCleared && l.TypeName.empty() && l.TypeChar.empty() &&
            TypeInference::UsesTypeInference(nr, true) &&
            Types::IsValueType(TextView::Lower(TypeInference::GetIdentTypeName(nr, true)),
                               FileModule::GetVBVersion(l.FileNr)))
            continue;
        // A local without a module number of its own takes that of its procedure, provided the
        // procedure number is valid; otherwise the number stays as it is.
        const int32_t vbModuleNr =
            l.VBModuleNr != 0 || !Procs().IsValid(l.ProcNr) ? l.VBModuleNr : Procs()[l.ProcNr].VBModuleNr;
        // The text stays empty, since with requirement 1 the rule itself already says that the
        // variable is not cleared.
        AddProblem(rule, l.FileNr, l.ProcNr, l.LineNr, nr, ProblemRefType::LocalIdent, kClearingValue, {},
                   vbModuleNr);
    }
}

}  // namespace codrovan::CheckPasses
