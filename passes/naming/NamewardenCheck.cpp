// The naming check pass: every name of the finished analysis against the selected standard.
#include <unordered_set>

#include "passes/naming/Namewarden.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/QuilGauge.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/modLogModule.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::Namewarden {
namespace {

// Sets only how often the gauge moves. The total of a complete sub-pass does not depend on it,
// because the final Flush adds whatever is left over.
constexpr int32_t kGaugeStep = 64;

// One flag for the whole program, not one per analysis: RunningScope writes it and IsRunning reads
// it.
bool& RunningFlag() {
    static bool running = false;
    return running;
}

// Clears the running flag however the pass ends.
class RunningScope {
  public:
    RunningScope() { RunningFlag() = true; }
    // Stores false rather than the value found at the start, so scopes must not nest: an inner one
    // would clear the flag while the outer pass still runs.
    ~RunningScope() { RunningFlag() = false; }
    // A copy would clear the flag in its own destructor while the pass of the original is still
    // under way.
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// Advances the gauge once per 64 items, and by the remainder at the end of a complete sub-pass.
class GaugeSteps {
  public:
    // The gauge may be null; the items are then counted and dropped in Flush, so the sub-passes
    // need no check of their own.
    explicit GaugeSteps(QuilGauge* gauge) : gauge_(gauge) {}
    void Item() {
        // With 150 items this calls Add(64) at items 64 and 128; the caller's closing Flush then
        // adds the remaining 22.
        if (++pending_ == kGaugeStep) Flush();
    }
    void Flush() {
        // Nothing is pending after an exact multiple of 64 or an empty table, and the gauge is
        // then left alone.
        if (gauge_ && pending_ > 0) gauge_->Add(pending_);
        pending_ = 0;
    }

