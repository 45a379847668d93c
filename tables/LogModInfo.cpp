/*
 * Answers questions about one logical module, held as a number, from the records of the analysis
 * tables: its names and kind, who sees it, what it inherits and implements, and which members
 * match a search. Answers are worked out on request through Rec(), so they follow the tables as
 * these stand at the call. Walks over bases, descendants and interfaces carry a list or set of the
 * modules passed, since links read from code can form a cycle. State outside the object is small:
 * the marks on module records used by the widening walk, and the implementor index and step
 * counters kept in the current AnalysisContext. What needs project settings or accessibility rules
 * is passed on to ViewServices.
 */
#include "tables/LogModInfo.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentInfos.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/ProjInfos.h"
#include "tables/StructMod.h"
#include "tables/TypeRefInfo.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/StringsUniq.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// A number outside the table reads entry 0, so callers get a record in either case and need no
// test of their own. Code that must tell "no module" from a real one has to ask IsValid itself.
const LogModuleRecord& LogRec(int32_t nr) {
    return LogModules()[LogModules().IsValid(nr) ? nr : 0];
}

// Falls back to entry 0 as LogRec does. MainFileNr gives 0 for a module without a valid main
// physical module, and its result is passed here unchecked.
const FileRecord& FileRec(int32_t nr) {
    return Files()[Files().IsValid(nr) ? nr : 0];
}

// The modules of the base chain from the module itself on; a chain that comes back to a module
// already passed ends there.
std::vector<int32_t> BaseChain(int32_t logModuleNr) {
    // With module 5 based on 7 and 7 based on 5 the result is 5, 7. An invalid start gives an
    // empty vector, so a caller that reads back() must test for that first.
    std::vector<int32_t> chain;
    for (int32_t nr = logModuleNr; LogModules().IsValid(nr); nr = LogModules()[nr].BaseModule) {
        if (std::find(chain.begin(), chain.end(), nr) != chain.end()) break;
        chain.push_back(nr);
    }
    return chain;
}

// The designer type library of classic forms, user controls, user documents and property pages.
constexpr std::u16string_view kDesignerLibId = u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}";

// The texts for one ModuleClassification value. The value itself is not stored: it is the row's
// position in the table below.
struct ClassificationText {
    std::u16string_view name, description;
};
// Indexed by the numeric value of ModuleClassification, so the rows must stay in the order of the
// enumerators. A value inserted in the enum needs its row at the same place, or the codes after it
// show their neighbour's text.
constexpr std::array<ClassificationText, 21> kClassificationTexts{{
    {u"", u"?"},
    {u"Empty", u"Totally or almost empty"},
    {u"Skeleton", u"Defines procedure skeletons"},
    {u"Definitions", u"Defines data or API calls, no functionality"},
    {u"Interface", u"Defines interface for classes to implement"},
    {u"Abstract class", u"Base class to inherit from"},
    {u"Concrete class", u"Regular class"},
    {u"Stateless class", u"Concrete class without internal state variables"},
    {u"Data-only class", u"Concrete class with data but no functionality"},
    {u"Shared-only class", u"Concrete class with only Shared members"},
    {u"Form", u"Form, user interface window"},
    {u"Main form", u"Form, characteristics of a main form"},
    {u"Dialog", u"Form, characteristics of a dialog box"},
    {u"Toolbox", u"Form, characteristics of a floating toolbox"},
    {u"MDI child", u"Form, MDI child"},
    {u"UserControl", u"Reusable component of user interface"},
    {u"PropertyPage", u"PropertyPage for a UserControl"},
    {u"Page", u"Web page or XAML page"},
    {u"Standard module, with state", u"Standard library module with variables"},
    {u"Standard module, stateless", u"Standard library module without variables"},
    {u"Structure", u"Regular Structure"},
}};

// Two rows may share a code, as the two for WindowsForm do: the table leads from a type name to a
// code, not back.
struct NetClassRow {
    NETClassType code;
    std::u16string_view typeName;
};
// In the order they are tested; the first match wins.
constexpr std::array<NetClassRow, 7> kNetClassRows{{
    {NETClassType::WebPage, u"System.Web.UI.Page"},
    {NETClassType::WebUserControl, u"System.Web.UI.UserControl"},
    {NETClassType::WPFWindow, u"System.Windows.Window"},
    {NETClassType::WindowsForm, u"system.windows.forms.form"},
    {NETClassType::WindowsForm, u"system.windows.forms.printpreviewdialog"},
    {NETClassType::WPFPage, u"System.Windows.Controls.Page"},
    {NETClassType::WPFControl, u"System.Windows.Controls.Control"},
}};

}  // namespace

// A value past the table gives an empty name. A negative one would become a very large size_t in
// the cast and fail the same test, so one comparison covers both ends.
std::u16string ModuleClassificationName(ModuleClassification code) {
    const auto index = static_cast<size_t>(code);
    return index < kClassificationTexts.size() ? std::u16string(kClassificationTexts[index].name) : u"";
}

// Unlike the name, an unknown value gives "?", the same text as the first row, so a description is
// not empty.
std::u16string ModuleClassificationDescription(ModuleClassification code) {
    const auto index = static_cast<size_t>(code);
    return std::u16string(index < kClassificationTexts.size() ? kClassificationTexts[index].description
                                                              : u"?");
}

// Looked up at each call rather than kept in the object, so a LogModInfo holds no reference into
// the table that could go stale when the table grows.
const LogModuleRecord& LogModInfo::Rec() const {
    return LogRec(nr_);
}

// 0 stands for "no file"; FileRec then turns it into entry 0.
int32_t LogModInfo::MainFileNr() const {
    const int32_t main = Rec().MainVBModule;
    return VBModules().IsValid(main) ? VBModules()[main].File : 0;
}

// ---- Names

std::u16string LogModInfo::Name() const {
    return Rec().Name;
}

std::u16string LogModInfo::QualifiedName() const {
    return modVBModule::LogModuleQualifiedName(nr_);
}

std::u16string LogModInfo::DisplayName(int32_t style) const {
    return modVBModule::DisplayName(Rec().MainVBModule, style);
}

// True for names such as Form1 or Class2. The expected word is the class name of the file's first
// control where there is one, else Module or Class by the file's kind. A source file of another
// kind without such a control has no default name to compare with.
bool LogModInfo::HasDefaultName() const {
    const LogModuleRecord& rec = Rec();
    if (rec.Kind != ModuleKind::SourceFile) return false;
    const FileRecord& file = FileRec(MainFileNr());
    std::u16string kind;
    if (file.FirstCtrlNr > 0 && Ctrls().IsValid(file.FirstCtrlNr)) kind = Ctrls()[file.FirstCtrlNr].ClassName;
    if (kind.empty()) {
        if (file.Kind == FileKind::Module)
            kind = u"Module";
        else if (file.Kind == FileKind::Class)
            kind = u"Class";
        else
            return false;
    }
    // The kind word followed by a number without leading zero: the name the IDE hands out.
    if (!VBBuiltins::Like(rec.Name, kind + u"#*")) return false;
    // The pattern passed to Like has already asked for the kind word and one digit but accepts
    // anything after it. For the word Form, Form12 passes both tests, while Form01 fails here on
    // the leading zero and Form1a on the trailing letter. Being static, the expression is built at
    // the first call and shared by later ones.
    static const RegExpression kDefaultName(u"^([A-Za-z]+)[1-9][0-9]*$", 0);
    RegExpression::Match match;
    // Entry 1 is the bracketed group, the letters before the number; entry 0 is the whole match. A
    // negative start is refused before it is cast to size_t below.
    if (!kDefaultName.Search(rec.Name, 0, match) || match.starts.size() < 2 || match.starts[1] < 0)
        return false;
    const auto group = std::u16string_view(rec.Name).substr(
        static_cast<size_t>(match.starts[1]), static_cast<size_t>(match.ends[1] - match.starts[1]));
    // Compared unit by unit, so the letters must have the same case as the kind word.
    return group == kind;
}

// The library class that stands behind a designer file, as a module number. Files without a
// designer, and file kinds not listed in the switch, give 0 without a library lookup.
int32_t LogModInfo::COMBaseClass() const {
    const int32_t fileNr = MainFileNr();
    const FileRecord& file = FileRec(fileNr);
    if (!file.IsDesigner) return 0;
    std::u16string designer;
    switch (file.Kind) {
        case FileKind::Form:
            // An MDI form has a designer class of its own, so the flag must be asked before the
            // name is chosen.
            designer = file.IsMDIForm ? u"MDIForm" : u"Form";
            break;
        case FileKind::UserControl:
            designer = u"UserControl";
            break;
        case FileKind::UserDocument:
            designer = u"UserDocument";
            break;
        case FileKind::PropertyPage:
            designer = u"PropertyPage";
            break;
        default:
            return 0;
    }
    return ViewServices::Get().FindLibraryClassModule(file.ProjNr, kDesignerLibId, designer);
}

// ---- Kinds

VBVersionCode LogModInfo::VBVersion() const {
    return Rec().VBVersion;
}

bool LogModInfo::IsBasic() const {
    return Rec().VBVersion > VBVersionCode::None;
}

