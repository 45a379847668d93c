// The main window's menu commands: the openers that apply the menu tables' rules and the command
// each item runs.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <array>
#include <filesystem>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "devices/formats/ui/HTMLOpt.h"
#include "passes/metrics/MetricsFuncReports.h"
#include "passes/metrics/MetricsMTX.h"
#include "passes/naming/Namewarden.h"
#include "passes/naming/ui/NamewardenSelect.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/ui/URLConversionConfig.h"
#include "reports/DeadCodeReports.h"
#include "reports/ListReports.h"
#include "reports/Report.h"
#include "reports/documentation/Tomesmith.h"
#include "reports/enterprise/Enterprise.h"
#include "reports/members/ui/OptModuleDiagrams.h"
#include "reports/references/ui/Refs3.h"
#include "tables/CodeAtLine.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/OptionsDialog.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/widgets/CvStatusBar.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/Hotkey.h"
#include "toolkit/widgets/Legend.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/TipOfTheDay.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "windows/autofixrun/ui/AutoFixOptions.h"
#include "windows/code/StringAnalyzer.h"
#include "windows/code/ui/ConstantAnalysis.h"
#include "windows/code/ui/FindDuplicates.h"
#include "windows/codeview/Bookmarks.h"
#include "windows/codeview/History.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/codeview/ui/HypertextOptions.h"
#include "windows/diagrams/ui/Diagrams.h"
#include "windows/main/DazavazCommandTable.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazBookmarkMenu.h"
#include "windows/main/ui/DazavazPanes.h"
#include "windows/main/ui/DazavazReportHost.h"
#include "windows/main/ui/FileAssociationsCommand.h"
#include "windows/problemlist/ProbView.h"
#include "windows/superproject/SuperCvSave.h"
#include "windows/superproject/SuperProjectOpener.h"
#include "windows/tools/ui/ArchiveWindow.h"
#include "windows/tools/ui/Find.h"
#include "windows/tools/ui/ThingList.h"
#include "windows/trees/ui/DazavazTreePane.h"
#include "windows/trees/ui/ProjDeps.h"