  private:
    QuilGauge* gauge_;
    int32_t pending_ = 0;
};

// Both Check and the control pass report through here, so their problems carry the same rule
// number. What the reference number indexes depends on refType: a procedure, control, identifier,
// file, logical module, struct or struct entry.
void AddNamingProblem(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr,
                      int32_t reference, ProblemRefType refType, std::u16string_view text) {
    problems.Add(Rules::Namewarden, fileNr, procNr, lineNr, reference, refType, 0, text, 0, 0);
}

// Tests a name; on failure adds its problem with the valid forms.
void Check(NameChecker& checker, ProblemStore& problems, NameKind kind, std::u16string_view name,
           NameScope scope, bool arrayFlag, std::u16string_view typeName, VBVersionCode version,
           int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference, ProblemRefType refType) {
    // ValidNames takes no arguments and speaks of the test just made, so it has to be read before
    // the checker tests another name.
    if (!checker.CheckValid(kind, name, scope, arrayFlag, typeName, version))
        AddNamingProblem(problems, fileNr, procNr, lineNr, reference, refType, checker.ValidNames());
}

// For error 13 with the description "Type mismatch" the text reads "Error 13 Type mismatch in
// Namewarden.CheckIdents with", followed by the declaration of the identifier being tested.
std::u16string ErrorText(const VBError& error, std::u16string_view where, const IdentRecord& ident) {
    return u"Error " + U16(std::to_string(error.Number())) + u" " + FromUtf8(error.Description()) + u" in " +
           std::u16string(where) + u" with " + IdentMod::GetFullDeclaration(ident, false, false);
}

void ShowError(const VBError& error, std::u16string_view where, const IdentRecord& ident) {
    TheHost().Prompts().MsgBox(ErrorText(error, where, ident), MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbExclamation, u"");
}

// The validity test comes first because the record is indexed right after it. Callers rely on a
// true result to index Files() with the same number themselves.
bool FileParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// The kind and type of a variable that is neither a constant nor Def-typed.
void VariableKind(const IdentRecord& ident, NameKind& kind, std::u16string& typeName) {
    // Decided first and left at once: an object variable keeps its kind and type text and does not
    // go through the refinement by type reference below.
    if (IdentMod::IsObjectVariable(ident, false)) {
        kind = NameKind::ObjectVariable;
        typeName = IdentMod::GetTypeText(ident, 2);
        return;
    }
    // These are the fallback values. GetIdentTypeKind overwrites them only for a type reference it
    // recognises, so a plain variable keeps its declared type text.
    kind = NameKind::Variable;
    typeName = IdentMod::GetTypeText(ident, 2);
    GetIdentTypeKind(ident.TypeRefKind, ident.TypeRefNr, typeName, kind);
}

// Runs a sub-pass; a VB error ends it (the two identifier passes show theirs themselves), anything
// else is a fault of the pass and is recorded as an internal error, not dropped with its problems.
template <class Pass>
void RunSubPass(Pass pass) {
    // Problems added before an exception stay in the store, since nothing is rolled back; only the
    // rest of this sub-pass is lost.
    try {
        pass();
    } catch (const VBError&) {
        InternalError::CountPassedOver("Namewarden.RunSubPass");
    } catch (...) {
        // Has to come before the logging: running out of memory is not treated as a fault of one
        // sub-pass but leaves CheckDazavaz altogether, where RunningScope still clears the flag.
        InternalError::RethrowOutOfMemory();
        InternalError::LogCurrent("Namewarden.RunSubPass");
    }
}

}  // namespace

bool IsRunning() {
    return RunningFlag();
}

// Only Public needs the module number; the other levels map one to one, and an unlisted level
// gives None.
NameScope GetNameScope(ScopeLevel scopeLevel, int32_t vbModuleNr) {
    switch (scopeLevel) {
        case ScopeLevel::Private:
            return NameScope::Private;
        case ScopeLevel::Protected:
            return NameScope::Protected;
        case ScopeLevel::Friend:
            return NameScope::Friend;
        case ScopeLevel::ProtectedFriend:
            return NameScope::ProtectedFriend;
        case ScopeLevel::Public:
            // Without a module there is nothing to look up, so the name counts as Global, and
            // VBModules() is not indexed with 0.
            if (vbModuleNr == 0) return NameScope::Global;
            // A public member is Global when its logical module exposes its members globally, and
            // Public when it has to be reached through the module, as with a class.
            return modLogModule::HasGlobalMembers(VBModules()[vbModuleNr].LogModule) ? NameScope::Global
                                                                                     : NameScope::Public;
        default:
            return NameScope::None;
    }
}

// Both typeName and kind are in-out: a reference that is invalid or of another sort leaves them
// untouched, so the caller must fill them beforehand.
void GetIdentTypeKind(int32_t typeRefKind, int32_t typeRefNr, std::u16string& typeName, NameKind& kind) {
    if (typeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) && LogModules().IsValid(typeRefNr)) {
        const LogModuleRecord& module = LogModules()[typeRefNr];
        // Other logical modules, classes for example, keep the kind and type text the caller
        // passed in.
        if (module.Kind == ModuleKind::Structure) {
            kind = NameKind::StructureVariable;
            typeName = module.Name;
        }
    } else if (typeRefKind == static_cast<int32_t>(TypeRefKind::Struct) && Structs().IsValid(typeRefNr)) {
        const StructRecord& record = Structs()[typeRefNr];
        switch (record.Kind) {
            case StructKind::Type:
                kind = NameKind::TypeVariable;
                break;
            case StructKind::Enum:
                kind = NameKind::EnumVariable;
                break;
            case StructKind::Alias:
                // An alias adds no kind of its own, but the type name below still becomes the
                // alias's name, so the variable is tested under that name and not under the type
                // text passed in.
                kind = NameKind::Variable;
                break;
            default:
                // Returns before the assignment below, so that kind and typeName stay a matching
                // pair.
                return;
        }
        typeName = record.Name;
    }
}

