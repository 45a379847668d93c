// File and form rules, the VB.NET upgrade rules of files and one module per VB.NET file.
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "passes/deadcode/DeadCode.h"
#include "phase2/resolution/VBARoutines.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// What the unused-file question reads, over the analysis tables.
class AnalysisDeadCodeTables final : public DeadCode::DeadCodeTables {
  public:
    // The enumerations are handed over as plain numbers, because the interface works with int32_t.
    int32_t FileKind(int32_t fileNr) const override { return static_cast<int32_t>(Files()[fileNr].Kind); }
    int32_t FileVBVersion(int32_t fileNr) const override {
        return static_cast<int32_t>(Files()[fileNr].VBVersion);
    }
    bool IsInVBADazavaz(int32_t fileNr) const override { return VBARoutines::IsInVBADazavaz(fileNr); }
    // A type library of the Basic run-time: every project uses it without naming it in code.
    bool IsVBRuntimeFile(int32_t fileNr) const override { return DeadCode::IsVBRuntimeFile(fileNr); }
    bool TypeLibRead(int32_t fileNr) const override { return Files()[fileNr].IsTypeLibrary; }
    // The same condition as source in CheckFiles: the code was parsed and the file was not saved
    // in binary form. Keep the two in step.
    bool IsParsedSource(int32_t fileNr) const override {
        return Files()[fileNr].CodeParsed && !Files()[fileNr].IsBinary;
    }
    int32_t DazavazCount() const override { return Projs().Count(); }
    bool IsInDazavaz(int32_t fileNr, int32_t projNr) const override {
        return FileModule::IsInDazavaz(fileNr, projNr);
    }
    int32_t DazavazFileNr(int32_t projNr) const override { return Projs()[projNr].ProjFileNr; }
    int32_t DazavazStartUpFileNr(int32_t projNr) const override { return Projs()[projNr].StartUpFileNr; }
    int32_t CountDependentsInDazavaz(int32_t fileNr, int32_t projNr) const override {
        return FileModule::CountDependentsInDazavaz(fileNr, projNr);
    }
    std::u16string DazavazName(int32_t projNr) const override { return Projs()[projNr].Name; }
};

// The callback returns the names of the projects that do not use the file. An empty answer means
// there is nothing to report.
void CheckUnusedFile(const std::function<std::u16string(int32_t fileNr)>& projectsNotUsingFile,
                     int32_t fileNr, const FileRecord& file) {
    if (file.Kind == FileKind::Class) return;
    std::u16string text = projectsNotUsingFile(fileNr);
    if (text.empty()) return;
    // With one project the project is clear; the text names it only when there is a choice.
    text = Projs().Count() >= 2 ? u"Unused in " + text : u"";
    // The value tells an exposed file (0) from others (2), since code outside the project may use
    // an exposed one. With two projects the text may read "Unused in Tools. Exposed"; with one
    // project just "Exposed".
    int32_t value = 2;
    if (file.Exposed) {
        value = 0;
        text = text.empty() ? u"Exposed" : text + u". Exposed";
    }
    AddFileProblem(Rules::UnusedFile, fileNr, 1, text, value);
}