UnifiedModuleType LogModInfo::UnifiedType() const {
    return modLogModule::GetUnifiedType(nr_);
}

NETClassType LogModInfo::VBNETClassType() const {
    // A type that fits several rows takes the first. System.Windows.Window derives from
    // System.Windows.Controls.Control, so the WPFWindow row has to stand above the WPFControl row,
    // or windows would be classed as controls.
    for (const NetClassRow& row : kNetClassRows)
        if (modLogModule::IsOrInheritsName(row.typeName, nr_)) return row.code;
    return NETClassType::None;
}

// Works in stages, and the first that settles a code ends the method: the kind of module, then the
// file kind (classic) or the .NET base type, then emptiness, then what the procedures hold, and
// last the finer classes. What no stage settles stays NotClassified.
ModuleClassification LogModInfo::Classification() const {
    using C = ModuleClassification;
    const LogModuleRecord& rec = Rec();
    const int32_t fileNr = MainFileNr();
    const FileRecord& file = FileRec(fileNr);
    const bool classic = IsClassicVersion(rec.VBVersion);

    C code = C::NotClassified;
    if (rec.Kind == ModuleKind::Structure)
        code = C::Structure;
    else if (rec.Kind == ModuleKind::Interface)
        code = C::Interface;

    // For a classic module a listed file kind replaces a code set from the module's kind above;
    // the default case leaves that code as it is.
    if (classic) {
        switch (file.Kind) {
            case FileKind::Form:
                if (file.MDIChild)
                    code = C::MDIChild;
                else if (file.IsMDIForm)
                    code = C::MainForm;
                else {
                    // Styles 3, 4 and 5 settle the code alone. Styles 1 and 2 and the remaining
                    // ones ask for a usable cancel button, which makes the form a Dialog; without
                    // one, 1 and 2 give MainForm and the others Form.
                    switch (file.BorderStyle) {
                        case 3:
                            code = C::Dialog;
                            break;
                        case 1:
                        case 2:
                            code = CtrlMod::IsCancelButtonUsable(fileNr) ? C::Dialog : C::MainForm;
                            break;
                        case 4:
                        case 5:
                            code = C::Toolbox;
                            break;
                        default:
                            code = CtrlMod::IsCancelButtonUsable(fileNr) ? C::Dialog : C::Form;
                            break;
                    }
                }
                break;
            case FileKind::UserControl:
                code = C::UserControl;
                break;
            case FileKind::UserDocument:
                code = C::Page;
                break;
            case FileKind::Designer:
                code = C::Form;
                break;
            case FileKind::PropertyPage:
                code = C::PropertyPage;
                break;
            default:
                break;
        }
    } else if (rec.IsNet && rec.Kind == ModuleKind::Class) {
        // Only .NET classes are asked. One that derives from none of the listed types falls
        // through to the tests on its content.
        switch (VBNETClassType()) {
            case NETClassType::WebPage:
            case NETClassType::WPFPage:
                code = C::Page;
                break;
            case NETClassType::WebUserControl:
            case NETClassType::WPFControl:
                code = C::UserControl;
                break;
            case NETClassType::WindowsForm:
            case NETClassType::WPFWindow:
                code = C::Form;
                break;
            default:
                break;
        }
    }
    // From here on the module's contents decide, so a form or a structure is reported as such even
    // when it is empty.
    if (code != C::NotClassified) return code;

    // The declarations part of a file can be the first entry among its procedures. It is not a
    // procedure of the code, so it must not keep a module from counting as empty.
    const bool fileHasDeclarations =
        Procs().IsValid(file.FirstProcNr) && Procs()[file.FirstProcNr].IsDeclarations;
    // With a declarations entry a list of one still counts as empty (1 < 2); without it the list
    // must be empty (0 < 1). Variables, constants and structures each rule Empty out.
    if (rec.ProcListCount() < (fileHasDeclarations ? 2 : 1) && rec.VariableCount == 0 &&
        rec.ConstantCount == 0 && StructMod::CountStructsInLogModule(nr_) == 0)
        return C::Empty;

    // At least one procedure, DllImport methods aside, has a body. Needed beside the statement
    // counts, since a module of API declarations alone can also have nothing but declarative
    // statements.
    bool someBody = false;
    bool someCode = false;  // a procedure that is neither a Declare nor a DllImport method
    for (int32_t procNr : rec.ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.IsDeclarations) continue;
        if (!proc.IsDllImport && ProcModule::HasBody(procNr)) someBody = true;
        if (!proc.IsDeclare && !proc.IsDllImport) someCode = true;
    }
    const bool classModule = modLogModule::IsClassModule(nr_);
    // Equal counts mean that no statement does any work: with 12 statements, 12 of them
    // declarative, the procedures are empty shells. A class module of interface level 3 is told
    // apart here, because the switch further down is not reached for it.
    if (someBody && rec.StatementCount == rec.DeclarativeStatementCount) {
        if (classModule && modPhysModule::GetInterfaceClassLevel(rec.MainVBModule) == 3) return C::Interface;
        return C::Skeleton;
    }
    // Empty has been ruled out above, so there is something here, but no procedure with code of
    // its own: data, or Declare and DllImport entries.
    if (!someCode) return C::Definitions;

    if (classModule) {
        // Levels 1 and 2 give a concrete class and 3 an interface. Another level leaves the code
        // open for the last test of this method.
        switch (modPhysModule::GetInterfaceClassLevel(rec.MainVBModule)) {
            case 1:
            case 2:
                code = C::ConcreteClass;
                break;
            case 3:
                code = C::Interface;
                break;
            default:
                break;
        }
    } else if (rec.Kind == ModuleKind::Class && rec.IsNet) {
        code = IsAbstractClass() ? C::AbstractClass : C::ConcreteClass;
    }
    // Only a concrete class is refined, and the order counts: a class without state is
    // StatelessClass even if its members are all Shared, so SharedOnlyClass is left for classes
    // that do keep state.
    if (code == C::ConcreteClass) {
        if (!HasState())
            code = C::StatelessClass;
        else if (IsDataOnlyClass())
            code = C::DataOnlyClass;
        else if (SharedType() == SharedMemberKind::OnlyShared)
            code = C::SharedOnlyClass;
    }
    // Reached by standard modules, which no test above names. Another unified type without a code
    // returns NotClassified.
    if (code == C::NotClassified && UnifiedType() == UnifiedModuleType::Module)
        code = HasState() ? C::StandardModuleWithState : C::StandardModuleStateless;
    return code;
}

namespace {

// Declared ahead because the two functions call each other: SharedTypeOf looks in the memo and
// SharedTypeWalk does the work, going back to SharedTypeOf for the base.
SharedMemberKind SharedTypeWalk(int32_t logModuleNr, std::vector<int32_t>& passed, SharedTypeMemo* memo,
                                bool& cycled);

// The module's kind, from the memo where it keeps one. cycled is set where the walk came back to a
// module it had passed: its answers then depend on where it began, and none of them is kept. A
// module's answer reads no module outside its chain of bases: without a cycle in that chain it is
// the same from wherever the walk came.
SharedMemberKind SharedTypeOf(int32_t logModuleNr, std::vector<int32_t>& passed, SharedTypeMemo* memo,
                              bool& cycled) {
    // A kept answer came from a walk without a cycle, so cycled need not be touched here.
    if (memo)
        if (const std::optional<SharedMemberKind> kept = memo->Find(logModuleNr)) return *kept;
    // A flag of its own tells whether this module's walk met a cycle, apart from what the caller's
    // flag already holds. With 1 based on 2, 2 on 3 and 3 on 2, the walk of 3 meets 2 again; the
    // flag passes up through 3, 2 and 1, and none of the three is kept.
    bool ownCycled = false;
    const SharedMemberKind kind = SharedTypeWalk(logModuleNr, passed, memo, ownCycled);
    if (memo && !ownCycled) memo->Keep(logModuleNr, kind);
    cycled = cycled || ownCycled;
    return kind;
}

SharedMemberKind SharedTypeWalk(int32_t logModuleNr, std::vector<int32_t>& passed, SharedTypeMemo* memo,
                                bool& cycled) {
    using S = SharedMemberKind;
    const LogModuleRecord& rec = LogRec(logModuleNr);
    // Modules other than .NET classes have no Shared members to tell apart, so they answer
    // NoMembers and are not entered in passed.
    if (!rec.IsNet || rec.Kind != ModuleKind::Class) return S::NoMembers;
    passed.push_back(logModuleNr);
    S base = S::NoMembers;
    if (LogModules().IsValid(rec.BaseModule)) {
        if (std::find(passed.begin(), passed.end(), rec.BaseModule) != passed.end()) {
            // The base is left out of the answer and counts as having no members, which ends the
            // recursion.
            cycled = true;
        } else {
            base = SharedTypeOf(rec.BaseModule, passed, memo, cycled);
            // Own members can add nothing to an answer that already holds both kinds.
            if (base == S::SharedAndInstance) return base;
        }
    }
    bool shared = false, instance = false;
    // Once the members read and the base's answer hold both kinds, the answer is both whatever
    // the rest of the lists hold: a base class of the libraries has thousands of members.
    const auto both = [&] {
        return (shared || base == S::OnlyShared) && (instance || base == S::OnlyInstance);
    };
    for (int32_t procNr : rec.ProcList) {
        // Procedures with a role, such as constructors, say nothing about how the class is used
        // and are passed over.
        if (!Procs().IsValid(procNr) || Procs()[procNr].Role != ProcRole::None) continue;
        if (ProcInfo(procNr).IsShared())
            shared = true;
        else
            instance = true;
        if (both()) break;
    }
    if (!both()) {
        for (int32_t identNr : rec.IdentList) {
            // Constants need no instance and would otherwise make a class look mixed, or shared,
            // for no reason of its design.
            if (!Idents().IsValid(identNr) || Idents()[identNr].IsConst) continue;
            if (IdentMod::IsSharedVariable(identNr))
                shared = true;
            else
                instance = true;
            if (both()) break;
        }
    }
    // Joins the own members with the base's answer. A base with instance members only and an own
    // Shared function give SharedAndInstance; with a base without members the own lists decide
    // alone.
    switch (base) {
        case S::OnlyShared:
            return instance ? S::SharedAndInstance : S::OnlyShared;
        case S::OnlyInstance:
            return shared ? S::SharedAndInstance : S::OnlyInstance;
        default:
            return shared && instance ? S::SharedAndInstance
                   : shared           ? S::OnlyShared
                   : instance         ? S::OnlyInstance
                                      : S::NoMembers;
    }
}

}  // namespace