void CheckProcNames(const Standards& standard, ProblemStore& problems, QuilGauge* gauge) {
    // This one switch governs subs, functions and properties alike.
    if (!standard.CheckEnabled(NameKind::Sub, NameScope::Global)) return;
    NameChecker checker(standard);
    GaugeSteps steps(gauge);
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        // Counted before any of the skips below, so the gauge advances by the whole procedure
        // count however few names are tested.
        steps.Item();
        const ProcRecord& proc = Procs()[procNr];
        if (proc.IsDeclarations || proc.IsDeclare || proc.IsDllImport || !FileParsed(proc.FileNr)) continue;
        const ProcInfo info(procNr);
        // An event handler's name follows from its object and event, so it is no choice of the
        // programmer. Events, custom event accessors, operators and procedures with a special role
        // are left out here as well.
        if (info.IsEventHandler() >= 1 || proc.IsEvent || proc.CustomEventPart != CustomEventPart::None ||
            proc.IsOperator || proc.Role != ProcRole::None)
            continue;
        // A property is tested once, at its first accessor.
        if (proc.PropertyKind != PropertyKind::None && ProcModule::IsFollowingAccessor(procNr)) continue;
        // An overriding procedure must bear the name of the member it overrides, so a failure
        // could not be mended here.
        if (info.UsesDefType() || ProcModule::IsOverrides(procNr)) continue;

        // The type character is part of the tested name: a function GetName declared with "$" is
        // tested as "GetName$".
        const std::u16string name = proc.Name + proc.TypeChar();
        const NameScope scope = GetNameScope(proc.Scope, proc.VBModuleNr);
        const VBVersionCode version = FileModule::GetVBVersion(proc.FileNr);
        // A sub keeps these defaults: no type name and no array flag.
        NameKind kind = NameKind::Sub;
        std::u16string typeName;
        bool arrayFlag = false;
        if (proc.PropertyKind == PropertyKind::Get) {
            kind = NameKind::Property;
            typeName = ProcModule::GetTypeText(procNr, 2);
            // A property with parameters is used like an array element, as in Item(3), and is
            // therefore tested with the array flag set.
            arrayFlag = ProcModule::HasPropertyParameters(procNr);
        } else if (proc.PropertyKind == PropertyKind::Let || proc.PropertyKind == PropertyKind::Set) {
            // Let and Set return nothing; the property's type is that of the last parameter, which
            // receives the assigned value. For Property Let Size(Index As Long, v As Integer) that
            // is Integer. Without a valid last parameter the type name stays empty.
            kind = NameKind::Property;
            if (LocalIdents().IsValid(proc.LastParamNr))
                typeName = IdentMod::GetTypeText(LocalIdents()[proc.LastParamNr], 2);
            arrayFlag = ProcModule::HasPropertyParameters(procNr);
        } else if (proc.IsFunction) {
            kind = NameKind::Function;
            typeName = ProcModule::GetTypeText(procNr, 2);
        }
        // The procedure number is passed twice: first as the place of the problem, then as the
        // reference that the Procedure type refers to.
        Check(checker, problems, kind, name, scope, arrayFlag, typeName, version, proc.FileNr, procNr,
              proc.DeclLine, procNr, ProblemRefType::Procedure);
    }
    steps.Flush();
}

void CheckControlNames(const Standards& standard, ProblemStore& problems, QuilGauge* gauge) {
    if (!standard.CheckEnabled(NameKind::Control, NameScope::Global)) return;
    NameChecker checker(standard);
    GaugeSteps steps(gauge);
    // Indexed by level, this holds the menu name last met at each level, which gives a menu its
    // parent. "File" at level 1 goes to menuNames[1]; "Open" at level 2 then finds its parent
    // "File" there.
    std::vector<std::u16string> menuNames;
    // The lower-case names of the control-array elements of the current file already tested: an
    // array is tested once, at its first element.
    std::unordered_set<std::u16string> arraysSeen;
    int32_t currentFile = -1;
    for (int32_t ctrlNr = 1; ctrlNr <= Ctrls().Count(); ++ctrlNr) {
        steps.Item();
        const CtrlRecord& ctrl = Ctrls()[ctrlNr];
        if (ctrl.FileNr != currentFile) {
            currentFile = ctrl.FileNr;
            // Different files may use the same array name. The reset assumes that the controls of
            // one file lie together in the table; otherwise an array would be tested again.
            arraysSeen.clear();
        }
        const size_t level = ctrl.Level;
        std::u16string validNames;
        bool failed = false;
        if (TextView::EqualsNoCase(ctrl.ClassName, u"menu")) {
            const std::u16string parent =
                level <= 1 || level - 1 >= menuNames.size() ? u"" : menuNames[level - 1];
            if (!standard.CheckMenu(ctrl.Name, parent)) {
                failed = true;
                validNames = standard.GetValidMenuNames(ctrl.Name, parent);
            }
            // Resizing fills skipped levels with empty names, so a menu below a gap gets an empty
            // parent.
            if (menuNames.size() <= level) menuNames.resize(level + 1);
            menuNames[level] = ctrl.Name;
        } else if (level == 0) {
            // A non-menu control at level 0 starts a new control tree and is not tested itself.
            // Clearing the path keeps menus of the previous tree from serving as parents in the
            // next.
            menuNames.clear();
            continue;
        } else {
            // VB names ignore case, so btnOk(0) and btnOK(1) both fold to "btnok" and the second
            // is recognised as the same array.
            const std::u16string lowerName = TextView::Lower(ctrl.Name);
            // Names of elements met before stay in the set even when this one is no element, so
            // that an array is found whichever of its elements comes first.
            const bool seen = !arraysSeen.insert(lowerName).second;
            if (ctrl.IsArrayMember && seen) continue;
            // The valid forms come back through the last argument, so that menus and other
            // controls share the report below.
            failed = !checker.CheckValid(NameKind::Control, ctrl.Name, NameScope::None, ctrl.IsArrayMember,
                                         ctrl.ClassName, FileModule::GetVBVersion(ctrl.FileNr), validNames);
        }
        if (failed)
            AddNamingProblem(problems, ctrl.FileNr, 0, 1, ctrlNr, ProblemRefType::Control, validNames);
    }
    steps.Flush();
}