namespace codrovan {

namespace {

using C = DazavazMenus::Command;
namespace fs = std::filesystem;

using QtText::Q;

std::u16string Title() {
    return std::u16string(ProgramInfo::kTitle);
}

// The message goes through the prompts of the host and carries the program's title. The buttons
// default to a lone OK, so a caller that only informs can ignore the result; RunTallyscope is the
// one here that reads it.
MsgBoxResult Box(std::u16string text, MsgBoxIcon icon, MsgBoxButtons buttons = MsgBoxButtons::vbOKOnly) {
    return TheHost().Prompts().MsgBox(std::move(text), buttons, icon, Title());
}

// An empty name is rejected before the file system is asked, so a cancelled folder picker counts
// as no folder. The overload with an error code does not throw: a path that cannot be examined
// gives false, as does a path that names a file.
bool FolderExists(const std::u16string& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(fs::path(ToUtf8(folder)), error);
}

// The Find window as one of the windows that closing the analysis unloads: its hits point into
// the tables.
class FindChild final : public DazavazState::ChildWindow {
  public:
    std::u16string Name() const override { return u"Find"; }
    // Goes through the static function because this object holds no window pointer. It can
    // therefore stay registered while Find windows come and go.
    void Unload() override { Find::UnloadWindow(); }
};

// The one Find window, loaded owned by the main window, whose hits the code view shows.
Find& FindWindow(Dazavaz& main) {
    // A loaded window is returned as it is. The connection below is thus made once for each
    // window; connecting again on every call would show each hit several times.
    if (Find* loaded = Find::Loaded()) return *loaded;
    Find& window = Find::Instance(main.Widget());
    QObject::connect(&window, &Find::ShowInBrowser, main.Widget(),
                     [&main](int32_t nr, int32_t viewType, int32_t lineNr, bool highlightLine) {
                         // The view is looked up when a hit is chosen, not when the window is
                         // connected, so the lambda keeps no pointer to it.
                         main.View()->ShowFindResult(nr, viewType, lineNr, highlightLine);
                     });
    // One shared object stands for the Find window for the whole run. The search below compares
    // pointers, so a fresh object on each load would never be found, and the list would grow with
    // every Find command, which unloads the window and loads it anew.
    static const auto child = std::make_shared<FindChild>();
    const auto& loaded = main.ChildWindows().Windows();
    if (std::find(loaded.begin(), loaded.end(), child) == loaded.end()) main.ChildWindows().Add(child);
    return window;
}

// The four item lists windows, one per style, which closing the analysis unloads: their rows
// name table entries.
std::array<QPointer<ThingList>, 4>& ThingLists() {
    // Indexed by style, 0 to 3. A QPointer turns null by itself when its window is deleted,
    // whether by the unload or by the main window that owns it, so an empty slot means that the
    // window has to be created.
    static std::array<QPointer<ThingList>, 4> lists;
    return lists;
}

// Stands for all four windows at once, so the unload need not know which styles were opened.
class ThingListChild final : public DazavazState::ChildWindow {
  public:
    std::u16string Name() const override { return u"ThingList"; }
    void Unload() override {
        // Slots that were never filled hold null, and deleting null does nothing. The slots need
        // no reset afterwards, since each QPointer clears itself.
        for (QPointer<ThingList>& list : ThingLists()) delete list.data();
    }
};

ThingList& ThingListWindow(Dazavaz& main, int32_t style) {
    // The style is used as an index without a check and must lie in 0 to 3. ShowThingList gets it
    // from commands that CommandRows registers for exactly this range.
    QPointer<ThingList>& slot = ThingLists()[static_cast<size_t>(style)];
    if (slot) return *slot;
    auto* window = new ThingList(main.Widget());
    // Closing such a window only hides it. The slot stays filled, and the next command for the
    // same style shows the same window with its connections intact; for this reason the loops over
    // the lists test isVisible as well as the pointer.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The slot is filled before anything is connected, so from here on the window can be found by
    // the refresh and unload loops.
    slot = window;
    QObject::connect(window, &ThingList::ShowIdent, main.Widget(),
                     [&main](int32_t nr) { main.View()->ShowIdent(nr); });
    QObject::connect(window, &ThingList::ShowLocalIdent, main.Widget(),
                     [&main](int32_t nr) { main.View()->ShowLocalIdent(nr); });
    // A procedure is opened as view type 3 and a physical module, below, as view type 2. Both pass
    // 0 for row and row count, so no rows are selected.
    QObject::connect(window, &ThingList::ShowProc, main.Widget(),
                     [&main](int32_t nr) { main.SetCurrentView(nr, 3, 0, 0); });
    QObject::connect(window, &ThingList::ShowStruct, main.Widget(),
                     [&main](int32_t nr) { main.View()->ShowStruct(nr); });
    QObject::connect(window, &ThingList::ShowPhysModule, main.Widget(),
                     [&main](int32_t nr) { main.SetCurrentView(nr, 2, 0, 0); });
    // Shared by the four styles: the first list opened registers it, and a list of another style
    // finds it in place. Added once per style, it would run the same unload loop up to four times.
    static const auto child = std::make_shared<ThingListChild>();
    const auto& loaded = main.ChildWindows().Windows();
    if (std::find(loaded.begin(), loaded.end(), child) == loaded.end()) main.ChildWindows().Add(child);
    return *window;
}

// What the naming command asks of the main window: the standard selector over it, its problem
// panel and the problem store of the analysis.
class MainNamewardenHost final : public NamewardenHost {
  public:
    // The three pointers are borrowed. The panel and the code view may be null, and the methods
    // that use them then do nothing.
    MainNamewardenHost(QWidget* owner, ProbView* panel, CodeViewWidget* browser)
        : owner_(owner), panel_(panel), browser_(browser) {}
    std::u16string SelectStandard(std::u16string_view selected) override {
        return NamewardenSelect::Display(selected, owner_);
    }
    bool ProblemStoreExists() override { return Problems::Exists(); }
    // The store is tested first because Current may be asked only when a store exists. Without one
    // the answer is false, the same as for a store in which the check is switched off.
    bool NamewardenEnabled() override {
        return Problems::Exists() && Problems::Current().NamewardenEnabled();
    }
    void ShowProblemOptions() override {
        if (panel_) panel_->Options();
    }
    // Phase 2 is the last phase of an analysis. After phase 1 alone the answer is still false.
    bool AnalysisComplete() override { return AnalysisState().AnalysisPhase == 2; }
    // Qt keeps override cursors on a stack, so each call here needs its own RestoreMousePointer.
    // One missing restore leaves the wait cursor over the whole program.
    void ShowHourglass() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void RestoreMousePointer() override { QApplication::restoreOverrideCursor(); }
    void ReGenerate() override {
        if (Problems::Exists()) Problems::Current().ReGenerate();
    }
    void PopulateProblems() override {
        if (panel_) panel_->Populate();
    }
    void UpdateHypertext() override {
        if (browser_) browser_->UpdateHypertext(true);
    }

