#include "phase2/semantics/MemberFind.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "phase2/semantics/Scope.h"
#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::MemberFind {
namespace {

// The modules a walk over base modules has entered; a walk is short, so a list does, and its
// first modules stand in the walk's own room: a walk is made for every member asked of every
// descendant of its class.
class Passed {
  public:
    // False when the module was entered before.
    bool Enter(int32_t logModuleNr) {
        const auto first = near_.begin(), last = first + std::min(count_, near_.size());
        if (std::find(first, last, logModuleNr) != last ||
            std::find(far_.begin(), far_.end(), logModuleNr) != far_.end())
            return false;
        if (count_ < near_.size())
            near_[count_] = logModuleNr;
        else
            far_.push_back(logModuleNr);
        ++count_;
        return true;
    }

  private:
    std::array<int32_t, 8> near_{};
    size_t count_ = 0;
    std::vector<int32_t> far_;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>{}(name); }
};
// Lower-case names by number, so that a walk over a chain of modules lowers and hashes its name
// once and asks each module's index by number.
using NameNumbers = std::unordered_map<std::u16string, int32_t, NameHash, std::equal_to<>>;
using NumberIndex = std::unordered_map<int32_t, int32_t>;

// A module's own procedures (the first of each lower-case name), variables (the last), nested
// modules and types (the first), by name number, while a MemberIndexScope lives.
struct ModuleMembers {
    bool made = false;
    NumberIndex procs, variables, nested, structs;
};

struct MemberIndex {
    int32_t scopes = 0;
    // How many times an index has opened: a name numbered in one is not numbered in the next.
    int64_t opened = 0;
    NameNumbers names;
    // Only the modules searched: a large analysis has tens of thousands of library types.
    std::unordered_map<int32_t, ModuleMembers> modules;
    int64_t reads = 0;
};

MemberIndex& TheMemberIndex() {
    return AnalysisContext::Current().Part<MemberIndex>();
}

// The name's lower case in the buffer, or the name itself when it has no capitals.
std::u16string_view LowerKey(std::u16string_view name, std::u16string& buffer) {
    for (const char16_t c : name)
        if (CaseFold::Lower(c) != c) {
            buffer = CaseFold::LowerText(name);
            return buffer;
        }
    return name;
}

// The number of the name's lower case, given on first sight; the same for every case of a name.
int32_t NameNumber(MemberIndex& index, std::u16string_view name) {
    std::u16string buffer;
    const std::u16string_view key = LowerKey(name, buffer);
    if (const auto found = index.names.find(key); found != index.names.end()) return found->second;
    const auto number = static_cast<int32_t>(index.names.size()) + 1;
    index.names.emplace(std::u16string(key), number);
    return number;
}

// A name being looked up, with its number while a MemberIndexScope lives (0 otherwise).
struct Name {
    std::u16string_view text;
    int32_t number = 0;
};

Name Asked(std::u16string_view name) {
    MemberIndex& index = TheMemberIndex();
    return {name, index.scopes == 0 ? 0 : NameNumber(index, name)};
}

// The index of the module's own members, or null when no scope lives.
const ModuleMembers* IndexedMembers(int32_t m) {
    MemberIndex& index = TheMemberIndex();
    if (index.scopes == 0) return nullptr;
    ModuleMembers& members = index.modules[m];
    if (members.made) return &members;
    const LogModuleRecord& rec = LogModules()[m];
    for (const int32_t nr : rec.ProcList) {
        ++index.reads;
        if (Procs().IsValid(nr)) members.procs.try_emplace(NameNumber(index, Procs()[nr].Name), nr);
    }
    for (const int32_t nr : rec.IdentList) {
        ++index.reads;
        if (Idents().IsValid(nr))
            members.variables.insert_or_assign(NameNumber(index, Idents()[nr].Name), nr);
    }
    for (const int32_t nr : rec.NestedList) {
        ++index.reads;
        if (LogModules().IsValid(nr))
            members.nested.try_emplace(NameNumber(index, LogModules()[nr].Name), nr);
    }
    for (const int32_t nr : rec.StructList) {
        ++index.reads;
        if (Structs().IsValid(nr)) members.structs.try_emplace(NameNumber(index, Structs()[nr].Name), nr);
    }
    members.made = true;
    return &members;
}

