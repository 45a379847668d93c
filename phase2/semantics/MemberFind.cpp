#include "phase2/semantics/MemberFind.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phase2/semantics/Scope.h"
#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/KeyedValues.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextArena.h"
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

// Names by number without regard to case, so that a walk over a chain of modules hashes its name
// once and asks each module's index by number. A name is hashed and compared as it is spelled,
// without a lowered copy. Indexing a module numbers every member name it declares, most of them
// new: a name keeps its hash, so that a new one is hashed once for the look-up and the insertion
// both, and its text is kept in the index's arena instead of a string of its own.
struct NameKey {
    std::u16string_view text;
    uint64_t hash = 0;
};
struct NameKeyHash {
    size_t operator()(const NameKey& key) const { return static_cast<size_t>(key.hash); }
};
struct NameKeyEquals {
    bool operator()(const NameKey& a, const NameKey& b) const {
        return a.hash == b.hash && CaseFold::EqualsNoCase(a.text, b.text);
    }
};
using NameNumbers = std::unordered_map<NameKey, int32_t, NameKeyHash, NameKeyEquals>;

// A module's own procedure (the first of a lower-case name), variable (the last), nested module and
// type (the first) of one name, while a MemberIndexScope lives.
struct OwnMembers {
    int32_t proc = 0, variable = 0, nested = 0, strukt = 0;
};

// A member a search along base classes meets, in the order it meets them, whether or not the
// accessing module may see it.
struct Candidate {
    int32_t kind = 0;
    int32_t nr = 0;
    int32_t declaringVBModuleNr = 0;
    ScopeLevel scope = ScopeLevel::None;
    int32_t levelMainVBModule = 0;  // the accessor of a search asked with accessor 0
};

// The candidates of one name from a module up its chain of base classes, up to the first Public
// one (every accessor sees it, so the search ends there at the latest); not kept (walked) where
// the chain meets a module with base interfaces or comes back to a module.
struct Chain {
    uint32_t first = 0, count = 0;
    bool kept = false;
};

uint64_t KeyOf(int32_t logModuleNr, int32_t nameNumber) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(logModuleNr)) << 32) |
           static_cast<uint32_t>(nameNumber);
}

struct MemberIndex {
    int32_t scopes = 0;
    // How many times an index has opened: a name numbered in one is not numbered in the next.
    int64_t opened = 0;
    NameNumbers names;
    TextArena nameTexts{4096};  // the texts the keys of names view
    // The modules indexed, by number: only the modules searched are, as a large analysis has tens
    // of thousands of library types.
    std::vector<char> made;
    // By module and name number, one look for all four lists.
    KeyedValues<OwnMembers> own;
    // By module and name number: the class metrics ask every public member of a framework base
    // of each of the project's classes deriving from it, and the bases above the project's own
    // classes answer the same for each.
    KeyedValues<Chain> chains;
    std::vector<Candidate> candidates;
    // By module: 1 where its chain of base classes ends without meeting base interfaces or coming
    // back to a module, 2 where not, 0 not yet walked.
    std::vector<char> plainChains;
    // By module: its base class where it may share the answers of its siblings (no base
    // interfaces, the logical module of its own main module, a plain chain of base classes), -1
    // where not, 0 not yet asked. A module is indexed once it is known to share.
    std::vector<int32_t> sharerBases;
    // By base class and member: whether a class deriving from that base, declaring nothing of the
    // member's name itself, inherits the member; kept where the test asked no accessibility that
    // depends on the class.
    KeyedValues<bool> siblingAnswers;
    int64_t reads = 0;
};

MemberIndex& TheMemberIndex() {
    return AnalysisContext::Current().Part<MemberIndex>();
}

