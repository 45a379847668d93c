/*
 * Finds the Office host of a project and decides which procedures that host can start without a
 * caller in the code. Two separate paths do the latter: IsVBAMacro is a query that tests a
 * procedure against its host's HostRule, while MarkVBAHostEntryPoints goes mainly by fixed names
 * and writes flags into the procedure table, ending with the command search of WordCmd. Both find
 * the host through HostOfProc, which goes from procedure to file to project.
 */
#include "phase2/resolution/VBARoutines.h"

#include <array>

#include "phase2/resolution/WordCmd.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/modPhysModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::VBARoutines {

using namespace std::string_view_literals;

namespace {

HostApplication HostOfProc(const ProcRecord& proc) {
    if (!Files().IsValid(proc.FileNr)) return HostApplication::None;
    const int32_t projNr = Files()[proc.FileNr].ProjNr;
    return Projs().IsValid(projNr) ? Projs()[projNr].VBA.Host : HostApplication::None;
}

// How one host runs procedures without a caller.
struct HostRule {
    // The rules in RuleOf fill these fields by position, so a new or moved field means going
    // through all five initialisers. The scopes are lower bounds: a procedure passes when its
    // Scope is not below them.
    bool subs = false;
    bool functions = false;
    ScopeLevel lowestSubScope = ScopeLevel::Public;
    ScopeLevel lowestFunctionScope = ScopeLevel::Public;
    bool documentModules = false;
    bool checkSubArguments = true;
    bool checkFunctionArguments = true;
    bool paramArrayRequired = false;
};

// Hosts without a rule, None included, give nullptr, which IsVBAMacro takes as no macro at all.
const HostRule* RuleOf(HostApplication host) {
    static const HostRule access{false, true, ScopeLevel::Public, ScopeLevel::Public, true, false,
                                 false, false};
    // Functions pass from Private up and their arguments are not checked, so an Excel Function
    // that needs two values still counts, while a Sub that needs one does not.
    static const HostRule excel{true,  true, ScopeLevel::Friend, ScopeLevel::Private, true, true,
                                false, false};
    static const HostRule powerPoint{true, false, ScopeLevel::Public, ScopeLevel::Public, false, true,
                                     true, true};
    static const HostRule visio{true, false, ScopeLevel::Friend, ScopeLevel::Public, true, true, true, false};
    static const HostRule word{true, false, ScopeLevel::Friend, ScopeLevel::Public, true, true, true, true};
    switch (host) {
        case HostApplication::Access:
            return &access;
        case HostApplication::Excel:
            return &excel;
        case HostApplication::PowerPoint:
            return &powerPoint;
        case HostApplication::Visio:
            return &visio;
        case HostApplication::Word:
            return &word;
        default:
            return nullptr;
    }
}

constexpr std::array<std::u16string_view, 5> kWordAutoMacros = {u"autoexec", u"autoopen", u"autonew",
                                                                u"autoclose", u"autoexit"};

// Names compare without regard to case and without a lowered copy: every procedure is asked.
bool IsWordAutoMacroName(std::u16string_view name) {
    for (const std::u16string_view macro : kWordAutoMacros)
        if (TextView::EqualsNoCase(name, macro)) return true;
    return false;
}

}  // namespace

HostApplication GetCommonVBAHost() {
    const ProjTable& projs = Projs();
    if (projs.Count() == 0) return HostApplication::None;
    // Projects count from 1, so the empty table must be ruled out before this read.
    const HostApplication first = projs[1].VBA.Host;
    for (const ProjRecord& proj : projs)
        if (proj.VBA.Host != first) return HostApplication::None;
    return first;
}

bool HasVBAHost(HostApplication host) {
    for (const ProjRecord& proj : Projs())
        if (proj.VBA.Host == host) return true;
    return false;
}

bool HasVBADazavaz() {
    for (const ProjRecord& proj : Projs())
        if (proj.VBA.IsVBA) return true;
    return false;
}