// A module not asked yet and a number outside the vector both give nullopt. A negative number
// becomes a very large slot and falls under the second case.
std::optional<SharedMemberKind> SharedTypeMemo::Find(int32_t logModuleNr) const {
    const auto slot = static_cast<size_t>(logModuleNr);
    return slot < kinds_.size() ? kinds_[slot] : std::nullopt;
}

void SharedTypeMemo::Keep(int32_t logModuleNr, SharedMemberKind kind) {
    if (logModuleNr < 0) return;
    const auto slot = static_cast<size_t>(logModuleNr);
    // Sized for the whole module table at once: keeping module 3 of 100 makes 101 entries, so
    // later calls for these modules need no further growth. A number beyond the table still gets
    // its slot.
    if (slot >= kinds_.size()) kinds_.resize(std::max(slot, static_cast<size_t>(LogModules().Count())) + 1);
    kinds_[slot] = kind;
}

// Without a memo the whole chain is read at each call. With one, the caller has to drop it when
// members or bases change, since a kept answer is returned without a new look at the tables.
SharedMemberKind LogModInfo::SharedType(SharedTypeMemo* memo) const {
    std::vector<int32_t> passed;
    bool cycled = false;
    return SharedTypeOf(nr_, passed, memo, cycled);
}

bool LogModInfo::IsAutoInstantiateClass() const {
    return modLogModule::IsClassModule(nr_) && FileRec(MainFileNr()).GlobalNameSpace;
}

// Counts methods and variables, not constants. The sum is narrowed to 16 bits and is exact up to
// 32767. IsInterfaceMembersMissing reads 0 as a type that shows nothing to the outside.
int16_t LogModInfo::ClassInterfaceSize() const {
    return static_cast<int16_t>(Rec().NonPrivateMethodCount + Rec().NonPrivateVariableCount);
}

// ---- Scope and exposure

ScopeLevel LogModInfo::Scope() const {
    return Rec().Scope;
}

// Asks about the declaration as written, not about the scope in effect: it reads the modifier
// letters, where Rec().Scope may hold a level the code did not state. Source files, namespaces and
// types nested in an interface are not reported.
bool LogModInfo::MissingScope() const {
    const LogModuleRecord& rec = Rec();
    if (!rec.IsNet || rec.Kind == ModuleKind::SourceFile || rec.Kind == ModuleKind::Namespace) return false;
    if (rec.Parent > 0 && LogRec(rec.Parent).Kind == ModuleKind::Interface) return false;
    return Types::GetScope(rec.ModifierLetters, ScopeLevel::None) == ScopeLevel::None;
}

// A module with SourceState 0 counts as exposed whatever the project. Project 0 means "in at least
// one project"; IsExposedAnywhere comes back here with project numbers above 0, so the two do not
// call each other without end.
bool LogModInfo::IsExposedInDazavaz(int32_t projNr) const {
    const LogModuleRecord& rec = Rec();
    if (rec.SourceState == 0) return true;
    if (projNr == 0) return IsExposedAnywhere();
    IViewServices& services = ViewServices::Get();
    if (!services.IsExposingDazavaz(projNr)) return false;
    // A nested module is judged together with the module around it, so the service also gets the
    // parent's physical module. The switch below holds for modules without a parent only.
    if (rec.Parent > 0) return services.IsExposedScope(projNr, LogRec(rec.Parent).MainVBModule, rec.Scope);
    switch (rec.Scope) {
        case ScopeLevel::Friend:
            // Friend members are seen inside their own assembly, so they are exposed when another
            // assembly has been named a friend.
            return services.HasOutsideFriendAssembly(projNr);
        case ScopeLevel::Protected:
        case ScopeLevel::ProtectedFriend:
        case ScopeLevel::Public:
            return true;
        default:
            return false;
    }
}

// A module with SourceState 0 skips the shortcut below: it is exposed as soon as one project holds
// it, and not when none does.
bool LogModInfo::IsExposedAnywhere() const {
    // A module with source is exposed only by a project that exposes its code. When no project
    // does, the answer is known without the module's projects, which take a pass over every
    // physical module (and the question comes for every procedure).
    if (LogModules().IsValid(nr_) && Rec().SourceState != 0) {
        IViewServices& services = ViewServices::Get();
        bool anyExposing = false;
        for (int32_t projNr = 1; projNr <= Projs().Count() && !anyExposing; ++projNr)
            anyExposing = services.IsExposingDazavaz(projNr);
        if (!anyExposing) return false;
    }
    // The projects that hold the module come from one pass over the physical modules.
    for (const ProjInfo& proj : ProjInfos())
        if (IsExposedInDazavaz(proj.Nr())) return true;
    return false;
}

// Classic code from VB4 to VBA7 is judged by its projects, and other modules that are not .NET by
// their library flag. A .NET type must be Public in effect and lie in an exposed project; then the
// setting of its physical modules decides, and after that the project's.
bool LogModInfo::IsCOMExposed() const {
    const LogModuleRecord& rec = Rec();
    if (!rec.IsNet) {
        if (rec.VBVersion >= VBVersionCode::VB4 && rec.VBVersion <= VBVersionCode::VBA7)
            return IsExposedAnywhere();
        return rec.IsCOMLibrary;
    }
    if (modLogModule::EffectiveScope(nr_) != ScopeLevel::Public) return false;
    bool exposing = false, projectVisible = false;
    for (const ProjInfo& proj : ProjInfos()) {
        if (!proj.IsExposed()) continue;
        exposing = true;
        if (Projs()[proj.Nr()].ComVisible == 1) projectVisible = true;
    }
    if (!exposing) return false;
    // The first physical module with a setting decides, and it outranks the project: ComVisible 2
    // on the module gives false even where the project has 1. ComClass counts only if that module
    // has neither value.
    for (const VBModuleRecord& module : VBModules()) {
        if (module.LogModule != nr_) continue;
        if (module.ComVisible == 1) return true;
        if (module.ComVisible == 2) return false;
        if (module.ComClass) return true;
    }
    return projectVisible;
}

// ---- Structure and membership

std::optional<LogModInfo> LogModInfo::ParentInfo() const {
    const int32_t parent = Rec().Parent;
    if (parent == 0) return std::nullopt;
    // A parent number other than 0 is not tested here; for one outside the table the returned
    // object reads entry 0 through Rec().
    return LogModInfo(parent);
}

LogModInfos LogModInfo::NestedLogModInfos() const {
    LogModInfos result;
    for (int32_t nr : Rec().NestedList) result.Add(nr);
    return result;
}

ProjInfos LogModInfo::ProjInfos() const {
    // Inside the class the plain name means this method, so the type needs its namespace.
    codrovan::ProjInfos result;
    if (!LogModules().IsValid(nr_)) return result;
    // The projects of the files of this module's physical modules: from the index of the module's
    // files once the modules are read (dead code asks this for every procedure), else from one
    // pass over the physical modules. In ascending order, each once. A module's files name a
    // project or two: their numbers are sorted, not marked in a table of every project, which
    // made each question as long as the project list.
    std::vector<int32_t> nrs;
    const int32_t projCount = Projs().Count();
    // Only the number added last is compared, which drops the long runs of one project; the sort
    // and unique below remove the rest. Files of projects 2, 2, 1, 2 leave 2, 1, 2 here and 1, 2
    // in the end.
    auto addFile = [&](int32_t fileNr) {
        if (!Files().IsValid(fileNr)) return;
        for (int32_t projNr : Files()[fileNr].ProjNrs)
            // Files of one project mostly follow each other (a namespace spans thousands).
            if (projNr > 0 && projNr <= projCount && (nrs.empty() || nrs.back() != projNr))
                nrs.push_back(projNr);
    };
    // A null pointer means there is no index yet. Both branches feed the same lambda, so the
    // answer does not depend on which one runs.
    if (const std::vector<int32_t>* files = modLogModule::IndexedModuleFiles(nr_)) {
        for (const int32_t fileNr : *files) addFile(fileNr);
    } else {
        for (const VBModuleRecord& module : VBModules())
            if (module.LogModule == nr_) addFile(module.File);
    }
    std::sort(nrs.begin(), nrs.end());
    nrs.erase(std::unique(nrs.begin(), nrs.end()), nrs.end());
    for (const int32_t projNr : nrs) result.Add(projNr);
    return result;
}

