// Procedure checks: liveness, return values, typing, names, error handling, emptiness, comments,
// Declare syntax, scope keywords, parameters, upgrade rules of procedures, event handlers and
// implementations; then the Declare checks, cyclic recursion and "Shared expected".
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/Scope.h"
#include "tables/DefType.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Types.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// The gauge moves once per block of this many procedures and not at each one; CheckProcedures adds
// the remainder after its loop.
constexpr int32_t kGaugeStep = 256;

bool HasLetter(const ProcRecord& proc, char16_t letter) {
    return proc.Modifiers.find(letter) != std::u16string::npos;
}

// The line a procedure problem is reported at.
int32_t ReportLine(const ProcRecord& proc) {
    // Falls back from the declaration line to the first line of a procedure that has lines, and to
    // 0 for one that has neither.
    if (proc.DeclLine >= 1) return proc.DeclLine;
    return proc.LineCount > 0 ? proc.FirstLine : 0;
}

// Takes the file from the procedure's record, so procNr has to be valid. The physical module is
// not passed on; code that needs it in the problem calls AddProblem directly, as
// CheckSharedExpected does.
void Add(int32_t kind, int32_t procNr, int32_t line, int32_t value = 0, std::u16string_view text = {}) {
    AddProblem(kind, Procs()[procNr].FileNr, procNr, line, procNr, ProblemRefType::Procedure, value, text);
}

// The place Add gives a problem, for the rules other families own.
ProblemSite SiteOf(int32_t procNr, int32_t line) {
    return {Procs()[procNr].FileNr, procNr, line, procNr, ProblemRefType::Procedure, 0};
}

bool IsFileCodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// Some caller lies in classic code, which can call what VB.NET cannot.
bool CalledFromClassic(int32_t procNr, std::vector<int32_t>& callers) {
    // The vector belongs to the caller and serves as a buffer that is used again for one procedure
    // after another. Its content means nothing after the call.
    ProcModule::GetCallers(procNr, callers);
    for (const int32_t caller : callers) {
        const VBVersionCode v = Files()[Procs()[caller].FileNr].VBVersion;
        if (v >= VBVersionCode::VB3 && v <= VBVersionCode::VBA7) return true;
    }
    return false;
}

// An empty body alone is no problem: implementations, interface members, partial methods and
// procedures without a body are empty for a reason. With ignoreCommented set, a single comment is
// accepted as an explanation.
bool IsEmptyProcedureProblem(int32_t procNr, bool ignoreCommented) {
    const ProcRecord& proc = Procs()[procNr];
    const ProcInfo info(procNr);
    if (!info.IsEmpty()) return false;
    if (ignoreCommented && proc.CommentLines + proc.TrailingComments != 0) return false;
    return !proc.IsImplementation && !info.IsInterface() && !info.IsPartialMethod() &&
           ProcModule::HasBody(procNr);
}

// Tells whether an empty Overrides takes something away. It does so unless the overridden
// procedure was found and is empty too; a base that cannot be found (0) counts as one with
// content.
bool IsEmptyOverrides(int32_t procNr) {
    if (!ProcModule::IsOverrides(procNr)) return false;
    const int32_t baseNr = ProcInfo(procNr).FindOverridesBase(Procs()[procNr].LogModuleNr);
    return baseNr == 0 || !ProcModule::IsEmpty(baseNr);
}

// Looks at projects, not procedures, and so runs once before the procedure loop. Only classic
// projects that start in a resolved Sub Main matter.
void CheckStartUpSubMain() {
    for (const ProjRecord& proj : Projs()) {
        // The version None is excluded separately, so a project of unknown version is not judged
        // as classic.
        if (!IsClassicVersion(proj.VBVersion) || proj.VBVersion == VBVersionCode::None) continue;
        if (TextView::Lower(proj.StartUpObject) != u"sub main" || !Procs().IsValid(proj.StartUpProcNr))
            continue;
        const int32_t procNr = proj.StartUpProcNr;
        // The project type decides: a Windows program gets the warning about ending with Sub Main,
        // an ActiveX EXE gets nothing, and for every other type Sub Main is reported as not
        // executed.
        if (proj.Type == DazavazType::WindowsExe)
            Add(Rules::SubMainExitsAtEndSub, procNr, Procs()[procNr].DeclLine);
        else if (proj.Type != DazavazType::ActiveXExe)
            Add(Rules::SubMainNotExecuted, procNr, Procs()[procNr].DeclLine);
    }
}

