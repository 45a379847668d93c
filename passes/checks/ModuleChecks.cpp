// Module and class checks: empty and dead modules, missing scope keywords, short and default
// names, and the class, interface and inheritance design rules.
#include <string>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "phase2/semantics/MemberFind.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Types.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan::CheckPasses {

namespace {

// Where a logical module is reported: its main physical module's file and declaration line.
struct ModuleLocation {
    // The zero defaults are what LocationOf hands back for a logical module without a valid main
    // physical module, so a caller must test FileNr with IsValid before it indexes Files().
    int32_t FileNr = 0;
    int32_t Line = 0;
    int32_t VBModuleNr = 0;
};

ModuleLocation LocationOf(int32_t logModuleNr, bool lineOneWhenNone) {
    const int32_t main = LogModules()[logModuleNr].MainVBModule;
    ModuleLocation at;
    if (VBModules().IsValid(main)) {
        at.FileNr = VBModules()[main].File;
        at.Line = VBModules()[main].DeclarationLine;
        at.VBModuleNr = main;
    }
    // This comes after the lookup on purpose: it also lifts a valid module whose DeclarationLine
    // is 0, not just the case where no main module was found.
    if (lineOneWhenNone && at.Line == 0) at.Line = 1;
    return at;
}

bool IsSource(const LogModuleRecord& log) {
    return log.SourceState != 0;
}

// A negative line means "take the line of the location", so 0 remains usable as a real line. The
// physical module number is not taken from the location: callers that want it in the problem pass
// at.VBModuleNr themselves, and the others leave it 0.
void AddModuleProblem(int32_t kind, int32_t logModuleNr, const ModuleLocation& at, int32_t value = 0,
                      std::u16string_view text = {}, int32_t vbModuleNr = 0, int32_t line = -1) {
    AddProblem(kind, at.FileNr, 0, line < 0 ? at.Line : line, logModuleNr, ProblemRefType::LogicalModule,
               value, text, vbModuleNr);
}

// Turns the module's liveness state into one rule at most. States 49 to 56 name their rule
// directly, every other dead state takes its rule from the kind of module, and a kind left at 0
// ends without a problem.
void CheckDeadModule(int32_t logModuleNr, const ModuleLocation& at) {
    const LogModuleRecord& log = LogModules()[logModuleNr];
    const int32_t state = log.Liveness;
    if (!DeadCode::IsDead(state, true)) return;
    int32_t kind = 0;
    bool exposed = false;
    switch (state) {
        // The states 49 to 56 come in pairs: the odd one is the plain case, the even one after it
        // is the same rule for an exposed module. State 49 is reported with value 2 and no text,
        // state 50 with value 0 and the text "Exposed".
        case 49:
            kind = Rules::ImplementedInterfaceNotUsed;
            break;
        case 50:
            kind = Rules::ImplementedInterfaceNotUsed, exposed = true;
            break;
        case 51:
            kind = Rules::InterfaceNotImplemented;
            break;
        case 52:
            kind = Rules::InterfaceNotImplemented, exposed = true;
            break;
        case 53:
            kind = Rules::ClassNotInherited;
            break;
        case 54:
            kind = Rules::ClassNotInherited, exposed = true;
            break;
        case 55:
            kind = Rules::ClassNotInstantiated;
            break;
        case 56:
            kind = Rules::ClassNotInstantiated, exposed = true;
            break;
        default:
            switch (log.Kind) {
                case ModuleKind::SourceFile:
                    // A source file is reported here only if it is a class file. Any other file
                    // kind leaves kind at 0 and is dropped below, and the IsValid test must come
                    // first because FileNr is 0 for a module without a location.
                    if (Files().IsValid(at.FileNr) && Files()[at.FileNr].Kind == FileKind::Class)
                        kind = Rules::DeadClass;
                    break;
                case ModuleKind::Class:
                    kind = Rules::DeadClass;
                    break;
                case ModuleKind::Structure:
                    kind = Rules::DeadStructure;
                    break;
                case ModuleKind::Module:
                    kind = Rules::DeadModule;
                    break;
                case ModuleKind::Interface:
                    kind = Rules::DeadInterface;
                    break;
                default:
                    break;
            }
            // The states handled above set the flag themselves; among the remaining ones only 14
            // stands for exposed, the same number CheckDeadProcedure marks "Exposed" for
            // procedures.
            exposed = state == 14;
    }
    if (kind == 0) return;
    AddModuleProblem(kind, logModuleNr, at, exposed ? 0 : 2, exposed ? u"Exposed" : u"");
}

// The class rules of VB.NET code declared in source.
void CheckNetClass(int32_t logModuleNr, const ModuleLocation& at, SharedTypeMemo& sharedTypes) {
    // Collects independent findings for one module, so a single class can raise several of them.
    // The caller has already made sure that the module is .NET source; the memo keeps SharedType
    // answers for the other classes and for the instantiation pass of CheckClasses.
    const LogModInfo info(logModuleNr);
    const LogModuleRecord& log = LogModules()[logModuleNr];
    // A reference other than 0 makes the problem point at another module while file and line stay
    // those of this class. 0 stands for the class itself.
    auto add = [&](int32_t kind, std::u16string_view text = {}, int32_t reference = 0) {
        AddProblem(kind, at.FileNr, 0, at.Line, reference != 0 ? reference : logModuleNr,
                   ProblemRefType::LogicalModule, 0, text, at.VBModuleNr);
    };
    if (log.Kind == ModuleKind::Class) {
        const SharedMemberKind shared = info.SharedType(&sharedTypes);
        // A MustInherit class is judged as a base for others, any other class by how it can be
        // instantiated. The two sets of constructor rules exclude each other.
        if (info.IsMustInherit()) {
            const ScopeLevel maxScope = info.GetMaxConstructorScope(false);
            // None and Protected pass. Every other widest scope is reported, a narrower one as
            // well as a wider one, and the text names the scope found.
            if (maxScope != ScopeLevel::None && maxScope != ScopeLevel::Protected)
                add(Rules::ProtectedConstructorExpected,
                    u"Max constructor scope now: " + Types::GetScopeName(maxScope));
            if (info.IsClassLikeInterface(false)) add(Rules::ClassLooksLikeInterface);
            if (info.IsMustInheritMissingMustOverride()) add(Rules::MustInheritMissingMustOverride);
            // The problem stands at this class but refers to its base module, since the concrete
            // base is what the reader has to look at.
            if (info.IsMustInheritInheritsConcreteClass())
                add(Rules::MustInheritInheritsConcreteClass, {}, log.BaseModule);
        } else {
            // A class with nothing but shared members is asked for private constructors and never
            // for an instance constructor, hence the else: reporting both would be contradictory
            // advice.
            if (shared == SharedMemberKind::OnlyShared) {
                if (!info.HasOnlyPrivateConstructors()) add(Rules::PrivateConstructorExpected);
            } else if (!info.HasInstanceConstructor()) {
                add(Rules::ConstructorMissing);
            }
            if (!info.CanInstantiate() &&
                (shared == SharedMemberKind::SharedAndInstance || shared == SharedMemberKind::OnlyInstance))
                add(Rules::NonInstantiatableClassHasInstanceMembers);
        }
        // 0 means the class has no Finalize of its own. The rules below then shrink to
        // FinalizeMissing.
        const int32_t finalizeNr = modLogModule::FindFinalizeProcedure(logModuleNr);
        if (finalizeNr != 0) {
            add(Rules::FinalizeFound);
            // The interface may be written with or without its namespace, so both spellings are
            // sought. Only when one is found does the SuppressFinalize rule apply; a class without
            // IDisposable gets one problem here, not two.
            if (modLogModule::FindImplementsName(logModuleNr, u"IDisposable") == 0 &&
                modLogModule::FindImplementsName(logModuleNr, u"System.IDisposable") == 0)
                add(Rules::IDisposableNotImplemented);
            else if (!log.SuppressFinalizeCalled)
                add(Rules::SuppressFinalizeMissing);
            // This problem belongs to the Finalize procedure and not to the class, so it bypasses
            // the lambda and carries the procedure's file, line and number. A class without a base
            // class has no base Finalize worth demanding.
            const ProcRecord& finalize = Procs()[finalizeNr];
            if (!finalize.CallsBaseFinalize && !modLogModule::HasNoBaseClass(logModuleNr))
                AddProblem(Rules::FinalizeMissingMyBaseFinalize, finalize.FileNr, finalizeNr,
                           finalize.FirstLine, finalizeNr, ProblemRefType::Procedure, 0, {},
                           finalize.VBModuleNr);
        } else {
            add(Rules::FinalizeMissing);
        }
        const int32_t children = info.ChildCount();
        // One child that derives from a class without MustInherit gives two problems,
        // ParentClassRequiresMustInherit and ParentClassInheritedOnce; two children give only the
        // first. NotInheritable is suggested only without children, because sealing a class would
        // break those that derive from it.
        if (children > 0) {
            if (!info.IsMustInherit()) add(Rules::ParentClassRequiresMustInherit);
            if (children == 1) add(Rules::ParentClassInheritedOnce);
        } else if (shared == SharedMemberKind::OnlyShared && !info.IsNotInheritable()) {
            add(Rules::NotInheritableExpected);
        }
        if (info.IsLimitedInheritanceClass()) add(Rules::InheritanceLimited);
    }
    if (log.Kind == ModuleKind::Interface) {
        // The returned text is both answer and message: empty means nothing was found, anything
        // else is shown with the problem.
        const std::u16string ambiguous = info.GetInterfaceAmbiguous();
        if (!ambiguous.empty()) add(Rules::InterfaceAmbiguous, ambiguous);
    }
    if (log.Kind == ModuleKind::Class || log.Kind == ModuleKind::Structure ||
        log.Kind == ModuleKind::Interface) {
        const std::u16string duplicated = info.GetInterfaceDuplicated();
        if (!duplicated.empty()) add(Rules::InterfaceDuplicated, duplicated);
    }
    // Parent is checked for validity before it is used as an index, since a module need not be
    // nested in another.
    if ((log.Kind == ModuleKind::Class || log.Kind == ModuleKind::Structure) &&
        LogModules().IsValid(log.Parent) && LogModules()[log.Parent].Kind == ModuleKind::Interface)
        add(Rules::NestedInsideInterface);
}

// Members declared wider than their container lets them be seen, Protected members of a sealed
// class and members that hide an ancestor's member of the same name.
void CheckMemberScopes(int32_t logModuleNr) {
    // Settles the container's scope and sealing once, then runs the same three tests over
    // procedures, variables, structures and nested modules. Each list supplies its own way of
    // adding a problem, because the records keep their place and number in different fields.
    const LogModuleRecord& log = LogModules()[logModuleNr];
    // Namespaces and interfaces put no limit of their own on their members here, so they count as
    // Public instead of being asked for their effective scope.
    const ScopeLevel container = log.Kind == ModuleKind::Namespace || log.Kind == ModuleKind::Interface
                                     ? ScopeLevel::Public
                                     : modLogModule::EffectiveScope(logModuleNr);
    const bool sealed = modLogModule::IsNotInheritable(logModuleNr);
    // Without an ancestor no name can be reused, without sealing Protected is fine, and a Public
    // container is not exceeded. Nothing is left to find, so the member lists are not walked.
    if (log.BaseModule == 0 && log.InheritedInterfaces.empty() && container == ScopeLevel::Public && !sealed)
        return;
    // reusesNames is false for a constructor: each class declares its own, none is inherited, so a
    // child's New reuses nothing of its base.
    auto check = [&](ScopeLevel scope, std::u16string_view letters, std::u16string_view name,
                     bool reusesNames, const auto& add) {
        if (IsScopeBeyondContainer(container, scope, letters)) add(Rules::MemberScopeExceedsContainer);
        if (sealed && (scope == ScopeLevel::Protected || scope == ScopeLevel::ProtectedFriend))
            add(Rules::ProtectedInNotInheritableClass);
        if (reusesNames && modLogModule::IsInheritedMemberName(logModuleNr, name))
            add(Rules::ChildReusesAncestorMemberName);
    };
    for (const int32_t procNr : log.ProcList) {
        const ProcRecord& proc = Procs()[procNr];
        // The accessors of one property stand as separate procedures. Skipping the following ones
        // reports the property once.
        if (ProcModule::IsFollowingAccessor(procNr)) continue;
        // An Overrides procedure is meant to be as wide as, and named like, the member it replaces.
        if (proc.Modifiers.find(u'V') != std::u16string::npos) continue;
        const bool constructor =
            proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor;
        check(proc.Scope, proc.Modifiers, proc.Name, !constructor, [&](int32_t kind) {
            AddProblem(kind, proc.FileNr, procNr, proc.DeclLine, procNr, ProblemRefType::Procedure, 0, {},
                       proc.VBModuleNr);
        });
    }
    for (const int32_t identNr : log.IdentList) {
        const IdentRecord& v = Idents()[identNr];
        check(v.Scope, v.ModifierLetters, v.Name, true, [&](int32_t kind) {
            AddProblem(kind, v.FileNr, 0, v.LineNr, identNr, ProblemRefType::GlobalIdent, 0, {},
                       v.VBModuleNr);
        });
    }
    for (const int32_t structNr : log.StructList) {
        const StructRecord& t = Structs()[structNr];
        check(t.Scope, t.ModifierLetters, t.Name, true, [&](int32_t kind) {
            AddProblem(kind, t.FileNr, 0, t.DeclarationLine, structNr, ProblemRefType::Struct, 0, {},
                       t.VBModuleNr);
        });
    }
    for (const int32_t nestedNr : log.NestedList) {
        const LogModuleRecord& nested = LogModules()[nestedNr];
        const ModuleLocation at = LocationOf(nestedNr, true);
        // The nested module is the one reported, at its own location, although the container's
        // scope and ancestors are what it is measured against.
        check(nested.Scope, nested.ModifierLetters, nested.Name, true,
              [&](int32_t kind) { AddModuleProblem(kind, nestedNr, at, 0, {}, at.VBModuleNr); });
    }
}

}  // namespace