// ---- Inheritance

bool LogModInfo::InheritsUnknownClass() const {
    // The last module of the chain tells: inherits text without a module number means a base that
    // was named but not found. If this module inherits a known class whose own base is unknown,
    // the answer is true for both.
    const std::vector<int32_t> chain = BaseChain(nr_);
    const LogModuleRecord& last = LogRec(chain.empty() ? 0 : chain.back());
    if (last.BaseModule != 0) return false;  // the chain came back to a module already passed
    return !last.InheritsText.empty();
}

// Without checkChildren only the module's own flag is read. With it, one implemented module among
// the descendants is enough.
bool LogModInfo::IsImplementedInterface(bool checkChildren) const {
    if (Rec().IsImplemented) return true;
    if (!checkChildren) return false;
    // Descendants through the stored lists; a module met twice is not asked again.
    std::vector<int32_t> pending = Rec().Descendants;
    std::vector<bool> seen(static_cast<size_t>(LogModules().Count()) + 1, false);
    // The start is marked at once, so a descendant list that leads back to it does not walk it
    // again.
    seen[static_cast<size_t>(LogModules().IsValid(nr_) ? nr_ : 0)] = true;
    while (!pending.empty()) {
        const int32_t nr = pending.back();
        pending.pop_back();
        // The validity test must come first, as the number is the index into seen.
        if (!LogModules().IsValid(nr) || seen[static_cast<size_t>(nr)]) continue;
        seen[static_cast<size_t>(nr)] = true;
        if (LogModules()[nr].IsImplemented) return true;
        for (int32_t child : LogModules()[nr].Descendants) pending.push_back(child);
    }
    return false;
}

// ---- Design tests

bool LogModInfo::HasState() const {
    // State is what outlives a call: a variable of this module or of a known base, or a static
    // local in one of their procedures. Constants have their own count and do not matter here.
    for (int32_t nr : BaseChain(nr_)) {
        const LogModuleRecord& rec = LogRec(nr);
        if (rec.VariableCount != 0) return true;
        for (int32_t procNr : rec.ProcList) {
            if (!Procs().IsValid(procNr)) continue;
            const ProcRecord& proc = Procs()[procNr];
            if (proc.FirstLocalNr <= 0) continue;
            // The range is walked by number, and an entry counts only if it names this procedure
            // as its owner. A first number of 0 or below means no locals at all.
            for (int32_t local = proc.FirstLocalNr; local <= proc.LastLocalNr && LocalIdents().IsValid(local);
                 ++local)
                if (LocalIdents()[local].ProcNr == procNr && LocalIdentMod::IsStatic(local)) return true;
        }
    }
    return false;
}

// A .NET class says it with MustInherit. Classic code has no such word, so there a class counts as
// abstract if another module implements it and its public procedures are mostly empty shells.
bool LogModInfo::IsAbstractClass() const {
    const LogModuleRecord& rec = Rec();
    if (rec.Kind == ModuleKind::Class)
        return rec.IsNet && !rec.IsCOMLibrary && modLogModule::IsMustInherit(nr_);
    if (!(rec.VBVersion >= VBVersionCode::VB4 && rec.VBVersion <= VBVersionCode::VBA7) ||
        FileRec(MainFileNr()).Kind != FileKind::Class || !IsImplementedInterface(false))
        return false;
    bool nonPublic = false, publicCode = false;
    int32_t nonEmpty = 0, empty = 0;
    for (int32_t procNr : rec.ProcList) {
        if (!Procs().IsValid(procNr) || Procs()[procNr].IsDeclarations) continue;
        // Compares by the order of ScopeLevel: whatever ranks below Public makes the class fail,
        // with or without a body.
        if (Procs()[procNr].Scope < ScopeLevel::Public) {
            nonPublic = true;
        } else if (ProcModule::HasBody(procNr)) {
            publicCode = true;
            if (ProcModule::CountBodyLines(procNr) > 0)
                ++nonEmpty;
            else
                ++empty;
        }
    }
    // Skipped once both flags are set. The procedures alone have then settled the answer, since
    // nonPublic makes it false.
    if (!(nonPublic && publicCode)) {
        for (int32_t identNr : rec.IdentList) {
            if (!Idents().IsValid(identNr) || Idents()[identNr].IsConst) continue;
            if (Idents()[identNr].Scope == ScopeLevel::Public)
                publicCode = true;
            else
                nonPublic = true;
        }
    }
    // Three empty and one filled public procedure give true (1 < 3); two of each give false. A
    // public variable without public procedures also gives false, as it sets publicCode and leaves
    // both counts at 0.
    return !nonPublic && (!publicCode || nonEmpty < empty);
}

// True once a class of the chain has a variable and no procedure was met on the way there. A class
// without members based on one with two variables passes the first round and returns true in the
// second. A chain without variables gives false.
bool LogModInfo::IsDataOnlyClass() const {
    // Base classes are followed while the chain does not come back to a module already passed.
    std::unordered_set<int32_t> passed;
    for (int32_t nr = nr_; LogModules().IsValid(nr) && passed.insert(nr).second;
         nr = LogModules()[nr].BaseModule) {
        const LogModInfo module(nr);
        if (module.UnifiedType() != UnifiedModuleType::Class || module.InheritsUnknownClass() ||
            module.IsImplementedInterface(false))
            return false;
        for (const ProcInfo& proc : module.GetProcInfos(true, u"")) {
            const ProcRecord& rec = Procs()[proc.Nr()];
            // Only declarations and the parts of events are passed over; another procedure, a
            // constructor included, makes it more than a data class.
            if (rec.IsDeclarations || rec.IsEvent || rec.CustomEventPart != CustomEventPart::None) continue;
            return false;
        }
        if (LogModules()[nr].VariableCount > 0) return true;
    }
    return false;
}

// ---- Inheritance, implementation and widening

TypeRefInfo LogModInfo::TypeRefInfo() const {
    // The return type is written with its namespace because the plain name is this method inside
    // the class.
    return codrovan::TypeRefInfo(Rec().Name, TypeRefKind::LogModule, nr_, Rec().VBVersion);
}

std::optional<LogModInfo> LogModInfo::InheritsClassInfo() const {
    const int32_t baseNr = Rec().BaseModule;
    if (!LogModules().IsValid(baseNr)) return std::nullopt;
    return LogModInfo(baseNr);
}

// A known base class is the whole answer; inherited interfaces are listed only where there is
// none. Implemented interfaces are not part of it, see ImplementsInfos.
LogModInfos LogModInfo::InheritsInfos() const {
    LogModInfos result;
    const LogModuleRecord& rec = Rec();
    if (LogModules().IsValid(rec.BaseModule)) {
        result.Add(rec.BaseModule);
        return result;
    }
    for (int32_t nr : rec.InheritedInterfaces)
        if (LogModules().IsValid(nr)) result.Add(nr);
    return result;
}

namespace {

// Depth first; a type reachable on two paths is listed twice, but a type already on the current
// path is not walked again, so cyclic links end. `directOf` gives a module's direct bases.
template <class DirectOf>
void CollectInheritsAll(int32_t logModuleNr, std::vector<int32_t>& path, LogModInfos& result,
                        const DirectOf& directOf) {
    // path holds the modules between the start and this one, not all that were visited. The pop at
    // the end must match this push, or a type met on one branch would be taken for a cycle on the
    // next.
    path.push_back(logModuleNr);
    const LogModInfos direct = directOf(logModuleNr);
    // All direct bases are added before the first is walked: if D inherits A and B, and both
    // inherit R, the result is A, B, R, R. A base already on the path is listed too, though not
    // walked, so in a cycle the start can appear in its own result.
    for (const LogModInfo& base : direct) result.Add(base);
    for (const LogModInfo& base : direct)
        if (std::find(path.begin(), path.end(), base.Nr()) == path.end())
            CollectInheritsAll(base.Nr(), path, result, directOf);
    path.pop_back();
}

// Gives InheritsInfos the form CollectInheritsAll asks for; DeclaredInherits is its counterpart
// for the duplicate check.
LogModInfos DirectInherits(int32_t logModuleNr) {
    return LogModInfo(logModuleNr).InheritsInfos();
}

void CollectDescendants(int32_t logModuleNr, std::unordered_set<int32_t>& passed, LogModInfos& result) {
    for (int32_t child : LogRec(logModuleNr).Descendants) {
        if (!LogModules().IsValid(child) || !passed.insert(child).second) continue;
        // Goes down before it adds, so the deepest come first: with 2 below 1 and 3 below 2, the
        // result for 1 is 3, 2. Unlike the walk over the bases, passed holds for the whole walk
        // and lists each module once.
        CollectDescendants(child, passed, result);
        result.Add(child);
    }
}

}  // namespace