// The number of the name, given on first sight; the same for every case of a name.
int32_t NameNumber(MemberIndex& index, std::u16string_view name) {
    NameKey key{name, CaseFold::HashLower(name)};
    if (const auto found = index.names.find(key); found != index.names.end()) return found->second;
    const auto number = static_cast<int32_t>(index.names.size()) + 1;
    key.text = index.nameTexts.Keep(name);
    index.names.emplace(key, number);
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

// Indexes the module's own members.
void MakeMembers(MemberIndex& index, int32_t m) {
    const auto at = static_cast<size_t>(m);
    if (at >= index.made.size())
        index.made.resize(std::max(at + 1, static_cast<size_t>(LogModules().Count()) + 1));
    const LogModuleRecord& rec = LogModules()[m];
    for (const int32_t nr : rec.ProcList) {
        ++index.reads;
        if (Procs().IsValid(nr)) {
            OwnMembers& own = index.own[KeyOf(m, NameNumber(index, Procs()[nr].Name))];
            if (own.proc == 0) own.proc = nr;
        }
    }
    for (const int32_t nr : rec.IdentList) {
        ++index.reads;
        if (Idents().IsValid(nr)) index.own[KeyOf(m, NameNumber(index, Idents()[nr].Name))].variable = nr;
    }
    for (const int32_t nr : rec.NestedList) {
        ++index.reads;
        if (LogModules().IsValid(nr)) {
            OwnMembers& own = index.own[KeyOf(m, NameNumber(index, LogModules()[nr].Name))];
            if (own.nested == 0) own.nested = nr;
        }
    }
    for (const int32_t nr : rec.StructList) {
        ++index.reads;
        if (Structs().IsValid(nr)) {
            OwnMembers& own = index.own[KeyOf(m, NameNumber(index, Structs()[nr].Name))];
            if (own.strukt == 0) own.strukt = nr;
        }
    }
    index.made[at] = 1;
}

// Whether a scope lives; the module's own members are then indexed on first use.
inline bool IndexMembers(MemberIndex& index, int32_t m) {
    if (index.scopes == 0) return false;
    if (const auto at = static_cast<size_t>(m); at >= index.made.size() || !index.made[at])
        MakeMembers(index, m);
    return true;
}

OwnMembers OwnOf(const MemberIndex& index, int32_t m, const Name& name) {
    const OwnMembers* found = index.own.Find(KeyOf(m, name.number));
    return found ? *found : OwnMembers{};
}

// The module's chain of base classes, itself included, meets no base interfaces and no module
// twice: a search along it enters no module outside it.
bool HasPlainChain(MemberIndex& index, int32_t start) {
    if (start <= 0 || !LogModules().IsValid(start)) return false;
    const auto at = static_cast<size_t>(start);
    if (at >= index.plainChains.size())
        index.plainChains.resize(std::max(at + 1, static_cast<size_t>(LogModules().Count()) + 1), 0);
    if (index.plainChains[at] != 0) return index.plainChains[at] == 1;
    std::vector<int32_t> passed;
    bool plain = true;
    for (int32_t m = start; m != 0 && LogModules().IsValid(m); m = LogModules()[m].BaseModule) {
        if (std::find(passed.begin(), passed.end(), m) != passed.end() ||
            !LogModules()[m].InheritedInterfaces.empty()) {
            plain = false;
            break;
        }
        passed.push_back(m);
    }
    index.plainChains[at] = plain ? 1 : 2;
    return plain;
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

// While an inherited test is made whose answer the siblings of a class may share: whether it asked
// what the class's own module may see of a member that is not Public, which may differ from
// sibling to sibling.
struct AccessTrack {
    int32_t accessor = 0;  // the class's main module, whose logical module is the class
    int32_t base = 0;      // the class's base, on a plain chain of base classes
    bool asked = false;
};
thread_local AccessTrack* tracked = nullptr;

class Tracking {
  public:
    explicit Tracking(AccessTrack& track) { tracked = &track; }
    ~Tracking() { tracked = nullptr; }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;
};

bool Accessible(int32_t declaringVBModuleNr, ScopeLevel scope, int32_t accessingVBModuleNr) {
    // Every module sees a Public member: the rules are not asked.
    if (scope == ScopeLevel::Public) return true;
    if (tracked != nullptr && accessingVBModuleNr == tracked->accessor) {
        // A class sees the Protected members of every module its base inherits from, as each of
        // its siblings does.
        if ((scope == ScopeLevel::Protected || scope == ScopeLevel::ProtectedFriend) &&
            VBModules().IsValid(declaringVBModuleNr) &&
            modLogModule::InheritsFrom(VBModules()[declaringVBModuleNr].LogModule, tracked->base))
            return true;
        tracked->asked = true;
    }
    return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr, scope);
}

int32_t Counts(int32_t kind, ScopeLevel scope, int32_t requiredScope) {
    return requiredScope == 0 || static_cast<int32_t>(scope) == requiredScope ? kind : 0;
}

// The candidates of the name from the module up its base classes, made on first ask while a
// scope lives; not kept where the chain is not.
Chain ChainOf(MemberIndex& index, int32_t start, const Name& name) {
    const uint64_t key = KeyOf(start, name.number);
    if (const Chain* known = index.chains.Find(key)) return *known;
    const auto first = static_cast<uint32_t>(index.candidates.size());
    std::array<int32_t, 16> passed{};
    size_t passedCount = 0;
    bool kept = true;
    for (int32_t m = start; m != 0 && LogModules().IsValid(m);) {
        if (std::find(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(passedCount), m) !=
                passed.begin() + static_cast<std::ptrdiff_t>(passedCount) ||
            passedCount == passed.size()) {
            kept = false;
            break;
        }
        passed[passedCount++] = m;
        const LogModuleRecord& rec = LogModules()[m];
        if (!rec.InheritedInterfaces.empty()) {
            kept = false;
            break;
        }
        IndexMembers(index, m);
        const OwnMembers own = OwnOf(index, m, name);
        bool open = true;
        auto add = [&](int32_t kind, int32_t nr, int32_t declaring, ScopeLevel scope) {
            if (nr == 0 || !open) return;
            index.candidates.push_back({kind, nr, declaring, scope, rec.MainVBModule});
            open = scope != ScopeLevel::Public;
        };
        if (own.proc != 0) add(kProcedure, own.proc, Procs()[own.proc].VBModuleNr, Procs()[own.proc].Scope);
        if (own.variable != 0)
            add(kModuleVariable, own.variable, Idents()[own.variable].VBModuleNr,
                Idents()[own.variable].Scope);
        if (own.nested != 0)
            add(kNestedModule, own.nested, LogModules()[own.nested].MainVBModule,
                LogModules()[own.nested].Scope);
        if (own.strukt != 0)
            add(kStruct, own.strukt, Structs()[own.strukt].VBModuleNr, Structs()[own.strukt].Scope);
        if (!open) break;
        m = rec.BaseModule;
    }
    if (!kept) {
        index.candidates.resize(first);
        return index.chains[key] = Chain{};
    }
    return index.chains[key] = Chain{first, static_cast<uint32_t>(index.candidates.size()) - first, true};
}

int32_t FindMemberIn(int32_t m, const Name& name, int32_t& memberNr, int32_t accessor, int32_t requiredScope,
                     Passed& passed) {
    if (!LogModules().IsValid(m) || !passed.Enter(m)) return 0;
    const int32_t from = accessor == 0 ? MainModuleOf(m) : accessor;

    MemberIndex& index = TheMemberIndex();
    const bool indexed = IndexMembers(index, m);
    const OwnMembers own = indexed ? OwnOf(index, m, name) : OwnMembers{};
    if (const int32_t proc = indexed ? own.proc : OwnProcedure(m, name.text); proc != 0) {
        const ProcRecord& rec = Procs()[proc];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = proc;
            return Counts(kProcedure, rec.Scope, requiredScope);
        }
    }
    if (const int32_t v = indexed ? own.variable : OwnVariable(m, name.text); v != 0) {
        const IdentRecord& rec = Idents()[v];
        if (Accessible(rec.VBModuleNr, rec.Scope, from)) {
            memberNr = v;
            return Counts(kModuleVariable, rec.Scope, requiredScope);
        }
    }
    if (const int32_t n = indexed ? own.nested : FindNestedModule(name.text, m); n != 0) {
        const LogModuleRecord& rec = LogModules()[n];
        if (Accessible(rec.MainVBModule, rec.Scope, from)) {
            memberNr = n;
            return Counts(kNestedModule, rec.Scope, requiredScope);
        }
    }
    if (const int32_t s = indexed ? own.strukt : FindModuleStruct(name.text, m); s != 0) {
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
    if (rec.BaseModule == 0) return 0;
    // The first candidate the accessor sees, as the walk below finds it: the modules passed
    // already can be met again only as candidates it did not see before.
    if (const Chain chain = indexed && requiredScope == 0 ? ChainOf(index, rec.BaseModule, name) : Chain{};
        chain.kept) {
        for (uint32_t i = chain.first; i < chain.first + chain.count; ++i) {
            const Candidate& c = index.candidates[i];
            if (c.scope == ScopeLevel::Public ||
                Accessible(c.declaringVBModuleNr, c.scope, accessor == 0 ? c.levelMainVBModule : accessor)) {
                memberNr = c.nr;
                return c.kind;
            }
        }
        return 0;
    }
    return FindMemberIn(rec.BaseModule, name, memberNr, accessor, requiredScope, passed);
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

int32_t FindMember(int32_t logModuleNr, std::u16string_view name, int32_t& memberNr,
                   int32_t accessingVBModuleNr, int32_t requiredScope) {
    Passed passed;
    return FindMemberIn(logModuleNr, Asked(name), memberNr, accessingVBModuleNr, requiredScope, passed);
}

int32_t FindModuleVariable(std::u16string_view lowerName, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    if (MemberIndex& index = TheMemberIndex(); IndexMembers(index, logModuleNr))
        return OwnOf(index, logModuleNr, Asked(lowerName)).variable;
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

namespace {

// The answer a list of modules asked last shared with its siblings: most modules of a list derive
// from the same base, and the answer is then the one the index keeps, without a look-up in it.
struct SiblingMemo {
    uint64_t key = 0;
    bool held = false;
    bool answer = false;
};

// The record of a module that may inherit a member at all, else null: a variable is inherited
// from a base class only; a procedure from a base interface too.
const LogModuleRecord* MayInherit(int32_t kind, int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return nullptr;
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    return rec.BaseModule != 0 || (kind == kProcedure && !rec.InheritedInterfaces.empty()) ? &rec : nullptr;
}

// Whether the module may share its siblings' answers, asked once per module while a scope lives:
// the class metrics ask it for every member of each of its bases.
bool IsSharer(MemberIndex& index, int32_t logModuleNr, const LogModuleRecord& rec) {
    const auto at = static_cast<size_t>(logModuleNr);
    if (at >= index.sharerBases.size())
        index.sharerBases.resize(std::max(at + 1, static_cast<size_t>(LogModules().Count()) + 1), 0);
    if (index.sharerBases[at] == 0)
        index.sharerBases[at] = rec.InheritedInterfaces.empty() && VBModules().IsValid(rec.MainVBModule) &&
                                        VBModules()[rec.MainVBModule].LogModule == logModuleNr &&
                                        HasPlainChain(index, rec.BaseModule)
                                    ? rec.BaseModule
                                    : -1;
    return index.sharerBases[at] > 0;
}

// The base class of a module already known to share its siblings' answers (and so indexed), else 0.
int32_t KnownSharerBase(const MemberIndex& index, int32_t logModuleNr) {
    const auto at = static_cast<size_t>(logModuleNr);
    return at < index.sharerBases.size() ? std::max(index.sharerBases[at], 0) : 0;
}

bool DeclaresNothingOf(const MemberIndex& index, int32_t m, const Name& name) {
    const OwnMembers own = OwnOf(index, m, name);
    return own.proc == 0 && own.variable == 0 && own.nested == 0 && own.strukt == 0;
}

// The key of the answer the classes deriving from a base share for a member.
uint64_t SiblingKey(int32_t base, int32_t memberNr, int32_t kind) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(base)) << 33) |
           (static_cast<uint64_t>(static_cast<uint32_t>(memberNr)) << 1) | (kind == kProcedure ? 1U : 0U);
}

// What InheritedMember::IsInheritedBy answers for a module MayInherit lets through.
bool InheritedByModule(MemberIndex& index, const Name& name, int32_t kind, int32_t memberNr, int32_t owner,
                       int32_t logModuleNr, const LogModuleRecord& rec, SiblingMemo& memo) {
    // A class declaring nothing of the name itself, without base interfaces, on a plain chain of
    // base classes: the test meets nothing of the class but its accessibility, so the siblings
    // of a framework base share its answer unless they were asked what they may see. Whether the
    // member's module is a base of the class is then whether it lies on the base's chain, the same
    // for each sibling but the member's own module.
    if (index.scopes != 0 && IsSharer(index, logModuleNr, rec) && IndexMembers(index, logModuleNr)) {
        if (DeclaresNothingOf(index, logModuleNr, name)) {
            const uint64_t key = SiblingKey(rec.BaseModule, memberNr, kind);
            const bool shared = owner != logModuleNr;
            if (shared && memo.held && memo.key == key) return memo.answer;
            if (const bool* found = index.siblingAnswers.Find(key); shared && found) {
                memo = {key, true, *found};
                return *found;
            }
            if (!modLogModule::InheritsFrom(owner, logModuleNr)) return false;
            AccessTrack track{rec.MainVBModule, rec.BaseModule, false};
            bool answer = false;
            {
                const Tracking tracking(track);
                Passed passed;
                answer = InheritedMemberTest(logModuleNr, name, memberNr, kind, passed);
            }
            if (shared && !track.asked) {
                index.siblingAnswers[key] = answer;
                memo = {key, true, answer};
            }
            return answer;
        }
    }
    if (!modLogModule::InheritsFrom(owner, logModuleNr)) return false;
    Passed passed;
    return InheritedMemberTest(logModuleNr, name, memberNr, kind, passed);
}

}  // namespace

