/*
 * Computes ratios over the selected classes as a whole (how far members are hidden, inherited,
 * overridden and coupled) as well as plain counts of classes, roots and leaves. The main
 * calculation selects the classes, marks their methods and variables, and sums their visibility
 * and actual use. It then runs the override and coupling steps, which read the selection, method
 * marks and class count it has left in the object, so they cannot run before it. Inherited and own
 * member counts are only read from the logical-module records and must be filled beforehand.
 * Numbers start at 1, so work vectors carry an extra slot and 0 means no module. Class counting
 * makes its own selection and does not need the ratios.
 */
#include "passes/metrics/DesignFactors.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "passes/metrics/ClassMetrics.h"
#include "phase2/semantics/Scope.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"

namespace codrovan {

namespace {

// Gives 0 for an invalid physical module; callers test for a result above 0 before they use it as
// an index.
int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// The modifiers are a string of letters, and an upper-case H at any position is enough.
bool HasShared(const std::u16string& modifierLetters) {
    return modifierLetters.find(u'H') != std::u16string::npos;
}

// Slot 0 stays 0, so a logical module number indexes the result directly. The flags are a
// snapshot: callers test them many times without asking IsClass again.
std::vector<char> ClassFlags() {
    std::vector<char> isClass(static_cast<size_t>(LogModules().Count()) + 1, 0);
    for (int32_t i = 1; i <= LogModules().Count(); ++i)
        isClass[static_cast<size_t>(i)] = ClassMetrics::IsClass(i);
    return isClass;
}

// Taking the address of a procedure and triggering count as calls too; a reference of a kind not
// listed here does not couple two classes through a procedure.
bool IsCallReference(int32_t kind) {
    switch (static_cast<ReferenceKind>(kind)) {
        case ReferenceKind::Call:
        case ReferenceKind::CallLateBound:
        case ReferenceKind::CallOverloads:
        case ReferenceKind::CallOverrides:
        case ReferenceKind::Trigger:
        case ReferenceKind::Address:
            return true;
        default:
            return false;
    }
}

// The ancestors of a logical module, nearest first. Erroneous code can make Inherits lists
// cyclic: the walk ends at a module it has passed.
std::vector<int32_t> Ancestors(int32_t logModuleNr) {
    std::vector<int32_t> chain;
    int32_t nr = LogModules()[logModuleNr].BaseModule;
    // The starting module never enters its own chain. With 5 inheriting 3 and 3 inheriting 5 the
    // chain of 5 is just {3}; with 5, 3, 4 and back to 3 it is {3, 4}.
    while (nr > 0 && LogModules().IsValid(nr) && nr != logModuleNr &&
           std::find(chain.begin(), chain.end(), nr) == chain.end()) {
        chain.push_back(nr);
        nr = LogModules()[nr].BaseModule;
    }
    return chain;
}

// Both operands are converted first, so 3 of 4 gives 0.75 and not 0. A zero denominator is not
// handled here: each caller rules it out before the call.
double Quotient(int64_t numerator, int64_t denominator) {
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

// The project that decides what a module of the file may see: for a class that is neither nested
// nor derived from the declaring class, accessibility depends on nothing else.
int32_t AccessingDazavaz(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? FileModule::GetProjNr(VBModules()[vbModuleNr].File) : -1;
}

// A class without a valid main physical module counts as nested as well, which keeps it out of the
// project groups, where that module is needed to find the project.
bool IsNestedClass(int32_t logModuleNr) {
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    return rec.Parent != 0 || !VBModules().IsValid(rec.MainVBModule) ||
           VBModules()[rec.MainVBModule].Parent != 0;
}

// Whether a member of the scope declared in module m of class c is accessible from class d.
bool IsVisibleFrom(int32_t c, int32_t m, int32_t d, int32_t k) {
    // The main physical module of d stands for all code of d. Both conditions are needed: a Public
    // member of a class that d cannot access is not visible to d. The result is added to counters
    // as 0 or 1.
    const int32_t p = LogModules()[d].MainVBModule;
    return Scope::IsModuleAccessible(c, p, 0) && Scope::IsAccessibleFrom(m, p, static_cast<ScopeLevel>(k));
}

}  // namespace

// Per physical module (index its number) and scope 1 to 5: from how many other classes a member
// of that scope declared in the module is accessible. Asking every pair of classes is quadratic;
// instead the classes are grouped by the project their code belongs to, and only the classes
// whose answer can differ from their group's (the declaring class's descendants, nested classes,
// members of a nested class or of a class with an unusual scope) are asked one by one.
std::vector<std::array<int32_t, 6>> DesignFactors::CountMemberVisibility(const std::vector<char>& isClass) {
    const int32_t logCount = LogModules().Count();
    std::vector<std::array<int32_t, 6>> visibility(static_cast<size_t>(VBModules().Count()) + 1,
                                                   {0, 0, 0, 0, 0, 0});
    // The plain classes of each project, with up to two of them as representatives (one may be
    // the declaring class itself); the nested classes; the descendants of each class.
    struct Group {
        int32_t count = 0;
        std::array<int32_t, 2> members{0, 0};
    };
    std::unordered_map<int32_t, Group> groups;
    std::vector<int32_t> nested;
    std::vector<std::vector<int32_t>> descendants(static_cast<size_t>(logCount) + 1);
    std::vector<int32_t> dazavazOf(static_cast<size_t>(logCount) + 1, -1);
    for (int32_t d = 1; d <= logCount; ++d) {
        if (!isClass[static_cast<size_t>(d)]) continue;
        if (IsNestedClass(d)) {
            nested.push_back(d);
        } else {
            const int32_t proj = AccessingDazavaz(LogModules()[d].MainVBModule);
            dazavazOf[static_cast<size_t>(d)] = proj;
            Group& group = groups[proj];
            // Only the first two classes are kept by number, while the count goes on for all. Two
            // are enough, because at most one of them can be the declaring class.
            if (group.count < 2) group.members[static_cast<size_t>(group.count)] = d;
            ++group.count;
        }
        // Erroneous code can make Inherits lists cyclic: the walk stops at a module it has passed.
        std::vector<int32_t> passed;
        // Enters d under every ancestor, not just its direct base, so descendants[a] holds the
        // whole subtree below a. The passed list also ensures that d is entered only once per
        // ancestor.
        for (int32_t a = LogModules()[d].BaseModule;
             a > 0 && a <= logCount && a != d && std::find(passed.begin(), passed.end(), a) == passed.end();
             a = LogModules()[a].BaseModule) {
            passed.push_back(a);
            descendants[static_cast<size_t>(a)].push_back(d);
        }
    }
    // Marks the nested classes so that a nested descendant, already asked in the loop over nested
    // classes, is not asked and counted a second time in the loop over descendants.
    std::vector<char> isSpecial(static_cast<size_t>(logCount) + 1, 0);
    for (int32_t d : nested) isSpecial[static_cast<size_t>(d)] = 1;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t c = VBModules()[m].LogModule;
        // The row of a physical module that does not belong to a selected class stays all zero.
        if (c <= 0 || c > logCount || !isClass[static_cast<size_t>(c)]) continue;
        auto& counts = visibility[static_cast<size_t>(m)];
        const ScopeLevel classScope = LogModules()[c].Scope;
        const bool topLevel = !IsNestedClass(c) && VBModules()[m].Parent == 0;
        // A Private class (or one without a scope) outside any other is seen by no other class.
        if (topLevel && (classScope == ScopeLevel::Private || classScope == ScopeLevel::None)) continue;
        const bool grouped =
            topLevel && (classScope == ScopeLevel::Friend || classScope == ScopeLevel::Public);
        // The project shortcut holds only for Friend and Public classes at top level; otherwise
        // each other class is asked for each of the five scopes.
        if (!grouped) {
            for (int32_t d = 1; d <= logCount; ++d)
                if (d != c && isClass[static_cast<size_t>(d)])
                    for (int32_t k = 1; k <= 5; ++k)
                        counts[static_cast<size_t>(k)] += IsVisibleFrom(c, m, d, k);
            continue;
        }
        // One by one: nested classes and the descendants of the class.
        const std::vector<int32_t>& own = descendants[static_cast<size_t>(c)];
        std::unordered_map<int32_t, int32_t> askedPerDazavaz;
        auto askOne = [&](int32_t d) {
            for (int32_t k = 1; k <= 5; ++k) counts[static_cast<size_t>(k)] += IsVisibleFrom(c, m, d, k);
        };
        for (int32_t d : nested)
            if (d != c) askOne(d);
        for (int32_t d : own) {
            if (isSpecial[static_cast<size_t>(d)] || d == c) continue;
            askOne(d);
            // Nested classes are not counted here, because they never entered a group; only plain
            // descendants have to be taken off their project's count later.
            ++askedPerDazavaz[dazavazOf[static_cast<size_t>(d)]];
        }
        // The rest by project: from a class of the project that is not c, a Private or Protected
        // member is never accessible, a Friend one as Friend access allows, a Public one always,
        // each provided the class itself is accessible there.
        for (const auto& [proj, group] : groups) {
            // n becomes the number of plain classes in the project not yet answered for. With 10
            // plain classes, among them c itself and 3 plain descendants of c, it is 10 - 1 - 3 =
            // 6, and one representative answers for all 6.
            int32_t n = group.count;
            if (dazavazOf[static_cast<size_t>(c)] == proj) --n;
            if (const auto asked = askedPerDazavaz.find(proj); asked != askedPerDazavaz.end())
                n -= asked->second;
            if (n <= 0) continue;
            // The representative may be a descendant of c that was asked above. Therefore only
            // access to the class and Friend access are asked through it, never Protected access,
            // where descent would change the answer.
            const int32_t representative = group.members[0] != c ? group.members[0] : group.members[1];
            if (representative == 0) continue;
            const int32_t p = LogModules()[representative].MainVBModule;
            if (!Scope::IsModuleAccessible(c, p, 0)) continue;
            const bool friendAccess = Scope::IsAccessibleFrom(m, p, ScopeLevel::Friend);
            if (friendAccess) {
                // These classes do not derive from c, so the Protected half of Protected Friend
                // gives them nothing and the scope behaves like Friend.
                counts[static_cast<size_t>(ScopeLevel::Friend)] += n;
                counts[static_cast<size_t>(ScopeLevel::ProtectedFriend)] += n;
            }
            counts[static_cast<size_t>(ScopeLevel::Public)] += n;
        }
    }
    return visibility;
}

std::vector<SetOfLong> DesignFactors::BuildCouplingSets(bool includeShared) {
    // The set at index l collects the other selected classes that the code of l refers to, so the
    // relation has a direction: l using t does not enter l in the set of t.
    const std::vector<char> isClass = ClassFlags();
    std::vector<SetOfLong> sets(isClass.size());
    const XRefTable& refs = XRefs();
    for (int32_t r = 1; r <= refs.Count(); ++r) {
        const XRefRecord& ref = refs[r];
        const int32_t l = LogModuleOf(ref.VBModuleNr);
        if (l <= 0 || !isClass[static_cast<size_t>(l)]) continue;
        int32_t t = 0;
        if (ref.TargetKind == static_cast<int32_t>(TargetKind::Ident) && Idents().IsValid(ref.TargetNr)) {
            const IdentRecord& ident = Idents()[ref.TargetNr];
            // Constants never couple. The includeShared switch filters variables only; procedures
            // are taken whatever their modifiers are.
            if (!ident.IsConst && (includeShared || !HasShared(ident.ModifierLetters)))
                t = LogModuleOf(ident.VBModuleNr);
        } else if (ref.TargetKind == static_cast<int32_t>(TargetKind::Proc) &&
                   Procs().IsValid(ref.TargetNr)) {
            const ProcRecord& proc = Procs()[ref.TargetNr];
            // Declare and DllImport declarations lead to external code, so a call to one is no
            // coupling to the class that holds the declaration.
            if (!proc.IsDeclare && !proc.IsDllImport && IsCallReference(ref.Kind)) t = proc.LogModuleNr;
        }
        // Drops references within the same class and those to modules that are not selected
        // classes; t is still 0 here if the target did not qualify.
        if (t > 0 && t != l && static_cast<size_t>(t) < isClass.size() && isClass[static_cast<size_t>(t)])
            sets[static_cast<size_t>(l)].Store(t);
    }
    return sets;
}

int32_t DesignFactors::CountCallerClasses(int32_t procNr, std::vector<char>& seen) const {
    // Counts the distinct selected classes, other than the procedure's own, that contain a caller.
    // The seen vector is scratch space lent by the caller: it must be all zero on entry, have a
    // slot for every logical module, and is all zero again on return. Callers in modules 4, 4 and
    // 7 with own module 7 give 1 if 4 is a selected class.
    std::vector<int32_t> callers;
    ProcModule::GetCallers(procNr, callers);
    const int32_t own = Procs()[procNr].LogModuleNr;
    std::vector<int32_t> marked;
    int32_t count = 0;
    for (int32_t caller : callers) {
        if (!Procs().IsValid(caller)) continue;
        const int32_t log = Procs()[caller].LogModuleNr;
        if (log <= 0 || static_cast<size_t>(log) >= seen.size() || seen[static_cast<size_t>(log)]) continue;
        seen[static_cast<size_t>(log)] = 1;
        marked.push_back(log);
        if (log != own && isSelectedClass_[static_cast<size_t>(log)]) ++count;
    }
    // Only the touched entries are reset, so the cost per procedure follows its number of callers
    // and not the number of modules.
    for (int32_t log : marked) seen[static_cast<size_t>(log)] = 0;
    return count;
}

void DesignFactors::CalcDesignFactors() {
    // A factor not computed in this analysis must not keep the value of an earlier one.
    MHF = AHF = MIF = AIF = PF = CF = OHEF = AHEF = IIF = PPF = 0;
    AttributeAccessCount = 0;
    DesignFactorsDone = false;

    const int32_t logCount = LogModules().Count();
    isSelectedClass_ = ClassFlags();
    classCount_ = 0;
    for (char c : isSelectedClass_) classCount_ += c ? 1 : 0;

    // The users of each variable: the logical modules whose code refers to it.
    variableUsers_.assign(static_cast<size_t>(logCount) + 1, SetOfLong());
    const XRefTable& refs = XRefs();
    for (int32_t r = 1; r <= refs.Count(); ++r) {
        const XRefRecord& ref = refs[r];
        if (ref.TargetKind != static_cast<int32_t>(TargetKind::Ident) || !Idents().IsValid(ref.TargetNr) ||
            Idents()[ref.TargetNr].IsConst)
            continue;
        const int32_t l = LogModuleOf(ref.VBModuleNr);
        // The relation is stored by module: the set at index l holds the variables that module l
        // uses. Modules that are not classes are included, since VARUSR counts them too.
        if (l > 0 && l <= logCount) variableUsers_[static_cast<size_t>(l)].Store(ref.TargetNr);
    }
    // The loop below only adds, so counts from an earlier run have to be cleared first.
    for (IdentRecord& ident : Idents()) ident.VARUSR = 0;
    for (const SetOfLong& users : variableUsers_)
        for (int32_t v : users.Values()) ++Idents()[v].VARUSR;

    // The hiding and coupling ratios compare a class with the others and would divide by tc - 1 =
    // 0 for a single class. The factors then stay 0 and DesignFactorsDone stays false, but VARUSR
    // is already up to date.
    if (classCount_ <= 1) {
        variableUsers_.clear();
        return;
    }
    const int32_t tc = classCount_;

    // Decided once per procedure and kept in the object, because CalcPF has to work on exactly the
    // same methods.
    methodMark_.assign(static_cast<size_t>(Procs().Count()) + 1, 0);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const int32_t log = Procs()[p].LogModuleNr;
        methodMark_[static_cast<size_t>(p)] = log > 0 && log <= logCount &&
                                              isSelectedClass_[static_cast<size_t>(log)] &&
                                              ClassMetrics::IsCountedMethod(p);
    }
    std::vector<char> attributeMark(static_cast<size_t>(Idents().Count()) + 1, 0);
    for (int32_t v = 1; v <= Idents().Count(); ++v) {
        const int32_t log = LogModuleOf(Idents()[v].VBModuleNr);
        attributeMark[static_cast<size_t>(v)] =
            log > 0 && isSelectedClass_[static_cast<size_t>(log)] && !Idents()[v].IsConst;
    }
    // Counts pairs of a class and a variable of another class that it uses, not single references.
    // This is the actual use that AHEF sets against the possible use.
    for (int32_t l = 1; l <= logCount; ++l) {
        if (!isSelectedClass_[static_cast<size_t>(l)]) continue;
        for (int32_t v : variableUsers_[static_cast<size_t>(l)].Values())
            if (attributeMark[static_cast<size_t>(v)] && LogModuleOf(Idents()[v].VBModuleNr) != l)
                ++AttributeAccessCount;
    }