LogModInfos LogModInfo::InheritsInfos_All() const {
    LogModInfos result;
    std::vector<int32_t> path;
    CollectInheritsAll(nr_, path, result, DirectInherits);
    return result;
}

// Gives the text as written when it names one type. Several names, or none, give an empty string,
// so a caller cannot tell these two cases apart.
std::u16string LogModInfo::InheritsSingleName() const {
    const std::u16string& text = Rec().InheritsText;
    if (text.empty()) return {};
    return modLogModule::SplitTypeNames(text).size() == 1 ? text : std::u16string();
}

LogModInfos LogModInfo::ImplementsInfos() const {
    LogModInfos result;
    // Entries of 0 stand for names without a module and are left out, so the result can be shorter
    // than the list of names in the code.
    for (int32_t nr : Rec().ImplementsModules)
        if (nr != 0 && LogModules().IsValid(nr)) result.Add(nr);
    return result;
}

bool LogModInfo::ImplementsInterface(int32_t interfaceNr) const {
    return modLogModule::ImplementsModule(nr_, interfaceNr);
}

// The implementors of each module in module order, while an ImplementorIndexScope lives: those
// of module m are implementors[start[m]] to implementors[start[m + 1] - 1]. Two flat lists, for
// an index over every module of a large analysis, library types included.
struct ImplementorIndex {
    // Number of ImplementorIndexScope objects alive. GetImplementorInfos uses the index only while
    // this is above 0.
    int32_t scopes = 0;
    // Set by the first question asked within a scope, so a scope in which nobody asks costs
    // nothing.
    bool built = false;
    std::vector<uint32_t> start;
    std::vector<int32_t> implementors;
    // Counts the modules looked at, in the building of the index as well as in the walks without
    // it. Closing a scope does not reset it.
    int64_t steps = 0;
};

namespace {

// Belongs to the current analysis, so the module numbers in it must be read against that
// analysis's tables.
ImplementorIndex& TheImplementorIndex() {
    return AnalysisContext::Current().Part<ImplementorIndex>();
}

// Calls visit(target, nr) once for each module nr implementing target, nr ascending.
template <class Visit>
void ForEachImplementation(ImplementorIndex& index, Visit&& visit) {
    const LogModuleTable& modules = LogModules();
    for (int32_t nr = 1; nr <= modules.Count(); ++nr) {
        ++index.steps;
        const std::vector<int32_t>& targets = modules[nr].ImplementsModules;
        for (size_t i = 0; i < targets.size(); ++i) {
            const int32_t target = targets[i];
            // A module that names one interface twice implements it once.
            if (target < 1 || target > modules.Count() ||
                std::find(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(i), target) !=
                    targets.begin() + static_cast<std::ptrdiff_t>(i))
                continue;
            visit(static_cast<size_t>(target), nr);
        }
    }
}

// A counting sort in two walks. With three modules, of which 1 and 3 implement 2, the counts are
// 0, 0, 0, 2, 0 and the sums 0, 0, 0, 2, 2. Module 2 then owns entries 0 and 1, which hold 1 and
// 3, and module 3 owns none.
void BuildImplementorIndex(ImplementorIndex& index) {
    const auto count = static_cast<size_t>(LogModules().Count());
    // Two more than the modules: entry 0 is not a module, and the last module still needs a
    // start[m + 1] to mark its end.
    index.start.assign(count + 2, 0);
    // Counted one place higher, so that after the summing start[m] holds the number of entries
    // before module m and not including its own.
    ForEachImplementation(index, [&](size_t target, int32_t) { ++index.start[target + 1]; });
    for (size_t m = 1; m < index.start.size(); ++m) index.start[m] += index.start[m - 1];
    index.implementors.assign(index.start.back(), 0);
    // A copy that moves on as entries are placed; start itself must keep the beginnings for the
    // lookups.
    std::vector<uint32_t> next(index.start.begin(), index.start.end() - 1);
    // The second walk fills what the first counted.
    ForEachImplementation(index, [&](size_t target, int32_t nr) { index.implementors[next[target]++] = nr; });
    index.built = true;
}

}  // namespace

// Scopes may nest, and they share one index. While one lives, the modules' implements lists should
// stay as they are: an index once built is not brought up to date until the last scope has closed.
ImplementorIndexScope::ImplementorIndexScope() : index_(&TheImplementorIndex()) {
    ++index_->scopes;
}

ImplementorIndexScope::~ImplementorIndexScope() {
    // Only the last scope to close empties the index; an inner one leaves it to those around it.
    if (--index_->scopes > 0) return;
    index_->built = false;
    index_->start = {};
    index_->implementors = {};
}

int64_t ImplementorSteps() {
    return TheImplementorIndex().steps;
}

LogModInfos LogModInfo::GetImplementorInfos() const {
    LogModInfos result;
    // A module not marked as implemented has no implementors, which saves the search for the large
    // majority of plain classes.
    if (!IsImplementedInterface(false)) return result;
    ImplementorIndex& index = TheImplementorIndex();
    // Both ways list the implementors by ascending number. A number outside the table must not
    // reach the index, as it would read past start; the walk below takes it instead.
    if (index.scopes > 0 && nr_ >= 1 && nr_ <= LogModules().Count()) {
        if (!index.built) BuildImplementorIndex(index);
        const auto m = static_cast<size_t>(nr_);
        for (uint32_t i = index.start[m]; i < index.start[m + 1]; ++i) result.Add(index.implementors[i]);
        return result;
    }
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) {
        ++index.steps;
        if (modLogModule::ImplementsModule(nr, nr_)) result.Add(nr);
    }
    return result;
}

// Returns the record's DescendantCount. The record also has a ChildCount field, a different
// number, which IsDataOnlyClass_Problem reads.
int32_t LogModInfo::ChildCount() const {
    return Rec().DescendantCount;
}

std::optional<LogModInfos> LogModInfo::GetChildInfos() const {
    // No value means the count is 0. A list can still come back empty if none of its numbers is
    // valid.
    if (ChildCount() <= 0) return std::nullopt;
    LogModInfos result;
    for (int32_t nr : Rec().Descendants)
        if (nr != 0 && LogModules().IsValid(nr)) result.Add(nr);
    return result;
}

LogModInfos LogModInfo::GetDescendantInfos(bool includeSelf) const {
    LogModInfos result;
    if (includeSelf) result.Add(nr_);
    // Starts with the module itself, so a cycle does not list it among its own descendants.
    // includeSelf puts it first, ahead of the others.
    std::unordered_set<int32_t> passed{nr_};
    CollectDescendants(nr_, passed, result);
    return result;
}

ProcInfos LogModInfo::GetWideningCTypeInfos() const {
    ProcInfos result;
    for (int32_t nr : Rec().WideningOperators)
        if (Procs().IsValid(nr)) result.Add(nr);
    return result;
}

LogModInfos LogModInfo::WidensToLogModInfos() const {
    // The walk takes a marked module as already visited, so a mark left set would drop that
    // module's targets from the answer. The marks lie in the shared table: two such walks must not
    // run inside each other.
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) LogModules()[nr].Mark = false;
    LogModInfos result = WidensToLogModInfos_Work();
    // The marks are cleared again so that the walks of type references, which keep a mark only
    // while they run, find them clear.
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) LogModules()[nr].Mark = false;
    return result;
}

// The types a value of this module converts to without loss: bases, implemented interfaces and the
// results of widening operators, then the same for each of these. A marked module gives an empty
// list, which ends cycles.
LogModInfos LogModInfo::WidensToLogModInfos_Work() const {
    LogModInfos list;
    if (!LogModules().IsValid(nr_) || LogModules()[nr_].Mark) return list;
    LogModules()[nr_].Mark = true;
    list.Join(InheritsInfos());
    list.Join(ImplementsInfos());
    for (const ProcInfo& op : GetWideningCTypeInfos()) {
        const ProcRecord& proc = Procs()[op.Nr()];
        // Operators that return something other than a module, a built-in type for instance, lead
        // to no module and are left out.
        if (proc.ReturnRefKind == TypeRefKind::LogModule && LogModules().IsValid(proc.ReturnRefNr))
            list.Add(proc.ReturnRefNr);
    }
    // Taken before the loop, because Join makes the list longer. The entries it adds were walked
    // by the inner call already.
    const int32_t count = list.Count();
    for (int32_t i = 1; i <= count; ++i) {
        const LogModInfo item = list.Item(i);
        list.Join(item.WidensToLogModInfos_Work());
    }
    return list.Unique();
}

// ---- Member lookup

ProcInfos LogModInfo::GetProcInfos(bool inherited, std::u16string_view name) const {
    // Own procedures come first, in list order, then those of the bases that IsInheritedMember
    // accepts for this module. An empty name matches all; otherwise case is ignored. A base
    // reached on two paths is asked twice.
    ProcInfos result;
    for (int32_t procNr : Rec().ProcList)
        if (Procs().IsValid(procNr) && (name.empty() || TextView::EqualsNoCase(Procs()[procNr].Name, name)))
            result.Add(procNr);
    if (!inherited) return result;
    const LogModInfos bases = InheritsInfos_All();
    if (bases.Empty()) return result;
    IViewServices& services = ViewServices::Get();
    for (const LogModInfo& base : bases)
        for (int32_t procNr : LogRec(base.Nr()).ProcList)
            if (Procs().IsValid(procNr) &&
                (name.empty() || TextView::EqualsNoCase(Procs()[procNr].Name, name)) &&
                services.IsInheritedMember(nr_, procNr))
                result.Add(procNr);
    return result;
}