void CheckForm(int32_t fileNr, const FileRecord& file) {
    // Matters for ordinary forms only: they need a control box and one of these two borders before
    // a missing icon is reported. An MDI form is reported without an icon whatever its border.
    const bool borderWithIcon = file.BorderStyle == 1 || file.BorderStyle == 2;
    if (!FileModule::HasIcon(fileNr) && (file.IsMDIForm || (file.ControlBox && borderWithIcon)))
        AddFileProblem(Rules::FormMissingIcon, fileNr, 1);
    if (!file.IsMDIForm && FileModule::IsResizable(fileNr)) {
        // Goes from the file to its module and on to the logical module, whose procedures are
        // searched. Each number is checked before it serves as an index, with 0 for none; a form
        // without a valid module is reported as lacking the resize handler.
        const int32_t vbModuleNr = modPhysModule::FindVBModuleOfFile(fileNr);
        const int32_t logNr = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
        if (!LogModules().IsValid(logNr) || !LogModInfo(logNr).FindProcedureByName(u"Form_Resize"))
            AddFileProblem(Rules::ResizableFormMissingResize, fileNr, 1);
    }
    // BorderStyle 3: a fixed dialog, closed by its OK and Cancel buttons.
    if (file.BorderStyle == 3 && file.FirstCtrlNr != 0) {
        bool hasButtons = false, hasDefault = false, hasCancel = false;
        for (int32_t ctrlNr = file.FirstCtrlNr; ctrlNr <= file.LastCtrlNr; ++ctrlNr) {
            const CtrlRecord& ctrl = Ctrls()[ctrlNr];
            if (!TextView::EqualsNoCase(ctrl.ClassName, u"commandbutton")) continue;
            hasButtons = true;
            hasDefault = hasDefault || ctrl.Default;
            hasCancel = hasCancel || ctrl.Cancel;
        }
        // A dialog without any command button raises neither problem. Default and Cancel may sit
        // on the same button or on different ones.
        if (hasButtons && !hasDefault) AddFileProblem(Rules::DefaultButtonMissing, fileNr, 1);
        if (hasButtons && !hasCancel) AddFileProblem(Rules::CancelButtonMissing, fileNr, 1);
    }
}

// The callback returns a description of the tab order's faults, or an empty string when there are
// none.
void CheckDesigner(int32_t fileNr, const FileRecord& file,
                   const std::function<std::u16string(int32_t fileNr)>& checkTabOrder) {
    const bool hasCtrls = file.FirstCtrlNr != 0 && Ctrls().IsValid(file.FirstCtrlNr);
    // hasCtrls is tested before the first control's record is read. A user control that is
    // invisible at run time shows no controls to tab through, so its tab order is not asked for.
    const bool invisibleUserControl =
        file.Kind == FileKind::UserControl && hasCtrls && Ctrls()[file.FirstCtrlNr].InvisibleAtRuntime;
    if (!invisibleUserControl) {
        const std::u16string twisted = checkTabOrder(fileNr);
        if (!twisted.empty()) AddFileProblem(Rules::TwistedTabOrder, fileNr, 1, twisted);
    }
    if (hasCtrls) {
        // The optional must hold a value before it is compared: a designer that records no scale
        // mode is not reported, and neither is one with mode 1.
        const std::optional<int32_t>& scaleMode = Ctrls()[file.FirstCtrlNr].ExtraValue;
        if (scaleMode && *scaleMode != 1)
            RaiseScaleModeTwips(Problems::Current(), {fileNr, 0, 1, fileNr, ProblemRefType::File, 0}, 0);
    }
}