void CheckIdents(const Standards& standard, ProblemStore& problems, QuilGauge* gauge) {
    if (!standard.CheckEnabled(NameKind::Variable, NameScope::Global)) return;
    NameChecker checker(standard);
    GaugeSteps steps(gauge);
    // Declared outside the try block so that the handler can name the identifier at which the
    // error arose.
    int32_t identNr = 1;
    try {
        // The version is looked up again only when the file changes; -1 matches no file, so the
        // first parsed one triggers the lookup.
        int32_t versionFile = -1;
        VBVersionCode version = VBVersionCode::None;
        for (; identNr <= Idents().Count(); ++identNr) {
            steps.Item();
            const IdentRecord& ident = Idents()[identNr];
            if (!FileParsed(ident.FileNr)) continue;
            if (ident.FileNr != versionFile) {
                versionFile = ident.FileNr;
                version = FileModule::GetVBVersion(ident.FileNr);
            }
            const NameScope scope = GetNameScope(ident.Scope, ident.VBModuleNr);
            // A constant keeps this kind with an empty type name, and neither the Def-type skip
            // nor the type character applies to it.
            NameKind kind = NameKind::Constant;
            std::u16string name = ident.Name;
            std::u16string typeName;
            if (!ident.IsConst) {
                if (IdentMod::IsDefTyped(ident)) continue;
                VariableKind(ident, kind, typeName);
                // A variable count with the type character "%" is tested as "count%"; an object
                // variable is tested by its bare name.
                if (kind != NameKind::ObjectVariable) name += ident.TypeChar;
            }
            // A module-level identifier lies in no procedure, so the file's first procedure number
            // is given as the place.
            const int32_t firstProc = Files()[ident.FileNr].FirstProcNr;
            Check(checker, problems, kind, name, scope, ident.IsArray, typeName, version, ident.FileNr,
                  firstProc, ident.LineNr, identNr, ProblemRefType::GlobalIdent);
        }
    } catch (const VBError& error) {
        // Caught here because the identifier number is known only here. RunSubPass then sees a
        // normal return, and the items not yet flushed are not added to the gauge. Exceptions
        // other than VB errors pass through to RunSubPass.
        ShowError(error, u"Namewarden.CheckIdents", Idents()[identNr]);
        return;
    }
    steps.Flush();
}

void CheckLocalIdents(const Standards& standard, ProblemStore& problems, QuilGauge* gauge) {
    if (!standard.CheckEnabled(NameKind::Variable, NameScope::Local)) return;
    NameChecker checker(standard);
    // Does not depend on the identifier, so it is asked once before the loop.
    const bool declareParameters = standard.CheckEnabled(NameKind::DeclareParameter, NameScope::Global);
    GaugeSteps steps(gauge);
    int32_t identNr = 1;
    try {
        for (; identNr <= LocalIdents().Count(); ++identNr) {
            steps.Item();
            const IdentRecord& ident = LocalIdents()[identNr];
            // Unlike the module-level pass, this one asks that the file is not binary rather than
            // that its code was parsed.
            if (ident.IsRemoved || !Files().IsValid(ident.FileNr) || Files()[ident.FileNr].IsBinary) continue;
            const VBVersionCode version = FileModule::GetVBVersion(ident.FileNr);
            NameScope scope = NameScope::Local;
            // A passing mode marks a parameter, which needs a valid procedure for the tests that
            // follow. Other locals skip this block and are Local or Static.
            if (ident.Passing != PassingMode::None) {
                if (!Procs().IsValid(ident.ProcNr)) continue;
                const ProcRecord& proc = Procs()[ident.ProcNr];
                // The parameters of these procedures follow a signature laid down elsewhere, by
                // the event or by what is implemented.
                if (ProcInfo(ident.ProcNr).IsEventHandler() >= 1 || proc.IsImplementation) continue;
                if (!declareParameters && (proc.IsDeclare || proc.IsDllImport)) continue;
                // A parameter written without ByVal or ByRef in classic VB is passed by reference,
                // so the default counts as ByRef.
                const bool byRef =
                    ident.Passing == PassingMode::ByRef || ident.Passing == PassingMode::ByRefByDefault;
                scope = byRef ? NameScope::ByRef : NameScope::ByVal;
                // The value parameter of a VB.NET Set accessor is named by the language.
                if (!byRef && version >= VBVersionCode::VB2002 && proc.PropertyKind == PropertyKind::Set &&
                    TextView::EqualsNoCase(ident.Name, u"value"))
                    continue;
            } else if (LocalIdentMod::IsStatic(identNr)) {
                scope = NameScope::Static;
            }
            // Here the type character is added for constants and object variables too.
            const std::u16string name = ident.Name + ident.TypeChar;
            NameKind kind = NameKind::Constant;
            std::u16string typeName;
            if (!ident.IsConst) {
                if (IdentMod::IsDefTyped(ident)) continue;
                VariableKind(ident, kind, typeName);
            }
            Check(checker, problems, kind, name, scope, ident.IsArray, typeName, version, ident.FileNr,
                  ident.ProcNr, ident.LineNr, identNr, ProblemRefType::LocalIdent);
        }
    } catch (const VBError& error) {
        ShowError(error, u"Namewarden.CheckLocalIdents", LocalIdents()[identNr]);
        return;
    }
    steps.Flush();
}