// Of several overloads the first in the module's list is returned. Bases are not searched.
std::optional<ProcInfo> LogModInfo::FindProcedureByName(std::u16string_view procName) const {
    for (int32_t procNr : Rec().ProcList)
        if (Procs().IsValid(procNr) && TextView::EqualsNoCase(Procs()[procNr].Name, procName))
            return ProcInfo(procNr);
    return std::nullopt;
}

int32_t LogModInfo::FindProcedureWithEqualSignature(int32_t compareProcNr) const {
    if (!Procs().IsValid(compareProcNr)) return 0;
    const ProcRecord& compare = Procs()[compareProcNr];
    for (int32_t procNr : Rec().ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (!TextView::EqualsNoCase(proc.Name, compare.Name)) continue;
        // None fits only None. NetProperty fits each kind of property in both directions, because
        // one .NET property stands for what classic code writes as separate procedures; two
        // different classic kinds do not fit each other.
        const bool kindFits =
            proc.PropertyKind == compare.PropertyKind ||
            (proc.PropertyKind == PropertyKind::NetProperty && compare.PropertyKind != PropertyKind::None) ||
            (compare.PropertyKind == PropertyKind::NetProperty && proc.PropertyKind != PropertyKind::None);
        if (kindFits && ProcModule::HasSameSignature(procNr, compareProcNr, false)) return procNr;
    }
    return 0;
}

std::optional<ProcInfo> LogModInfo::DefaultProcedure(int32_t getSetLet) const {
    const int32_t procNr = modLogModule::GetDefaultProcedureNr(nr_, getSetLet);
    if (procNr == 0) return std::nullopt;
    return ProcInfo(procNr);
}

// ---- Design tests over the member lookup

namespace {

// Each modifier is one letter in the text, so finding the character is the whole test.
bool HasModifier(int32_t logModuleNr, char16_t letter) {
    return LogRec(logModuleNr).ModifierLetters.find(letter) != std::u16string::npos;
}

bool IsClassLikeInterfaceOf(int32_t logModuleNr, bool requireNoProcedures,
                            std::unordered_set<int32_t>& passed) {
    if (!passed.insert(logModuleNr).second) return false;  // a cyclic base chain
    const LogModuleRecord& rec = LogRec(logModuleNr);
    if (LogModules().IsValid(rec.BaseModule)) {
        // A base may be without procedures of its own, hence the true; the class that was asked
        // about is held to the caller's choice.
        if (!IsClassLikeInterfaceOf(rec.BaseModule, true, passed)) return false;
    } else if (!modLogModule::HasNoBaseClass(logModuleNr)) {
        // A base that is named but not known cannot be judged, so the class does not pass.
        return false;
    }
    if (!HasModifier(logModuleNr, ModifierLetters::MustInherit) || rec.VariableCount != 0) return false;
    int32_t count = 0;
    for (const ProcInfo& proc : LogModInfo(logModuleNr).GetProcInfos(false, u"")) {
        if (ProcModule::CountBodyLines(proc.Nr()) != 0 || Procs()[proc.Nr()].Scope == ScopeLevel::Private)
            return false;
        ++count;
    }
    // Go by the code for requireNoProcedures: true accepts a class without procedures, and does
    // not demand that there be none.
    return count > 0 || requireNoProcedures;
}

// The module's own and inherited procedures (GetProcInfos(true)) hold none but declarations and
// events. The own come first and answer for most classes: an inherited procedure is asked about
// only when it would count, since a class under a library base inherits thousands.
bool HasNoProcedures(const LogModInfo& module) {
    // The same three exceptions as in IsDataOnlyClass; a change to one belongs in the other too.
    const auto counts = [](int32_t procNr) {
        const ProcRecord& rec = Procs()[procNr];
        return !rec.IsDeclarations && !rec.IsEvent && rec.CustomEventPart == CustomEventPart::None;
    };
    for (const int32_t procNr : LogRec(module.Nr()).ProcList)
        if (Procs().IsValid(procNr) && counts(procNr)) return false;
    const LogModInfos bases = module.InheritsInfos_All();
    if (bases.Empty()) return true;
    IViewServices& services = ViewServices::Get();
    for (const LogModInfo& base : bases)
        for (const int32_t procNr : LogRec(base.Nr()).ProcList)
            if (Procs().IsValid(procNr) && counts(procNr) && services.IsInheritedMember(module.Nr(), procNr))
                return false;
    return true;
}

// Follows the MustInherit classes upwards until one has a MustOverride member (false) or the chain
// ends at a class without a base or with a concrete one (true). An unknown base gives false, since
// the member could be declared there, and so does a cycle.
bool MissingMustOverride(int32_t logModuleNr, std::unordered_set<int32_t>& passed) {
    if (!passed.insert(logModuleNr).second) return false;
    if (!HasModifier(logModuleNr, ModifierLetters::MustInherit)) return false;
    for (const ProcInfo& proc : LogModInfo(logModuleNr).GetProcInfos(false, u""))
        if (proc.IsMustOverride()) return false;
    if (modLogModule::HasNoBaseClass(logModuleNr)) return true;
    const int32_t baseNr = LogRec(logModuleNr).BaseModule;
    if (!LogModules().IsValid(baseNr)) return false;
    if (HasModifier(baseNr, ModifierLetters::MustInherit)) return MissingMustOverride(baseNr, passed);
    return true;
}

}  // namespace

bool LogModInfo::IsMustInherit() const {
    return HasModifier(nr_, ModifierLetters::MustInherit);
}
bool LogModInfo::IsNotInheritable() const {
    return HasModifier(nr_, ModifierLetters::NotInheritable);
}

// The set must be new for each question, as a module found in it counts as part of a cycle.
bool LogModInfo::IsClassLikeInterface(bool requireNoProcedures) const {
    std::unordered_set<int32_t> passed;
    return IsClassLikeInterfaceOf(nr_, requireNoProcedures, passed);
}

// A class open to inheritance whose non-private members cannot be overridden. One overridable
// member makes it false, and so does having no member that counts.
bool LogModInfo::IsLimitedInheritanceClass() const {
    const LogModuleRecord& rec = Rec();
    if (rec.Kind != ModuleKind::Class || !rec.IsNet || IsNotInheritable()) return false;
    int32_t nonPrivate = 0;
    for (const ProcInfo& proc : GetProcInfos(false, u"")) {
        const ProcRecord& p = Procs()[proc.Nr()];
        if (p.Scope == ScopeLevel::Private || p.Role != ProcRole::None) continue;
        const int32_t kind = static_cast<int32_t>(proc.ProcType());
        // Tied to the numbers of ProcKind: 1, 3 to 5 and 10 are among those that count, while 2, 6
        // to 9 and those above 10 are passed over. Renumbering that enum would change the result
        // without a compile error.
        if (kind == 2 || (kind >= 6 && kind <= 9) || kind > 10) continue;
        if (p.IsOverridable) return false;
        ++nonPrivate;
    }
    return nonPrivate > 0;
}

// Differs from IsDataOnlyClass in counting inherited variables along with its own and in allowing
// one child at most. HasNoProcedures comes last, since it may walk the procedures of all bases and
// is needed only when the counts fit.
bool LogModInfo::IsDataOnlyClass_Problem() const {
    const LogModuleRecord& rec = Rec();
    if (UnifiedType() != UnifiedModuleType::Class || InheritsUnknownClass() || IsImplementedInterface(false))
        return false;
    return rec.ChildCount <= 1 && rec.VariableCount + rec.InheritedVariableCount != 0 &&
           HasNoProcedures(*this);
}

// Methods but no variables, both counted with the inherited ones. A class with nothing but Shared
// members is left out, as is an implemented interface, where having no data is natural.
bool LogModInfo::IsDatalessClass() const {
    const LogModuleRecord& rec = Rec();
    return UnifiedType() == UnifiedModuleType::Class && !InheritsUnknownClass() &&
           rec.MethodCount + rec.InheritedMethodCount > 0 &&
           rec.VariableCount + rec.InheritedVariableCount == 0 &&
           SharedType() != SharedMemberKind::OnlyShared && !IsImplementedInterface(false);
}

bool LogModInfo::IsMustInheritMissingMustOverride() const {
    std::unordered_set<int32_t> passed;
    return MissingMustOverride(nr_, passed);
}

bool LogModInfo::IsMustInheritInheritsConcreteClass() const {
    const int32_t baseNr = Rec().BaseModule;
    if (!IsMustInherit() || !LogModules().IsValid(baseNr) ||
        HasModifier(baseNr, ModifierLetters::MustInherit))
        return false;
    // Object is the concrete base of classes that name none, so it must not count. Either name is
    // enough to rule a base out, so a class called Object in another namespace is passed over as
    // well.
    const std::u16string name = TextView::Lower(LogModules()[baseNr].Name);
    const std::u16string qualified = TextView::Lower(modVBModule::LogModuleQualifiedName(baseNr));
    return name != u"object" && qualified != u"system.object";
}