// Event procedures whose behaviour VB.NET changes; only the first module of the file counts.
void CheckClassicUpgrade(int32_t fileNr, const FileRecord& file) {
    const int32_t vbModuleNr = modPhysModule::FindVBModuleOfFile(fileNr);
    const int32_t logNr = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
    // Returns 0 both when the file has no logical module and when the module has no such
    // procedure, so the callers need one test for either case.
    auto find = [&](std::u16string_view name) -> int32_t {
        if (!LogModules().IsValid(logNr)) return 0;
        const std::optional<ProcInfo> proc = LogModInfo(logNr).FindProcedureByName(name);
        return proc ? proc->Nr() : 0;
    };
    switch (file.Kind) {
        case FileKind::Form: {
            // An MDI form's event procedures begin with MDIForm_ instead of Form_, so the prefix
            // is chosen once for all the lookups below.
            const std::u16string w = file.IsMDIForm ? u"MDIForm" : u"Form";
            for (const char16_t* event : {u"_Activate", u"_Deactivate"})
                if (const int32_t procNr = find(w + event); HasCode(procNr))
                    AddProcedureProblem(Rules::EventBehaviorChanges, procNr);
            // Reported as soon as the procedure exists, whereas the other events must also have
            // code.
            if (const int32_t procNr = find(w + u"_Terminate"); procNr != 0)
                AddProcedureProblem(Rules::EventBehaviorChanges, procNr,
                                    u"Equivalent event occurs only for the main form");
            // Unload matters only when the handler can stop the unloading, that is, when it writes
            // to its Cancel parameter, as in Cancel = True. A handler that merely cleans up is not
            // reported.
            if (const int32_t procNr = find(w + u"_Unload"); HasCode(procNr)) {
                const ProcRecord& proc = Procs()[procNr];
                const int32_t paramNr = proc.FirstParamNr;
                // The parameter count and the index are tested before the parameter's record is
                // read; a procedure without parameters has none to look at.
                if (proc.ParamCount > 0 && LocalIdents().IsValid(paramNr) &&
                    TextView::EqualsNoCase(LocalIdents()[paramNr].Name, u"cancel") &&
                    LocalIdents()[paramNr].WriteCount > 0)
                    AddProcedureProblem(Rules::EventBehaviorChanges, procNr,
                                        u"To cancel form unload, must use new Form_Closing event");
            }
            break;
        }
        case FileKind::UserDocument:
            RaiseModuleNotUpgradable(fileNr, u"Keep UserDocument in VB6");
            break;
        case FileKind::PropertyPage:
            RaiseModuleNotUpgradable(fileNr, u"PropertyPages don't exist in VB.NET");
            break;
        case FileKind::Class:
            if (const int32_t procNr = find(u"Class_Terminate"); HasCode(procNr))
                AddProcedureProblem(Rules::EventBehaviorChanges, procNr, u"Occurs asynchronously");
            break;
        case FileKind::ResourceFile:
            if (FileModule::IsInClassicDazavaz(fileNr))
                AddFileProblem(Rules::ResourceFileRequiresWork, fileNr, 0);
            break;
        case FileKind::LibraryReferenced:
            // The COM+ services type library.
            if (FileModule::HasReferenceToLibID(fileNr, u"{2A005C00-A5DE-11CF-9E66-00AA00A3F464}"))
                AddFileProblem(Rules::COMPlusNotUpgradable, fileNr, 0);
            break;
        default:
            break;
    }
    // Comes after the switch because it applies to any kind of file. A MultiUse class outside the
    // global name space keeps its behaviour and is not reported; the other three combinations are,
    // each with its own text.
    if (file.Exposed && file.Creatable) {
        if (!file.MultiUse)
            AddFileProblem(Rules::ClassInstancingChanges, fileNr, 0,
                           file.GlobalNameSpace ? u"GlobalSingleUse will become Public"
                                                : u"SingleUse will become Public");
        else if (file.GlobalNameSpace)
            AddFileProblem(Rules::ClassInstancingChanges, fileNr, 0, u"GlobalMultiUse will become Public");
    }
}

bool IsFormOrPropertyPage(const FileRecord& file) {
    return file.Kind == FileKind::Form || file.Kind == FileKind::PropertyPage;
}

// Returns 0 when the file has no valid first control, so such a form is treated like one without a
// help context ID.
int32_t FormHelpContextID(const FileRecord& file) {
    return Ctrls().IsValid(file.FirstCtrlNr) ? Ctrls()[file.FirstCtrlNr].HelpContextID : 0;
}

// Forms without an ID are reported only where the project evidently uses context help: it names a
// help file and at least one form has an ID. IDs of 10, 0 and 0 give two problems; 0, 0 and 0 give
// none.
void CheckHelpContextIDs() {
    for (const ProjRecord& proj : Projs()) {
        if (TextView::Trim(proj.HelpFile).empty()) continue;
        bool someHelp = false;
        for (const int32_t fileNr : proj.FileNrs)
            if (IsFormOrPropertyPage(Files()[fileNr]) && FormHelpContextID(Files()[fileNr]) > 0)
                someHelp = true;
        if (!someHelp) continue;
        // A second pass is needed, because a form without an ID may come before the one that shows
        // the project uses help.
        for (const int32_t fileNr : proj.FileNrs)
            if (IsFormOrPropertyPage(Files()[fileNr]) && FormHelpContextID(Files()[fileNr]) == 0)
                AddFileProblem(Rules::FormMissingHelpContextID, fileNr, 1);
    }
}

}  // namespace