  private:
    QWidget* owner_;
    ProbView* panel_;
    CodeViewWidget* browser_;
};

// The rule reports: every rule available, or only the selected ones.
void ReportProblemRules(DazavazMenus::Command command) {
    // Both rule commands share this handler, and the command itself is the switch:
    // ProblemRulesSelected passes true, ProblemRulesAvailable passes false. Without a problem
    // store no report is written.
    if (Problems::Exists())
        Problems::Current().ReportAllAvailableProblems(command == C::ProblemRulesSelected);
}

}  // namespace

// Lists the user has closed still exist but are hidden, and they are skipped. They miss nothing,
// because ShowThingList calls Display on a list each time before it shows it.
void Dazavaz::ThingListsShowData() {
    for (QPointer<ThingList>& list : ThingLists())
        if (list && list->isVisible()) list->ShowData();
}

void Dazavaz::ThingListsUpdateFonts() {
    for (QPointer<ThingList>& list : ThingLists())
        if (list && list->isVisible()) list->UpdateFonts();
}

// A linear search by object name over the items of all menus. Callers have to expect null for a
// name that no item carries, as ApplyOpener and ToggleLegend do.
QAction* Dazavaz::Action(const QString& name) const {
    for (const auto& [action, item] : items_)
        if (action->objectName() == name) return action;
    return nullptr;
}

// Collects a fresh snapshot by value, so the rules in DazavazMenus can decide without touching
// windows or tables. Fields whose source is absent, such as those of the code view before it is
// created, keep the defaults of Context.
DazavazMenus::Context Dazavaz::MenuContext() const {
    DazavazMenus::Context c;
    const auto& state = AnalysisState();
    c.AnalysisPhase = state.AnalysisPhase;
    c.AnalysisRunning = state.AnalysisRunning;
    c.StopRequested = state.StopRequested;
    c.HasInput = HasInput();
    c.FileCount = Files().Count();
    c.CurFile = CurFile();
    c.CurModule = CurModule();
    // The most specific item wins, so the order of the tests matters. With file 4, module 2 and no
    // procedure the result is 2; with procedure 7 as well it is 3, although file and module are
    // also set.
    c.ViewType = CurProc() ? 3 : CurModule() ? 2 : CurFile() ? 1 : 0;
    // The panel counts only while it has the keyboard focus. The Copy command makes the same test
    // before it chooses between panel and code view, and the two must agree, or the menu would
    // offer a copy that the command takes from elsewhere.
    c.PanelCanCopy = probView_ && probView_->hasFocus() && probView_->CopyToClipboardEnabled();
    if (browser_) {
        c.CodeCopyEnabled = browser_->IsCopyToClipboardEnabled();
        c.ExportEnabled = browser_->IsExportEnabled();
        c.ExportPDFEnabled = browser_->IsExportPDFEnabled();
        c.PrintCodeEnabled = browser_->IsPrintCodeEnabled();
    }
    if (history_) {
        c.HistoryEnabled = history_->HistoryEnabled();
        c.BackEnabled = history_->BackEnabled();
        c.ForwardEnabled = history_->ForwardEnabled();
    }
    c.ProblemStoreExists = Problems::Exists();
    c.NamewardenRunning = Namewarden::IsRunning();
    // The starting value is an upper bound for the minimum taken in the loop. Projects of versions
    // 6 and 8 give 6; with no project at all the value stays 8.
    c.MinVBVersion = 8;
    // The tables count from 1, so the loop includes Count itself. One project without a VBA host
    // is enough to set the flag, and later projects cannot clear it.
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        c.AnyProjectWithoutVBAHost =
            c.AnyProjectWithoutVBAHost || Projs()[p].VBA.Host == HostApplication::None;
        c.MinVBVersion = std::min(c.MinVBVersion, static_cast<int32_t>(Projs()[p].VBVersion));
    }
    // The call with true only supplies the flag for the menu item. The command that really reopens
    // the report passes false.
    c.ReopenReportAvailable = StdOutModule::ReopenReport(true);
    c.CurProc = CurProc();
    // The number is checked against the table before it is used as an index, so 0 for no procedure
    // and a number beyond the table both leave the defaults. The module and the file below are
    // guarded in the same way.
    if (CurProc() > 0 && CurProc() <= Procs().Count()) {
        const auto& proc = Procs()[CurProc()];
        // Declaration sections, Declare statements and DLL imports also have entries in the
        // procedure table but are not real procedures. Their display name is still filled in.
        c.CurProcIsReal = !proc.IsDeclarations && !proc.IsDeclare && !proc.IsDllImport;
        c.CurProcDisplayName = ProcModule::GetDisplayName(CurProc(), false, false);
    }
    if (CurModule() > 0 && CurModule() <= VBModules().Count())
        c.CurModuleName = VBModules()[CurModule()].Name;
    if (state.AnalysisPhase > 0) c.StructMenuCaption = StructMod::GetMenuCaption(true);
    if (CurFile() > 0 && CurFile() <= Files().Count()) {
        const auto& file = Files()[CurFile()];
        c.CurFileCodeParsed = file.CodeParsed;
        // A parsed file may be binary and then has no source to work on, so the two flags differ:
        // CurFileCodeParsed is true for such a file and CurFileParsedSource is false.
        c.CurFileParsedSource = file.CodeParsed && !file.IsBinary;
        c.CurFileGraphable = c.CurFileParsedSource;
        if (Problems::Exists()) {
            const std::vector<int32_t> counts = Problems::Current().CountByFile();
            // The counts are indexed by file number, and the vector may be shorter than the file
            // table. For file 5 it needs at least 6 elements; if it is shorter, the file counts as
            // having no problems.
            c.CurFileHasProblems = size_t(CurFile()) < counts.size() && counts[size_t(CurFile())] > 0;
        }
    }
    return c;
}