// Sorts a classic handler into at most one family by its name. DDE is tried first, then drag and
// drop, then the MDI form events.
void CheckEventHandlerNames(int32_t procNr, bool classic) {
    const ProcRecord& proc = Procs()[procNr];
    if (!classic) return;
    const std::u16string name = TextView::Lower(proc.Name);
    // The handler names of the families, as the ends of the lowered name ("*_linkopen" and so on).
    static constexpr std::array<std::u16string_view, 5> kDDE = {u"_linkopen", u"_linkclose", u"_linkexecute",
                                                                u"_linkerror", u"_linknotify"};
    // The OLE names need entries of their own: "picture1_oledragdrop" ends in "dragdrop" but not
    // in "_dragdrop", as the underscore stands before "ole".
    static constexpr std::array<std::u16string_view, 8> kDrag = {
        u"_dragover",        u"_dragdrop",        u"_oledragover", u"_oledragdrop",
        u"_olegivefeedback", u"_olecompletedrag", u"_olesetdata",  u"_olestartdrag"};
    // These are whole names and not endings. They are compared with std::find below, so
    // "mdiform_click" matches while "frmmdiform_click" does not.
    static constexpr std::array<std::u16string_view, 4> kMDI = {u"mdiform_mousedown", u"mdiform_click",
                                                                u"mdiform_mouseup", u"mdiform_mousemove"};
    auto likeAny = [&](const auto& endings) {
        for (const std::u16string_view ending : endings)
            if (name.ends_with(ending)) return true;
        return false;
    };
    const int32_t line = ReportLine(proc);
    if (likeAny(kDDE))
        RaiseDDEUnsupported(Problems::Current(), SiteOf(procNr, line), 0);
    else if (likeAny(kDrag))
        RaiseDragAndDropRewrite(Problems::Current(), SiteOf(procNr, line));
    else if (std::find(kMDI.begin(), kMDI.end(), name) != kMDI.end() && !ProcModule::IsEmpty(procNr))
        Add(Rules::MDIFormEventUnsupported, procNr, line);
}

// The highest language version among the projects is a VB.NET one.
bool AnyNetDazavaz() {
    for (const ProjRecord& proj : Projs())
        if (IsNetVersion(proj.VBVersion)) return true;
    return false;
}

// A Declare's alias that names its entry by ordinal: "#" and a digit 1 to 9, then anything (the
// pattern "[#][1-9]*"), read in place: a pattern with lists parsed into items for every Declare.
bool NamesOrdinal(std::u16string_view alias) {
    // "#12" names an ordinal, while "#", "#0" and "12" do not. The size test comes first and keeps
    // alias[1] from being read past the end.
    return alias.size() >= 2 && alias[0] == u'#' && alias[1] >= u'1' && alias[1] <= u'9';
}

}  // namespace