void CheckModuleNames(const Standards& standard, ProblemStore& problems) {
    if (!standard.CheckEnabled(NameKind::Module, NameScope::Global)) return;
    NameChecker checker(standard);
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        // The range test relies on the order of the VBVersionCode enumerators; files outside VB3
        // to VBA7 are left to the logical module loop below.
        if (file.VBVersion < VBVersionCode::VB3 || file.VBVersion > VBVersionCode::VBA7) continue;
        if (file.ModuleName.empty() || !file.CodeParsed) continue;
        // Before VB4 a code module had no name of its own inside the file; only a form did.
        if (file.VBVersion < VBVersionCode::VB4 && file.Kind != FileKind::Form) continue;
        std::u16string_view typeWord;
        switch (file.Kind) {
            case FileKind::Module:
                typeWord = u"Module";
                break;
            case FileKind::Form:
                // The MDI form is asked first and so wins over the MDIChild flag; a form with
                // neither is a plain "Form".
                typeWord = file.IsMDIForm ? u"MDIForm" : file.MDIChild ? u"MDIChild" : u"Form";
                break;
            case FileKind::UserControl:
                typeWord = u"UserControl";
                break;
            case FileKind::UserDocument:
                typeWord = u"UserDocument";
                break;
            case FileKind::Designer:
                typeWord = u"Designer";
                break;
            case FileKind::PropertyPage:
                typeWord = u"PropertyPage";
                break;
            case FileKind::Class:
                typeWord = u"Class";
                break;
            default:
                // A file of another kind is still tested, with an empty type word. The logical
                // module loop below skips unlisted kinds instead.
                break;
        }
        Check(checker, problems, NameKind::Module, file.ModuleName, NameScope::None, false, typeWord,
              file.VBVersion, fileNr, 0, 1, fileNr, ProblemRefType::File);
    }
    for (int32_t logNr = 1; logNr <= LogModules().Count(); ++logNr) {
        const LogModuleRecord& module = LogModules()[logNr];
        // Modules of referenced libraries are not the project's to name.
        if (module.SourceState == 0) continue;
        std::u16string_view typeWord;
        switch (module.Kind) {
            case ModuleKind::Class:
                typeWord = u"Class";
                break;
            case ModuleKind::Structure:
                typeWord = u"Structure";
                break;
            case ModuleKind::Module:
                typeWord = u"Module";
                break;
            case ModuleKind::Namespace:
                typeWord = u"Namespace";
                break;
            case ModuleKind::Interface:
                typeWord = u"Interface";
                break;
            default:
                continue;
        }
        const int32_t vbModuleNr = module.MainVBModule;
        const int32_t fileNr = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
        const int32_t line = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].DeclarationLine : 0;
        Check(checker, problems, NameKind::Module, module.Name, NameScope::None, false, typeWord,
              module.VBVersion, fileNr, 0, line, logNr, ProblemRefType::LogicalModule);
    }
}