// Runs for one menu and brings its items up to date from a single snapshot, so all of them are
// judged by the same state.
void Dazavaz::ApplyOpener(QMenu* menu) {
    const DazavazMenus::Context context = MenuContext();
    // The prefix matches both tree menus, mTreePopup and mTreePopup2. Their items follow a rule
    // function of their own, which may decide differently from the menu bar for the same
    // condition.
    const bool popup = menu->objectName().startsWith(QStringLiteral("mTreePopup"));
    for (const auto& [action, item] : items_) {
        // items_ holds the actions of every menu. An action belongs to this one if the menu is its
        // parent or if it was added to the menu while another object owns it; the second test
        // finds actions shared between menus.
        if (action->parent() != menu && action->associatedObjects().indexOf(menu) < 0) continue;
        const std::optional<bool> on = popup ? DazavazMenus::TreePopupEnabled(item->Enabled, context)
                                             : DazavazMenus::Enabled(item->Enabled, context);
        // An empty result means that the rule has no say here, and the action keeps its present
        // state. Treating it as false would grey out items that are managed elsewhere.
        if (on) action->setEnabled(*on);
        if (const auto caption = DazavazMenus::OpenedCaption(item->Name, context))
            action->setText(Q(*caption));
    }
    const QString name = menu->objectName();
    if (name == QStringLiteral("mFile") && fileList_) {
        if (context.AnalysisRunning)
            fileList_->Disable();
        else
            fileList_->Enable();
    }
    // Tree style 2 is the one that shows directory paths. The three check marks sit in different
    // menus but show the same setting, so they are set together whichever menu opens.
    const bool paths = tree_ && tree_->Style() == 2;
    for (const char* check : {"mViewPaths", "mTreePopupStyle", "mTreePopup2Style"})
        if (QAction* a = Action(QString::fromLatin1(check))) a->setChecked(paths);
    if (name == QStringLiteral("mView") && probView_)
        detailsPanelAction_->setChecked(!probView_->Downsized());
}

std::u16string Dazavaz::GetExporterPath() {
    const std::string self = QCoreApplication::applicationDirPath().toStdString();
    return FromUtf8((fs::path(self) / "plugvale").string());
}

void Dazavaz::SetReportFormat(int32_t index) {
    // A click that arrives while the device's check marks are being set changes nothing.
    if (updatingReportMarks_) return;
    // The index is remembered before the lookup. An index without an entry in the format table is
    // still stored in the window and in the options, but it leaves the report device as it was.
    reportFormat_ = index;
    OptionsModule::Options().ReportFormat = index;
    const auto choice = DazavazMenus::ReportFormat(index);
    if (!choice) return;
    Viewer::SelectReportDevice(static_cast<ReportDevice>(choice->Device),
                               static_cast<ReportFileType>(choice->FileType), u"");
    // The report layer's flag: every finished file report opens in its viewer.
    if (choice->OpenWhenDone) StdOutModule::SetViewAfterReport(true);
}

void Dazavaz::SetTreeStyle(bool directoryPaths) {
    if (!tree_) return;
    // The style depends on the number of projects as well as on the flag, so the same flag can
    // give different styles before and after an analysis.
    tree_->SetStyle(DazavazMenus::TreeStyle(directoryPaths, Projs().Count()));
    for (const char* check : {"mViewPaths", "mTreePopupStyle", "mTreePopup2Style"})
        if (QAction* a = Action(QString::fromLatin1(check))) a->setChecked(directoryPaths);
    // With no files there is nothing to rebuild. The style set above is kept for the tree of the
    // next analysis.
    if (Files().Count() == 0) return;
    tree_->Build();
    tree_->Expand();
}

void Dazavaz::ToggleDirectoryPaths() {
    // Without a tree the inner test is false and SetTreeStyle is asked for paths, but it returns
    // at once, so the command does nothing.
    SetTreeStyle(!(tree_ && tree_->Style() == 2));
}

void Dazavaz::AnalyzeDirectory() {
    if (AnalysisState().AnalysisRunning) return;
    // The picker starts at the project directory or, when it is gone, its nearest existing parent.
    fs::path start(ToUtf8(DazavazMainModule::GetDazavazDirectory()));
    std::error_code error;
    // Climbs until a folder exists. From /work/a/b/ with a and b gone the steps are /work/a/b,
    // /work/a and /work; the first step only drops the final slash. The root is its own parent,
    // which ends the loop there, and a relative path ends as an empty one. With FixedDirectory
    // set, the path is passed on unchanged even if it is gone.
    if (!OptionsModule::Options().FixedDirectory)
        while (!start.empty() && !fs::is_directory(start, error) && start != start.parent_path())
            start = start.parent_path();
    const std::u16string caption(DazavazMenus::kFolderPickerCaption);
    // PickFolder, when set, replaces the dialog; otherwise the dialog is owned by the main window.
    const std::u16string answer =
        PickFolder ? PickFolder(FromUtf8(start.string()), caption)
                   : SelectFolder::GetAnyFolder(FromUtf8(start.string()), caption, false, false, Widget());
    // A cancelled dialog returns an empty name, which ends the command here before the project
    // directory is changed.
    if (!FolderExists(answer)) return;
    std::u16string folder = answer;
    // Gives the folder exactly one closing slash if it lacks one: /src/app becomes /src/app/,
    // while / stays as it is.
    if (!folder.ends_with(u'/')) folder += u'/';
    // Set before the analysis starts, so the chosen folder is already the project directory while
    // the analysis runs.
    DazavazMainModule::SetDazavazDirectory(folder, false);
    StartAnalysis(folder);
}

void Dazavaz::BreakAnalysis() {
    if (!AnalysisState().AnalysisRunning) return;
    // This only asks for the stop. The running analysis sees the flag, winds up and returns by
    // itself, so code after this call must not assume that the analysis has ended. The stop button
    // is disabled first, as one request is enough.
    statusBar_->DisableStop();
    AnalysisState().StopRequested = true;
}