// Compares scopes by their order in the enumeration, then takes back two kinds of result:
// Protected against Friend, which have no order, and scopes that were not written out. An equal or
// narrower member is never beyond its container.
bool IsScopeBeyondContainer(ScopeLevel containerScope, ScopeLevel memberScope,
                            std::u16string_view modifierLetters) {
    if (memberScope <= containerScope) return false;
    // Protected and Friend are not narrower one than the other: each opens a different way in.
    if (memberScope == ScopeLevel::Protected && containerScope == ScopeLevel::Friend) return false;
    if (memberScope == ScopeLevel::Friend && containerScope == ScopeLevel::Protected) return false;
    // None is passed as the fallback, so getting None back means that the letters hold no scope. A
    // Public member of a Friend class thus counts only if the keyword stands in its declaration; a
    // default scope is no one's mistake.
    return Types::GetScope(modifierLetters, ScopeLevel::None) != ScopeLevel::None;
}

// Works in two passes because the rules look at different things: emptiness belongs to a physical
// module with its line counts, while liveness, names and scope keywords belong to the logical
// module.
void CheckModules(bool ignoreCommented) {
    const VBModuleTable& modules = VBModules();
    for (int32_t moduleNr = 1; moduleNr <= modules.Count(); ++moduleNr) {
        const VBModuleRecord& module = modules[moduleNr];
        if (module.IsLibrary || !Files().IsValid(module.File)) continue;
        const FileRecord& file = Files()[module.File];
        // False only if the caller asked to ignore commented modules and this one has a comment.
        // With ignoreCommented set, an empty module with one trailing comment is left alone;
        // without it, the same module is reported.
        const bool commentsAllowEmpty =
            module.CommentLinesSum + module.TrailingCommentsSum == 0 || !ignoreCommented;
        if (!commentsAllowEmpty) continue;
        if (IsNetVersion(file.VBVersion)) {
            // A Module statement and its End Module are two logical lines of their own.
            if (module.LLOCSum <= 2)
                RaiseEmptyProcedureOrModule({module.File, 0, module.DeclarationLine, moduleNr,
                                             ProblemRefType::PhysicalModule, moduleNr});
        } else if (module.LLOCSum == 0 && file.Kind != FileKind::Object) {
            RaiseEmptyProcedureOrModule(
                {module.File, 0, 0, moduleNr, ProblemRefType::PhysicalModule, moduleNr});
        }
    }
    const LogModuleTable& logModules = LogModules();
    for (int32_t logModuleNr = 1; logModuleNr <= logModules.Count(); ++logModuleNr) {
        const LogModuleRecord& log = logModules[logModuleNr];
        // Library modules stay out of everything below. The location is then taken without raising
        // a missing line to 1, unlike in CheckClasses.
        if (!IsSource(log)) continue;
        const ModuleLocation at = LocationOf(logModuleNr, false);
        CheckDeadModule(logModuleNr, at);
        const LogModInfo info(logModuleNr);
        const ProblemSite site{at.FileNr, 0, at.Line, logModuleNr, ProblemRefType::LogicalModule, 0};
        if (log.IsNet) {
            if (info.MissingScope()) RaiseScopeDeclarationMissing(site, log.Scope);
            // An attribute class that already has derived classes is left out, since it could not
            // be sealed without breaking them.
            if (modLogModule::IsAttributeClass(logModuleNr) && !modLogModule::IsNotInheritable(logModuleNr) &&
                !modLogModule::HasChildren(logModuleNr))
                RaiseSealForLessOverhead(site, u"Attribute should be a NotInheritable Class");
        }
        RaiseShortName(site, log.Name);
        if (info.HasDefaultName())
            RaiseDefaultName({at.FileNr, 0, 0, logModuleNr, ProblemRefType::LogicalModule, 0});
    }
}