int32_t Indexed(const NumberIndex& names, const Name& name) {
    const auto found = names.find(name.number);
    return found == names.end() ? 0 : found->second;
}

// The module's first procedure of that name, as LogModInfo::FindProcedureByName answers.
int32_t OwnProcedure(int32_t m, std::u16string_view name) {
    int64_t& reads = TheMemberIndex().reads;
    for (const int32_t nr : LogModules()[m].ProcList) {
        ++reads;
        if (Procs().IsValid(nr) && TextView::EqualsNoCase(Procs()[nr].Name, name)) return nr;
    }
    return 0;
}

int32_t OwnVariable(int32_t m, std::u16string_view name);

int32_t MainModuleOf(int32_t logModuleNr) {
    return LogModules()[logModuleNr].MainVBModule;
}

bool Accessible(int32_t declaringVBModuleNr, ScopeLevel scope, int32_t accessingVBModuleNr) {
    return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr, scope);
}

int32_t Counts(int32_t kind, ScopeLevel scope, int32_t requiredScope) {
    return requiredScope == 0 || static_cast<int32_t>(scope) == requiredScope ? kind : 0;
}

int32_t FindMemberIn(int32_t m, const Name& name, int32_t& memberNr, int32_t accessor, int32_t requiredScope,
                     Passed& passed) {
    if (!LogModules().IsValid(m) || !passed.Enter(m)) return 0;
    const int32_t from = accessor == 0 ? MainModuleOf(m) : accessor;

    // One look for the module's index serves both of its lists.
    const ModuleMembers* members = IndexedMembers(m);
    if (const int32_t proc = members ? Indexed(members->procs, name) : OwnProcedure(m, name.text);
        proc != 0) {
        const ProcRecord& rec = Procs()[proc];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = proc;
            return Counts(kProcedure, rec.Scope, requiredScope);
        }
    }
    if (const int32_t v = members ? Indexed(members->variables, name) : OwnVariable(m, name.text); v != 0) {
        const IdentRecord& rec = Idents()[v];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = v;
            return Counts(kModuleVariable, rec.Scope, requiredScope);
        }
    }
    if (const int32_t n = members ? Indexed(members->nested, name) : FindNestedModule(name.text, m); n != 0) {
        const LogModuleRecord& rec = LogModules()[n];
        if (Accessible(rec.MainVBModule, rec.Scope, from)) {
            memberNr = n;
            return Counts(kNestedModule, rec.Scope, requiredScope);
        }
    }
    if (const int32_t s = members ? Indexed(members->structs, name) : FindModuleStruct(name.text, m);
        s != 0) {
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

int32_t FindNamed(int32_t m, const Name& name, int32_t& memberNr, int32_t accessor) {
    Passed passed;
    return FindMemberIn(m, name, memberNr, accessor, 0, passed);
}

bool InheritedMemberTest(int32_t m, const Name& name, int32_t b, int32_t kind, Passed& passed) {
    if (!LogModules().IsValid(m) || !passed.Enter(m)) return false;
    const int32_t main = MainModuleOf(m);
    int32_t g = 0;
    if (kind != kProcedure || !Procs().IsValid(b) || Procs()[b].IsEvent ||
        Procs()[b].CustomEventPart != CustomEventPart::None)
        return FindNamed(m, name, g, main) == kind && g == b;

    const ProcRecord& base = Procs()[b];
    if (!Accessible(base.VBModuleNr, base.Scope, main)) return false;
    if (FindNamed(m, name, g, main) != kind) return false;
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
        if (other.LogModuleNr == found.LogModuleNr && TextView::EqualsNoCase(other.Name, name.text) &&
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
    int64_t& reads = TheMemberIndex().reads;
    for (const int32_t nr : list) {
        ++reads;
        if (!table.IsValid(nr) || !TextView::EqualsNoCase(table[nr].Name, name)) continue;
        result = nr;
        if (!last) break;
    }
    return result;
}

int32_t OwnVariable(int32_t m, std::u16string_view name) {
    return FindInList(LogModules()[m].IdentList, Idents(), name, true);
}

}  // namespace

int32_t FindMember(int32_t logModuleNr, std::u16string_view lowerName, int32_t& memberNr,
                   int32_t accessingVBModuleNr, int32_t requiredScope) {
    Passed passed;
    return FindMemberIn(logModuleNr, Asked(lowerName), memberNr, accessingVBModuleNr, requiredScope, passed);
}

int32_t FindModuleVariable(std::u16string_view lowerName, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    if (const ModuleMembers* members = IndexedMembers(logModuleNr))
        return Indexed(members->variables, Asked(lowerName));
    return OwnVariable(logModuleNr, lowerName);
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
    return InheritedMember(kProcedure, procNr).IsInheritedBy(logModuleNr);
}

bool IsInheritedVariable(int32_t logModuleNr, int32_t identNr) {
    return InheritedMember(kModuleVariable, identNr).IsInheritedBy(logModuleNr);
}

InheritedMember::InheritedMember(int32_t kind, int32_t memberNr) : kind_(kind), memberNr_(memberNr) {
    if (kind == kProcedure) {
        if (!Procs().IsValid(memberNr)) return;
        const ProcRecord& proc = Procs()[memberNr];
        if (proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor) return;
        owner_ = proc.LogModuleNr;
    } else {
        if (!Idents().IsValid(memberNr)) return;
        const IdentRecord& ident = Idents()[memberNr];
        if (ident.IsConst) return;
        owner_ = VBModules().IsValid(ident.VBModuleNr) ? VBModules()[ident.VBModuleNr].LogModule : 0;
    }
    inheritable_ = true;
}

bool InheritedMember::IsInheritedBy(int32_t logModuleNr) const {
    if (!inheritable_ || !LogModules().IsValid(logModuleNr)) return false;
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    // A variable is inherited from a base class only; a procedure from a base interface too.
    if (rec.BaseModule == 0 && (kind_ != kProcedure || rec.InheritedInterfaces.empty())) return false;
    if (!modLogModule::InheritsFrom(owner_, logModuleNr)) return false;
    // Lowered on the first module that may inherit it: most members have no descendant to ask.
    if (!named_) {
        lowerName_ = TextView::Lower(kind_ == kProcedure ? std::u16string_view(Procs()[memberNr_].Name)
                                                         : std::u16string_view(Idents()[memberNr_].Name));
        named_ = true;
    }
    MemberIndex& index = TheMemberIndex();
    if (index.scopes == 0) {
        number_ = 0;
        numberedIn_ = -1;
    } else if (numberedIn_ != index.opened) {
        number_ = NameNumber(index, lowerName_);
        numberedIn_ = index.opened;
    }
    Passed passed;
    return InheritedMemberTest(logModuleNr, Name{lowerName_, number_}, memberNr_, kind_, passed);
}

bool IsInheritedMemberTest(int32_t logModuleNr, std::u16string_view lowerName, int32_t memberNr,
                           int32_t kind) {
    Passed passed;
    return InheritedMemberTest(logModuleNr, Asked(lowerName), memberNr, kind, passed);
}

MemberIndexScope::MemberIndexScope() {
    MemberIndex& index = TheMemberIndex();
    if (index.scopes++ == 0) ++index.opened;
}

MemberIndexScope::~MemberIndexScope() {
    MemberIndex& index = TheMemberIndex();
    if (--index.scopes > 0) return;
    index.names = {};
    index.modules = {};
}

int64_t MemberListReads() {
    return TheMemberIndex().reads;
}

}  // namespace codrovan::MemberFind