void Dazavaz::RunTallyscope() {
    // The question comes only when AskSaveMetrics finds it needed from the saved flag and the
    // phase. Cancel leaves without starting the program, No starts it with the metrics unsaved,
    // and Yes saves them first.
    if (DazavazMenus::AskSaveMetrics(Totals().MetricsSaved, AnalysisState().AnalysisPhase)) {
        const MsgBoxResult answer = Box(std::u16string(DazavazMenus::kMetricsNotSaved),
                                        MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNoCancel);
        if (answer == MsgBoxResult::vbCancel) return;
        if (answer == MsgBoxResult::vbYes) {
            std::u16string database;
            MetricsMTX::SaveMetrics(database, u"", false, false);
        }
    }
    MetricsMTX::StartTallyscope(false);
}

void Dazavaz::RunItem(const DazavazMenus::Item& item) {
    if (item.Run == C::ReportPage)
        RunReportPage(item.ReportKey);
    else
        RunCommand(item.Run);
}

void Dazavaz::RunCommand(DazavazMenus::Command command) {
    // Built at the first command and kept. CommandRows finishes its own static table while this
    // one is being initialised, so the rows are destroyed after the lookup and remain valid for as
    // long as it exists.
    static const DazavazMenus::CommandLookup<Dazavaz> lookup(CommandRows());
    lookup.Run(*this, command);
}

