// Excess scope: procedures, module-level variables and constants, and types and Enums declared
// wider than their uses need. Found before the filter is known, for classic code only.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "phase2/semantics/Scope.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan::CheckPasses {

namespace {

constexpr std::u16string_view kCouldBePrivate = u"Could be Private";

// Written into the room of a text kept from one finding to the next: the problem store keeps its
// own copy, and a string made for each finding was thrown away.
void CouldMoveTo(std::u16string& text, std::u16string_view name, std::u16string_view tail) {
    text.assign(u"Could move to ").append(name).append(tail);
}

bool IsCodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

int32_t LogModuleOfVBModule(const VBModuleTable& modules, int32_t vbModuleNr) {
    return modules.IsValid(vbModuleNr) ? modules[vbModuleNr].LogModule : 0;
}

int32_t LogModuleOfVBModule(int32_t vbModuleNr) {
    return LogModuleOfVBModule(VBModules(), vbModuleNr);
}

// Which module, and while only one module uses it, which procedure uses an element.
struct UseRecord {
    int32_t Module = 0;
    int32_t Proc = 0;
    bool Used = false;
    bool SeveralModules = false;
    bool SeveralProcs = false;

    void Note(int32_t module, int32_t proc) {
        if (!Used) {
            Used = true;
            Module = module;
            Proc = proc;
            return;
        }
        if (module != Module) SeveralModules = true;
        if (!SeveralModules && proc != Proc) SeveralProcs = true;
    }
};

}  // namespace

void CheckProcedureScope() {
    const ProcTable& procs = Procs();
    EnsureCallerLists();
    std::vector<int32_t> callers;
    ExposedScopes exposed;
    std::u16string text;
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        const ProcRecord& proc = procs[procNr];
        if (!IsCodeParsed(proc.FileNr)) continue;
        if (proc.PropertyKind != PropertyKind::None &&
            modLogModule::GetUnifiedType(proc.LogModuleNr) == UnifiedModuleType::UserControl)
            continue;
        if (DeadCode::IsDead(proc.Dead, true) || proc.IsDeclarations || proc.IsDeclare ||
            proc.Scope == ScopeLevel::Private || proc.IsEvent)
            continue;
        // A comment directive that declared the procedure live leaves the marker 5.
        if (proc.DirectiveDead == 5 || proc.Dead == 8) continue;
        if (ProcInfo(procNr).IsStartUpProc()) continue;
        if (exposed.IsExposed(proc.VBModuleNr, proc.Scope)) continue;

        ProcModule::GetCallers(procNr, callers);
        int32_t callerFile = 0;
        bool severalFiles = false;
        for (size_t n = 0; n < callers.size(); ++n) {
            const int32_t fileNr = procs[callers[n]].FileNr;
            if (n > 0 && fileNr != callerFile) {
                severalFiles = true;
                break;
            }
            callerFile = fileNr;
        }
        if (severalFiles) continue;
        if (callers.empty() || callerFile == proc.FileNr)
            text.assign(kCouldBePrivate);
        else if (!modPhysModule::IsClassLikeModule(proc.VBModuleNr))
            CouldMoveTo(text, FileModule::GetDisplayName(callerFile), u" and make Private");
        else
            continue;
        AddProblem(Rules::ExcessScope, proc.FileNr, procNr, proc.DeclLine, procNr, ProblemRefType::Procedure,
                   0, text);
    }
}

void CheckVariableScope() {
    const IdentTable& idents = Idents();
    std::vector<UseRecord> uses(static_cast<size_t>(idents.Count()) + 1);
    const XRefTable& xrefs = XRefs();
    const VBModuleTable& modules = VBModules();
    xrefs.ForEach([&](int32_t, const XRefRecord& x) {
        if (x.TargetKind != 1 || !idents.IsValid(x.TargetNr)) return;
        uses[static_cast<size_t>(x.TargetNr)].Note(LogModuleOfVBModule(modules, x.VBModuleNr), x.ProcNr);
    });
    ExposedScopes exposed;
    std::u16string text;
    for (int32_t identNr = 1; identNr <= idents.Count(); ++identNr) {
        const IdentRecord& v = idents[identNr];
        const UseRecord& use = uses[static_cast<size_t>(identNr)];
        if (!IsCodeParsed(v.FileNr) || v.ReadCount + v.WriteCount == 0 || v.Scope <= ScopeLevel::Private ||
            v.IsDefaultMember || !use.Used || use.SeveralModules)
            continue;
        // '$used keeps it as declared: code outside the analysis may need the wide scope.
        if (v.DirectiveDead == 5) continue;
        if (exposed.IsExposed(v.VBModuleNr, v.Scope)) continue;
        const int32_t ownModule = LogModuleOfVBModule(v.VBModuleNr);
        const bool instance = IdentMod::IsInstanceVariable(identNr);
        text.clear();
        int32_t procNr = 0;
        if (use.SeveralProcs) {
            if (use.Module != ownModule && !instance)
                CouldMoveTo(text, LogModules()[use.Module].Name, u" and make Private");
            else if (use.Module == ownModule)
                text.assign(kCouldBePrivate);
            procNr = ProcModule::GetFirstProc(v.FileNr);
        } else if ((!instance || use.Module == ownModule) && Procs().IsValid(use.Proc)) {
            const ProcRecord& user = Procs()[use.Proc];
            if (user.IsDeclarations && user.FileNr == v.FileNr)
                text.assign(kCouldBePrivate);
            else
                CouldMoveTo(text, ProcModule::GetDisplayName(use.Proc, false, true),
                            v.IsConst ? u"" : u" (may require Static)");
        }
        if (text.empty()) continue;
        AddProblem(Rules::ExcessScope, v.FileNr, procNr, v.LineNr, identNr, ProblemRefType::GlobalIdent, 0,
                   text);
    }
}

