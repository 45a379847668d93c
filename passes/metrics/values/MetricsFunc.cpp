#include "passes/metrics/values/MetricsFunc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"

namespace codrovan::MetricsFunc {
namespace {

constexpr int64_t kMaxLong = std::numeric_limits<int32_t>::max();

// The informational products used to be 32-bit and overflowed on large procedures (a negative
// value, or an overflow error in the problem check); they are formed in 64 bits and cut instead.
int32_t Clamp32(int64_t value) {
    if (value > kMaxLong) return static_cast<int32_t>(kMaxLong);
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

struct MetricInfo {
    int32_t number;
    const char16_t* name;
    int32_t limit;
};

constexpr std::array<MetricInfo, 11> kMetrics{{
    {1, u"Logical lines of code", 67},
    {2, u"Structural fan-in", 5},
    {3, u"Structural fan-out", 5},
    {4, u"Informational fan-in x fan-out", 50},
    {5, u"Informational complexity", 1000},
    {6, u"Cyclomatic complexity", 11},
    {7, u"Depth of looping", 3},
    {8, u"Depth of conditional nesting", 6},
    {10, u"Logical lines of code", 500},
    {11, u"Structural fan-in", 3},
    {12, u"Structural fan-out", 3},
}};

const MetricInfo* FindMetric(int32_t metric) {
    for (const MetricInfo& info : kMetrics)
        if (info.number == metric) return &info;
    return nullptr;
}

constexpr uint8_t kCountedRead = 1;
constexpr uint8_t kCountedWrite = 2;

// Module-level variables read and written by the procedure's references: each at most once as
// read and once as written, decided by the identifiers' scratch markers. The markers are 0 between
// procedures: those this procedure set are listed in marked and cleared after it, instead of a
// walk over its references before it.
void CountVariableFlows(ProcRecord& proc, const XRefTable& refs, IdentTable& idents,
                        std::vector<int32_t>& marked) {
    const int32_t first = proc.FirstXRefNr;
    const int32_t last = std::min(proc.LastXRefNr, refs.Count());
    if (first <= 0) return;
    for (int32_t r = first; r <= last; ++r) {
        const XRefRecord& ref = refs[r];
        if (ref.TargetKind != static_cast<int32_t>(TargetKind::Ident) || !idents.IsValid(ref.TargetNr))
            continue;
        IdentRecord& ident = idents[ref.TargetNr];
        if (ident.IsConst) continue;
        bool isRead = false, isWrite = false, isRealWrite = false;
        XRefModule::ReferenceKindAccess(ref.Kind, isRead, isWrite, true, isRealWrite);
        if (ident.Marker == 0 && (isRead || isWrite)) {
            ++proc.DataUses;
            ++proc.GlobalDataUses;
            marked.push_back(ref.TargetNr);
        }
        if (isWrite && (ident.Marker & kCountedWrite) == 0) {
            ++proc.IFOUT;
            ident.Marker |= kCountedWrite;
        }
        if (isRead && (ident.Marker & kCountedRead) == 0) {
            ++proc.IFIN;
            ident.Marker |= kCountedRead;
        }
    }
    for (const int32_t nr : marked) idents[nr].Marker = 0;
    marked.clear();
}

void CountParameterFlows(ProcRecord& proc, const IdentTable& locals) {
    if (proc.FirstParamNr <= 0) return;
    const int32_t last = std::min(proc.LastParamNr, locals.Count());
    for (int32_t p = proc.FirstParamNr; p <= last; ++p) {
        const IdentRecord& param = locals[p];
        if (param.ReadCount != 0) ++proc.IFIN;
        // The parameter may pass a value back: in/out or out.
        if (param.Direction == 1 || param.Direction == 2) ++proc.IFOUT;
        if (param.ReadCount + param.WriteCount != 0) {
            ++proc.DataUses;
            ++proc.ParamDataUses;
        }
    }
}

// IFIN: callees, parameters read and module-level variables read; IFOUT: callers, parameters
// that may pass a value back and module-level variables written. DataUses, GlobalDataUses and
// ParamDataUses are the input and output variables (IOvars, IOg, IOp).
void CalcInformationalFlows() {
    const XRefTable& refs = XRefs();
    IdentTable& idents = Idents();
    IdentTable& locals = LocalIdents();
    // Every marker starts at 0 (a record is made with it so, and each procedure clears what it set).
    for (IdentRecord& ident : idents) ident.Marker = 0;
    std::vector<int32_t> marked;
    for (ProcRecord& proc : Procs()) {
        CountVariableFlows(proc, refs, idents, marked);
        CountParameterFlows(proc, locals);
    }
    for (ProcRecord& proc : Procs()) {
        proc.IFOUT += proc.CallerCount;
        proc.IFIN += proc.CalleeCount();
        // A set return value is one more output, but not a flow out of the procedure.
        const bool returnsValue = proc.IsFunction || proc.PropertyKind == PropertyKind::Get ||
                                  proc.PropertyKind == PropertyKind::NetProperty;
        if (proc.ReturnValueSet && returnsValue && !proc.IsEvent) {
            ++proc.DataUses;
            ++proc.ParamDataUses;
        }
    }
}

}  // namespace

void CalcFanInOut() {
    modPhysModule::SetInterfaceClassLevels();
    CalcInformationalFlows();
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        ProcRecord& proc = Procs()[nr];
        if (ProcModule::HasBody(nr) && !proc.IsDeclarations) {
            ++proc.CC;
        } else {
            proc.CC = 0;
            proc.IFIN = 0;
            proc.IFOUT = 0;
        }
    }
}

int32_t GetMetricValue(int32_t metric, int32_t nr) {
    if (metric >= 1 && metric <= 8) {
        const ProcRecord& proc = Procs()[nr];
        const int64_t ifio = static_cast<int64_t>(proc.IFIN) * proc.IFOUT;
        switch (metric) {
            case 1:
                return proc.LLOC;
            case 2:
                return proc.CallerCount;
            case 3:
                return proc.CalleeCount();
            case 4:
                return Clamp32(ifio);
            case 5: {
                // IFIN and IFOUT are whole 32-bit counts, so their product fits 64 bits; the
                // third factor may not.
                if (proc.LLOC != 0 && (ifio > INT64_MAX / proc.LLOC || ifio < INT64_MIN / proc.LLOC))
                    return Clamp32((ifio > 0) == (proc.LLOC > 0) ? INT64_MAX : INT64_MIN);
                return Clamp32(ifio * proc.LLOC);
            }
            case 6:
                return proc.CC;
            case 7:
                return proc.DLOOP;
            default:
                return proc.DCOND;
        }
    }
    switch (metric) {
        case 10:
            return Files()[nr].LLOC;
        case 11:
            return static_cast<int32_t>(Files()[nr].RequiredBy.size());
        case 12:
            return static_cast<int32_t>(Files()[nr].Requires.size());
        default:
            return 0;
    }
}

std::u16string GetMetricName(int32_t metric) {
    const MetricInfo* info = FindMetric(metric);
    return info ? std::u16string(info->name) : std::u16string();
}

int32_t GetDefaultLimit(int32_t metric) {
    const MetricInfo* info = FindMetric(metric);
    return info ? info->limit : 0;
}

bool IsMetricItem(int32_t level, int32_t nr) {
    switch (static_cast<MetricLevel>(level)) {
        case MetricLevel::File: {
            const FileRecord& file = Files()[nr];
            return file.CodeParsed && !file.IsBinary;
        }
        case MetricLevel::Module: {
            const LogModuleRecord& module = LogModules()[nr];
            if (module.SourceState == 0) return false;  // every part comes from a library
            if (module.Kind == ModuleKind::Class) return true;
            if (module.Kind != ModuleKind::SourceFile) return false;
            const UnifiedModuleType type = modLogModule::GetUnifiedType(nr);
            return type == UnifiedModuleType::Class || type == UnifiedModuleType::UserControl;
        }
        case MetricLevel::Procedure: {
            const ProcRecord& proc = Procs()[nr];
            return ProcModule::HasBody(nr) && proc.CustomEventPart != CustomEventPart::CustomEvent &&
                   !proc.IsEvent && !proc.IsDllImport && !proc.IsDeclare && !proc.IsDeclarations;
        }
        case MetricLevel::Variable: {
            const IdentRecord& ident = Idents()[nr];
            return !ident.IsConst && !(Files().IsValid(ident.FileNr) && Files()[ident.FileNr].IsBinary);
        }
        default:
            return false;
    }
}

int32_t TotalLLOC() {
    int64_t total = 0;
    for (const FileRecord& file : Files()) total += file.LLOC;
    return Clamp32(total);
}

bool IsListedProc(int32_t procNr, bool withDeclarations) {
    const ProcRecord& proc = Procs()[procNr];
    return ProcModule::HasBody(procNr) && (withDeclarations || !proc.IsDeclarations) && !proc.IsDllImport;
}

}  // namespace codrovan::MetricsFunc