    const std::vector<std::array<int32_t, 6>> visibility = CountMemberVisibility(isSelectedClass_);
    // A scope outside 1 to 5 or an invalid physical module contributes nothing. The result is 64
    // bits wide, as it is summed over all members.
    auto visible = [&](int32_t vbModuleNr, ScopeLevel scope) -> int64_t {
        const auto k = static_cast<int32_t>(scope);
        if (vbModuleNr <= 0 || vbModuleNr > VBModules().Count() || k < 1 || k > 5) return 0;
        return visibility[static_cast<size_t>(vbModuleNr)][k];
    };

    int64_t vm = 0, methods = 0, cm = 0;
    std::vector<char> seen(static_cast<size_t>(logCount) + 1, 0);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        if (!methodMark_[static_cast<size_t>(p)]) continue;
        vm += visible(Procs()[p].VBModuleNr, Procs()[p].Scope);
        ++methods;
        cm += CountCallerClasses(p, seen);
    }
    if (methods >= 1) {
        // vm / (tc - 1) is the number of methods weighted by the share of other classes that can
        // see them. With 5 classes, one method visible from all 4 others and one from none, vm is
        // 4, so MHF is 1 - (4 / 4) / 2 = 0.5.
        MHF = 1 - Quotient(vm, tc - 1) / static_cast<double>(methods);
        // Calling classes in relation to the classes that could call. If no method is visible from
        // outside, there is nothing to divide by and OHEF keeps 0.
        if (vm > 0) OHEF = Quotient(cm, vm);
    }

    int64_t va = 0, attributes = 0;
    for (int32_t v = 1; v <= Idents().Count(); ++v) {
        if (!attributeMark[static_cast<size_t>(v)]) continue;
        va += visible(Idents()[v].VBModuleNr, Idents()[v].Scope);
        ++attributes;
    }
    if (attributes >= 1) {
        // The same weighting as for the methods, with the non-constant module-level variables of
        // the selected classes as members.
        AHF = 1 - Quotient(va, tc - 1) / static_cast<double>(attributes);
        if (va > 0) AHEF = Quotient(AttributeAccessCount, va);
    }

    int64_t inheritedMethods = 0, ownMethods = 0, inheritedVariables = 0, ownVariables = 0;
    int64_t internalBases = 0, netClasses = 0, generic = 0;
    for (int32_t l = 1; l <= logCount; ++l) {
        if (!isSelectedClass_[static_cast<size_t>(l)]) continue;
        const LogModuleRecord& rec = LogModules()[l];
        inheritedMethods += rec.InheritedMethodCount;
        ownMethods += rec.MethodCount;
        inheritedVariables += rec.InheritedVariableCount;
        ownVariables += rec.VariableCount;
        // A base counts as internal only if it has a record of its own with a SourceState other
        // than 0.
        if (rec.BaseModule > 0 && LogModules().IsValid(rec.BaseModule) &&
            LogModules()[rec.BaseModule].SourceState != 0)
            ++internalBases;
        if (rec.IsNet) ++netClasses;
        if (rec.IsGeneric) ++generic;
    }
    // Own and inherited members together can be 0, for example when the classes hold only
    // constants; the factor then keeps the 0 set at the start.
    if (inheritedMethods + ownMethods != 0) MIF = Quotient(inheritedMethods, inheritedMethods + ownMethods);
    if (inheritedVariables + ownVariables != 0)
        AIF = Quotient(inheritedVariables, inheritedVariables + ownVariables);
    CalcPF();
    if (netClasses != 0) IIF = Quotient(internalBases, netClasses);
    PPF = Quotient(generic, tc);
    CalcCF();

    variableUsers_.clear();
    // Set last, so the flag is true only when every factor of this run has been assigned.
    DesignFactorsDone = true;
}

