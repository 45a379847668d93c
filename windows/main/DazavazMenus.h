#pragma once
// The main window's menus without a widget: one table per menu (item name, caption, key, the rule
// that enables the item when its menu opens, the command it runs), the report-format switch, the
// tree-style choice, the flowchart hand-off and the bookmark target. The window builds its menus
// from these tables and asks Enabled() in each opener; nothing is cached between openings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::DazavazMenus {

// What the openers read, gathered by the window each time a menu drops down.
struct Context {
    int32_t AnalysisPhase = 0;  // 0 none or phase 1 running, 1 phase 1 done, 2 complete
    bool AnalysisRunning = false;
    bool StopRequested = false;
    bool HasInput = false;
    int32_t FileCount = 0;
    int32_t CurFile = 0;
    int32_t CurModule = 0;
    int32_t ViewType = 0;
    bool ExportEnabled = false, ExportPDFEnabled = false, PrintCodeEnabled = false;
    bool PanelCanCopy = false;  // the details panel has the focus and can copy
    bool CodeCopyEnabled = false;
    bool HistoryEnabled = false, BackEnabled = false, ForwardEnabled = false;
    bool ProblemStoreExists = false;
    bool NamewardenRunning = false;
    bool AnyProjectWithoutVBAHost = false;
    int32_t MinVBVersion = 0;
    bool ReopenReportAvailable = false;
    // The tree popup's facts about the current file and module.
    bool CurFileParsedSource = false;  // parsed and no binary file
    bool CurFileGraphable = false;     // parsed source, a Declare'd or read library, a read type library
    bool CurFileHasProblems = false;
    // The Report menu's call-tree items: the current file's code was parsed, the current procedure
    // (0 none) is a real one (no declarations section, Declare or DllImport), and the names their
    // captions give; the caption the data-type report takes from the analysis.
    bool CurFileCodeParsed = false;
    int32_t CurProc = 0;
    bool CurProcIsReal = false;
    std::u16string CurModuleName;
    std::u16string CurProcDisplayName;
    std::u16string StructMenuCaption;
};

enum class Rule : int32_t {
    None,  // always enabled
    Keep,  // the state the item has (set elsewhere)
    NoAnalysisRuns,
    Reanalyze,
    Break,
    Export,
    ExportPDF,
    PrintCode,
    FilesExist,
    Phase1Done,
    Complete,
    Copy,
    CopyHTML,
    History,
    Back,
    Forward,
    FileCurrent,
    ProblemStore,
    NotNamewarden,
    VBNET,
    Reopen,
    // Tree popup rules, applied only once the analysis is complete.
    TreeCallTrees,
    TreeGraphavel,
    TreeModule,
    TreeProblems,
    // The Report menu's call trees of the current module and procedure.
    ModuleCallTree,
    ProcCallTree,
};

enum class Command : int32_t {
    None,
    Separator,
    Submenu,
    FileOpen,
    AnalyzeDirectory,
    Reanalyze,
    OfficeVBA,
    BreakAnalysis,
    ExportCode,
    ExportPDF,
    PrintCode,
    PrintSetup,
    Archive,
    RecentFiles,
    Exit,
    Copy,
    CopyHTML,
    Find,
    FindAgain,
    ThingList0,
    ThingList1,
    ThingList2,
    ThingList3,
    Constants,
    CallTree,
    References,
    Dependencies,
    DetailsPanel,
    DirectoryPaths,
    Back,
    Forward,
    BookmarkAdd,
    BookmarkDelete,
    Flowchart,
    ReportFormat0,  // ReportFormat0 + index for the ten items of the report format switch
    ReportFormat9 = ReportFormat0 + 9,
    SaveReportAs,
    ConfigureReports,
    HTMLOptions,
    ReopenReport,
    ExploreReports,
    GeneralOptions,
    ProblemOptions,
    ProblemFiles,
    URLConversion,
    FileAssociations,
    Hotkey,
    FontOptions,
    HypertextOptions,
    SaveSuper,
    SuperCodrovan,
    Tomewright,
    Graphavel,
    Namewarden,
    AutoFix,
    RunMacro,
    EnterpriseDiagrams,
    Duplicates,
    VBNETReport,
    Tallyscope,
    SaveMetrics,
    SaveMetricsAs,
    ConfigureSaveMetrics,
    ShowMetrics,
    ProcedureMetrics,
    FileMetrics,
    HelpContents,
    TipOfTheDay,
    Tutorial,
    TutorialPDF,
    Legend,
    About,
    TreeInfo,
    TreeCallTrees,
    TreeReferences,
    TreeModuleMembers,
    TreeProblems,
    TreeFullFile,
    TreeExpand,
    TreeCollapse,
    // The Report menu: a page of the report table by its key, and the reports that ask or check
    // something first or have no page of their own.
    ReportPage,
    ReportProcedureDetails,
    ReportModuleCallTree,
    ReportProcCallTree,
    ReportNeed,
    ReportExecutedBy,
    ModuleMembers,
    StringAnalysis,
    ProblemReport,
    ProblemRulesAvailable,
    ProblemRulesSelected,
    DeadProcedures,
    DeadCodeStatistics,
};