// Maps one liveness state to a rule, a value and a text. At most one problem comes out, and none
// if the procedure is alive or a live accessor speaks for its property.
void CheckDeadProcedure(int32_t procNr, int32_t lineNr, bool wholePropertyDead) {
    const ProcRecord& proc = Procs()[procNr];
    const int32_t state = proc.Dead;
    // An event that is not raised has its own rule and is settled before IsDead is asked, so
    // neither that test nor the property rule below can silence it.
    if (state == 24) {
        Add(Rules::EventNotRaised, procNr, lineNr, 2);
        return;
    }
    if (!DeadCode::IsDead(state, true)) return;
    if (wholePropertyDead &&
        (proc.PropertyKind == PropertyKind::Get || proc.PropertyKind == PropertyKind::Let ||
         proc.PropertyKind == PropertyKind::Set)) {
        // A property counts as dead only as a whole: a live Get keeps its dead Let quiet.
        for (const int32_t accessor : ProcModule::GetPropertyAccessors(procNr))
            if (accessor != 0 && accessor != procNr && !DeadCode::IsDead(Procs()[accessor].Dead, true))
                return;
    }
    // Value 0 goes with the states whose text leaves room for use from outside (14, 22 and 23),
    // value 2 with all the others. States 21 to 23 have callers that are dead themselves and take
    // the second rule.
    switch (state) {
        case 14:
            Add(Rules::DeadProcedure, procNr, lineNr, 0, u"Exposed");
            break;
        case 16:
            Add(Rules::DeadProcedure, procNr, lineNr, 2, u"KeyPreview property is False");
            break;
        case 17:
            Add(Rules::DeadProcedure, procNr, lineNr, 2, u"Finalize not called for Structure");
            break;
        case 21:
            Add(Rules::DeadProcedureCallersDead, procNr, lineNr, 2);
            break;
        case 22:
            Add(Rules::DeadProcedureCallersDead, procNr, lineNr, 0, u"Exposed");
            break;
        case 23:
            Add(Rules::DeadProcedureCallersDead, procNr, lineNr, 0, u"May execute by external call");
            break;
        case 25:
            Add(Rules::DeadProcedure, procNr, lineNr, 2, u"Implemented but not executed");
            break;
        default:
            Add(Rules::DeadProcedure, procNr, lineNr, 2);
            break;
    }
}