// Has the signature that CheckFiles expects for its second callback. The adapter holds no data of
// its own and reads the current tables at each call, so they must be filled beforehand.
std::u16string ProjectsNotUsingFile(int32_t fileNr) {
    const AnalysisDeadCodeTables tables;
    return DeadCode::GetDazavazsNotUsingFile(tables, fileNr);
}

// Both callbacks must be set, since calling an empty std::function throws. The tables of files,
// controls, modules and procedures must be complete, because the rules look things up across them.
void CheckFiles(const std::function<std::u16string(int32_t fileNr)>& checkTabOrder,
                const std::function<std::u16string(int32_t fileNr)>& projectsNotUsingFile) {
    const FileTable& files = Files();
    // Fetched once for all files, so the loop need not search the procedures again for each file.
    const std::vector<bool> withBodies = FileModule::FilesWithProcsWithBody();
    for (int32_t fileNr = 1; fileNr <= files.Count(); ++fileNr) {
        const FileRecord& file = files[fileNr];
        if (FileModule::IsImported(fileNr, u"Microsoft.VisualBasic.Compatibility") ||
            FileModule::IsImported(fileNr, u"Microsoft.VisualBasic.Compatibility.VB6"))
            AddFileProblem(Rules::CompatibilityImported, fileNr, 1);
        if (file.CodeParsed && file.IsBinary) AddFileProblem(Rules::BasicFileSavedAsBinary, fileNr, 1);
        CheckUnusedFile(projectsNotUsingFile, fileNr, file);
        const bool source = file.CodeParsed && !file.IsBinary;
        if (source) {
            const auto at = static_cast<size_t>(fileNr);
            // Should the vector be shorter than the file number requires, the question is put for
            // the single file instead. Files without a procedure body are not checked for their
            // Option statements.
            if (at < withBodies.size() ? withBodies[at] : FileModule::HasProcsWithBody(fileNr)) {
                if (!FileModule::HasOptionExplicit(fileNr))
                    AddFileProblem(Rules::OptionExplicitOff, fileNr, 1);
                if (FileModule::IsOptionStrictMissing(fileNr))
                    AddFileProblem(Rules::OptionStrictMissing, fileNr, 1);
            }
            if (file.Kind == FileKind::Form) CheckForm(fileNr, file);
            if (file.IsDesigner) CheckDesigner(fileNr, file, checkTabOrder);
        }
        // Stands outside the source test on purpose: resource files and referenced libraries have
        // cases of their own in CheckClassicUpgrade, though they need not be parsed source.
        if (IsClassicVersion(file.VBVersion) && FileModule::IsInClassicDazavaz(fileNr))
            CheckClassicUpgrade(fileNr, file);
    }
    CheckHelpContextIDs();
    CheckSeveralModulesPerFile();
}

void CheckSeveralModulesPerFile() {
    // File numbers start at 1, so the vector has one extra entry and index 0 stays unused.
    std::vector<int32_t> topLevelCount(static_cast<size_t>(Files().Count()) + 1, 0);
    const VBModuleTable& modules = VBModules();
    for (int32_t nr = 1; nr <= modules.Count(); ++nr) {
        const VBModuleRecord& module = modules[nr];
        if (module.Kind != ModuleKind::Class && module.Kind != ModuleKind::Module) continue;
        // A parent of 0 is tested first, so it is never used as an index. A class nested in
        // another class is not counted, while two classes side by side in a namespace count as 2.
        const bool topLevel = module.Parent == 0 || modules[module.Parent].Kind == ModuleKind::Namespace;
        if (topLevel && Files().IsValid(module.File)) ++topLevelCount[static_cast<size_t>(module.File)];
    }
    // The counts are final only after the whole module table has been read, hence a second loop.
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        if (topLevelCount[static_cast<size_t>(fileNr)] <= 1) continue;
        const FileRecord& file = Files()[fileNr];
        if (IsNetVersion(file.VBVersion) && file.CodeParsed)
            AddFileProblem(Rules::SeveralModulesPerFile, fileNr, 1);
    }
}

void RaiseEventBehaviorChanges(int32_t procNr, std::u16string_view change) {
    AddProcedureProblem(Rules::EventBehaviorChanges, procNr, change);
}

}  // namespace codrovan::CheckPasses