bool LogModInfo::IsInterfaceMembersMissing() const {
    const UnifiedModuleType type = UnifiedType();
    if (type != UnifiedModuleType::Class && type != UnifiedModuleType::Structure &&
        type != UnifiedModuleType::Interface)
        return false;
    if (ClassInterfaceSize() != 0) return false;
    const LogModuleRecord& rec = Rec();
    for (size_t i = 0; i < rec.ImplementsNames.size(); ++i) {
        // The names and the module numbers are two lists read in step. A name without a number
        // gives 0, and an interface that cannot be looked at makes the answer false rather than a
        // guess.
        const int32_t implNr = i < rec.ImplementsModules.size() ? rec.ImplementsModules[i] : 0;
        if (!LogModules().IsValid(implNr) || LogModInfo(implNr).ClassInterfaceSize() != 0) return false;
    }
    return true;
}

// Looks at module-level identifiers. The question is whether this module inherits from the
// variable's type, so a variable declared with a base class counts for the classes below it.
bool LogModInfo::IsUsedInWithEvents() const {
    for (const IdentRecord& ident : Idents()) {
        if (ident.IsConst || !ident.WithEvents ||
            ident.TypeRefKind != static_cast<int32_t>(TypeRefKind::LogModule))
            continue;
        if (modLogModule::InheritsFrom(nr_, ident.TypeRefNr)) return true;
    }
    return false;
}

// Names that more than one direct base offers, sorted and separated by commas. If one base has
// Open and Close and the next Open and Read, the text is "Open".
std::u16string LogModInfo::GetInterfaceAmbiguous() const {
    const LogModInfos bases = InheritsInfos();
    if (bases.Count() <= 1) return {};
    StringsUniq seen, ambiguous;
    bool first = true;
    for (const LogModInfo& base : bases) {
        // Collected per base and joined to seen only after the comparison. Overloads within one
        // base would otherwise look like a clash between two.
        StringsUniq names;
        for (const ProcInfo& proc : base.GetProcInfos(true, u"")) {
            const ProcKind kind = proc.ProcType();
            if (kind == ProcKind::Sub || kind == ProcKind::Property || kind == ProcKind::Function)
                names.Store(proc.Name());
        }
        if (names.Count() == 0) continue;
        if (!first)
            for (const std::u16string& name : names.GetUnsortedList())
                if (seen.Find(name) != 0) ambiguous.Store(name);
        first = false;
        seen.Join(names);
    }
    std::u16string text;
    for (const std::u16string& name : ambiguous.GetSortedList()) text += (text.empty() ? u"" : u", ") + name;
    return text;
}

namespace {

// SourceState 0 on a .NET module: its facts come from metadata, not from source text.
bool ReadFromAssembly(const LogModuleRecord& rec) {
    return rec.IsNet && rec.SourceState == 0;
}

// Whether `target` lies among the interfaces `from` inherits, directly or through others. Each
// interface is walked once (`walked`), however many paths lead to it.
bool Reaches(int32_t from, int32_t target, std::vector<int32_t>& walked) {
    // walked belongs to one question. DeclaredInherits empties it before each call, or interfaces
    // seen for the last pair would be skipped for the next.
    if (std::find(walked.begin(), walked.end(), from) != walked.end()) return false;
    walked.push_back(from);
    for (const LogModInfo& base : LogModInfo(from).InheritsInfos())
        if (base.Nr() == target || Reaches(base.Nr(), target, walked)) return true;
    return false;
}

// The interfaces an interface inherits as its declaration wrote them. An assembly's metadata lists
// every interface an interface requires (IList: ICollection and IEnumerable, which ICollection
// inherits), not those its source named: of those, the ones another of them inherits are left
// out, or each would be met twice on every walk through it. Two that inherit each other (only a
// damaged assembly declares that) both stay.
LogModInfos DeclaredInherits(int32_t logModuleNr) {
    LogModInfos direct = LogModInfo(logModuleNr).InheritsInfos();
    // Read without LogRec's fallback, so the number must be a valid one.
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    if (rec.Kind != ModuleKind::Interface || !ReadFromAssembly(rec) || direct.Count() < 2) return direct;
    LogModInfos declared;
    std::vector<int32_t> walked;
    for (const LogModInfo& one : direct) {
        bool implied = false;
        for (const LogModInfo& other : direct) {
            // An interface listed twice is not compared with itself, so both entries stay and the
            // duplicate can still be reported.
            if (other.Nr() == one.Nr()) continue;
            walked.clear();
            if (!Reaches(other.Nr(), one.Nr(), walked)) continue;
            walked.clear();
            // For IList, ICollection reaches IEnumerable but not the other way round, so
            // IEnumerable is implied and dropped while ICollection stays.
            if (!Reaches(one.Nr(), other.Nr(), walked)) {
                implied = true;
                break;
            }
        }
        if (!implied) declared.Add(one);
    }
    return declared;
}

// InheritsInfos_All with the assemblies' interfaces taken as declared.
LogModInfos DeclaredAll(int32_t logModuleNr) {
    LogModInfos result;
    std::vector<int32_t> path;
    CollectInheritsAll(logModuleNr, path, result, DeclaredInherits);
    return result;
}

}  // namespace

// Through an assembly's interface the walks take what it inherits as declared (DeclaredInherits):
// an interface met twice only because the metadata lists it beside one that inherits it is no
// duplicate of the code's.
std::u16string LogModInfo::GetInterfaceDuplicated() const {
    LogModInfos list;
    if (Rec().Kind == ModuleKind::Interface) {
        list = DeclaredAll(nr_);
    } else {
        list = ImplementsInfos();
        if (list.Count() > 1) {
            // A copy to walk over, because the loop adds to list. A type with a single implemented
            // interface does not get this far and reports nothing.
            const LogModInfos implemented = list;
            for (const LogModInfo& iface : implemented) list.Join(DeclaredAll(iface.Nr()));
        }
    }
    if (list.Count() <= 1) return {};
    std::u16string text;
    // Each equal pair adds the name once: met twice, an interface appears once in the text; met
    // three times, it makes three pairs and appears three times.
    for (int32_t i = 1; i <= list.Count(); ++i)
        for (int32_t j = i + 1; j <= list.Count(); ++j)
            if (list.Item(i).Equals(list.Item(j)))
                text += (text.empty() ? u"" : u", ") + list.Item(i).QualifiedName();
    return text;
}

// ---- Constructors

ScopeLevel LogModInfo::GetMaxConstructorScope(bool allowShared) const {
    // None remains if no constructor is declared, which callers must tell from Private: such a
    // class still has the default constructor the compiler supplies.
    ScopeLevel best = ScopeLevel::None;
    for (int32_t procNr : Rec().ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.Role == ProcRole::Constructor || (allowShared && proc.Role == ProcRole::SharedConstructor))
            best = std::max(best, proc.Scope);
    }
    return best;
}

namespace {
// Counts the procedures HasInstanceConstructor has looked at, one count for each analysis context.
struct InstanceConstructorSearch {
    int64_t steps = 0;
};
}  // namespace

bool LogModInfo::HasInstanceConstructor() const {
    if (!Rec().IsNet) return false;
    // The module's own procedures, not every procedure of the analysis (the checks ask this for
    // every class). BuildLogModules lists them once phase 1 has read every procedure: only phase 1
    // adds procedures, and nothing moves one to another module after.
    int64_t& steps = AnalysisContext::Current().Part<InstanceConstructorSearch>().steps;
    for (const int32_t procNr : Rec().ProcList) {
        ++steps;
        if (Procs().IsValid(procNr) && Procs()[procNr].Role == ProcRole::Constructor) return true;
    }
    return false;
}

int64_t LogModInfo::InstanceConstructorSteps() {
    return AnalysisContext::Current().Part<InstanceConstructorSearch>().steps;
}

// One wider constructor is enough to make this false. So is having none declared, as the scope is
// then None and not Private.
bool LogModInfo::HasOnlyPrivateConstructors() const {
    return Rec().IsNet && Rec().Kind == ModuleKind::Class &&
           GetMaxConstructorScope(false) == ScopeLevel::Private;
}

bool LogModInfo::CanInstantiate() const {
    const LogModuleRecord& rec = Rec();
    if (!rec.IsNet) return rec.VBVersion >= VBVersionCode::VB4 && modLogModule::IsClassModule(nr_);
    if (rec.Kind == ModuleKind::Structure) return true;
    if (rec.Kind != ModuleKind::Class || IsMustInherit()) return false;
    if (!HasOnlyPrivateConstructors()) return true;
    // Types nested in the class can reach its private constructors, so a nested class or structure
    // may create instances. That one exists is taken as enough; its code is not read.
    for (const LogModInfo& nested : NestedLogModInfos()) {
        const UnifiedModuleType type = nested.UnifiedType();
        if (type == UnifiedModuleType::Class || type == UnifiedModuleType::Structure) return true;
    }
    return false;
}