// Runs the rules for one procedure in a parsed file. The vector propertyHandled is indexed by
// procedure number and must hold Count() + 1 entries; it carries state from one call to the next.
// The accessors memo may be null, in which case the accessors are worked out directly.
void CheckProcedureRules(int32_t procNr, const CheckHooks& hooks, ProcedureCheckFlags flags,
                         std::vector<bool>& propertyHandled, ExposedScopes& exposed,
                         ProcModule::PropertyAccessorMemo* accessors) {
    const ProcRecord& proc = Procs()[procNr];
    const FileRecord& file = Files()[proc.FileNr];
    const VBVersionCode v = file.VBVersion;
    const bool classic = v < VBVersionCode::VB2002;
    const ProcInfo info(procNr);
    const int32_t line = ReportLine(proc);
    const bool isDllImport = proc.IsDllImport;
    // Rules that concern a property as a whole, such as its name or scope keyword, are skipped for
    // a following accessor, so they are raised once for each property.
    const bool following = ProcModule::IsFollowingAccessor(procNr, accessors);

    CheckDeadProcedure(procNr, line, flags.WholePropertyDead);

    // Without a caller nobody could use the value, so the caller count is asked first.
    // Implementations, callbacks and procedures with the letter V are left out because their form
    // is fixed by the interface, the outside caller or the base member.
    if (proc.CallerCount > 0 && ProcModule::GetProcKind(procNr) == ProcKind::Function &&
        v > VBVersionCode::VB3 && !isDllImport && !proc.ReturnValueUsed && !proc.IsImplementation &&
        !proc.IsCallback && !HasLetter(proc, u'V')) {
        // If the procedure can be reached from outside, an unseen caller may still use the value.
        // The problem then carries value 0 and the text "Exposed" instead of value 2.
        if (exposed.IsExposed(proc.VBModuleNr, proc.Scope))
            Add(Rules::DeadReturnValue, procNr, line, 0, u"Exposed");
        else
            Add(Rules::DeadReturnValue, procNr, line, 2);
    }

    // Procedures that return nothing are examined for a parameter that could become the return
    // value; those that return one are examined for whether it is ever set. A procedure takes only
    // one of the two branches.
    if (!proc.IsFunction && proc.PropertyKind != PropertyKind::Get) {
        int32_t outParamNr = 0;
        // The call fills outParamNr with the parameter concerned. The number is still checked for
        // validity, since it is used as an index for the parameter's name in the text.
        if (info.CanRewriteSubAsFunction(outParamNr) && LocalIdents().IsValid(outParamNr))
            Add(Rules::RewriteSubAsFunction, procNr, line, 0,
                LocalIdents()[outParamNr].Name + u" -> return value");
    } else if (!proc.ReturnValueSet && ProcModule::HasBody(procNr) && !isDllImport && !info.IsInterface()) {
        // Only a procedure with a body can set its value, so interface members, DllImport
        // functions and other bodiless declarations do not get this far.
        Add(Rules::ReturnValueNotSet, procNr, line, 2);
    }

    if (proc.PropertyKind == PropertyKind::Let || proc.PropertyKind == PropertyKind::Set ||
        proc.PropertyKind == PropertyKind::NetProperty) {
        int32_t getProc = 0;
        // The result 2 is the one that makes the property write-only. The call also hands back the
        // Get procedure, if there is one.
        if (ProcModule::GetPropertyScopeFlags(procNr, proc.Scope, ScopeLevel::Public, getProc, accessors) ==
            2) {
            // A Get that exists but has a narrower scope is named in the text, since the property
            // is then write-only just for some of its users. With no valid Get the text stays
            // empty.
            const bool smallerGet = Procs().IsValid(getProc) && Procs()[getProc].Scope < proc.Scope;
            Add(Rules::WriteOnlyProperty, procNr, line, 0, smallerGet ? u"Get has smaller scope" : u"");
        }
    }

    if ((proc.IsFunction || proc.PropertyKind == PropertyKind::Get ||
         proc.PropertyKind == PropertyKind::NetProperty) &&
        !proc.IsDeclare) {
        // substr(0, 1) of an empty name gives an empty view and does not throw, so a nameless
        // procedure is harmless here.
        const std::u16string_view firstLetter = std::u16string_view(proc.Name).substr(0, 1);
        // A type can come from three places: the As clause, a type character at the name or a
        // DefType statement for the first letter. In a file with DefInt I, a function iCount
        // without As is therefore not reported.
        if (proc.ReturnType.empty() && proc.TypeChar().empty() &&
            !DefType::HasDefType(firstLetter, proc.FileNr))
            Add(Rules::FunctionMissingType, procNr, line);
        if (Types::IsTypeChar(proc.TypeChar())) Add(Rules::FunctionWithTypeCharacter, procNr, line);
        if (TextView::EqualsNoCase(proc.ReturnType, u"currency"))
            RaiseTypeUnsupportedByVBNet(SiteOf(procNr, line), UnsupportedType::Currency);
    }

    if (!proc.IsOperator && !following) RaiseShortName(SiteOf(procNr, line), proc.Name);

    if (!proc.IsDeclare && !isDllImport) {
        // Counts the body once for the error handling rules. A procedure without body lines is
        // judged by none of them.
        const int32_t bodyLines = ProcModule::CountBodyLines(procNr);
        if (bodyLines > 0) {
            // Blank lines, comments and declarations raise no error: a procedure without an
            // executable statement (an interface stub, an event handler the IDE wrote and nobody
            // filled) needs no handler.
            if (proc.ErrorHandling == 0 && !ProcModule::IsEmpty(procNr))
                Add(Rules::ErrorHandlerMissing, procNr, line, bodyLines + 2);
            else if (proc.ErrorHandling == 1 || proc.ErrorHandling == 2)
                Add(Rules::DelayedErrorHandling, procNr, line, bodyLines + 2);
            if (!classic && (proc.ErrorHandling == 1 || proc.ErrorHandling == 3))
                Add(Rules::OnErrorStyleUsed, procNr, line);
        }
        // This stands outside the body line test, because an empty procedure may well have no body
        // lines at all.
        if (IsEmptyProcedureProblem(procNr, flags.IgnoreCommented))
            RaiseEmptyProcedureOrModule(
                SiteOf(procNr, line),
                IsEmptyOverrides(procNr) ? u"Empty Overrides deletes ancestor class functionality" : u"");
    }

    if (info.MissingComments())
        Add(Rules::UncommentedProcedure, procNr, line, ProcModule::CountBodyLines(procNr) + 2);

    // The text is lowered because the pattern is in lower case, and the leading space keeps the
    // match at the start of a word. A result above 0 is the position found.
    if (proc.IsDeclare &&
        VBParseShared::InStrCode(1, TextView::Lower(proc.DeclareText()), u" as any", static_cast<int>(v)) > 0)
        Add(Rules::AsAnyNotAllowed, procNr, line);

    if (proc.Role == ProcRole::SharedConstructor) Add(Rules::SharedConstructor, procNr, line);

    // The value is the number of Return statements and the place is the first of them, not the
    // declaration.
    if (proc.ReturnCount > 1)
        Add(Rules::MultipleReturnStatements, procNr, proc.FirstReturnLine, proc.ReturnCount);

    if (!following) {
        // The procedure's own marks before the walk up its module's base classes, which is asked
        // only of an overridable procedure nothing overrides.
        if (!classic && VBModules()[proc.VBModuleNr].Kind == ModuleKind::Class && proc.IsOverridable &&
            !HasLetter(proc, u'M') && !proc.IsOverridden && proc.Role != ProcRole::Finalizer &&
            !modLogModule::IsAttributeClass(proc.LogModuleNr)) {
            // The text depends on the module: if it has derived classes, only this member goes
            // without an override; if it has none, the whole class could be sealed.
            RaiseSealForLessOverhead(SiteOf(procNr, line), modLogModule::HasChildren(proc.LogModuleNr)
                                                               ? u"Not overridden in derived classes"
                                                               : u"Can declare NotInheritable Class");
            if (info.IsMustOverrideOverridesConcrete())
                Add(Rules::MustOverrideOverridesConcrete, procNr, line);
        }
        if (v > VBVersionCode::VB3) {
            // The letter G already is a scope, though an outdated one, so such a procedure is
            // reported for that and not for a missing keyword as well.
            if (HasLetter(proc, u'G'))
                RaiseGlobalFound(SiteOf(procNr, line));
            else if (info.MissingScope())
                RaiseScopeDeclarationMissing(SiteOf(procNr, line), proc.Scope);
        }
    }

    // What follows concerns handlers, implementations and property bodies. A declaration of an
    // external procedure has none of these and ends here; CheckDeclares deals with it.
    if (proc.IsDeclare || isDllImport) return;

    if (proc.PartnerNr == 0 || !following) {
        // 0 means that the procedure handles no event. Any other value makes it a handler, and
        // only kind 2 is asked to be Private below.
        const int32_t handlerKind = info.IsEventHandler();
        if (handlerKind == 0) {
            // No limit is applied here: each procedure with parameters is passed on with their
            // number as the value. Handlers and implementations are exempt because the event or
            // the interface dictates their parameters.
            if (!proc.IsImplementation && proc.ParamCount != 0)
                Add(Rules::TooManyParameters, procNr, line, proc.ParamCount);
        } else {
            CheckEventHandlerNames(procNr, classic);
        }
        if (proc.Scope > ScopeLevel::Private) {
            if (handlerKind == 2) Add(Rules::EventHandlerShouldBePrivate, procNr, line);
            // A Dispose that implements only IDisposable.Dispose may stay visible, since callers
            // are expected to call it directly. Both names are compared without regard to case.
            if (proc.IsImplementation && !HasLetter(proc, u'M') && !proc.IsEvent &&
                proc.CustomEventPart == CustomEventPart::None &&
                !(TextView::EqualsNoCase(proc.Name, u"dispose") &&
                  TextView::EqualsNoCase(proc.ImplementsList(), u"idisposable.dispose")))
                Add(Rules::ImplementationShouldBePrivate, procNr, line);
        }
        if (file.CodeParsed && classic) {
            const bool isProperty = proc.PropertyKind != PropertyKind::None;
            const bool isDefault = ProcModule::IsDefaultMember(procNr);
            if (isDefault && !isProperty) RaiseMemberCannotBeDefault(SiteOf(procNr, line));
            // The first accessor to arrive judges the property and marks all its accessors, itself
            // included. When the loop reaches the others, they find their mark set, so default
            // member and mixed scopes are reported once.
            if (isProperty && !propertyHandled[static_cast<size_t>(procNr)]) {
                if (isDefault && !ProcModule::HasPropertyParameters(procNr))
                    Add(Rules::ParameterlessDefaultProperty, procNr, line);
                // An empty text means that the accessors agree in scope; otherwise the text
                // describes the mix and is shown with the problem.
                const std::u16string mixed = ProcModule::GetAccessorScopes(procNr, accessors);
                if (!mixed.empty()) Add(Rules::PropertyMixesScopes, procNr, line, 0, mixed);
                for (const int32_t accessor :
                     accessors ? accessors->Of(procNr) : ProcModule::GetPropertyAccessors(procNr))
                    if (accessor != 0) propertyHandled[static_cast<size_t>(accessor)] = true;
            }
        }
    }

    const size_t underscore = proc.Name.find(u'_');
    // At least one character must stand before the underscore: "Button1_Click" has it at index 7
    // and goes on, "_Click" has it at 0 and does not. The hook is asked last, only for names that
    // look like handlers.
    if (underscore != std::u16string::npos && underscore >= 1 && hooks.IsOrphanedEventHandler(procNr))
        Add(Rules::PossiblyOrphanedEventHandler, procNr, line);
}

