#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "windows/main/DazavazMenus.h"

namespace codrovan {
namespace {

using namespace DazavazMenus;

// The item states an opener gives, by item name; items it leaves alone are absent.
std::map<std::string, bool> Open(std::string_view menuName, const Context& context) {
    std::map<std::string, bool> states;
    const Menu* menu = Find(menuName);
    EXPECT_NE(menu, nullptr) << menuName;
    if (!menu) return states;
    for (const Item& item : menu->Items) {
        if (item.Run == Command::Separator) continue;
        const std::optional<bool> on =
            menu->Popup ? TreePopupEnabled(item.Enabled, context) : Enabled(item.Enabled, context);
        if (on) states[std::string(item.Name)] = *on;
    }
    return states;
}

Context NoAnalysis(bool hasInput) {
    Context c;
    c.HasInput = hasInput;
    return c;
}
Context Phase1Running() {
    Context c;
    c.AnalysisRunning = true;
    c.FileCount = 3;
    return c;
}
Context Phase2Running() {
    Context c = Phase1Running();
    c.AnalysisPhase = 1;
    c.ProblemStoreExists = true;
    return c;
}
Context Complete() {
    Context c = Phase2Running();
    c.AnalysisRunning = false;
    c.AnalysisPhase = 2;
    c.HasInput = true;
    c.AnyProjectWithoutVBAHost = true;
    c.MinVBVersion = 6;
    return c;
}

struct Case {
    const char* Stage;
    Context State;
    const char* Item;
    bool Expected;
};

TEST(DazavazMenusTest, EnablingFollowsTheStageOfTheAnalysis) {
    const Case cases[] = {
        {"none", NoAnalysis(false), "mFileAnalyze", true},
        {"none", NoAnalysis(false), "mFileAnalyzeDirectory", true},
        {"none", NoAnalysis(false), "mFileExit", true},
        {"none", NoAnalysis(false), "mFileReanalyze", false},
        {"none+input", NoAnalysis(true), "mFileReanalyze", true},
        {"none", NoAnalysis(false), "mFileBreak", false},
        {"none", NoAnalysis(false), "mFileArchive", false},
        {"none", NoAnalysis(false), "mEnterpriseRunMacro", true},
        {"none", NoAnalysis(false), "mDazavazFind", false},
        {"none", NoAnalysis(false), "mOptionsProblems", false},
        {"phase1", Phase1Running(), "mFileAnalyze", false},
        {"phase1", Phase1Running(), "mFileBreak", true},
        {"phase1", Phase1Running(), "mFileArchive", true},
        {"phase1", Phase1Running(), "mEnterpriseRunMacro", false},
        {"phase1", Phase1Running(), "mViewThings0", false},
        {"phase2", Phase2Running(), "mDazavazFind", true},
        {"phase2", Phase2Running(), "mViewFindAgain", true},
        {"phase2", Phase2Running(), "mViewThings0", true},
        {"phase2", Phase2Running(), "mViewThings3", true},
        {"phase2", Phase2Running(), "mViewConst", true},
        {"phase2", Phase2Running(), "mViewDependencies", true},
        {"phase2", Phase2Running(), "mEnterpriseDuplicates", true},
        {"phase2", Phase2Running(), "mViewFileTree", false},
        {"phase2", Phase2Running(), "mViewReferences", false},
        {"phase2", Phase2Running(), "mEnterpriseAutofix", false},
        {"phase2", Phase2Running(), "mEnterpriseDiagrams", false},
        {"phase2", Phase2Running(), "mEnterpriseVBNET", false},
        {"phase2", Phase2Running(), "mEnterpriseKVSave", false},
        {"phase2", Phase2Running(), "mEnterpriseKVSaveAs", false},
        {"phase2", Phase2Running(), "mEnterpriseMetrics", false},
        {"phase2", Phase2Running(), "mSaveSuperDazavaz", false},
        {"phase2", Phase2Running(), "mOptionsProblemsFiles", false},
        {"phase2", Phase2Running(), "mOptionsProblems", true},
        {"complete", Complete(), "mViewFileTree", true},
        {"complete", Complete(), "mViewReferences", true},
        {"complete", Complete(), "mEnterpriseAutofix", true},
        {"complete", Complete(), "mEnterpriseDiagrams", true},
        {"complete", Complete(), "mEnterpriseVBNET", true},
        {"complete", Complete(), "mEnterpriseKVSave", true},
        {"complete", Complete(), "mEnterpriseMetrics", true},
        {"complete", Complete(), "mSaveSuperDazavaz", true},
        {"complete", Complete(), "mOptionsProblemsFiles", true},
        {"complete", Complete(), "mFileReanalyze", true},
        {"complete", Complete(), "mFileBreak", false},
        {"complete", Complete(), "mEnterpriseRunMacro", true},
        {"complete", Complete(), "mNamewarden", true},
    };
    for (const Case& c : cases) {
        const Item* item = FindItem(c.Item);
        ASSERT_NE(item, nullptr) << c.Item;
        std::string menu;
        for (const Menu& m : Menus())
            for (const Item& i : m.Items)
                if (i.Name == c.Item) menu = std::string(m.Name);
        const auto states = Open(menu, c.State);
        ASSERT_TRUE(states.count(c.Item)) << c.Item;
        EXPECT_EQ(states.at(c.Item), c.Expected) << c.Stage << " " << c.Item;
    }
}

TEST(DazavazMenusTest, ViewStateRules) {
    Context c = Complete();
    c.StopRequested = true;
    c.AnalysisRunning = true;
    EXPECT_EQ(Open("mFile", c).at("mFileBreak"), false);  // a break already asked for
    c = Complete();
    EXPECT_EQ(Open("mView", c).at("mViewBookmarksAdd"), false);
    c.CurFile = 2;
    EXPECT_EQ(Open("mView", c).at("mViewBookmarksAdd"), true);
    EXPECT_FALSE(Open("mView", c).count("mViewBookmarksDelete"));  // set by the bookmark list
    c.NamewardenRunning = true;
    EXPECT_EQ(Open("mAddIns", c).at("mNamewarden"), false);
    c.MinVBVersion = 8;
    EXPECT_EQ(Open("mEnterprise", c).at("mEnterpriseVBNET"), false);
    c.MinVBVersion = 6;
    c.AnyProjectWithoutVBAHost = false;
    EXPECT_EQ(Open("mEnterprise", c).at("mEnterpriseVBNET"), false);
    // Copy goes to the details panel when it has the focus and can copy; HTML only from the code.
    c.PanelCanCopy = true;
    EXPECT_EQ(Open("mEdit", c).at("mEditCopy"), true);
    EXPECT_EQ(Open("mEdit", c).at("mEditCopyHTML"), false);
    c.PanelCanCopy = false;
    c.CodeCopyEnabled = true;
    EXPECT_EQ(Open("mEdit", c).at("mEditCopyHTML"), true);
    EXPECT_EQ(Open("mOptions", c).at("mOutputReopen"), false);
    c.ReopenReportAvailable = true;
    EXPECT_EQ(Open("mOptions", c).at("mOutputReopen"), true);
}

TEST(DazavazMenusTest, TreePopupDisablesItsRuleItemsUntilComplete) {
    Context c = Phase2Running();
    c.CurFileParsedSource = c.CurFileGraphable = c.CurFileHasProblems = true;
    c.CurModule = 4;
    auto states = Open("mTreePopup", c);
    EXPECT_EQ(states.size(), 4u);
    for (const auto& [name, on] : states) EXPECT_FALSE(on) << name;
    c.AnalysisPhase = 2;
    states = Open("mTreePopup", c);
    for (const auto& [name, on] : states) EXPECT_TRUE(on) << name;
    c.CurModule = 0;
    c.CurFileHasProblems = false;
    states = Open("mTreePopup", c);
    EXPECT_FALSE(states.at("mTreePopupModuleDiagram"));
    EXPECT_FALSE(states.at("mTreePopupProblems"));
    EXPECT_TRUE(states.at("mTreePopupCallTrees"));
}

TEST(DazavazMenusTest, ReportFormatIndexes) {
    struct Row {
        int32_t Index;
        bool Selects;
        int32_t Device, FileType;
        bool OpenWhenDone;
    };
    const Row rows[] = {{0, true, 5, 0, false},  {1, true, 1, 0, false},   {2, false, 0, 0, false},
                        {3, true, 2, 4, true},   {4, true, 2, 2, true},    {5, true, 2, 1, true},
                        {6, true, 2, 0, true},   {7, true, 2, 6, true},    {8, true, 2, 7, true},
                        {9, false, 0, 0, false}, {-1, false, 0, 0, false}, {10, false, 0, 0, false}};
    for (const Row& r : rows) {
        const auto choice = ReportFormat(r.Index);
        ASSERT_EQ(choice.has_value(), r.Selects) << r.Index;
        if (!choice) continue;
        EXPECT_EQ(choice->Device, r.Device) << r.Index;
        EXPECT_EQ(choice->FileType, r.FileType) << r.Index;
        EXPECT_EQ(choice->OpenWhenDone, r.OpenWhenDone) << r.Index;
    }
    // The submenu's ten items are the index table: separators at 2 and 9, checkable otherwise.
    const Menu* options = Find("mOptions");
    int32_t index = 0;
    for (const Item& item : options->Items) {
        if (item.Name.substr(0, 13) != "mOutputSwitch") continue;
        EXPECT_EQ(item.Run == Command::Separator, index == 2 || index == 9) << index;
        EXPECT_EQ(item.Checkable, !(index == 2 || index == 9));
        ++index;
    }
    EXPECT_EQ(index, 10);
}

TEST(DazavazMenusTest, TreeStyleFlowchartBookmarkAndMetrics) {
    EXPECT_EQ(TreeStyle(true, 1), 2);
    EXPECT_EQ(TreeStyle(false, 1), 0);
    EXPECT_EQ(TreeStyle(false, 2), 1);
    EXPECT_FALSE(Birdseye(100, 30100));
    EXPECT_TRUE(Birdseye(100, 30101));
    EXPECT_FALSE(Bookmark(1, false)->WithModule);
    EXPECT_TRUE(Bookmark(2, false)->WithModule);
    EXPECT_FALSE(Bookmark(2, false)->WithProcedure);
    EXPECT_FALSE(Bookmark(3, true)->WithModule);  // a declarations section belongs to the file
    EXPECT_TRUE(Bookmark(3, false)->WithProcedure);
    EXPECT_FALSE(Bookmark(0, false).has_value());
    EXPECT_TRUE(AskSaveMetrics(false, 2));
    EXPECT_FALSE(AskSaveMetrics(true, 2));
    EXPECT_FALSE(AskSaveMetrics(false, 1));
}

TEST(DazavazMenusTest, NamesAreUniqueAndCaptionsNameTallyscope) {
    std::set<std::string_view> names;
    for (const Menu& menu : Menus())
        for (const Item& item : menu.Items) EXPECT_TRUE(names.insert(item.Name).second) << item.Name;
    EXPECT_EQ(FindItem("mEnterpriseKVRun")->Caption, u"&Tallyscope Viewer");
    EXPECT_EQ(FindItem("mHelpAbout")->Caption, u"&About Codrovan");
    EXPECT_EQ(FindItem("mViewThings0")->Caption, u"&Variables, Consts && parameters");
}

TEST(DazavazMenusTest, ReportMenuFollowsTheStageOfTheAnalysis) {
    // Items without a rule stay on; "phase 1 done" items come with phase 2, "complete" ones after it.
    const std::set<std::string> always = {"mReportList",
                                          "mReportFilesAndDazavazs",
                                          "mDazavazTreeType0",
                                          "mReportXRefReport",
                                          "mReportXRefList0",
                                          "mReportXRefList1",
                                          "mReportXRefList2",
                                          "mReportInterfaceScope0",
                                          "mReportInterfaceScope1",
                                          "mReportInterfaceScope2",
                                          "mReportProb",
                                          "mReportProblemStats",
                                          "mReportAllAvailableProblems",
                                          "mReportSelectedProblems"};
    const std::set<std::string> files = {"mDazavazListFiles0", "mDazavazListFiles1",
                                         "mReportFileListWithSizeDate"};
    const std::set<std::string> phase1 = {"mReportModuleList",
                                          "mReportNamespaceList",
                                          "mReportListProcedures0",
                                          "mReportListProcedures1",
                                          "mReportListProcedures2",
                                          "mReportListVars",
                                          "mReportListConsts",
                                          "mReportStructList",
                                          "mReportDictionary",
                                          "mReportInterface",
                                          "mReportModuleDiagrams",
                                          "mReportForms",
                                          "mReportMenu",
                                          "mReportControls",
                                          "mReportHotkeyConflicts",
                                          "mReportCompilerDirectives",
                                          "mReportDLLs",
                                          "mReportStringLiterals",
                                          "mReportDazavaz"};
    const std::set<std::string> complete = {"mReportProcTree",
                                            "mReportFileTree",
                                            "mReportNeed",
                                            "mReportExecutedBy",
                                            "mReportXRef",
                                            "mReportFileDep",
                                            "mReportFileDependencyLevels",
                                            "mReportSubsystems",
                                            "mReportUncohesiveClasses",
                                            "mReportVariableUse",
                                            "mReportInterfaceImplementation",
                                            "mStringAnalysis",
                                            "mReportProblemS",
                                            "mReportDeadProcs",
                                            "mReportDeadStats",
                                            "mReportQuality"};
    const std::pair<const char*, Context> stages[] = {
        {"none", NoAnalysis(false)}, {"phase2", Phase2Running()}, {"complete", Complete()}};
    size_t seen = 0;
    for (const auto& [stage, context] : stages) {
        const auto states = Open("mReport", context);
        seen = 0;
        for (const auto& [name, on] : states) {
            bool expected = false;
            if (always.count(name))
                expected = true;
            else if (files.count(name))
                expected = context.FileCount > 0;
            else if (phase1.count(name))
                expected = context.AnalysisPhase > 0;
            else if (complete.count(name))
                expected = context.AnalysisPhase > 1;
            else
                continue;  // the two call trees of the current module and procedure
            ++seen;
            EXPECT_EQ(on, expected) << stage << " " << name;
        }
    }
    EXPECT_EQ(seen, always.size() + files.size() + phase1.size() + complete.size());
    // Every page item names a page of the report table by its key.
    for (const Item& item : Find("mReport")->Items)
        EXPECT_EQ(item.Run == Command::ReportPage, !item.ReportKey.empty()) << item.Name;
    EXPECT_EQ(FindItem("mReportDazavaz")->ReportKey, u"Summary");
    EXPECT_EQ(FindItem("mReportListProcedures2")->Run, Command::ReportProcedureDetails);
}

// What each Report menu item writes: the page of the report table it names, or the command of a
// report that asks or checks first. No two items write the same report.
TEST(DazavazMenusTest, EveryReportMenuItemNamesItsOwnReport) {
    struct Row {
        std::string_view Item;
        std::u16string_view Key;  // empty: the command below
        Command Run = Command::ReportPage;
    };
    using C = Command;
    static const Row kRows[] = {
        {"mDazavazListFiles0", u"Filelist"},
        {"mDazavazListFiles1", u"Files"},
        {"mReportFileListWithSizeDate", u"FileSizesAndDates"},
        {"mReportFilesAndDazavazs", u"FilesAndDazavazs"},
        {"mReportModuleList", u"Modulelist"},
        {"mReportNamespaceList", u"Namespaces"},
        {"mReportListProcedures0", u"Procedurelist"},
        {"mReportListProcedures1", u"ProcedurelistAlphabetical"},
        {"mReportListProcedures2", u"", C::ReportProcedureDetails},
        {"mReportListVars", u"Variables"},
        {"mReportListConsts", u"Constants"},
        {"mReportStructList", u"Structs"},
        {"mReportDictionary", u"Dictionary"},
        {"mReportFileTree", u"FileDependencyTree"},
        {"mDazavazTreeType0", u"CallTreeAll"},
        {"mDazavazTreeType1", u"", C::ReportModuleCallTree},
        {"mDazavazTreeType2", u"", C::ReportProcCallTree},
        {"mReportNeed", u"", C::ReportNeed},
        {"mReportExecutedBy", u"", C::ReportExecutedBy},
        {"mReportXRefReport", u"Xref"},
        {"mReportXRefList0", u"XrefProc"},
        {"mReportXRefList1", u"XrefVar"},
        {"mReportXRefList2", u"XrefConst"},
        {"mReportFileDep", u"FDA"},
        {"mReportFileDependencyLevels", u"FileDependencyLevels"},
        {"mReportSubsystems", u"Subsystems"},
        {"mReportUncohesiveClasses", u"NonCohesiveClasses"},
        {"mReportVariableUse", u"VariableUse"},
        {"mReportInterfaceScope0", u"ModuleInterfaces1"},
        {"mReportInterfaceScope1", u"ModuleInterfaces2"},
        {"mReportInterfaceScope2", u"ModuleInterfaces3"},
        {"mReportModuleDiagrams", u"", C::ModuleMembers},
        {"mReportInterfaceImplementation", u"Interfaces"},
        {"mReportForms", u"Forms"},
        {"mReportMenu", u"Menu"},
        {"mReportControls", u"Ctrl"},
        {"mReportHotkeyConflicts", u"Hotkey"},
        {"mReportCompilerDirectives", u"CompDir"},
        {"mReportDLLs", u"DLLs"},
        {"mStringAnalysis", u"", C::StringAnalysis},
        {"mReportStringLiterals", u"StringLiteralList"},
        {"mReportProblemS", u"", C::ProblemReport},
        {"mReportProblemStats", u"ProblemStats"},
        {"mReportDeadProcs", u"", C::DeadProcedures},
        {"mReportDeadStats", u"", C::DeadCodeStatistics},
        {"mReportAllAvailableProblems", u"", C::ProblemRulesAvailable},
        {"mReportSelectedProblems", u"", C::ProblemRulesSelected},
        {"mReportQuality", u"Quality"},
        {"mReportDazavaz", u"Summary"},
    };
    std::map<std::string_view, const Row*> rows;
    for (const Row& row : kRows) rows[row.Item] = &row;
    std::set<std::pair<Command, std::u16string_view>> written;
    size_t items = 0;
    for (const Item& item : Find("mReport")->Items) {
        if (item.Run == Command::Separator || item.Run == Command::Submenu) continue;
        ++items;
        const auto row = rows.find(item.Name);
        ASSERT_NE(row, rows.end()) << item.Name;
        EXPECT_EQ(item.Run, row->second->Key.empty() ? row->second->Run : Command::ReportPage) << item.Name;
        EXPECT_EQ(item.ReportKey, row->second->Key) << item.Name;
        EXPECT_TRUE(written.emplace(item.Run, item.ReportKey).second)
            << item.Name << " writes another item's report";
    }
    EXPECT_EQ(items, std::size(kRows));
}

TEST(DazavazMenusTest, ReportMenuCallTreeCaptionsAndChecks) {
    Context c = Complete();
    c.StructMenuCaption = u"&Types, Enums and Aliases";
    struct Row {
        const char* Stage;
        int32_t Module;
        bool Parsed;
        int32_t Proc;
        bool Real;
        std::u16string ModuleCaption, ProcCaption;
        bool ModuleOn, ProcOn;
    };
    const Row rows[] = {
        {"nothing current", 0, false, 0, false, u"Procedure call tree (procedures &in selected module)",
         u"&Procedure call tree (selected procedure only)", false, false},
        {"a real procedure", 3, true, 7, true, u"Procedure call tree (procedures &in frmMain)",
         u"&Procedure call tree (LoadOrders)", true, true},
        {"a Declare statement", 3, true, 8, false, u"Procedure call tree (procedures &in frmMain)",
         u"&Procedure call tree (selected procedure only)", true, false},
        {"a library module", 3, false, 0, false, u"Procedure call tree (procedures &in selected module)",
         u"&Procedure call tree (selected procedure only)", false, false},
    };
    for (const Row& r : rows) {
        c.CurModule = r.Module;
        c.CurFileCodeParsed = r.Parsed;
        c.CurProc = r.Proc;
        c.CurProcIsReal = r.Real;
        c.CurModuleName = u"frmMain";
        c.CurProcDisplayName = u"LoadOrders";
        EXPECT_EQ(OpenedCaption("mDazavazTreeType1", c), r.ModuleCaption) << r.Stage;
        EXPECT_EQ(OpenedCaption("mDazavazTreeType2", c), r.ProcCaption) << r.Stage;
        const auto states = Open("mReport", c);
        EXPECT_EQ(states.at("mDazavazTreeType1"), r.ModuleOn) << r.Stage;
        EXPECT_EQ(states.at("mDazavazTreeType2"), r.ProcOn) << r.Stage;
    }
    EXPECT_EQ(OpenedCaption("mReportStructList", c), u"&Types, Enums and Aliases");
    EXPECT_FALSE(OpenedCaption("mReportDazavaz", c).has_value());
    // The need report asks from 10000 procedures on; the executed-by checks run in their order.
    EXPECT_EQ(kNeedReportAskFrom, 10000);
    EXPECT_EQ(ExecutedByRefusal(1, 0, true), kAnalysisNotFinished);
    EXPECT_EQ(ExecutedByRefusal(2, 0, false), kSelectProcedure);
    EXPECT_EQ(ExecutedByRefusal(2, 5, true), kDeclarationsNotExecuted);
    EXPECT_FALSE(ExecutedByRefusal(2, 5, false).has_value());
    EXPECT_EQ(ProblemReportsPopupAt(120, 8, 3000), (Point{120, 3008}));
}

TEST(DazavazMenusTest, ReportDeviceRequests) {
    struct Row {
        int32_t Device, FileType;
        DeviceMark Mark;
    };
    const Row rows[] = {{1, 0, {1, 201}}, {1, 4, {1, 201}}, {2, 1, {5, 203}}, {2, 2, {4, 204}},
                        {2, 4, {3, 205}}, {2, 5, {3, 205}}, {2, 6, {7, 208}}, {2, 7, {8, 209}},
                        {2, 0, {6, 202}}, {2, 3, {6, 202}}, {5, 0, {0, 200}}, {0, 4, {0, 200}}};
    for (const Row& r : rows)
        EXPECT_EQ(DeviceSelectMark(r.Device, r.FileType), r.Mark) << r.Device << "/" << r.FileType;
    // A separator is never the checked item.
    for (const Row& r : rows)
        EXPECT_NE(FindItem("mOutputSwitch" + std::to_string(r.Mark.Item))->Run, Command::Separator);
    EXPECT_EQ(DeviceReset(2, 5), (DeviceResetChoice{5, 0, false}));
    EXPECT_EQ(DeviceReset(2, 2), (DeviceResetChoice{2, 2, true}));
    EXPECT_EQ(DeviceReset(1, 0), (DeviceResetChoice{1, 0, true}));
    EXPECT_EQ(ReportFontRole(1), 2);
    EXPECT_EQ(ReportFontRole(2), 0);
    EXPECT_EQ(ReportFontRole(0), 3);
    EXPECT_EQ(ReportFontRole(9), 3);
}

}  // namespace
}  // namespace codrovan