void DesignFactors::CalcPF() {
    // Relates the overriding methods to the possible overrides: each new method could be
    // overridden once in every descendant of its class. A class with 3 new methods and 2
    // descendants offers 6 chances, so 3 overrides give 0.5.
    std::vector<int32_t> newMethods(static_cast<size_t>(LogModules().Count()) + 1, 0);
    int64_t overrides = 0;
    int32_t previous = -1;
    bool rooted = false;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        if (!methodMark_[static_cast<size_t>(p)]) continue;
        const ProcRecord& proc = Procs()[p];
        const int32_t l = proc.LogModuleNr;
        // Consecutive procedures of one module share a single walk up the hierarchy. The result
        // does not depend on the procedures being sorted by module; another order would only
        // repeat the walk.
        if (l != previous) {
            previous = l;
            const std::vector<int32_t> chain = Ancestors(l);
            // Tests the farthest known ancestor, or the class itself if it has none. If that one
            // still has a base class, the top of the hierarchy is not known and the methods of the
            // class are left out, both as new methods and as overrides.
            rooted = modLogModule::HasNoBaseClass(chain.empty() ? l : chain.back());
        }
        if (!rooted) continue;
        const bool isOverrides = ProcModule::IsOverrides(p);
        // A new method is an instance method with a scope number above 1 that does not itself
        // override anything.
        if (static_cast<int32_t>(proc.Scope) > 1 && !HasShared(proc.Modifiers) && !isOverrides)
            ++newMethods[static_cast<size_t>(l)];
        // An overriding finalizer counts on neither side: it is no new method, and it is excluded
        // here.
        if (isOverrides && proc.Role != ProcRole::Finalizer) ++overrides;
    }
    int64_t denominator = 0;
    for (size_t l = 1; l < newMethods.size(); ++l)
        if (newMethods[l] != 0)
            denominator +=
                static_cast<int64_t>(newMethods[l]) * modLogModule::CountDescendants(static_cast<int32_t>(l));
    PF = denominator == 0 ? 0 : Quotient(overrides, denominator);
}