std::optional<ProcInfo> LogModInfo::InitializeEventInfo() const {
    const LogModuleRecord& rec = Rec();
    if (!(rec.VBVersion >= VBVersionCode::VB4 && rec.VBVersion <= VBVersionCode::VBA7)) return std::nullopt;
    switch (UnifiedType()) {
        case UnifiedModuleType::Class:
        case UnifiedModuleType::Interface:
        case UnifiedModuleType::Form:
        case UnifiedModuleType::OtherForm:
        case UnifiedModuleType::UserControl:
            break;
        default:
            return std::nullopt;
    }
    // A base class name of Form gives "form_initialize", which finds Form_Initialize because the
    // search ignores case.
    return FindProcedureByName(TextView::Lower(FileModule::GetBaseClassName(MainFileNr())) + u"_initialize");
}

// For classic code the result is the Initialize event or nothing, and the three arguments are not
// looked at. For .NET they filter the procedures named New; with visibleInPhysModule 0
// accessibility is not asked.
ProcInfos LogModInfo::ConstructorInfos(int32_t callParams, int32_t visibleInPhysModule, bool isShared) const {
    ProcInfos result;
    const LogModuleRecord& rec = Rec();
    if (!rec.IsNet) {
        if (rec.VBVersion >= VBVersionCode::VB4 && rec.VBVersion <= VBVersionCode::VBA7)
            if (const std::optional<ProcInfo> init = InitializeEventInfo()) result.Add(*init);
        return result;
    }
    IViewServices& services = ViewServices::Get();
    for (const ProcInfo& proc : GetProcInfos(false, u"new")) {
        const ProcRecord& p = Procs()[proc.Nr()];
        if (proc.IsShared() != isShared || !proc.SignatureOK(callParams)) continue;
        if (visibleInPhysModule > 0 &&
            !services.IsAccessibleFrom(
                p.VBModuleNr, visibleInPhysModule, p.Scope, false, p.FileNr,
                VBModules().IsValid(visibleInPhysModule) ? VBModules()[visibleInPhysModule].File : 0))
            continue;
        result.Add(proc);
    }
    return result;
}

std::optional<ProcInfo> LogModInfo::FindProcedureThatImplements(std::u16string_view implementsMember) const {
    std::unordered_set<int32_t> passed;
    // The nearest class wins, as its implementation is met before those of its bases. The first
    // module that is not a .NET class or structure ends the whole search, not just its own turn.
    for (int32_t nr = nr_; LogModules().IsValid(nr) && passed.insert(nr).second;
         nr = LogModules()[nr].BaseModule) {
        const LogModuleRecord& rec = LogModules()[nr];
        if (!rec.IsNet || (rec.Kind != ModuleKind::Class && rec.Kind != ModuleKind::Structure))
            return std::nullopt;
        // The module's own list, in the procedures' order: asked at each For Each over an object
        // of a class, a walk of every procedure of the framework's read for each class of its chain.
        for (const int32_t procNr : rec.ProcList)
            if (Procs().IsValid(procNr) && Procs()[procNr].LogModuleNr == nr &&
                ProcModule::HandlesName(procNr, implementsMember))
                return ProcInfo(procNr);
    }
    return std::nullopt;
}

// ---- Functions, enumerators, identifiers and extension methods

namespace {

// Meant for lower-cased text: capital letters are not word characters here. Characters above 127
// all count as part of a word.
bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c > 127;
}

// The lower-cased text ends with the wanted type as a whole word.
bool EndsWithWord(std::u16string_view lowerText, std::u16string_view wanted) {
    const std::u16string lowerWanted = TextView::Lower(wanted);
    if (lowerText.size() < lowerWanted.size() ||
        lowerText.substr(lowerText.size() - lowerWanted.size()) != lowerWanted)
        return false;
    const size_t start = lowerText.size() - lowerWanted.size();
    // A wanted text that starts with a sign brings its own boundary. Otherwise the character
    // before it decides: "system.collections.ienumerator" matches IEnumerator because of the dot,
    // "myienumerator" does not.
    if (lowerWanted.empty() || !IsWordChar(lowerWanted.front())) return true;
    return start == 0 || !IsWordChar(lowerText[start - 1]);
}

std::optional<ProcInfo> FindFunctionIn(int32_t logModuleNr, std::u16string_view name, uint8_t params,
                                       std::u16string_view returnType, int32_t whereVisible,
                                       bool acceptExtraOptionalParams, std::unordered_set<int32_t>& passed) {
    // One set for the whole search, so an interface reached on two paths is searched once.
    if (!passed.insert(logModuleNr).second) return std::nullopt;
    const LogModInfo module(logModuleNr);
    for (const ProcInfo& proc : module.GetProcInfos(false, name)) {
        if (proc.ProcType() != ProcKind::Function) continue;
        // With extra optional parameters accepted, only the required ones are compared, so a
        // function with one optional parameter fits a call for 0; otherwise the full number must
        // agree.
        const int32_t count = acceptExtraOptionalParams ? proc.CallParamsRequired(true) : proc.ParamCount();
        if (count != params) continue;
        const std::u16string lowerReturn = TextView::Lower(Procs()[proc.Nr()].ReturnType);
        // An empty returnType asks for a function without a declared type; it does not mean "any
        // type". The text must end with the wanted word, so "IEnumerator(Of T)" does not match
        // IEnumerator.
        if (returnType.empty() ? !lowerReturn.empty() : !EndsWithWord(lowerReturn, returnType)) continue;
        if (whereVisible > 0 && !proc.IsVisible(whereVisible)) continue;
        return proc;
    }
    // Own functions are tried first, then the bases depth first, so a function of the class hides
    // one of the same shape further up.
    for (const LogModInfo& base : module.InheritsInfos())
        if (std::optional<ProcInfo> found = FindFunctionIn(base.Nr(), name, params, returnType, whereVisible,
                                                           acceptExtraOptionalParams, passed))
            return found;
    return std::nullopt;
}

}  // namespace

std::optional<ProcInfo> LogModInfo::FindFunction(std::u16string_view name, uint8_t params,
                                                 std::u16string_view returnType, int32_t whereVisible,
                                                 bool acceptExtraOptionalParams) const {
    std::unordered_set<int32_t> passed;
    return FindFunctionIn(nr_, name, params, returnType, whereVisible, acceptExtraOptionalParams, passed);
}

// Tries three ways in order: the member with id -4, a parameterless GetEnumerator that returns
// IEnumerator here or in a base, then a procedure that implements GetEnumerator under whatever
// name. The user's module is used for visibility in the second way only.
std::optional<ProcInfo> LogModInfo::GetEnumerator(int32_t physUserModuleNr) const {
    for (int32_t procNr : Rec().ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.LogModuleNr != nr_ || !proc.HasMemberId || proc.MemberId != -4) continue;
        const int32_t accessor = modLogModule::GetAccessorForUse(procNr, 1);
        if (accessor > 0) return ProcInfo(accessor);
        // Only the first member with that id is asked; if it has no usable accessor, the search by
        // name takes over.
        break;
    }
    if (std::optional<ProcInfo> found =
            FindFunction(u"GetEnumerator", 0, u"IEnumerator", physUserModuleNr, false))
        return found;
    return FindProcedureThatImplements(u"GetEnumerator");
}

// Reads the whole identifier tables and finds the owner through the physical module, so its cost
// grows with the analysis and not with the module. With vars and consts both false nothing can
// match.
IdentInfos LogModInfo::GetIdentInfos(bool allNonLocal, bool allLocal, bool vars, bool consts) const {
    IdentInfos result;
    const auto belongs = [&](const IdentRecord& rec) {
        return VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].LogModule == nr_ &&
               ((vars && !rec.IsConst) || (consts && rec.IsConst));
    };
    if (allNonLocal)
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
            if (belongs(Idents()[nr])) result.Add(IdentInfo(nr, false));
    // Locals are numbered in a table of their own, so number 5 exists in both; the flag given to
    // IdentInfo tells them apart.
    if (allLocal)
        for (int32_t nr = 1; nr <= LocalIdents().Count(); ++nr)
            if (belongs(LocalIdents()[nr])) result.Add(IdentInfo(nr, true));
    return result;
}

// The name must come in lower-cased.
ProcInfos LogModInfo::GetExtensionMethods_ForModule(int32_t extendedLogModuleNr,
                                                    std::u16string_view name) const {
    // A framework module of extension methods holds hundreds: each name is lowered unit by unit
    // as it is compared, not copied lowered first.
    const auto lowersToName = [name](std::u16string_view text) {
        // Only the text is lowered, not the name: "where" finds Where, but "Where" finds nothing,
        // since the lowered w differs from W.
        if (text.size() != name.size()) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (CaseFold::Lower(text[i]) != name[i]) return false;
        return true;
    };
    ProcInfos result;
    for (int32_t procNr : Rec().ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        // The flag and the name rule out most procedures before IsExtensionMethodFor has to
        // compare types.
        if (proc.IsExtensionMethod && lowersToName(proc.Name) &&
            ProcInfo(procNr).IsExtensionMethodFor(extendedLogModuleNr))
            result.Add(procNr);
    }
    return result;
}

}  // namespace codrovan
