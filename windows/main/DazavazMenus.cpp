/*
 * Holds the menu tables and the small decisions that depend on them. Build() assembles the tables
 * on the first call of Menus(), and Find() and FindItem() then hand out pointers into that one
 * unchanging copy. A window takes an item's Rule from the table and passes it to Enabled() with a
 * freshly filled Context; the four tree rules go on to TreePopupEnabled(). The remaining functions
 * are pure: they map numbers or a Context to a result and keep no state. The report format index
 * ties several of them together, since the options table, ReportFormat() and DeviceSelectMark()
 * have to agree on it.
 */
#include "windows/main/DazavazMenus.h"

namespace codrovan::DazavazMenus {

namespace {

using R = Rule;
using C = Command;

// A separator carries Rule::None, so Enabled() answers true for it like any other item. Code that
// must skip separators has to look at the command or the caption. Pass level 1 when the line
// belongs inside a submenu; a level 0 separator ends the submenu above it.
Item Sep(std::string_view name, int32_t level = 0) {
    return Item{name, u"-", {}, false, R::None, C::Separator, false, level};
}

// An item of the Report menu that writes a page of the report table.
Item Page(std::string_view name, std::u16string_view caption, Rule rule, std::u16string_view key,
          int32_t level = 0) {
    // The values are positional and must follow the field order of Item. ReportKey is its last
    // field, so the Checkable and Level values have to be spelled out before it. The shortcut is
    // left empty for these items.
    return Item{name, caption, {}, false, rule, C::ReportPage, false, level, key};
}

// For report items that need more than a page key: ReportKey stays empty and the command alone
// decides what happens.
Item Run(std::string_view name, std::u16string_view caption, Rule rule, Command command, int32_t level = 0) {
    return Item{name, caption, {}, false, rule, command, false, level};
}

// Level is left at 0, so a submenu head made here always sits directly in the menu. The level 1
// items that follow belong to it, up to the next level 0 item.
Item Sub(std::string_view name, std::u16string_view caption, Rule rule) {
    return Item{name, caption, {}, false, rule, C::Submenu};
}

// The list is flat and its order is its structure: moving a level 1 item past a level 0 one puts
// it under another head. Each item is judged by its own rule, not by its head's. The
// cross-reference pages have Rule::None because their head already waits for Complete, while the
// problem reports have an open head and carry their own rules where they need the analysis.
std::vector<Item> ReportItems() {
    return {
        Sub("mReportList", u"&Lists", R::None),
        Page("mDazavazListFiles0", u"&File list", R::FilesExist, u"Filelist", 1),
        Page("mDazavazListFiles1", u"F&ile list with details", R::FilesExist, u"Files", 1),
        Page("mReportFileListWithSizeDate", u"File &sizes and dates", R::FilesExist, u"FileSizesAndDates", 1),
        Page("mReportFilesAndDazavazs", u"Fi&les and projects", R::None, u"FilesAndDazavazs", 1),
        Sep("mReportListSep0", 1),
        Page("mReportModuleList", u"&Module list", R::Phase1Done, u"Modulelist", 1),
        Page("mReportNamespaceList", u"&Namespace list", R::Phase1Done, u"Namespaces", 1),
        Sep("mReportListSep1", 1),
        Page("mReportListProcedures0", u"&Procedure list", R::Phase1Done, u"Procedurelist", 1),
        Page("mReportListProcedures1", u"Procedure list, &alphabetical", R::Phase1Done,
             u"ProcedurelistAlphabetical", 1),
        Run("mReportListProcedures2", u"Procedure list &with details", R::Phase1Done,
            C::ReportProcedureDetails, 1),
        Sep("mReportListSep2", 1),
        Page("mReportListVars", u"&Variable list", R::Phase1Done, u"Variables", 1),
        Page("mReportListConsts", u"&Constant list", R::Phase1Done, u"Constants", 1),
        Page("mReportStructList", u"&Types, Enums and Aliases", R::Phase1Done, u"Structs", 1),
        Sep("mReportListSep3", 1),
        Page("mReportDictionary", u"&Dictionary", R::Phase1Done, u"Dictionary", 1),
        Sep("mReportSep7"),
        Sub("mReportProcTree", u"Call &trees", R::Complete),
        Page("mReportFileTree", u"&File dependency tree", R::Complete, u"FileDependencyTree", 1),
        Page("mDazavazTreeType0", u"Procedure call tree (&all procedures)", R::None, u"CallTreeAll", 1),
        Run("mDazavazTreeType1", u"Procedure call tree (procedures &in selected module)", R::ModuleCallTree,
            C::ReportModuleCallTree, 1),
        Run("mDazavazTreeType2", u"&Procedure call tree (selected procedure only)", R::ProcCallTree,
            C::ReportProcCallTree, 1),
        Run("mReportNeed", u"&Need report...", R::Complete, C::ReportNeed),
        Run("mReportExecutedBy", u"&Executed by report", R::Complete, C::ReportExecutedBy),
        Sep("mReportSep8"),
        Sub("mReportXRef", u"Cross-references (&x)", R::Complete),
        Page("mReportXRefReport", u"&Cross-reference report", R::None, u"Xref", 1),
        Sep("mReportXRefSep", 1),
        Page("mReportXRefList0", u"&Procedure references", R::None, u"XrefProc", 1),
        Page("mReportXRefList1", u"&Variable references", R::None, u"XrefVar", 1),
        Page("mReportXRefList2", u"&Constant references", R::None, u"XrefConst", 1),
        Page("mReportFileDep", u"File dependency &analysis", R::Complete, u"FDA"),
        Page("mReportFileDependencyLevels", u"File &dependency levels", R::Complete, u"FileDependencyLevels"),
        Page("mReportSubsystems", u"S&ubsystem report", R::Complete, u"Subsystems"),
        Page("mReportUncohesiveClasses", u"Non-cohesive &classes", R::Complete, u"NonCohesiveClasses"),
        Page("mReportVariableUse", u"&Variable use report", R::Complete, u"VariableUse"),
        Sep("mReportSep2"),
        Sub("mReportInterface", u"M&odule interface report", R::Phase1Done),
        Page("mReportInterfaceScope0", u"&All scopes", R::None, u"ModuleInterfaces1", 1),
        Page("mReportInterfaceScope1", u"&Friend and Public", R::None, u"ModuleInterfaces2", 1),
        Page("mReportInterfaceScope2", u"&Public exposed only", R::None, u"ModuleInterfaces3", 1),
        Run("mReportModuleDiagrams", u"Module mem&bers...", R::Phase1Done, C::ModuleMembers),
        Page("mReportInterfaceImplementation", u"&Interface report", R::Complete, u"Interfaces"),
        Sep("mReportSep6"),
        Page("mReportForms", u"&Form report", R::Phase1Done, u"Forms"),
        Page("mReportMenu", u"&Menu report", R::Phase1Done, u"Menu"),
        Page("mReportControls", u"Cont&rol report", R::Phase1Done, u"Ctrl"),
        Page("mReportHotkeyConflicts", u"&Hotkey conflicts", R::Phase1Done, u"Hotkey"),
        Sep("mReportSep4"),
        Page("mReportCompilerDirectives", u"Compiler directives report", R::Phase1Done, u"CompDir"),
        Page("mReportDLLs", u"Librar&y report", R::Phase1Done, u"DLLs"),
        Run("mStringAnalysis", u"Strin&g literal analysis", R::Complete, C::StringAnalysis),
        Page("mReportStringLiterals", u"String literal report", R::Phase1Done, u"StringLiteralList"),
        Sep("mReportSep3"),
        Sub("mReportProb", u"&Problem reports", R::None),
        Run("mReportProblemS", u"&Problem report", R::Complete, C::ProblemReport, 1),
        Page("mReportProblemStats", u"P&roblem statistics", R::None, u"ProblemStats", 1),
        Sep("mReportProbSep1", 1),
        Run("mReportDeadProcs", u"&Dead procedures report", R::Complete, C::DeadProcedures, 1),
        Run("mReportDeadStats", u"D&ead code statistics", R::Complete, C::DeadCodeStatistics, 1),
        Sep("mReportProbSep2", 1),
        Run("mReportAllAvailableProblems", u"Problem rules &available", R::None, C::ProblemRulesAvailable, 1),
        Run("mReportSelectedProblems", u"Problem rules &selected", R::None, C::ProblemRulesSelected, 1),
        Sep("mReportSep5"),
        Page("mReportQuality", u"Design &quality report", R::Complete, u"Quality"),
        Page("mReportDazavaz", u"&Summary report", R::Phase1Done, u"Summary"),
    };
}

// Items written out in braces list name, caption, key, KeyText, rule, command, checkable and
// level, in that order; whatever is left off keeps its default. Names, captions and keys are
// views, so they must point at string literals or other storage that outlives the tables.
std::vector<Menu> Build() {
    std::vector<Menu> menus;
    // mFileList has the caption of a separator but runs RecentFiles under Rule::Keep, so a test of
    // the caption alone would mistake it for a plain line. Its command tells the two apart.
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
    // The two rules differ on purpose: when the details panel can copy, Copy is enabled and
    // CopyHTML is not, even if the code view could copy as well.
    menus.push_back(
        Menu{"mEdit",
             u"&Edit",
             {
                 {"mEditCopy", u"&Copy", "Ctrl+C", true, R::Copy, C::Copy},
                 {"mEditCopyHTML", u"Copy as &HTML", "Shift+Ctrl+C", true, R::CopyHTML, C::CopyHTML},
             }});
    // Two submenus lie in this flat list: Back and Forward under mViewHistory, Add and Delete
    // under mViewBookmarks. The bookmark head and Delete use Rule::Keep, so opening the menu gives
    // no new state for them, while Add follows the current file.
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
    menus.push_back(Menu{"mReport", u"&Report", ReportItems()});
    // Kept as a named variable because items are still appended below. The submenu head must stay
    // the last item at this point, so that the level 1 formats added next fall under it.
    Menu options{"mOptions",
                 u"&Options",
                 {
                     {"mOutput", u"&Report options", {}, false, R::None, C::Submenu},
                 }};
    // The position in this array is the report format index, the same number ReportFormat() takes
    // and DeviceSelectMark() returns in Item. Index 3 is HTML here, gives device 2 with file type
    // 4 there, and that pair maps back to item 3. Inserting or reordering a caption means changing
    // both functions too.
    static constexpr std::u16string_view kFormats[10] = {
        u"&Display report", u"&Print report", u"-",           u"&HTML report", u"&RTF report",
        u"PD&F report",     u"&Text report",  u"&CSV report", u"&MHT report",  u"-"};
    // Runs parallel to kFormats. The names are written out instead of being joined from a prefix
    // and a number, because Item stores only a view and a temporary string would be gone after the
    // loop step.
    static constexpr std::string_view kFormatNames[10] = {
        "mOutputSwitch0", "mOutputSwitch1", "mOutputSwitch2", "mOutputSwitch3", "mOutputSwitch4",
        "mOutputSwitch5", "mOutputSwitch6", "mOutputSwitch7", "mOutputSwitch8", "mOutputSwitch9"};
    for (int32_t i = 0; i < 10; ++i) {
        // The caption alone marks a separator, here at indexes 2 and 9. It decides both the
        // command and whether the item can be checked.
        const bool sep = kFormats[i] == u"-";
        // The command is computed, so index 3 gives ReportFormat0 + 3, a value without an
        // enumerator of its own. That works because Command reserves the ten values from
        // ReportFormat0 to ReportFormat9. The separators still use up their index, which keeps the
        // later formats on their numbers.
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
    // The items down to mOutputExploreReportDir are level 1 and continue the report options
    // submenu after the formats; mOptionsSep2, at level 0, closes it. The temporary vector lives
    // until the loop ends, and push_back copies each item out of it.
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
    // The move empties the local variable, so every append to options has to come before this
    // line.
    menus.push_back(std::move(options));
    // Graphavel is also run by mTreePopupGraphavel, there under its own tree rule. One command can
    // therefore be enabled in one menu and disabled in another, and an item's state can't be
    // looked up by its command.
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
    // The old metrics submenu is closed off by its head alone: the head needs Complete, while the
    // items under it have Rule::None and would be reported as enabled at any phase. Moving one of
    // them out to level 0 means giving it a rule.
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
    // No item here depends on the Context, so Enabled() answers true for the whole menu, whatever
    // the analysis is doing.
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
    // The closing true sets Popup, which keeps this table apart from those of the menu bar.
    // Export, PDF export and print run the File menu's commands but under Rule::None, so the
    // Context flags that steer the File menu items have no part here. DirectoryPaths is shared
    // with mViewPaths and mTreePopup2Style, three checkable items for one switch.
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

// The static local is built once, on the first call, and never changes afterwards. References to
// it and pointers into it therefore stay valid for the rest of the program, and items can be
// compared by address.
const std::vector<Menu>& Menus() {
    static const std::vector<Menu> menus = Build();
    return menus;
}

// Compares the exact name, case included, and finds the popup menus too, since they are in the
// same list. An unknown name gives nullptr, so test the result before using it.
const Menu* Find(std::string_view menuName) {
    for (const Menu& menu : Menus())
        if (menu.Name == menuName) return &menu;
    return nullptr;
}

// Searches through the menus in table order and returns the first match. Item names must therefore
// be unique across menus, not just within one; a repeated name would hide the later item.
// Separators and submenu heads are found as well.
const Item* FindItem(std::string_view itemName) {
    for (const Menu& menu : Menus())
        for (const Item& item : menu.Items)
            if (item.Name == itemName) return &item;
    return nullptr;
}

// The answer has three values: true, false, and nullopt for "do not touch". Treating nullopt as
// false would disable the Keep items, whose state is set elsewhere.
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
            // Turns false as soon as a stop is requested, even though the analysis may still be
            // running, so the item can't be chosen a second time for the same run.
            return c.AnalysisRunning && !c.StopRequested;
        case R::Export:
            return c.ExportEnabled;
        case R::ExportPDF:
            return c.ExportPDFEnabled;
        case R::PrintCode:
            return c.PrintCodeEnabled;
        case R::FilesExist:
            return c.FileCount > 0;
        // The phase rules build on each other: at phase 1 this one is true and Complete is false,
        // at phase 2 both are true, at 0 neither is.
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
            // The limit is exclusive: with a lowest version of 6 the test passes, with 8 it fails.
            // The default of 0 passes too, so the project flag beside it is what rules out an
            // analysis with no suitable project.
            return c.AnalysisPhase > 1 && c.AnyProjectWithoutVBAHost && c.MinVBVersion < 8;
        case R::Reopen:
            return c.ReopenReportAvailable;
        case R::TreeCallTrees:
        case R::TreeGraphavel:
        case R::TreeModule:
        case R::TreeProblems:
            // The four tree rules share one function so that its phase check applies to them by
            // either route.
            return TreePopupEnabled(rule, c);
        case R::ModuleCallTree:
            return c.CurModule > 0 && c.CurFileCodeParsed;
        case R::ProcCallTree:
            return c.CurProc > 0 && c.CurProcIsReal;
    }
    // Reached only by a Rule value that has no case above. A newly added rule without a case would
    // thus leave its items in whatever state they had.
    return std::nullopt;
}

// Can be called directly for a popup, and then differs from Enabled() for other rules: Rule::None
// gives nullopt here but true there.
std::optional<bool> TreePopupEnabled(Rule rule, const Context& c) {
    const bool treeRule = rule == R::TreeCallTrees || rule == R::TreeGraphavel || rule == R::TreeModule ||
                          rule == R::TreeProblems;
    // Has to come before the phase check. The other way round, an item without a tree rule would
    // get false, and so be disabled, until the analysis is complete.
    if (!treeRule) return std::nullopt;
    if (c.AnalysisPhase <= 1) return false;
    switch (rule) {
        case R::TreeCallTrees:
            return c.CurFileParsedSource;
        case R::TreeGraphavel:
            return c.CurFileGraphable;
        case R::TreeModule:
            return c.CurModule > 0;
        // Only TreeProblems can arrive here, because the first check let just four rules through.
        // A further tree rule needs both a place in that check and a case of its own, or it would
        // get this answer.
        default:
            return c.CurFileHasProblems;
    }
}

// The index is the position in the options table's format list. OpenWhenDone is true just for the
// file device; display and printer take file type 0, which carries no meaning for them. Callers
// must handle nullopt, which the separator positions give.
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

// The directory switch wins whatever the number of projects. Without it, two or more projects give
// 1, and a single project or none gives 0.
int32_t TreeStyle(bool directoryPaths, int32_t projectCount) {
    if (directoryPaths) return 2;
    return projectCount > 1 ? 1 : 0;
}

bool Birdseye(int32_t startPos, int32_t endPos) {
    // Widened to 64 bits before subtracting, because the difference of two 32-bit positions can
    // overflow: 2000000000 minus -1000000000 is 3000000000. The limit is exclusive, so a span of
    // 30000 gives false and 30001 gives true.
    return static_cast<int64_t>(endPos) - startPos > 30000;
}

// A returned target with both flags false still adds a bookmark, one without module or procedure;
// only nullopt adds none. The two must not be treated alike.
std::optional<BookmarkTarget> Bookmark(int32_t viewType, bool declarationsSection) {
    switch (viewType) {
        case 1:
            return BookmarkTarget{false, false};
        case 2:
            return BookmarkTarget{true, false};
        case 3:
            // A declarations section in view 3 gets the same target as view 1: the module is
            // dropped along with the procedure.
            if (declarationsSection) return BookmarkTarget{false, false};
            return BookmarkTarget{true, true};
        default:
            return std::nullopt;
    }
}

// Matches items by name, so renaming one of these three in the Report table without changing it
// here would silently leave its caption fixed.
std::optional<std::u16string> OpenedCaption(std::string_view itemName, const Context& c) {
    if (itemName == "mDazavazTreeType1") {
        // Reading the optional without a test relies on the ModuleCallTree case always returning a
        // value; the procedure item below relies on ProcCallTree in the same way. Because the same
        // rule enables the item, the caption names a module exactly when the item can be chosen.
        if (*Enabled(R::ModuleCallTree, c))
            return u"Procedure call tree (procedures &in " + c.CurModuleName + u")";
        // Repeats the caption given in ReportItems(), so a change of wording has to be made in
        // both places.
        return u"Procedure call tree (procedures &in selected module)";
    }
    if (itemName == "mDazavazTreeType2") {
        if (*Enabled(R::ProcCallTree, c)) return u"&Procedure call tree (" + c.CurProcDisplayName + u")";
        return u"&Procedure call tree (selected procedure only)";
    }
    // An empty caption from the analysis falls through to nullopt, so the item is never left with
    // a blank text.
    if (itemName == "mReportStructList" && !c.StructMenuCaption.empty()) return c.StructMenuCaption;
    return std::nullopt;
}

// The order decides which reason is given when several apply: at phase 1 with no procedure
// selected the answer is kAnalysisNotFinished, not kSelectProcedure. The views point at constants
// and stay valid after the call.
std::optional<std::u16string_view> ExecutedByRefusal(int32_t analysisPhase, int32_t curProc,
                                                     bool declarationsSection) {
    if (analysisPhase <= 1) return kAnalysisNotFinished;
    if (curProc <= 0) return kSelectProcedure;
    if (declarationsSection) return kDeclarationsNotExecuted;
    return std::nullopt;
}

// Only y needs shifting, as it is counted from the panel's top: y 40 in a panel at 3000 gives
// 3040.
Point ProblemReportsPopupAt(int32_t x, int32_t y, int32_t panelTop) {
    return Point{x, y + panelTop};
}

// Works backwards from a device to the format item: device 2 with file type 1 gives item 5, the
// index for which ReportFormat() returns that pair.
DeviceMark DeviceSelectMark(int32_t device, int32_t fileType) {
    if (device == 1) return {1, 201};
    // Everything but printer and file ends here, so an unknown device is shown as the display.
    if (device != 2) return {0, 200};
    switch (fileType) {
        case 1:
            return {5, 203};
        case 2:
            return {4, 204};
        case 4:
        // File type 5 has no item of its own in the format list and shares the HTML one with type
        // 4.
        case 5:
            return {3, 205};
        case 6:
            return {7, 208};
        case 7:
            return {8, 209};
        default:
            // Covers plain text, file type 0, and any file type not listed above.
            return {6, 202};
    }
}

DeviceResetChoice DeviceReset(int32_t device, int32_t fileType) {
    // Both values are tested, since 5 is also the number of the display device. Device 2 with type
    // 5 becomes the display, while device 2 with type 4 comes back unchanged with ReportFolder
    // set.
    if (device == 2 && fileType == 5) return {5, 0, false};
    return {device, fileType, true};
}

// Zero, negative and unknown uses fall under the default, so a role is always returned.
int16_t ReportFontRole(int32_t fontUse) {
    switch (fontUse) {
        case 1:
            return 2;
        case 2:
            return 0;
        default:
            return 3;
    }
}

// Unsaved metrics alone are not enough: at phase 1 the answer is false, at phase 2 it is true
// until the metrics are saved.
bool AskSaveMetrics(bool metricsSaved, int32_t analysisPhase) {
    return !metricsSaved && analysisPhase > 1;
}

}  // namespace codrovan::DazavazMenus
