#pragma once
// What the check families share: adding a problem of the live store at a file, a project, a
// control or a procedure.
#include <cstdint>
#include <string_view>

#include "passes/problems/Problems.h"
#include "phase2/resolution/SharedRules.h"
#include "phase2/semantics/Scope.h"
#include "tables/ExposureMemo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"

namespace codrovan::CheckPasses {

inline void AddProblem(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
                       ProblemRefType refType, int32_t value = 0, std::u16string_view text = {},
                       int32_t vbModuleNr = 0) {
    Problems::Current().Add(kind, fileNr, procNr, lineNr, reference, refType, value, text, vbModuleNr, 0);
}

inline void AddFileProblem(int32_t kind, int32_t fileNr, int32_t lineNr, std::u16string_view text = {},
                           int32_t value = 0) {
    AddProblem(kind, fileNr, 0, lineNr, fileNr, ProblemRefType::File, value, text);
}

inline void AddProblemAt(int32_t kind, const ProblemSite& at, int32_t value = 0,
                         std::u16string_view text = {}) {
    AddProblem(kind, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, value, text, at.VBModuleNr);
}

// At the procedure's declaration line.
inline void AddProcedureProblem(int32_t kind, int32_t procNr, std::u16string_view text = {}) {
    const ProcRecord& proc = Procs()[procNr];
    AddProblem(kind, proc.FileNr, procNr, proc.DeclLine, procNr, ProblemRefType::Procedure, 0, text,
               proc.VBModuleNr);
}

// The rules that several check families find, each raised by its owner (tables/rules/Rules.def) and
// nowhere else.
// ControlChecks.cpp
void RaiseDefaultName(const ProblemSite& at);
void RaiseModuleNotUpgradable(int32_t fileNr, std::u16string_view why);
// FileChecks.cpp
void RaiseEventBehaviorChanges(int32_t procNr, std::u16string_view change = {});
// ModuleChecks.cpp
void RaiseShortName(const ProblemSite& at, std::u16string_view name);
void RaiseScopeDeclarationMissing(const ProblemSite& at, ScopeLevel defaultScope);
void RaiseSealForLessOverhead(const ProblemSite& at, std::u16string_view why);
void RaiseEmptyProcedureOrModule(const ProblemSite& at, std::u16string_view note = {});
void RaiseDeadStructure(const ProblemSite& at, int32_t value, std::u16string_view text = {});
// ProcedureChecks.cpp
void RaiseGlobalFound(const ProblemSite& at);
void RaiseMemberCannotBeDefault(const ProblemSite& at);
// TypeChecks.cpp
enum class UnsupportedType { FixedLengthString, Currency };
void RaiseTypeUnsupportedByVBNet(const ProblemSite& at, UnsupportedType type);

// The current filter's flag of a rule (its meaning depends on the rule).
inline bool RuleFlag(int32_t kind) {
    const Problems& problems = Problems::Current();
    return problems.Filter(problems.CurFilter()).Rules[static_cast<size_t>(kind)].Flag;
}

// The exposure of a module's members of a scope for the checks of one pass, by the scope rules.
class ExposedScopes : public ExposureMemo {
  public:
    ExposedScopes()
        : ExposureMemo([](int32_t vbModuleNr, ScopeLevel scope) {
              return Scope::IsExposedScope(0, vbModuleNr, scope);
          }) {}
};

// The callers of every procedure at once: asking each procedure for its callers one by one would
// scan the whole table per procedure.
inline void EnsureCallerLists() {
    for (const ProcRecord& proc : Procs())
        if (!proc.CallersCached) {
            ProcModule::BuildCallerLists();
            return;
        }
}

// A procedure holds code (an empty one is no handler that changes behaviour).
inline bool HasCode(int32_t procNr) {
    return Procs().IsValid(procNr) && Procs()[procNr].LLOC > 0;
}

}  // namespace codrovan::CheckPasses