bool IsInVBADazavaz(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const int32_t projNr = Files()[fileNr].ProjNr;
    return Projs().IsValid(projNr) && Projs()[projNr].VBA.IsVBA;
}

bool HasInnerUnderscore(std::u16string_view name) {
    // Only the last underscore is judged: Document_Open has it at index 8 of 13 characters and
    // passes, while a_b_ fails because its last one, at index 3, ends the name.
    const size_t last = name.rfind(u'_');
    return last != std::u16string_view::npos && last > 0 && last + 1 < name.size();
}

bool IsVBAMacro(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    const HostRule* rule = RuleOf(HostOfProc(proc));
    // Having a rule also proves the file number valid, since HostOfProc gives None for a bad one
    // and None has no rule; the unchecked Files() read below relies on that.
    if (rule == nullptr) return false;
    const ProcKind kind = ProcModule::GetProcKind(procNr);
    const bool isSub = kind == ProcKind::Sub;
    if (!(isSub ? rule->subs : kind == ProcKind::Function && rule->functions)) return false;

    const bool inDocument = Files()[proc.FileNr].Kind == FileKind::Object;
    if (!modPhysModule::IsStandardModule(proc.VBModuleNr) && !(inDocument && rule->documentModules))
        return false;
    // Access runs any Function of a form's or report's own module from its expressions.
    ScopeLevel lowest = isSub ? rule->lowestSubScope : rule->lowestFunctionScope;
    if (HostOfProc(proc) == HostApplication::Access && inDocument) lowest = ScopeLevel::Private;
    if (proc.Scope < lowest) return false;

    if (!(isSub ? rule->checkSubArguments : rule->checkFunctionArguments)) return true;
    // One argument that a caller must supply is enough to rule the procedure out, as the host
    // starts it with none.
    return ProcInfo(procNr).CallParamsRequired(rule->paramArrayRequired) == 0;
}

// The number must be valid, as it is not checked here. Marking twice sets the same values, so the
// auto macro and command searches may both hit one procedure.
void MarkHostEntryPoint(int32_t procNr) {
    ProcRecord& proc = Procs()[procNr];
    proc.IsEventHandler = true;
    proc.HandlerKind = 2;
    proc.IsHostCalled = true;
}

void MarkVBAHostEntryPoints() {
    if (HasVBAHost(HostApplication::Excel)) {
        for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
            const ProcRecord& proc = Procs()[procNr];
            if (HostOfProc(proc) != HostApplication::Excel) continue;
            const std::u16string_view name = proc.Name;
            // Views of a known length: a plain literal has its length counted at each comparison.
            if (TextView::EqualsNoCase(name, u"auto_open"sv) ||
                TextView::EqualsNoCase(name, u"auto_close"sv) ||
                TextView::EqualsNoCase(name, u"auto_activate"sv) ||
                TextView::EqualsNoCase(name, u"auto_deactivate"sv))
                MarkHostEntryPoint(procNr);
        }
    }
    // Without a Word project the rest is skipped, which also spares building the command list.
    if (!HasVBAHost(HostApplication::Word)) return;
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (HostOfProc(proc) != HostApplication::Word || ProcModule::GetProcKind(procNr) != ProcKind::Sub)
            continue;
        if (IsWordAutoMacroName(proc.Name)) {
            if (proc.Scope >= ScopeLevel::Friend) MarkHostEntryPoint(procNr);
        } else if (TextView::EqualsNoCase(proc.Name, u"main"sv) &&
                   modPhysModule::IsStandardModule(proc.VBModuleNr) &&
                   IsWordAutoMacroName(VBModules()[proc.VBModuleNr].Name)) {
            // Main stands in for its module's name: Main in a standard module AutoExec is marked
            // too, but only when Public, whereas a Sub that itself bears the macro's name passes
            // from Friend up.
            if (proc.Scope == ScopeLevel::Public) MarkHostEntryPoint(procNr);
        }
    }
    WordCmd().CheckWordCommands();
}

}  // namespace codrovan::VBARoutines