// Judges Declare statements and DllImport procedures against the exports of their library. An
// export number that is not valid means that the entry was not resolved.
void CheckDeclares(const std::function<bool(int32_t procNr)>& apiIsFunction) {
    const ProcTable& procs = Procs();
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        const ProcRecord& proc = procs[procNr];
        if (!proc.IsDeclare && !proc.IsDllImport) continue;
        const int32_t line = proc.FirstLine;
        const bool resolved = procs.IsValid(proc.DllExportNr());
        // An unresolved entry proves something only if the library file is known, present and its
        // exports were read. In all other cases the rule stays silent.
        if (!resolved && Files().IsValid(proc.DllFileNr()) && !Files()[proc.DllFileNr()].Missing &&
            Files()[proc.DllFileNr()].ExportsRead)
            Add(Rules::ProcedureNotFoundInLibrary, procNr, line);
        if (!proc.IsFunction && apiIsFunction(procNr))
            RaiseReturnValueDiscarded(Problems::Current(), SiteOf(procNr, line), u"Can declare as Function");
        // There are three outcomes: an unresolved ordinal is reported plainly, one resolved to a
        // named export is reported with that name as the suggestion, and one whose export is
        // itself known only by ordinal is not reported, as there is no better name to offer.
        if (NamesOrdinal(proc.Alias())) {
            if (!resolved)
                Add(Rules::DeclareContainsOrdinal, procNr, line);
            else if (!NamesOrdinal(procs[proc.DllExportNr()].Name))
                Add(Rules::DeclareContainsOrdinal, procNr, line, 0,
                    u"Declare as " + procs[proc.DllExportNr()].Name);
        }
    }
}