// First goes over the modules for the rules of their declarations, then over the references for
// the rules of instantiation. Both halves share the memo, so a class judged in the first need not
// be worked out again in the second.
void CheckClasses() {
    // Each member of a derived class is sought by name along its base classes: each module's
    // members are looked up in an index made once (the checks change no list).
    const MemberFind::MemberIndexScope members;
    // Each class's kind is asked again at each instantiation, and its bases' for each class
    // deriving from them: the checks change no module.
    SharedTypeMemo sharedTypes;
    const LogModuleTable& logModules = LogModules();
    for (int32_t logModuleNr = 1; logModuleNr <= logModules.Count(); ++logModuleNr) {
        const LogModuleRecord& log = logModules[logModuleNr];
        const ModuleLocation at = LocationOf(logModuleNr, true);
        // IsSource is part of this condition and not an early continue, because the classic
        // interface check that follows also runs for modules that are not source.
        if (log.IsNet && IsSource(log)) CheckNetClass(logModuleNr, at, sharedTypes);
        if (log.VBVersion >= VBVersionCode::VB4 && log.VBVersion <= VBVersionCode::VBA7 &&
            Files().IsValid(at.FileNr) && Files()[at.FileNr].Kind == FileKind::Class &&
            modLogModule::IsInterfaceImplemented(logModuleNr)) {
            const int32_t level = modPhysModule::GetInterfaceClassLevel(log.MainVBModule);
            if (level == 1 || level == 2)
                AddModuleProblem(Rules::InterfaceClassContainsCode, logModuleNr, at, 0, {}, at.VBModuleNr);
        }
        if (!IsSource(log)) continue;
        const LogModInfo info(logModuleNr);
        // The two rules are alternatives: a class reported for holding only data is not asked
        // whether it has none.
        if (info.IsDataOnlyClass_Problem())
            AddModuleProblem(Rules::DataOnlyClass, logModuleNr, at, 0, {}, at.VBModuleNr);
        else if (info.IsDatalessClass())
            AddModuleProblem(Rules::DatalessClass, logModuleNr, at, 0, {}, at.VBModuleNr);
        if (info.IsInterfaceMembersMissing())
            AddModuleProblem(Rules::InterfaceMembersMissing, logModuleNr, at, 0, {}, at.VBModuleNr);
        if (log.IsNet) CheckMemberScopes(logModuleNr);
    }
    const XRefTable& xrefs = XRefs();
    xrefs.ForEach([&](int32_t, const XRefRecord& x) {
        // TargetNr is a module number only if the target kind says so. The kind must therefore be
        // tested before the number is used in the module table.
        if (x.Kind != static_cast<int32_t>(ReferenceKind::InstantiateObject) ||
            x.TargetKind != static_cast<int32_t>(TargetKind::LogModule) || !logModules.IsValid(x.TargetNr))
            return;
        const LogModuleRecord& target = logModules[x.TargetNr];
        // The problem is placed where the object is created, with the instantiated class as its
        // reference, so each instantiation yields a problem of its own.
        auto add = [&](int32_t kind) {
            AddProblem(kind, x.FileNr, x.ProcNr, x.LineNr, x.TargetNr, ProblemRefType::LogicalModule, 0, {},
                       x.VBModuleNr);
        };
        if (IsNetVersion(target.VBVersion)) {
            // Both tests run, so one instantiation of a .NET class can break both rules. The
            // classic branch knows only interface classes and begins at VB5, whereas the code
            // check above begins at VB4.
            if (modLogModule::HasChildren(x.TargetNr)) add(Rules::ParentClassInstantiated);
            if (LogModInfo(x.TargetNr).SharedType(&sharedTypes) == SharedMemberKind::OnlyShared)
                add(Rules::SharedOnlyClassInstantiated);
        } else if (target.VBVersion >= VBVersionCode::VB5 && target.VBVersion <= VBVersionCode::VBA7 &&
                   modLogModule::IsInterfaceImplemented(x.TargetNr)) {
            add(Rules::InterfaceClassInstantiated);
        }
    });
}