void CheckStructNames(const Standards& standard, ProblemStore& problems) {
    // One switch covers types, enums and aliases together with their fields and constants.
    if (!standard.CheckEnabled(NameKind::TypeName, NameScope::Global)) return;
    NameChecker checker(standard);
    for (int32_t structNr = 1; structNr <= Structs().Count(); ++structNr) {
        const StructRecord& record = Structs()[structNr];
        if (!FileParsed(record.FileNr)) continue;
        const VBVersionCode version = FileModule::GetVBVersion(record.FileNr);
        NameScope scope = GetNameScope(record.Scope, record.VBModuleNr);
        // In classic VB a public type or enum can be used throughout the project without its
        // module's name, even where GetNameScope answers Public, so it is tested as Global.
        if (record.Scope == ScopeLevel::Public && version <= VBVersionCode::VBA7) scope = NameScope::Global;
        // Alias is what remains when neither of the two tests below applies.
        NameKind kind = NameKind::Alias;
        if (record.Kind == StructKind::Type) kind = NameKind::TypeName;
        if (record.Kind == StructKind::Enum) kind = NameKind::EnumName;
        // Skipping at this point also leaves out the entries: the fields or constants of an
        // ignored type or enum are not tested.
        if (standard.CheckIgnore(record.Name, kind, scope)) continue;
        const int32_t firstProc = Files()[record.FileNr].FirstProcNr;
        Check(checker, problems, kind, record.Name, scope, false, {}, version, record.FileNr, firstProc,
              record.DeclarationLine, structNr, ProblemRefType::Struct);
        // The index counts from 1 because GetEntryNr is given it that way, while the vector counts
        // from 0: entry 1 is Entries[0]. Entries of an alias match neither branch and are passed
        // over.
        for (int32_t index = 1; index <= static_cast<int32_t>(record.Entries.size()); ++index) {
            const StructEntry& entry = record.Entries[static_cast<size_t>(index - 1)];
            const int32_t entryNr = StructMod::GetEntryNr(structNr, index);
            if (record.Kind == StructKind::Type) {
                NameKind fieldKind = NameKind::TypeField;
                if (entry.TypeRefKind == static_cast<int32_t>(TypeRefKind::Struct) &&
                    Structs().IsValid(entry.TypeRefNr)) {
                    // Only fields whose type is a Type or an Enum get a kind of their own; a field
                    // typed by an alias stays a TypeField.
                    const StructKind fieldType = Structs()[entry.TypeRefNr].Kind;
                    if (fieldType == StructKind::Type) fieldKind = NameKind::TypeFieldOfType;
                    if (fieldType == StructKind::Enum) fieldKind = NameKind::TypeFieldOfEnum;
                }
                // Bounds mark the field as an array. The problem points to the declaration line of
                // the whole type, and entryNr tells which field is meant.
                Check(checker, problems, fieldKind, entry.Name, NameScope::TypeField, !entry.Bounds.empty(),
                      entry.Text, version, record.FileNr, firstProc, record.DeclarationLine, entryNr,
                      ProblemRefType::StructEntry);
            } else if (record.Kind == StructKind::Enum) {
                Check(checker, problems, NameKind::EnumConstant, entry.Name, NameScope::EnumConstant, false,
                      {}, version, record.FileNr, firstProc, record.DeclarationLine, entryNr,
                      ProblemRefType::StructEntry);
            }
        }
    }
}

void CheckDazavaz(ProblemStore& problems, QuilGauge* gauge) {
    RunningScope running;
    // The load below may fail without ending the pass. The selected name is read inside the same
    // guarded call, so an error in reading that setting is caught too.
    Standards standard;
    // A missing or unreadable standard leaves the defaults in force.
    RunSubPass([&] { standard.LoadFromRegistry(GetSelectedStandard(), false); });
    // Must follow the load and precede the sub-passes, which share this standard by const
    // reference. It runs outside RunSubPass, so an exception here ends the whole pass.
    standard.Prepare();
    RunSubPass([&] { CheckProcNames(standard, problems, gauge); });
    RunSubPass([&] { CheckControlNames(standard, problems, gauge); });
    RunSubPass([&] { CheckIdents(standard, problems, gauge); });
    RunSubPass([&] { CheckLocalIdents(standard, problems, gauge); });
    RunSubPass([&] { CheckModuleNames(standard, problems); });
    // The module and struct passes take no gauge; their counts are added in one step afterwards,
    // even when the sub-pass was switched off or ended early.
    if (gauge) gauge->Add(Files().Count());
    RunSubPass([&] { CheckStructNames(standard, problems); });
    if (gauge) gauge->Add(Structs().Count());
}

}  // namespace codrovan::Namewarden