// Works by elimination. The first steps mark each procedure that needs its instance, through its
// own names or through a reference to an instance member; the last loop reports unmarked
// procedures that could legally be Shared. Every reference must be read before that loop starts.
void CheckSharedExpected() {
    const ProcTable& procs = Procs();
    const VBModuleTable& modules = VBModules();
    const IdentTable& idents = Idents();
    std::vector<bool> usesInstance(static_cast<size_t>(procs.Count()) + 1, false);
    // A procedure that names Me, MyClass or MyBase uses its instance whatever it reaches through
    // it (For Each item In Me, an extension method called on Me): the compiler refuses those
    // names in a Shared procedure.
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr)
        if (procs[procNr].NamesOwnInstance) usesInstance[static_cast<size_t>(procNr)] = true;
    // Whether each procedure a reference names is shared (-1: not asked yet): most are named
    // again and again.
    std::vector<int8_t> shared(usesInstance.size(), -1);
    const XRefTable& xrefs = XRefs();
    // Only members of the procedure's own class or of one linked to it by inheritance are reached
    // through Me. An instance member of an unrelated class needs an object of that class and says
    // nothing about this instance.
    auto sameOrDerived = [](int32_t referringLog, int32_t targetLog) {
        return referringLog == targetLog || modLogModule::InheritsFrom(targetLog, referringLog);
    };
    constexpr auto kIdent = static_cast<int32_t>(TargetKind::Ident);
    constexpr auto kProc = static_cast<int32_t>(TargetKind::Proc);
    xrefs.ForEach([&](int32_t, const XRefRecord& x) {
        // Only variables and procedures tell an instance's use.
        if (x.TargetKind != kIdent && x.TargetKind != kProc) return;
        // References outside any procedure or known module are dropped here, since both numbers
        // serve as indexes below.
        if (!procs.IsValid(x.ProcNr) || !modules.IsValid(x.VBModuleNr)) return;
        // A procedure that uses its instance once needs no look at its other references: most
        // references stand in such procedures.
        if (usesInstance[static_cast<size_t>(x.ProcNr)]) return;
        const int32_t referringLog = modules[x.VBModuleNr].LogModule;
        bool marks = false;
        if (x.TargetKind == kIdent && idents.IsValid(x.TargetNr)) {
            const IdentRecord& target = idents[x.TargetNr];
            // Constants and shared variables exist without an instance, so a procedure that
            // touches only these can still become Shared.
            marks = !target.IsConst && !IdentMod::IsSharedVariable(x.TargetNr) &&
                    modules.IsValid(target.VBModuleNr) &&
                    sameOrDerived(referringLog, modules[target.VBModuleNr].LogModule);
        } else if (x.TargetKind == kProc && procs.IsValid(x.TargetNr)) {
            int8_t& isShared = shared[static_cast<size_t>(x.TargetNr)];
            if (isShared < 0) isShared = ProcInfo(x.TargetNr).IsShared() ? 1 : 0;
            marks = isShared == 0 && sameOrDerived(referringLog, procs[x.TargetNr].LogModuleNr);
        }
        if (marks) usesInstance[static_cast<size_t>(x.ProcNr)] = true;
    });
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        const ProcRecord& proc = procs[procNr];
        // Whether a procedure has a body is asked first: no library procedure has one, and most
        // procedures of an analysis that reads libraries are theirs.
        if (usesInstance[static_cast<size_t>(procNr)] || !ProcModule::HasBody(procNr)) continue;
        const ProcInfo info(procNr);
        if (info.IsShared() || !LogModules().IsValid(proc.LogModuleNr)) continue;
        const ModuleKind kind = LogModules()[proc.LogModuleNr].Kind;
        if (kind != ModuleKind::Class && kind != ModuleKind::Structure) continue;
        // Nor can a procedure be Shared that implements an interface's member or is Overridable:
        // the compiler refuses both.
        if (proc.IsOverloaded || proc.Role != ProcRole::None || proc.HandlesCount > 0 ||
            proc.IsImplementation || ModifierLetters::Has(proc.Modifiers, ModifierLetters::Overridable) ||
            ProcModule::IsOverrides(procNr) || ProcModule::IsEmpty(procNr) ||
            LogModInfo(proc.LogModuleNr).InheritsUnknownClass())
            continue;
        const ProcKind procKind = info.ProcType();
        bool report = procKind == ProcKind::Sub || procKind == ProcKind::Function;
        // A property is Shared as a whole, so it is reported through its first accessor and only
        // if the partner does not need the instance either. A Get that returns a constant stays
        // silent if its Set writes an instance variable.
        if (procKind == ProcKind::PropertyGet || procKind == ProcKind::PropertySet)
            report = !ProcModule::IsFollowingAccessor(procNr) &&
                     !(procs.IsValid(proc.PartnerNr) && usesInstance[static_cast<size_t>(proc.PartnerNr)]);
        if (report)
            AddProblem(Rules::SharedExpected, proc.FileNr, procNr, proc.DeclLine, procNr,
                       ProblemRefType::Procedure, 0, {}, proc.VBModuleNr);
    }
}