struct Item {
    std::string_view Name;
    std::u16string_view Caption;  // "-" for a separator
    std::string_view Key;         // a key of the item ("Ctrl+A"), empty for none
    bool KeyText = false;         // the key is only shown in the caption; the window's keys handle it
    Rule Enabled = Rule::None;
    Command Run = Command::None;
    bool Checkable = false;
    int32_t Level = 0;  // 1 for the items of the submenu just above
    // With Command::ReportPage, the key of the report table's page the item writes.
    std::u16string_view ReportKey = {};
};

struct Menu {
    std::string_view Name;
    std::u16string_view Caption;
    std::vector<Item> Items;
    bool Popup = false;  // a hidden menu that only pops up
};

// The menus in the order of the menu bar (the Report menu has its own table), then the tree popups.
const std::vector<Menu>& Menus();
const Menu* Find(std::string_view menuName);
const Item* FindItem(std::string_view itemName);

// The enabled state an item gets when its menu opens; nullopt leaves it as it is.
std::optional<bool> Enabled(Rule rule, const Context& context);
// The tree popup: before the analysis is complete its four rule items are disabled and the rest
// left alone.
std::optional<bool> TreePopupEnabled(Rule rule, const Context& context);

// What SetReportFormat selects: nothing for the separators (2, 9) and unknown indexes.
struct FormatChoice {
    int32_t Device = 0;    // 5 display, 1 printer, 2 file
    int32_t FileType = 0;  // with the file device: 4 HTML, 2 RTF, 1 PDF, 0 text, 6 CSV, 7 MHT
    bool OpenWhenDone = false;
};
std::optional<FormatChoice> ReportFormat(int32_t index);

// The project tree's style for the directory-path switch.
int32_t TreeStyle(bool directoryPaths, int32_t projectCount);
// Whether the flowchart hand-off asks for the bird's-eye view.
bool Birdseye(int32_t startPos, int32_t endPos);

// The module and procedure a new bookmark names; nullopt adds none.
struct BookmarkTarget {
    bool WithModule = false;
    bool WithProcedure = false;
};
std::optional<BookmarkTarget> Bookmark(int32_t viewType, bool declarationsSection);

// The caption an item gets when its menu opens: the Report menu's two call-tree items name the
// current module and procedure, the data-type report takes the analysis's caption; nullopt keeps
// the table's caption.
std::optional<std::u16string> OpenedCaption(std::string_view itemName, const Context& context);
// The need report asks first from this many analysed procedures on.
inline constexpr int32_t kNeedReportAskFrom = 10000;
inline constexpr std::u16string_view kNeedReportSlow =
    u"The feature you selected is slow when the number of procedures is very large. Do you want to continue?";
// Why the executed-by report refuses, checked in this order; nullopt when it runs.
std::optional<std::u16string_view> ExecutedByRefusal(int32_t analysisPhase, int32_t curProc,
                                                     bool declarationsSection);
// Where the details panel's "problem reports" button pops the submenu: x unchanged, y below the
// panel's top.
struct Point {
    int32_t X = 0, Y = 0;
    bool operator==(const Point&) const = default;
};
Point ProblemReportsPopupAt(int32_t x, int32_t y, int32_t panelTop);

// The report device requests. The item of the report format switch and the toolbar picture that
// show a device (5 display, 1 printer, 2 file with its file type).
struct DeviceMark {
    int32_t Item = 0;    // index of mOutputSwitch
    int32_t Bitmap = 0;  // resource 200-209 of the report type button
    bool operator==(const DeviceMark&) const = default;
};
DeviceMark DeviceSelectMark(int32_t device, int32_t fileType);
// After a file report: an HTML site goes back to the display, any other file report selects its
// device and file type again with the report folder as the file location.
struct DeviceResetChoice {
    int32_t Device = 0;
    int32_t FileType = 0;
    bool ReportFolder = false;
    bool operator==(const DeviceResetChoice&) const = default;
};
DeviceResetChoice DeviceReset(int32_t device, int32_t fileType);
// The font role of a report font use: 1 fixed-width text → 2, 2 code → 0, any other → 3.
int16_t ReportFontRole(int32_t fontUse);

// "Metrics not saved for this analysis. Save now?" is asked when this is true.
bool AskSaveMetrics(bool metricsSaved, int32_t analysisPhase);

// The texts of the failure table.
inline constexpr std::u16string_view kAnalysisInProgress =
    u"Analysis in progress. End current analysis first.";
inline constexpr std::u16string_view kNoExporter =
    u"Cannot locate Plugvale (plugvale in this program's folder).";
inline constexpr std::u16string_view kNoReportDirectory = u"Report directory doesn't exist:";
inline constexpr std::u16string_view kPhaseNotDone =
    u"Phase 1/2 must be complete before running this feature.";
inline constexpr std::u16string_view kNamewardenRunning =
    u"Namewarden is currently running, please try again when it has completed.";
inline constexpr std::u16string_view kMetricsNotSaved = u"Metrics not saved for this analysis. Save now?";
inline constexpr std::u16string_view kAnalysisNotFinished = u"Analysis not finished yet.";
inline constexpr std::u16string_view kSelectProcedure = u"Select a procedure first.";
inline constexpr std::u16string_view kDeclarationsNotExecuted =
    u"Declarations sections are not executed. Select a real procedure.";
inline constexpr std::u16string_view kFolderPickerCaption = u"Analyze all source files in directory path";

}  // namespace codrovan::DazavazMenus
