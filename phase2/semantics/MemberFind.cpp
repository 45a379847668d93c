#include "phase2/semantics/MemberFind.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "phase2/semantics/Scope.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::MemberFind {
namespace {

// The modules a walk over base modules has entered; a walk is short, so a list does.
class Passed {
  public:
    // False when the module was entered before.
    bool Enter(int32_t logModuleNr) {
        if (std::find(modules_.begin(), modules_.end(), logModuleNr) != modules_.end()) return false;
        modules_.push_back(logModuleNr);
        return true;
    }

  private:
    std::vector<int32_t> modules_;
};

int32_t MainModuleOf(int32_t logModuleNr) {
    return LogModules()[logModuleNr].MainVBModule;
}

bool Accessible(int32_t declaringVBModuleNr, ScopeLevel scope, int32_t accessingVBModuleNr) {
    return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr, scope);
}

int32_t Counts(int32_t kind, ScopeLevel scope, int32_t requiredScope) {
    return requiredScope == 0 || static_cast<int32_t>(scope) == requiredScope ? kind : 0;
}

int32_t FindMemberIn(int32_t m, std::u16string_view name, int32_t& memberNr, int32_t accessor,
                     int32_t requiredScope, Passed& passed) {
    if (!LogModules().IsValid(m) || !passed.Enter(m)) return 0;
    const int32_t from = accessor == 0 ? MainModuleOf(m) : accessor;

    if (const std::optional<ProcInfo> proc = LogModInfo(m).FindProcedureByName(name)) {
        const ProcRecord& rec = Procs()[proc->Nr()];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = proc->Nr();
            return Counts(kProcedure, rec.Scope, requiredScope);
        }
    }
    if (const int32_t v = FindModuleVariable(name, m); v != 0) {
        const IdentRecord& rec = Idents()[v];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = v;
            return Counts(kModuleVariable, rec.Scope, requiredScope);
        }
    }
    if (const int32_t n = FindNestedModule(name, m); n != 0) {
        const LogModuleRecord& rec = LogModules()[n];
        if (Accessible(rec.MainVBModule, rec.Scope, from)) {
            memberNr = n;
            return Counts(kNestedModule, rec.Scope, requiredScope);
        }
    }
    if (const int32_t s = FindModuleStruct(name, m); s != 0) {
        const StructRecord& rec = Structs()[s];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = s;
            return Counts(kStruct, rec.Scope, requiredScope);
        }
    }
    const LogModuleRecord& rec = LogModules()[m];
    if (!rec.InheritedInterfaces.empty()) {
        for (const int32_t base : rec.InheritedInterfaces)
            if (const int32_t kind = FindMemberIn(base, name, memberNr, accessor, requiredScope, passed);
                kind != 0)
                return kind;
        return 0;
    }
    if (rec.BaseModule != 0)
        return FindMemberIn(rec.BaseModule, name, memberNr, accessor, requiredScope, passed);
    return 0;
}

bool InheritedMemberTest(int32_t m, std::u16string_view name, int32_t b, int32_t kind, Passed& passed) {
    if (!LogModules().IsValid(m) || !passed.Enter(m)) return false;
    const int32_t main = MainModuleOf(m);
    int32_t g = 0;
    if (kind != kProcedure || !Procs().IsValid(b) || Procs()[b].IsEvent ||
        Procs()[b].CustomEventPart != CustomEventPart::None)
        return FindMember(m, name, g, main, 0) == kind && g == b;

    const ProcRecord& base = Procs()[b];
    if (!Accessible(base.VBModuleNr, base.Scope, main)) return false;
    if (FindMember(m, name, g, main, 0) != kind) return false;
    if (g == b) return true;
    const ProcRecord& found = Procs()[g];
    if (found.LogModuleNr == base.LogModuleNr) return true;
    const LogModuleRecord& foundModule = LogModules()[found.LogModuleNr];

    if (!found.IsOverloaded) {
        // Hiding by name: only an override of some other signature lets the search go on.
        if (!ProcModule::IsOverrides(g) || ProcModule::HasSameSignature(g, b, false)) return false;
        return foundModule.BaseModule != 0 &&
               InheritedMemberTest(foundModule.BaseModule, name, b, kind, passed);
    }
    // Hiding by name and signature.
    for (const int32_t i : foundModule.ProcList) {
        if (!Procs().IsValid(i)) continue;
        const ProcRecord& other = Procs()[i];
        if (other.LogModuleNr == found.LogModuleNr && TextView::EqualsNoCase(other.Name, name) &&
            ProcModule::HasSameSignature(i, b, false) &&
            Accessible(found.VBModuleNr, other.Scope, other.VBModuleNr))
            return false;
    }
    if (foundModule.BaseModule != 0)
        return InheritedMemberTest(foundModule.BaseModule, name, b, kind, passed);
    for (const int32_t baseInterface : foundModule.InheritedInterfaces)
        if (InheritedMemberTest(baseInterface, name, b, kind, passed)) return true;
    return false;
}

template <class Table>
int32_t FindInList(const std::vector<int32_t>& list, const Table& table, std::u16string_view name,
                   bool last) {
    int32_t result = 0;
    for (const int32_t nr : list) {
        if (!table.IsValid(nr) || !TextView::EqualsNoCase(table[nr].Name, name)) continue;
        result = nr;
        if (!last) break;
    }
    return result;
}

}  // namespace

int32_t FindMember(int32_t logModuleNr, std::u16string_view lowerName, int32_t& memberNr,
                   int32_t accessingVBModuleNr, int32_t requiredScope) {
    Passed passed;
    return FindMemberIn(logModuleNr, lowerName, memberNr, accessingVBModuleNr, requiredScope, passed);
}

int32_t FindModuleVariable(std::u16string_view lowerName, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    return FindInList(LogModules()[logModuleNr].IdentList, Idents(), lowerName, true);
}

int32_t FindModuleStruct(std::u16string_view lowerName, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    return FindInList(LogModules()[logModuleNr].StructList, Structs(), lowerName, false);
}

int32_t FindNestedModule(std::u16string_view lowerName, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    return FindInList(LogModules()[logModuleNr].NestedList, LogModules(), lowerName, false);
}

bool IsInheritedMember(int32_t logModuleNr, int32_t procNr) {
    if (!LogModules().IsValid(logModuleNr) || !Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor) return false;
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    if (rec.BaseModule == 0 && rec.InheritedInterfaces.empty()) return false;
    if (!modLogModule::InheritsFrom(proc.LogModuleNr, logModuleNr)) return false;
    return IsInheritedMemberTest(logModuleNr, TextView::Lower(proc.Name), procNr, kProcedure);
}

bool IsInheritedVariable(int32_t logModuleNr, int32_t identNr) {
    if (!LogModules().IsValid(logModuleNr) || !Idents().IsValid(identNr)) return false;
    const IdentRecord& ident = Idents()[identNr];
    if (LogModules()[logModuleNr].BaseModule == 0 || ident.IsConst) return false;
    const int32_t owner = VBModules().IsValid(ident.VBModuleNr) ? VBModules()[ident.VBModuleNr].LogModule : 0;
    if (!modLogModule::InheritsFrom(owner, logModuleNr)) return false;
    return IsInheritedMemberTest(logModuleNr, TextView::Lower(ident.Name), identNr, kModuleVariable);
}

bool IsInheritedMemberTest(int32_t logModuleNr, std::u16string_view lowerName, int32_t memberNr,
                           int32_t kind) {
    Passed passed;
    return InheritedMemberTest(logModuleNr, lowerName, memberNr, kind, passed);
}

}  // namespace codrovan::MemberFind
