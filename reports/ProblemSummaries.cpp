// The "Problems" section of the design quality report: how much code is dead, how many declarations
// lack a type, scope or passing mode, how many names fail the naming standard, and how many problems
// there are per line and per procedure.
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/problems/Problems.h"
#include "phase2/semantics/Scope.h"
#include "platform/Utf.h"
#include "reports/DesignQuality.h"
#include "reports/SummaryReport.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

bool DeadNotExposed(int32_t state) {
    return DeadCode::IsDeadNotExposed(state, true);
}

// The tables of four columns: a label, the problematic count, the total and the share.
void OpenTable(const char16_t* heading) {
    StdOutModule::SetColumnAlignment({0, 1, 1, 1});
    StdOutModule::TableStart({30, 12, 12, 5});
    StdOutModule::TablePrint(true, {heading, u"Problematic", u"Total", u"%"});
}

void Row(const char16_t* label, int64_t problematic, int64_t total) {
    StdOutModule::TablePrint(false,
                             {label, Number(problematic), Number(total),
                              WholePercent(static_cast<double>(problematic) / static_cast<double>(total))});
}

bool HoldsCode(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].HasCode;
}

}  // namespace

double ReportDeadCodeSummary() {
    int64_t procs = 0, lines = 0, deadProcs = 0, deadLines = 0;
    int64_t constants = 0, deadConstants = 0, variables = 0, deadVariables = 0;
    int64_t types = 0, deadTypes = 0, enums = 0, deadEnums = 0;
    for (const ProcRecord& proc : Procs()) {
        if (proc.IsDeclarations || !HoldsCode(proc.FileNr)) continue;
        ++procs;
        lines += proc.LLOC;
        if (DeadNotExposed(proc.Dead)) {
            ++deadProcs;
            deadLines += proc.LLOC;
        }
    }
    auto identifier = [&](const IdentRecord& ident) {
        const bool dead = DeadNotExposed(ident.LivenessState);
        if (ident.IsConst) {
            ++constants;
            deadConstants += dead;
        } else {
            ++variables;
            deadVariables += dead;
        }
    };
    for (const IdentRecord& ident : Idents())
        if (HoldsCode(ident.FileNr)) identifier(ident);
    for (const IdentRecord& ident : LocalIdents()) {
        // Parameters are no declarations of data of their own here.
        if (ident.IsRemoved || !HoldsCode(ident.FileNr) || ident.Passing != PassingMode::None) continue;
        identifier(ident);
    }
    for (const StructRecord& rec : Structs()) {
        if (!HoldsCode(rec.FileNr)) continue;
        const bool dead = DeadNotExposed(rec.LivenessState);
        if (rec.Kind == StructKind::Type) {
            ++types;
            deadTypes += dead;
        } else if (rec.Kind == StructKind::Enum) {
            ++enums;
            deadEnums += dead;
        }
    }

    double deadness = 0;
    const int64_t base = variables + enums + lines + types + constants;
    if (base >= 1) {
        OpenTable(u"Dead code");
        if (procs > 0) Row(u"Dead procedures", deadProcs, procs);
        if (procs > 0 && lines > 0) Row(u"Removable code lines in procs", deadLines, lines);
        if (variables > 0) Row(u"Dead variables", deadVariables, variables);
        if (constants > 0) Row(u"Dead constants", deadConstants, constants);
        if (types > 0) Row(u"Dead Types", deadTypes, types);
        if (enums > 0) Row(u"Dead Enums", deadEnums, enums);
        deadness = static_cast<double>(deadEnums + deadTypes + deadVariables + deadLines + deadConstants) /
                   static_cast<double>(base);
        StdOutModule::TablePrint(false, {u"Overall deadness", u"", u"", WholePercent(deadness)});
        StdOutModule::TableEnd();
    }
    StdOutModule::PrintLine(u"");
    if (Scope::AnyDazavazExposes()) {
        StdOutModule::PrintLine(u"Dead code counts do not include exposed code.");
        StdOutModule::PrintLine(u"");
    }
    return deadness;
}