void DesignFactors::CalcCF() {
    // Shared variables are included here. The method uses isSelectedClass_ and classCount_ as the
    // main calculation has set them.
    const std::vector<SetOfLong> sets = BuildCouplingSets(true);
    int64_t couplings = 0;
    for (int32_t l = 1; l < static_cast<int32_t>(sets.size()); ++l) {
        const SetOfLong& set = sets[static_cast<size_t>(l)];
        if (set.Count() == 0) continue;
        couplings += set.Count();
        // A coupling to an ancestor is inheritance, not coupling.
        for (int32_t ancestor : Ancestors(l))
            if (set.Contains(ancestor)) --couplings;
    }
    int64_t descendants = 0;
    for (int32_t l = 1; l <= LogModules().Count(); ++l)
        if (isSelectedClass_[static_cast<size_t>(l)]) descendants += modLogModule::CountDescendants(l);
    // Ordered pairs of different classes, less both directions of each pair of ancestor and
    // descendant. With 4 classes, one of them having 2 descendants, this is 12 - 4 = 8, so 2
    // couplings give 0.25. Two classes of which one derives from the other give 2 - 2 = 0, and CF
    // is then 0.
    const int64_t denominator = static_cast<int64_t>(classCount_) * (classCount_ - 1) - 2 * descendants;
    CF = denominator >= 1 ? Quotient(couplings, denominator) : 0;
}