int32_t InheritedMember::Numbered() const {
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
    return number_;
}

bool InheritedMember::IsInheritedBy(int32_t logModuleNr) const {
    const LogModuleRecord* rec = inheritable_ ? MayInherit(kind_, logModuleNr) : nullptr;
    if (!rec) return false;
    const int32_t number = Numbered();
    const Name name{lowerName_, number};
    SiblingMemo memo;
    return InheritedByModule(TheMemberIndex(), name, kind_, memberNr_, owner_, logModuleNr, *rec, memo);
}

void InheritedMember::IsInheritedByEach(std::span<const int32_t> logModuleNrs,
                                        std::vector<char>& answers) const {
    answers.assign(logModuleNrs.size(), 0);
    if (!inheritable_) return;
    MemberIndex* index = nullptr;
    Name name;
    SiblingMemo memo;
    for (size_t k = 0; k < logModuleNrs.size(); ++k) {
        const int32_t logModuleNr = logModuleNrs[k];
        // Most modules of a list are siblings taking the answer the one before took: that answer
        // is taken here from what is known of the module already, as InheritedByModule would.
        if (memo.held && logModuleNr != owner_) {
            if (const int32_t base = KnownSharerBase(*index, logModuleNr);
                base > 0 && memo.key == SiblingKey(base, memberNr_, kind_) &&
                DeclaresNothingOf(*index, logModuleNr, name)) {
                answers[k] = memo.answer ? 1 : 0;
                continue;
            }
        }
        const LogModuleRecord* rec = MayInherit(kind_, logModuleNr);
        if (!rec) continue;
        if (!index) {
            name.number = Numbered();
            name.text = lowerName_;
            index = &TheMemberIndex();
        }
        answers[k] = InheritedByModule(*index, name, kind_, memberNr_, owner_, logModuleNr, *rec, memo);
    }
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
    index.nameTexts.Clear();
    index.made = {};
    index.own = {};
    index.chains = {};
    index.candidates = {};
    index.plainChains = {};
    index.sharerBases = {};
    index.siblingAnswers = {};
}

int64_t MemberListReads() {
    return TheMemberIndex().reads;
}

}  // namespace codrovan::MemberFind