// One row a command, grouped by the menu whose windows and reports it opens; a command of the
// toolbar, the keys or the details panel is the command of its menu twin.
const std::vector<Dazavaz::CommandRow>& Dazavaz::CommandRows() {
    using D = Dazavaz;
    // Built once for the program. The handlers capture nothing and receive the window as an
    // argument, so the table is not tied to one window object. The command is passed as well,
    // which lets one handler serve several rows.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> table{
            // File.
            {C::FileOpen, [](D& self, C) { self.FileOpen(); }},
            {C::AnalyzeDirectory, [](D& self, C) { self.AnalyzeDirectory(); }},
            {C::Reanalyze, [](D& self, C) { self.Reanalyze(); }},
            {C::OfficeVBA,
             [](D&, C) {
                 const std::string path = ToUtf8(GetExporterPath());
                 std::error_code error;
                 // A missing exporter and one that fails to start give the same message. The
                 // existence test comes first, so the launcher is not called for a file that is
                 // not there; a result of 0 means that it started.
                 if (!fs::exists(path, error) || TheHost().TheLauncher().Start({path}) != 0)
                     Box(std::u16string(DazavazMenus::kNoExporter), MsgBoxIcon::vbCritical);
             }},
            {C::BreakAnalysis, [](D& self, C) { self.BreakAnalysis(); }},
            {C::ExportCode,
             [](D& self, C) {
                 // The state is tested again although the menu greys the item out, because a
                 // toolbar button or a key reaches this command without a menu having been opened.
                 // The PDF, print and copy commands do the same.
                 if (self.browser_ && self.browser_->IsExportEnabled()) self.browser_->ExportCode();
             }},
            {C::ExportPDF,
             [](D& self, C) {
                 // The same code view method serves two commands: 1 writes the PDF here, and 0 in
                 // the next row prints.
                 if (self.browser_ && self.browser_->IsExportPDFEnabled()) self.browser_->PrintCode(1);
             }},
            {C::PrintCode,
             [](D& self, C) {
                 if (self.browser_ && self.browser_->IsPrintCodeEnabled()) self.browser_->PrintCode(0);
             }},
            {C::PrintSetup,
             [](D&, C) {
                 // The setup may fail while it is created or while it is shown, so both are inside
                 // the block. The failure becomes a warning with its description, and the command
                 // ends normally.
                 try {
                     PageSetup setup;
                     setup.Show();
                 } catch (const VBError& error) {
                     Box(FromUtf8(error.Description()), MsgBoxIcon::vbExclamation);
                 }
             }},
            {C::Archive, [](D& self, C) { ShowArchiveWindow(self.Widget()); }},
            {C::Exit, [](D&, C) { DazavazMainModule::EndProgram(false, ReleaseAnalyzerData); }},
            // Edit.
            {C::Copy,
             [](D& self, C) {
                 // A panel that has the focus but nothing to copy does not end the command: the
                 // code view gets its chance next.
                 if (self.probView_ && self.probView_->hasFocus() && self.probView_->CopyToClipboardEnabled())
                     self.probView_->CopyToClipboard();
                 else if (self.browser_ && self.browser_->IsCopyToClipboardEnabled())
                     self.browser_->CopyToClipboard();
             }},
            {C::CopyHTML,
             [](D& self, C) {
                 if (self.browser_ && self.browser_->IsCopyToClipboardEnabled())
                     self.browser_->CopyHTMLToClipboard();
             }},
            {C::Find,
             [](D& self, C) {
                 // Every opening starts with an empty list.
                 Find::UnloadWindow();
                 Find& window = FindWindow(self);
                 window.show();
                 window.raise();
                 window.activateWindow();
             }},
            {C::FindAgain, [](D& self, C) { FindWindow(self).FindAgain(); }},
            // View.
            {C::Constants, [](D& self, C) { self.ShowConstantsWindow(); }},
            {C::CallTree, [](D& self, C) { self.ShowCallTree(); }},
            {C::References,
             [](D& self, C) {
                 // The command can arrive by key or toolbar at any time, so the phase is tested
                 // here as well; before phase 2 it does nothing.
                 if (AnalysisState().AnalysisPhase < 2) return;
                 // The window is created at the first use and reused afterwards. The QPointer
                 // turns null if the window is deleted, and the next command then creates a new
                 // one.
                 if (!self.refs_) self.refs_ = new Refs3(self.Widget());
                 static_cast<Refs3*>(self.refs_.data())->Display(self.Widget(), self.CurFile());
             }},
            {C::Dependencies,
             [](D& self, C) {
                 if (AnalysisState().AnalysisPhase < 1) return;
                 ProjDeps deps(self.Widget());
                 deps.View(3, false, self.tree_ ? self.tree_->GetImageList() : QList<QIcon>());
             }},
            {C::DetailsPanel,
             [](D& self, C) {
                 // The panel's own state decides the direction. The check mark of the menu item is
                 // not touched here; ApplyOpener sets it when the View menu opens again.
                 if (self.probView_->Downsized())
                     self.probView_->GoUpsized();
                 else
                     self.probView_->GoDownsized();
             }},
            {C::DirectoryPaths, [](D& self, C) { self.ToggleDirectoryPaths(); }},
            {C::Back, [](D& self, C) { self.GoBack(); }},
            {C::Forward, [](D& self, C) { self.GoForward(); }},
            {C::BookmarkAdd, [](D& self, C) { self.AddBookmark(); }},
            {C::BookmarkDelete,
             [](D& self, C) {
                 if (self.bookmarks_ && self.bookmarkItems_) self.bookmarks_->Delete(*self.bookmarkItems_);
             }},
            {C::Flowchart, [](D& self, C) { self.Flowchart(); }},
            // Report.
            {C::SaveReportAs, [](D&, C) { Report::SaveReportAs(); }},
            {C::ConfigureReports, [](D& self, C) { self.ConfigureReports(); }},
            {C::HTMLOptions, [](D& self, C) { HTMLOpt::Edit(self.Widget()); }},
            {C::ReopenReport,
             [](D& self, C) {
                 StdOutModule::ReopenReport(false);
                 // A file device names its next report afresh, so the reopened file is not written over.
                 if (StdOutModule::GetStdOutDevice() == ReportDevice::File && self.reportHost_) {
                     bool handled = false;
                     // Asks the report host to handle the device as newly reset. The answer in
                     // handled is required by the call but not needed here.
                     self.reportHost_->OnDeviceReset(handled);
                 }
             }},
            {C::ExploreReports,
             [](D&, C) {
                 const std::u16string folder = Report::GetReportDirectory(false);
                 if (FolderExists(folder)) {
                     // OpenDocument returns 0 on success; any other value is turned into text for
                     // the message. A missing folder is reported separately, with its name, and
                     // the launcher is not called.
                     if (const int err = TheHost().TheLauncher().OpenDocument(ToUtf8(folder)))
                         Box(u"Cannot open the report folder\r\n" + folder + u"\r\n\r\n" +
                                 FromUtf8(Launcher::ErrorText(err)),
                             MsgBoxIcon::vbExclamation);
                 } else
                     Box(std::u16string(DazavazMenus::kNoReportDirectory) + u"\r\n" + folder,
                         MsgBoxIcon::vbExclamation);
             }},
            {C::ReportProcedureDetails, [](D&, C) { Report::ReportProcedureList(true); }},
            {C::ReportModuleCallTree, [](D& self, C) { self.ReportModuleCallTree(); }},
            {C::ReportProcCallTree, [](D& self, C) { self.ReportProcCallTree(); }},
            {C::ReportNeed, [](D& self, C) { self.ReportNeed(); }},
            {C::ReportExecutedBy, [](D& self, C) { self.ReportExecutedBy(); }},
            {C::ModuleMembers, [](D& self, C) { self.ShowModuleDiagramOptions(); }},
            {C::StringAnalysis,
             [](D&, C) {
                 StringAnalyzer analyzer;
                 // The report is written only if the analysis returns true; otherwise the command
                 // ends without one.
                 if (analyzer.Analyze(false)) analyzer.Report();
             }},
            {C::ProblemReport, [](D&, C) { Report::ProblemReport(0); }},
            {C::ProblemRulesAvailable, [](D&, C command) { ReportProblemRules(command); }},
            {C::ProblemRulesSelected, [](D&, C command) { ReportProblemRules(command); }},
            {C::DeadProcedures, [](D&, C) { Report::ReportDeadProcedures(); }},
            {C::DeadCodeStatistics, [](D&, C) { Report::ReportDeadCodeStatistics(); }},
            // Options.
            {C::GeneralOptions, [](D& self, C) { OptionsDialog::ShowGeneralOptions(self.Widget(), {}); }},
            {C::ProblemOptions,
             [](D& self, C) {
                 if (self.probView_) self.probView_->Options();
             }},
            {C::ProblemFiles,
             [](D& self, C) {
                 if (self.probView_) self.probView_->SelectFiles();
             }},
            {C::URLConversion,
             [](D& self, C) {
                 URLConversionConfig dialog(self.Widget());
                 dialog.exec();
             }},
            {C::FileAssociations, [](D& self, C) { ShowFileAssociations(self.Widget()); }},
            {C::Hotkey, [](D& self, C) { HotkeySettings::ChooseHotkey(*self.Widget()); }},
            {C::FontOptions, [](D& self, C) { self.ChooseFonts(); }},
            {C::HypertextOptions, [](D& self, C) { self.ChooseHypertextOptions(); }},
            // Tools.
            {C::SaveSuper, [](D&, C) { SuperCvSave::SaveDazavazData(u""); }},
            {C::SuperCodrovan,
             [](D&, C) {
                 // The window of the program's host; closing the analysis leaves it open.
                 TheHost().SuperProjects().Start();
             }},
            {C::Tomewright,
             [](D&, C) {
                 // The documentation wizard, or the information that an analysis comes first.
                 Tomesmith::ShowTomewright();
             }},
            {C::Graphavel, [](D& self, C) { self.ShowGraphavel(); }},
            {C::Namewarden,
             [](D& self, C) {
                 // Only one naming run can be active, so a second request gets a message instead
                 // of a second host working on the same problem store.
                 if (Namewarden::IsRunning())
                     Box(std::u16string(DazavazMenus::kNamewardenRunning), MsgBoxIcon::vbExclamation);
                 else
                     self.RunNamewarden();
             }},
            {C::AutoFix,
             [](D& self, C) {
                 if (AnalysisState().AnalysisRunning || Files().Count() == 0) return;
                 // The callback lets the correction windows open the problem options without
                 // knowing the panel. It returns false when there is no panel, the same as options
                 // that were not accepted.
                 AutoFixWindows::Run(self.Widget(),
                                     [&self] { return self.probView_ && self.probView_->Options(); });
             }},
            {C::RunMacro,
             [](D&, C) {
                 // The system has no macro engine: the command says so rather than doing nothing.
                 Box(u"Macros cannot be run here: this version of " + std::u16string(ProgramInfo::kTitle) +
                         u" for Linux has no macro engine.",
                     MsgBoxIcon::vbInformation);
             }},
            {C::EnterpriseDiagrams, [](D& self, C) { Diagrams::EnterpriseDiagrams(self.Widget()); }},
            {C::Duplicates, [](D& self, C) { self.ShowDuplicatesWindow(); }},
            {C::VBNETReport, [](D&, C) { Enterprise::ReportVBNETCompatibility(); }},
            // Metrics.
            {C::Tallyscope, [](D& self, C) { self.RunTallyscope(); }},
            {C::SaveMetrics,
             [](D&, C) {
                 std::u16string database;
                 MetricsMTX::SaveMetrics(database, u"", false, false);
             }},
            {C::SaveMetricsAs, [](D&, C) { MetricsMTX::SaveMetricsAs(); }},
            {C::ConfigureSaveMetrics, [](D&, C) { MetricsMTX::ConfigureSaveFolder(); }},
            {C::ShowMetrics, [](D& self, C) { self.ShowMetrics(); }},
            {C::ProcedureMetrics, [](D&, C) { MetricsFunc::ReportProcedureMetrics(); }},
            {C::FileMetrics, [](D&, C) { MetricsFunc::ReportFileMetrics(); }},
            // Help.
            {C::HelpContents, [](D&, C) { htmlhelp::ShowProgramHelp(u"index.html"); }},
            {C::TipOfTheDay, [](D& self, C) { TipOfTheDay::Display(true, self.Widget()); }},
            {C::Tutorial, [](D& self, C) { self.ShowTutorial(); }},
            {C::TutorialPDF, [](D&, C) { DazavazMainModule::ShowTutorialPDF(); }},
            {C::Legend, [](D& self, C) { self.ToggleLegend(); }},
            {C::About, [](D& self, C) { self.ShowAbout(); }},
            // The tree's pop-ups.
            {C::TreeInfo,
             [](D& self, C) {
                 if (self.probView_) self.probView_->GotoInfo();
             }},
            {C::TreeCallTrees,
             [](D& self, C) {
                 if (self.probView_) self.probView_->GotoCallTrees();
             }},
            {C::TreeReferences, [](D& self, C) { self.view_->ViewXRefs_DazavazTree(); }},
            {C::TreeModuleMembers, [](D& self, C) { self.ShowModuleDiagramOptions(); }},
            {C::TreeProblems, [](D& self, C) { Report::ProblemReport(self.CurFile()); }},
            {C::TreeFullFile,
             [](D& self, C) {
                 // The code view shows the file whole and reports it back.
                 if (self.CurFile() > 0) self.browser_->SetCurrentView(self.CurFile(), 1, u"");
             }},
            {C::TreeExpand,
             [](D& self, C) {
                 if (self.tree_) self.tree_->ExpandAll();
             }},
            {C::TreeCollapse,
             [](D& self, C) {
                 if (self.tree_) self.tree_->CollapseAll();
             }},
        };
        // The lists and the report format switch: one row each, one handler for the range.
        for (int32_t style = 0; style < 4; ++style)
            table.push_back({static_cast<C>(static_cast<int32_t>(C::ThingList0) + style),
                             [](D& self, C command) { self.ShowThingList(command); }});
        // Both loops rely on consecutive enum values, ThingList0 to 3 and ReportFormat0 to 9. The
        // handler subtracts the first value again: the command ReportFormat0 plus 3 calls
        // SetReportFormat(3). Inserting an enumerator within a range would shift commands onto the
        // wrong rows.
        for (int32_t format = 0; format <= 9; ++format)
            table.push_back(
                {static_cast<C>(static_cast<int32_t>(C::ReportFormat0) + format), [](D& self, C command) {
                     self.SetReportFormat(static_cast<int32_t>(command) -
                                          static_cast<int32_t>(C::ReportFormat0));
                 }});
        return table;
    }();
    return rows;
}

