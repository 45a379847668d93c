#include "mainwindow/DazavazMenus.h"

namespace codrovan::DazavazMenus {

namespace {

using R = Rule;
using C = Command;

Item Sep(std::string_view name, int32_t level = 0) {
    return Item{name, u"-", {}, false, R::None, C::Separator, false, level};
}

std::vector<Menu> Build() {
    std::vector<Menu> menus;
    menus.push_back(
        Menu{"mFile",
             u"&File",
             {
                 {"mFileAnalyze", u"&Analyze...", "Ctrl+A", false, R::NoAnalysisRuns, C::FileOpen},
                 {"mFileAnalyzeDirectory",
                  u"Analyze &directory...",
                  {},
                  false,
                  R::NoAnalysisRuns,
                  C::AnalyzeDirectory},
                 {"mFileReanalyze", u"&Reanalyze", "Ctrl+E", false, R::Reanalyze, C::Reanalyze},
                 Sep("mFileSep0"),
                 {"mFileVBA", u"Analyze Office &VBA...", {}, false, R::None, C::OfficeVBA},
                 Sep("mFileSep1"),
                 {"mFileBreak", u"&Break analysis", "Ctrl+Break", true, R::Break, C::BreakAnalysis},
                 Sep("mFileSep2"),
                 {"mFileExport", u"&Export code...", {}, false, R::Export, C::ExportCode},
                 {"mFileExportPDF", u"Export code as PD&F...", {}, false, R::ExportPDF, C::ExportPDF},
                 {"mFilePrint", u"&Print code...", "Ctrl+P", false, R::PrintCode, C::PrintCode},
                 {"mFilePrintSetup", u"Print &setup...", {}, false, R::None, C::PrintSetup},
                 Sep("mFileSep3"),
                 {"mFileArchive", u"Ar&chive...", {}, false, R::FilesExist, C::Archive},
                 {"mFileList", u"-", {}, false, R::Keep, C::RecentFiles},
                 Sep("mFileSep4"),
                 {"mFileExit", u"E&xit", {}, false, R::None, C::Exit},
             }});
    menus.push_back(
        Menu{"mEdit",
             u"&Edit",
             {
                 {"mEditCopy", u"&Copy", "Ctrl+C", true, R::Copy, C::Copy},
                 {"mEditCopyHTML", u"Copy as &HTML", "Shift+Ctrl+C", true, R::CopyHTML, C::CopyHTML},
             }});
    menus.push_back(
        Menu{"mView",
             u"&View",
             {
                 {"mDazavazFind", u"&Find...", "Ctrl+F", false, R::Phase1Done, C::Find},
                 {"mViewFindAgain", u"F&ind again", "F3", false, R::Phase1Done, C::FindAgain},
                 Sep("mViewSep1"),
                 {"mViewThings0", u"&Variables, Consts && parameters", "Shift+V", true, R::Phase1Done,
                  C::ThingList0},
                 {"mViewThings1", u"&Procedures", "Shift+P", true, R::Phase1Done, C::ThingList1},
                 {"mViewThings2", u"&Data types", "Shift+D", true, R::Phase1Done, C::ThingList2},
                 {"mViewThings3", u"&Modules", "Shift+M", true, R::Phase1Done, C::ThingList3},
                 {"mViewConst", u"&Constants and Enums", "Shift+C", true, R::Phase1Done, C::Constants},
                 Sep("mViewSep2"),
                 {"mViewFileTree", u"Call &tree", "Ctrl+T", false, R::Complete, C::CallTree},
                 {"mViewReferences", u"&References", "Shift+R", true, R::Complete, C::References},
                 {"mViewDependencies", u"D&ependencies", {}, false, R::Phase1Done, C::Dependencies},
                 Sep("mViewSep3"),
                 {"mViewDetailsPanel", u"Details pa&nel", "Ctrl+D", false, R::None, C::DetailsPanel, true},
                 Sep("mViewSep4"),
                 {"mViewPaths", u"Direct&ory paths", {}, false, R::None, C::DirectoryPaths, true},
                 Sep("mViewSep5"),
                 {"mViewHistory", u"&History", {}, false, R::History, C::Submenu},
                 {"mViewBack", u"&Back", "Alt+Left", true, R::Back, C::Back, false, 1},
                 {"mViewForward", u"&Forward", "Alt+Right", true, R::Forward, C::Forward, false, 1},
                 {"mViewBookmarks", u"&Bookmarks", {}, false, R::Keep, C::Submenu},
                 {"mViewBookmarksAdd", u"&Add", "Ctrl+B", false, R::FileCurrent, C::BookmarkAdd, false, 1},
                 {"mViewBookmarksDelete", u"&Delete...", {}, false, R::Keep, C::BookmarkDelete, false, 1},
                 Sep("mViewSep6"),
                 {"mViewFlowchart", u"Flowchart with Flo&wquill", "Shift+F5", false, R::None, C::Flowchart},
             }});
    // The Report menu's items and rules are a table of their own, which comes with the report
    // configuration.
    menus.push_back(Menu{"mReport", u"&Report", {}});
    Menu options{"mOptions",
                 u"&Options",
                 {
                     {"mOutput", u"&Report options", {}, false, R::None, C::Submenu},
                 }};
    static constexpr std::u16string_view kFormats[10] = {
        u"&Display report", u"&Print report", u"-",           u"&HTML report", u"&RTF report",
        u"PD&F report",     u"&Text report",  u"&CSV report", u"&MHT report",  u"-"};
    static constexpr std::string_view kFormatNames[10] = {
        "mOutputSwitch0", "mOutputSwitch1", "mOutputSwitch2", "mOutputSwitch3", "mOutputSwitch4",
        "mOutputSwitch5", "mOutputSwitch6", "mOutputSwitch7", "mOutputSwitch8", "mOutputSwitch9"};
    for (int32_t i = 0; i < 10; ++i) {
        const bool sep = kFormats[i] == u"-";
        options.Items.push_back(
            Item{kFormatNames[i],
                 kFormats[i],
                 {},
                 false,
                 R::None,
                 sep ? C::Separator : static_cast<C>(static_cast<int32_t>(C::ReportFormat0) + i),
                 !sep,
                 1});
    }
    for (const Item& item : std::vector<Item>{
             {"mOutputSaveAs", u"&Save next report as...", {}, false, R::None, C::SaveReportAs, false, 1},
             Sep("mOutputSep2", 1),
             {"mOutputConfigure",
              u"Co&nfigure reports...",
              {},
              false,
              R::None,
              C::ConfigureReports,
              false,
              1},
             {"mPrinterSetup", u"Print set&up...", {}, false, R::None, C::PrintSetup, false, 1},
             {"mOptionsHTML", u"HTML &options...", {}, false, R::None, C::HTMLOptions, false, 1},
             Sep("mOutputSep3", 1),
             {"mOutputReopen", u"Re&open previous report", {}, false, R::Reopen, C::ReopenReport, false, 1},
             {"mOutputExploreReportDir",
              u"&Explore saved reports",
              {},
              false,
              R::None,
              C::ExploreReports,
              false,
              1},
             Sep("mOptionsSep2"),
             {"mOptionsGeneral", u"&General options...", {}, false, R::None, C::GeneralOptions},
             {"mOptionsProblems", u"&Problem options...", {}, false, R::ProblemStore, C::ProblemOptions},
             {"mOptionsProblemsFiles",
              u"&List problems for files...",
              {},
              false,
              R::Complete,
              C::ProblemFiles},
             Sep("mOptionsSep3"),
             {"mOptionsURL", u"&URL conversion...", {}, false, R::None, C::URLConversion},
             {"mOptionsFileassociations", u"File &associations...", {}, false, R::None, C::FileAssociations},
             {"mOptionsHotkey", u"&Hotkey...", {}, false, R::None, C::Hotkey},
             Sep("mOptionsSep4"),
             {"mOptionsFont", u"&Font options...", {}, false, R::None, C::FontOptions},
             {"mOptionsHypertext", u"H&ypertext options...", {}, false, R::None, C::HypertextOptions},
         })
        options.Items.push_back(item);
    menus.push_back(std::move(options));
    menus.push_back(Menu{
        "mAddIns",
        u"&Pro",
        {
            {"mSaveSuperDazavaz", u"&Save data for Super Codrovan...", {}, false, R::Complete, C::SaveSuper},
            {"mSuperCodrovan", u"Super &Codrovan", "F5", false, R::None, C::SuperCodrovan},
            Sep("mAddInsSep1"),
            {"mTomewright", u"&Tomewright", "F6", false, R::None, C::Tomewright},
            {"mGraphavel", u"&Graphavel", "F7", false, R::None, C::Graphavel},
            {"mNamewarden", u"&Namewarden", "F8", false, R::NotNamewarden, C::Namewarden},
        }});
    menus.push_back(Menu{
        "mEnterprise",
        u"E&nterprise",
        {
            {"mEnterpriseAutofix", u"&Auto-fix...", "Ctrl+F5", false, R::Complete, C::AutoFix},
            {"mEnterpriseRunMacro", u"&Run macro...", "Ctrl+F6", false, R::NoAnalysisRuns, C::RunMacro},
            {"mEnterpriseDiagrams", u"Enterprise &Diagrams...", "Ctrl+F7", false, R::Complete,
             C::EnterpriseDiagrams},
            Sep("mEnterpriseSep3"),
            {"mEnterpriseDuplicates", u"&Find duplicate code...", {}, false, R::Phase1Done, C::Duplicates},
            {"mEnterpriseVBNET", u"&VB.NET compatibility report", {}, false, R::VBNET, C::VBNETReport},
            Sep("mEnterpriseSep2"),
            {"mEnterpriseKVRun", u"&Tallyscope Viewer", "Ctrl+M", false, R::None, C::Tallyscope},
            {"mEnterpriseKVSave", u"&Save metrics", "Ctrl+S", false, R::Complete, C::SaveMetrics},
            {"mEnterpriseKVSaveAs", u"Sav&e metrics as...", {}, false, R::Complete, C::SaveMetricsAs},
            {"mEnterpriseKVConfigure",
             u"&Configure Save metrics...",
             {},
             false,
             R::None,
             C::ConfigureSaveMetrics},
            Sep("mEnterpriseKVSep2"),
            {"mEnterpriseMetrics", u"&Metrics (old)", {}, false, R::Complete, C::Submenu},
            {"mMetrics", u"&View", {}, false, R::None, C::ShowMetrics, false, 1},
            Sep("mEnterpriseMetricsSep1", 1),
            {"mReportMetrics0",
             u"&Procedural metrics report",
             {},
             false,
             R::None,
             C::ProcedureMetrics,
             false,
             1},
            {"mReportMetrics1", u"&File metrics report", {}, false, R::None, C::FileMetrics, false, 1},
        }});
    menus.push_back(
        Menu{"mHelp",
             u"&Help",
             {
                 {"mHelpContents", u"&Contents", "F1", false, R::None, C::HelpContents},
                 Sep("mHelpSep3"),
                 {"mHelpTOTD", u"&Tip of the day", {}, false, R::None, C::TipOfTheDay},
                 {"mHelpTutorial", u"&Interactive tutorial", {}, false, R::None, C::Tutorial, true},
                 {"mHelpTutorialPDF", u"&Open tutorial.pdf", {}, false, R::None, C::TutorialPDF},
                 Sep("mHelpSep4"),
                 {"mHelpLegend", u"Legen&d", {}, false, R::None, C::Legend, true},
                 Sep("mHelpSep5"),
                 {"mHelpAbout", u"&About Codrovan", {}, false, R::None, C::About},
             }});
    menus.push_back(Menu{
        "mTreePopup",
        u"TreePopup",
        {
            {"mTreePopupDetails", u"&Info", {}, false, R::None, C::TreeInfo},
            {"mTreePopupCallTrees", u"&Call trees", {}, false, R::TreeCallTrees, C::TreeCallTrees},
            Sep("mTreePopupSep1"),
            {"mTreePopupXRef", u"&References", {}, false, R::None, C::TreeReferences},
            {"mTreePopupGraphavel", u"&Graphavel", {}, false, R::TreeGraphavel, C::Graphavel},
            Sep("mTreePopupSep2"),
            {"mTreePopupModuleDiagram", u"&Module members", {}, false, R::TreeModule, C::TreeModuleMembers},
            {"mTreePopupProblems", u"R&eport problems in file", {}, false, R::TreeProblems, C::TreeProblems},
            Sep("mTreePopupSep3"),
            {"mTreePopupExport", u"&Export...", {}, false, R::None, C::ExportCode},
            {"mTreePopupExportPDF", u"Export as PDF...", {}, false, R::None, C::ExportPDF},
            {"mTreePopupPrint", u"&Print...", {}, false, R::None, C::PrintCode},
            {"mTreePopupFullFile", u"&Full file view", {}, false, R::None, C::TreeFullFile},
            Sep("mTreePopupSep4"),
            {"mTreePopupStyle", u"&Directory paths", {}, false, R::None, C::DirectoryPaths, true},
        },
        true});
    menus.push_back(
        Menu{"mTreePopup2",
             u"TreePopup2",
             {
                 {"mTreePopup2Expand", u"&Expand", {}, false, R::None, C::TreeExpand},
                 {"mTreePopup2Collapse", u"&Collapse", {}, false, R::None, C::TreeCollapse},
                 Sep("mTreePopup2Sep1"),
                 {"mTreePopup2Style", u"&Directory paths", {}, false, R::None, C::DirectoryPaths, true},
             },
             true});
    return menus;
}

}  // namespace

const std::vector<Menu>& Menus() {
    static const std::vector<Menu> menus = Build();
    return menus;
}

const Menu* Find(std::string_view menuName) {
    for (const Menu& menu : Menus())
        if (menu.Name == menuName) return &menu;
    return nullptr;
}

const Item* FindItem(std::string_view itemName) {
    for (const Menu& menu : Menus())
        for (const Item& item : menu.Items)
            if (item.Name == itemName) return &item;
    return nullptr;
}

std::optional<bool> Enabled(Rule rule, const Context& c) {
    switch (rule) {
        case R::None:
            return true;
        case R::Keep:
            return std::nullopt;
        case R::NoAnalysisRuns:
            return !c.AnalysisRunning;
        case R::Reanalyze:
            return c.HasInput && !c.AnalysisRunning;
        case R::Break:
            return c.AnalysisRunning && !c.StopRequested;
        case R::Export:
            return c.ExportEnabled;
        case R::ExportPDF:
            return c.ExportPDFEnabled;
        case R::PrintCode:
            return c.PrintCodeEnabled;
        case R::FilesExist:
            return c.FileCount > 0;
        case R::Phase1Done:
            return c.AnalysisPhase > 0;
        case R::Complete:
            return c.AnalysisPhase > 1;
        case R::Copy:
            return c.PanelCanCopy || c.CodeCopyEnabled;
        case R::CopyHTML:
            return !c.PanelCanCopy && c.CodeCopyEnabled;
        case R::History:
            return c.HistoryEnabled;
        case R::Back:
            return c.BackEnabled;
        case R::Forward:
            return c.ForwardEnabled;
        case R::FileCurrent:
            return c.CurFile > 0;
        case R::ProblemStore:
            return c.ProblemStoreExists;
        case R::NotNamewarden:
            return !c.NamewardenRunning;
        case R::VBNET:
            return c.AnalysisPhase > 1 && c.AnyProjectWithoutVBAHost && c.MinVBVersion < 8;
        case R::Reopen:
            return c.ReopenReportAvailable;
        case R::TreeCallTrees:
        case R::TreeGraphavel:
        case R::TreeModule:
        case R::TreeProblems:
            return TreePopupEnabled(rule, c);
    }
    return std::nullopt;
}

std::optional<bool> TreePopupEnabled(Rule rule, const Context& c) {
    const bool treeRule = rule == R::TreeCallTrees || rule == R::TreeGraphavel || rule == R::TreeModule ||
                          rule == R::TreeProblems;
    if (!treeRule) return std::nullopt;
    if (c.AnalysisPhase <= 1) return false;
    switch (rule) {
        case R::TreeCallTrees:
            return c.CurFileParsedSource;
        case R::TreeGraphavel:
            return c.CurFileGraphable;
        case R::TreeModule:
            return c.CurModule > 0;
        default:
            return c.CurFileHasProblems;
    }
}

std::optional<FormatChoice> ReportFormat(int32_t index) {
    switch (index) {
        case 0:
            return FormatChoice{5, 0, false};
        case 1:
            return FormatChoice{1, 0, false};
        case 3:
            return FormatChoice{2, 4, true};
        case 4:
            return FormatChoice{2, 2, true};
        case 5:
            return FormatChoice{2, 1, true};
        case 6:
            return FormatChoice{2, 0, true};
        case 7:
            return FormatChoice{2, 6, true};
        case 8:
            return FormatChoice{2, 7, true};
        default:
            return std::nullopt;
    }
}

int32_t TreeStyle(bool directoryPaths, int32_t projectCount) {
    if (directoryPaths) return 2;
    return projectCount > 1 ? 1 : 0;
}

bool Birdseye(int32_t startPos, int32_t endPos) {
    return static_cast<int64_t>(endPos) - startPos > 30000;
}

std::optional<BookmarkTarget> Bookmark(int32_t viewType, bool declarationsSection) {
    switch (viewType) {
        case 1:
            return BookmarkTarget{false, false};
        case 2:
            return BookmarkTarget{true, false};
        case 3:
            if (declarationsSection) return BookmarkTarget{false, false};
            return BookmarkTarget{true, true};
        default:
            return std::nullopt;
    }
}

bool AskSaveMetrics(bool metricsSaved, int32_t analysisPhase) {
    return !metricsSaved && analysisPhase > 1;
}

}  // namespace codrovan::DazavazMenus