// No limit is applied here: every name is handed on with its length as the value, so "ab" arrives
// with 2. The length counts UTF-16 units.
void RaiseShortName(const ProblemSite& at, std::u16string_view name) {
    AddProblemAt(Rules::ShortName, at, static_cast<int32_t>(name.size()));
}

void RaiseScopeDeclarationMissing(const ProblemSite& at, ScopeLevel defaultScope) {
    // Asked of most declarations and left out by most filters: the text is made only for a
    // problem the store keeps, as the store itself would judge it.
    if (!Problems::Current().Keeps(Rules::ScopeDeclarationMissing, 0)) return;
    AddProblemAt(Rules::ScopeDeclarationMissing, at, 0, u"Default: " + Types::GetScopeName(defaultScope));
}

void RaiseSealForLessOverhead(const ProblemSite& at, std::u16string_view why) {
    AddProblemAt(Rules::SealForLessOverhead, at, 0, why);
}

void RaiseEmptyProcedureOrModule(const ProblemSite& at, std::u16string_view note) {
    AddProblemAt(Rules::EmptyProcedureOrModule, at, 0, note);
}

// Unlike the raisers above, this one passes the caller's value through, as the dead code rules
// tell their cases apart by it.
void RaiseDeadStructure(const ProblemSite& at, int32_t value, std::u16string_view text) {
    AddProblemAt(Rules::DeadStructure, at, value, text);
}

}  // namespace codrovan::CheckPasses
