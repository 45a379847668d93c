#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "mainwindow/DazavazMenus.h"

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

}  // namespace
}  // namespace codrovan