void DesignFactors::CountClasses() {
    CLS = CLSa = ROOTS = LEAFS = INTERFS = maxDIT = 0;
    const int32_t logCount = LogModules().Count();
    // The selection is made anew, so this method works without a preceding CalcDesignFactors; it
    // also replaces the selection held in the object.
    isSelectedClass_ = ClassFlags();
    std::vector<char> isParent(static_cast<size_t>(logCount) + 1, 0);
    for (int32_t l = 1; l <= logCount; ++l) {
        const LogModuleRecord& rec = LogModules()[l];
        if (isSelectedClass_[static_cast<size_t>(l)]) {
            // A class with a VBVersion up to 7 is a root whatever HasNoBaseClass says.
            if (modLogModule::HasNoBaseClass(l) || static_cast<int32_t>(rec.VBVersion) <= 7) ++ROOTS;
        } else if (rec.Kind == ModuleKind::Interface && rec.SourceState != 0) {
            ++INTERFS;
        }
    }
    // Leaves need a loop of their own afterwards: a derived class can have a higher number than
    // its base, so isParent is complete only when all classes have been visited.
    for (int32_t l = 1; l <= logCount; ++l) {
        if (!isSelectedClass_[static_cast<size_t>(l)]) continue;
        ++CLS;
        if (LogModInfo(l).IsAbstractClass()) ++CLSa;
        maxDIT = std::max(maxDIT, ClassMetrics::CalcDIT(l));
        const int32_t base = LogModules()[l].BaseModule;
        if (base > 0 && base <= logCount) isParent[static_cast<size_t>(base)] = 1;
    }
    for (int32_t l = 1; l <= logCount; ++l)
        if (isSelectedClass_[static_cast<size_t>(l)] && !isParent[static_cast<size_t>(l)]) ++LEAFS;
    // Interfaces alone are enough, even if no class was selected.
    HasClasses = CLS + INTERFS > 0;
}

}  // namespace codrovan