void ReportDeclarationProblems() {
    int64_t p = 0, f = 0, c = 0, v = 0, a = 0;
    const ProcTable& procs = Procs();
    for (int32_t nr = 1; nr <= procs.Count(); ++nr) {
        if (procs[nr].IsDeclarations) continue;
        ++p;
        const ProcKind kind = ProcModule::GetProcKind(nr);
        if (kind == ProcKind::Function || kind == ProcKind::PropertyGet || kind == ProcKind::Property) ++f;
    }
    for (const IdentRecord& ident : Idents()) ++(ident.IsConst ? c : v);
    for (const IdentRecord& ident : LocalIdents()) {
        if (ident.IsRemoved) continue;
        if (ident.IsConst)
            ++c;
        else if (ident.Passing == PassingMode::None)
            ++v;
        else
            ++a;
    }
    // Every problem of the rule counts, whether the current filter shows it or not.
    const Problems& problems = Problems::Current();
    auto identifiers = [&](int32_t rule) {
        return problems.CountKindRef(rule, ProblemRefType::GlobalIdent, false) +
               problems.CountKindRef(rule, ProblemRefType::LocalIdent, false);
    };
    OpenTable(u"Problems with declarations");
    if (v + a > 0)
        Row(u"Missing variable type", problems.CountKind(Rules::VariableMissingType, false), v + a);
    if (v + c > 0) {
        Row(u"Excess var/const scope", identifiers(Rules::ExcessScope), v + c);
        Row(u"No var/const scope", identifiers(Rules::ScopeDeclarationMissing), v + c);
    }
    if (a > 0) Row(u"Missing ByVal/ByRef", problems.CountKind(Rules::ByValByRefMissing, false), a);
    if (f > 0) Row(u"Missing function type", problems.CountKind(Rules::FunctionMissingType, false), f);
    if (p > 0) {
        Row(u"Excess procedure scope",
            problems.CountKindRef(Rules::ExcessScope, ProblemRefType::Procedure, false), p);
        Row(u"No procedure scope",
            problems.CountKindRef(Rules::ScopeDeclarationMissing, ProblemRefType::Procedure, false), p);
    }
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
}

void ReportNamingSummary() {
    const Problems& problems = Problems::Current();
    if (!problems.GetProblemKindEnabled(Rules::Namewarden)) return;
    int64_t total = Structs().Count() + LocalIdents().Count() + Idents().Count();
    for (const FileRecord& file : Files()) total += file.HasCode;
    // The controls on the designers, not the designers' top objects.
    for (const CtrlRecord& ctrl : Ctrls()) total += ctrl.Level >= 1;
    for (const ProcRecord& proc : Procs()) total += !proc.IsDeclarations;
    OpenTable(u"Naming standards");
    if (total > 0) Row(u"Namewarden failures", problems.CountKind(Rules::Namewarden, false), total);
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
}

void ReportProblemSummary() {
    const int64_t procedures = CountProcedures().Source;
    int64_t lloc = 0;
    for (const FileRecord& file : Files()) lloc += file.LLOC;
    const Problems& problems = Problems::Current();
    const int32_t count = problems.Count();
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStart({30, 12});
    StdOutModule::TablePrint(true, {u"Problem summary", u"Value"});
    StdOutModule::TablePrint(false, {u"Problems reported", Number(count)});
    if (lloc > 0)
        StdOutModule::TablePrint(false, {u"Problems/line of code (LLOC)",
                                         FormatNum::FormatFixed(static_cast<double>(count) / lloc, 1)});
    if (procedures > 0)
        StdOutModule::TablePrint(false, {u"Problems/procedure",
                                         FormatNum::FormatFixed(static_cast<double>(count) / procedures, 1)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Filter: " + problems.GetCurFilterName());
}

double ReportProblemSummaries() {
    StdOutModule::MainHeading(u"Problems");
    const double deadness = ReportDeadCodeSummary();
    ReportDeclarationProblems();
    ReportNamingSummary();
    ReportProblemSummary();
    return deadness;
}

}  // namespace codrovan::Report