void CheckStructScope() {
    const StructTable& structs = Structs();
    std::vector<UseRecord> uses(static_cast<size_t>(structs.Count()) + 1);
    std::vector<bool> needed(static_cast<size_t>(structs.Count()) + 1, false);
    const XRefTable& xrefs = XRefs();
    const VBModuleTable& modules = VBModules();
    // The structure of each global entry number (0: none). Each structure owns the numbers after
    // its base up to its entry count, and the next one starts where it ends: filled once, this
    // answers each entry reference directly instead of searching the structures for it.
    std::vector<int32_t> structOfEntry(static_cast<size_t>(std::max(StructMod::CountEntries(), 0)) + 1, 0);
    for (int32_t nr = 1; nr <= structs.Count(); ++nr) {
        const StructRecord& t = structs[nr];
        for (size_t e = 1; e <= t.Entries.size(); ++e) {
            const int64_t entryNr = int64_t{t.EntryBase} + static_cast<int64_t>(e);
            if (entryNr >= 1 && static_cast<uint64_t>(entryNr) < structOfEntry.size())
                structOfEntry[static_cast<size_t>(entryNr)] = nr;
        }
    }
    xrefs.ForEach([&](int32_t, const XRefRecord& x) {
        int32_t structNr = 0;
        if (x.TargetKind == 3) {
            structNr = x.TargetNr;
        } else if (x.TargetKind == 4) {
            if (x.TargetNr < 1 || static_cast<size_t>(x.TargetNr) >= structOfEntry.size()) return;
            structNr = structOfEntry[static_cast<size_t>(x.TargetNr)];
            if (structNr == 0) return;
        } else {
            return;
        }
        if (!structs.IsValid(structNr)) return;
        // Only the module matters here: one procedure or many, the type stays where it is used.
        uses[static_cast<size_t>(structNr)].Note(LogModuleOfVBModule(modules, x.VBModuleNr), 0);
    });
    // A type that types a member visible outside its module must stay as wide as that member.
    auto need = [&](int32_t refKind, int32_t refNr) {
        if (refKind == static_cast<int32_t>(TypeRefKind::Struct) && structs.IsValid(refNr))
            needed[static_cast<size_t>(refNr)] = true;
    };
    for (const IdentRecord& v : Idents())
        if (v.Scope > ScopeLevel::Private) need(v.TypeRefKind, v.TypeRefNr);
    const ProcTable& procs = Procs();
    for (const IdentRecord& local : LocalIdents()) {
        if (local.IsRemoved || local.Passing == PassingMode::None || !procs.IsValid(local.ProcNr)) continue;
        if (procs[local.ProcNr].Scope > ScopeLevel::Private) need(local.TypeRefKind, local.TypeRefNr);
    }
    for (const ProcRecord& proc : procs)
        if (proc.Scope > ScopeLevel::Private)
            need(static_cast<int32_t>(proc.ReturnRefKind), proc.ReturnRefNr);

    std::u16string text;
    for (int32_t structNr = 1; structNr <= structs.Count(); ++structNr) {
        const StructRecord& t = structs[structNr];
        const UseRecord& use = uses[static_cast<size_t>(structNr)];
        if (!IsCodeParsed(t.FileNr) || t.Scope <= ScopeLevel::Private || !use.Used || use.SeveralModules ||
            needed[static_cast<size_t>(structNr)])
            continue;
        if (t.DirectiveDead == 5) continue;
        if (Scope::IsStructExposed(0, structNr)) continue;
        if (use.Module == LogModuleOfVBModule(t.VBModuleNr))
            text.assign(kCouldBePrivate);
        else
            CouldMoveTo(text, LogModules()[use.Module].Name, u" and make Private");
        AddProblem(Rules::ExcessScope, t.FileNr, ProcModule::GetFirstProc(t.FileNr), t.DeclarationLine,
                   structNr, ProblemRefType::Struct, 0, text);
    }
}

}  // namespace codrovan::CheckPasses