void Dazavaz::ShowThingList(DazavazMenus::Command command) {
    // Reverses the addition made in CommandRows: the command ThingList0 plus 2 gives style 2,
    // which is both the slot of the window and what Display is asked to list.
    const int32_t style = static_cast<int32_t>(command) - static_cast<int32_t>(C::ThingList0);
    ThingList& window = ThingListWindow(*this, style);
    // Comes before show, so the window appears with the content for its style.
    window.Display(style);
    window.show();
    window.raise();
    window.activateWindow();
}

void Dazavaz::ShowConstantsWindow() {
    if (AnalysisState().AnalysisPhase < 1) return;
    // The connections are made only together with the window. An existing window is just shown
    // again, so a selection in it reaches the view once.
    if (!constants_) {
        auto* window = new ConstantAnalysis(Widget());
        constants_ = window;
        // The main window's widget is the context object, so Qt drops the connection when the
        // widget is destroyed and the lambda cannot run with a stale this pointer.
        QObject::connect(window, &ConstantAnalysis::IdentSelected, Widget(),
                         [this](int32_t nr) { view_->ShowIdent(nr); });
        QObject::connect(window, &ConstantAnalysis::LocalIdentSelected, Widget(),
                         [this](int32_t nr) { view_->ShowLocalIdent(nr); });
        QObject::connect(window, &ConstantAnalysis::EnumSelected, Widget(),
                         [this](int32_t nr, int32_t entry) { view_->ShowEnumEntry(nr, entry); });
    }
    constants_->show();
    constants_->raise();
}