// Sets the order of the whole pass: caller lists and the project check first, then the rules for
// each procedure, and after the loop the analyses that look at the whole store.
void CheckProcedures(QuilGauge* gauge, const CheckHooks& hooks, ProcedureCheckFlags flags) {
    const ProcTable& procs = Procs();
    std::vector<bool> propertyHandled(static_cast<size_t>(procs.Count()) + 1, false);
    // This has to come before the loop, which asks for the callers of library procedures through
    // CalledFromClassic.
    EnsureCallerLists();
    CheckStartUpSubMain();
    std::vector<int32_t> callers;
    ExposedScopes exposed;
    // The checks change no procedure: each property's accessors are worked out once.
    ProcModule::PropertyAccessorMemo accessors;
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        const ProcRecord& proc = procs[procNr];
        // Procedures in unparsed files and declaration sections have no code to judge. The only
        // question left for them is whether classic code calls a standard module's procedure in a
        // COM library that is not the VB runtime; that problem has no source line and is placed at
        // 0.
        if (!IsFileCodeParsed(proc.FileNr) || proc.IsDeclarations) {
            if (LogModules().IsValid(proc.LogModuleNr) && LogModules()[proc.LogModuleNr].IsCOMLibrary &&
                VBModules().IsValid(proc.VBModuleNr) &&
                VBModules()[proc.VBModuleNr].Kind == ModuleKind::Module &&
                COMSupport::GetVBRuntimeLibVersion(proc.VBModuleNr) == 0 &&
                CalledFromClassic(procNr, callers))
                Add(Rules::COMMethodNotCallable, procNr, 0);
        } else {
            CheckProcedureRules(procNr, hooks, flags, propertyHandled, exposed, &accessors);
        }
        if (procNr % kGaugeStep == 0) AdvanceGauge(gauge, kGaugeStep);
    }
    AdvanceGauge(gauge, procs.Count() % kGaugeStep);
    // The hook decides whether libraries are examined at all; without it, neither missing entries
    // nor ordinals are reported.
    if (hooks.AnalyzeDeclaredDLLs()) CheckDeclares(hooks.APIDeclareIsFunction);
    // The recursion analysis is built once per store: running the checks again only triggers it.
    // Building it lays out the whole call graph, so it waits for a filter that keeps its rule.
    if (Problems& problems = Problems::Current(); problems.Keeps(Rules::CyclicRecursion, 0)) {
        // This is a reference to the pointer held by the problem store, so filling it here keeps
        // the analyzer there for the next run. A copy or a local pointer would lose it at the end
        // of the block.
        std::unique_ptr<RecursionTrigger>& recursion = problems.RecursionAnalyzer();
        if (!recursion) recursion = hooks.CreateRecursionAnalyzer();
        recursion->Trigger();
    }
    // The Shared analysis reads all references, so it is skipped if no project is a .NET one.
    if (AnyNetDazavaz()) CheckSharedExpected();
}

// The caller decides whether the rule applies; this only ties the place to the rule number, as
// does the raiser below.
void RaiseGlobalFound(const ProblemSite& at) {
    AddProblemAt(Rules::GlobalFound, at);
}

void RaiseMemberCannotBeDefault(const ProblemSite& at) {
    AddProblemAt(Rules::MemberCannotBeDefault, at);
}

}  // namespace codrovan::CheckPasses