void Dazavaz::ShowDuplicatesWindow() {
    if (AnalysisState().AnalysisPhase < 1) {
        Box(std::u16string(DazavazMenus::kPhaseNotDone), MsgBoxIcon::vbExclamation);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Unlike the constants window, this one is replaced at every opening, so it starts from the
    // present tables and keeps no earlier results. At the first opening the pointer is null and
    // the delete has no effect.
    delete duplicates_.data();
    duplicates_ = new FindDuplicates(Widget());
    // The member is declared as a plain QWidget pointer, so the cast is needed to reach the
    // signal. It is valid because the line above has just stored a FindDuplicates.
    QObject::connect(
        static_cast<FindDuplicates*>(duplicates_.data()), &FindDuplicates::ShowCode, Widget(),
        [this](int32_t file, int32_t start, int32_t lines) { view_->ShowDuplicateCode(file, start, lines); });
    QApplication::restoreOverrideCursor();
    duplicates_->show();
}

void Dazavaz::ChooseHypertextOptions() {
    HypertextOptions dialog(Widget());
    const bool applied = dialog.Display();
    if (!browser_) return;
    // A font chosen in the dialog is stored at once, even when the dialog is cancelled.
    if (applied) {
        // Applied options can change both layout and links, so the code view is resized and its
        // hypertext renewed. After a cancel only the fonts can have changed, and UpdateFonts is
        // enough.
        browser_->Resize();
        browser_->UpdateHypertext(true);
    } else {
        browser_->UpdateFonts();
    }
}

void Dazavaz::ChooseFonts() {
    FontOptions dialog(Widget());
    // The result is not looked at: the open windows take up the stored fonts however the dialog
    // was closed.
    dialog.exec();
    // The windows that are open take the fonts chosen.
    try {
        // An error in one window skips the updates after it and is handed to InternalError, so it
        // does not travel on out of the command. Hidden windows are left out.
        UpdateFonts();
        if (constants_ && constants_->isVisible())
            static_cast<ConstantAnalysis*>(constants_.data())->UpdateFonts();
        if (Find* find = Find::Loaded(); find && find->isVisible()) find->UpdateFonts();
    } catch (...) {
        InternalError::PassOverInHandler("DazavazCommands.RunCommand");
    }
}

void Dazavaz::ShowModuleDiagramOptions() {
    OptModuleDiagrams dialog(Widget());
    dialog.exec();
}

void Dazavaz::ToggleLegend() {
    QAction* item = Action(QStringLiteral("mHelpLegend"));
    if (!item) return;
    // The click has toggled the check already; the legend's own state decides.
    item->setChecked(Legend::Current() != nullptr);
    // Toggle takes a standard vector while the tree returns a Qt list, so the icons are copied one
    // by one in their order. Without a tree the vector stays empty.
    std::vector<QIcon> icons;
    if (tree_)
        for (const QIcon& icon : tree_->GetImageList()) icons.push_back(icon);
    Legend::Toggle(icons, *Widget(), *item);
}

void Dazavaz::RunNamewarden() {
    // The host lives only for this call and borrows the window's panes, so nothing may keep a
    // reference to it after ShowNamewarden returns.
    MainNamewardenHost host(Widget(), probView_, browser_);
    Namewarden::ShowNamewarden(host, true);
}

}  // namespace codrovan
