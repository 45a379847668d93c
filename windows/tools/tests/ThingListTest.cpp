// The item lists window's fill rules, patterns, box groups, commands and report on the real
// analysis of the ThingLib project beside these tests.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/HoverButton.h"
#include "vbruntime/Symbols.h"
#include "windows/tools/ThingListLogic.h"
#include "windows/tools/ui/ThingList.h"

namespace codrovan {
namespace {

using L = ThingListLogic;

// Each test starts from a completed analysis of Lib.vbp and a fresh logic object that has filled
// no list yet. The analysis state and the symbol tables outlive a test, so SetUp and TearDown have
// to leave them as the next test expects.
class ThingListTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        Symbols::InitSymbols(1252);
        ScriptedPrompts quiet;
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        // A fatal failure in SetUp keeps googletest from running the test body, so no test works
        // on a half-filled analysis state.
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                    "/windows/tools/tests/fixtures/things/Lib.vbp"),
                                           false, host),
                  AnalysisStartResult::Completed);
        // Drops whatever reached the device during the analysis, leaving the tests with the calls
        // of their own reports.
        calls.clear();
        // Commands report through Show. The lambda captures the fixture, which owns both logic and
        // events, so another L may borrow it for as long as the test runs.
        logic.Show = [this](int32_t event, int32_t nr) { events.push_back({event, nr}); };
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    // Gives the first column in list order, so comparing it with a vector checks the sorting as
    // well as the filter.
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> out;
        for (const ThingRow& row : logic.Rows()) out.push_back(row.Texts[0]);
        return out;
    }
    bool Has(std::u16string_view name) const {
        const auto names = Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    L logic;
    std::vector<std::pair<int32_t, int32_t>> events;
    std::vector<std::string> calls;
};

// The cases show that a pattern matches without regard to case and has an implied star at its end:
// "CMD" finds cmdArg, and "*size" finds mSize. In "cmd[!l]*" the excluded letter also covers the
// capital L of cmdLimit and cmdLocal. Column 4 is the declaration, where "#" stands for one digit,
// as in the Like operator.
TEST_F(ThingListTest, PatternsMatchTheColumnStartAnywhereAndInvalidOnesWarn) {
    logic.Display(0);
    const struct {
        std::u16string_view pattern;
        int32_t column;
        std::vector<std::u16string> names;
    } cases[] = {
        {u"CMD", 0, {u"cmdArg", u"cmdCount", u"cmdLimit", u"cmdLocal", u"cmdStep", u"cmdUnused"}},
        {u"*size", 0, {u"mSize"}},
        {u"cmdl*", 0, {u"cmdLimit", u"cmdLocal"}},
        {u"cmd[!l]*", 0, {u"cmdArg", u"cmdCount", u"cmdStep", u"cmdUnused"}},
        {u"*#*", 4, {u"cmdLimit", u"cmdStep"}},
    };
    for (const auto& c : cases) {
        logic.SetPattern(c.pattern, c.column);
        logic.ShowData();
        EXPECT_EQ(Names(), c.names) << ToUtf8(c.pattern);
    }
    // The list still holds the last case, cmdLimit and cmdStep, which the invalid pattern below
    // has to leave untouched.
    EXPECT_EQ(logic.CountText(), u"2 listed");
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    int focused = 0;
    logic.FocusPattern = [&] { ++focused; };
    // The bracket is never closed, so the pattern cannot be used. ShowData warns once, puts the
    // focus back on the pattern through FocusPattern and keeps the old rows and their count.
    logic.SetPattern(u"a[b", 0);
    logic.ShowData();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"cmdLimit", u"cmdStep"}));
    EXPECT_EQ(logic.CountText(), u"2 listed");
    EXPECT_EQ(focused, 1);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, L::kInvalidPattern);
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
}

TEST_F(ThingListTest, BoxesKeepOneTickedPerGroupAndFilterLocalsAndParameters) {
    logic.Display(0);
    // SetBox refills the list by itself, so this test needs no ShowData. The count is taken after
    // Display to leave out its own refresh.
    const int before = logic.Refreshes();
    logic.SetBox(L::Live, false);
    logic.SetBox(L::Dead, false);  // the last of its group: Live comes back, refreshing once
    EXPECT_TRUE(logic.State(L::Live).Ticked);
    EXPECT_EQ(logic.Refreshes(), before + 2);
    logic.SetBox(L::Dead, true);

    logic.SetBox(L::Local, false);  // Params without Local: parameters only
    EXPECT_TRUE(Has(u"cmdArg"));
    EXPECT_TRUE(Has(u"by"));
    EXPECT_FALSE(Has(u"cmdLocal"));
    EXPECT_FALSE(Has(u"cmdStep"));
    logic.SetBox(L::Local, true);
    // Locals and parameters cannot be seen from outside the project, so with the exposed
    // definitions alone their boxes are disabled and their rows go, although Local has just been
    // ticked again.
    logic.SetBox(L::Internal, false);
    EXPECT_FALSE(logic.State(L::Local).Enabled);
    EXPECT_FALSE(logic.State(L::Params).Enabled);
    EXPECT_FALSE(Has(u"cmdArg"));
    EXPECT_FALSE(Has(u"cmdLocal"));
    EXPECT_TRUE(Has(u"Caption"));  // exposed through the public class
    EXPECT_FALSE(Has(u"cmdCount"));

    // Here last is the box unticked at the end and ticked is the one that must come back in its
    // place.
    const struct {
        L::Box last, ticked;
    } groups[] = {{L::Global, L::ModuleLevel}, {L::Consts, L::Variables}, {L::Params, L::Consts}};
    for (const auto& g : groups) {
        // A new object for each case, because the boxes changed above or in an earlier case would
        // decide which box is the last one ticked.
        L fresh;
        fresh.Display(0);
        // Unticks the other boxes that share a triple of enumerators with the last one or lie on
        // its side of Consts. With Global as the last, ModuleLevel and Local go first; unticking
        // Global would then empty the group, so ModuleLevel is ticked again.
        for (L::Box b : {L::Global, L::ModuleLevel, L::Local, L::Consts, L::Variables, L::Params})
            if (b != g.last && (b / 3 == g.last / 3 || (b >= L::Consts) == (g.last >= L::Consts)))
                fresh.SetBox(b, false);
        fresh.SetBox(g.last, false);
        EXPECT_TRUE(fresh.State(g.ticked).Ticked) << g.last;
    }
}

// Display takes the style: 1 lists procedures, 2 data types and 3 modules, while the other tests
// use 0 for variables, constants and parameters.
TEST_F(ThingListTest, StylesFillWithTheirTagsAndCommandsPassNumbersAndKinds) {
    logic.Display(1);
    EXPECT_FALSE(logic.State(L::Local).Visible);
    EXPECT_TRUE(Has(u"CmdRun"));
    EXPECT_TRUE(Has(u"Grow"));
    logic.SetBox(L::Dead, false);
    EXPECT_FALSE(Has(u"DeadHelper"));
    logic.SetBox(L::Dead, true);
    logic.SetBox(L::Internal, false);  // exposed only: the public class's public members
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Grow"}));
    logic.Select(0);
    logic.ViewDeclaration();
    ASSERT_EQ(events.size(), 1u);
    // The first value tells the receiver what kind of number follows: 3 goes with a procedure
    // here, and 4 with a data type below.
    EXPECT_EQ(events[0].first, 3);
    EXPECT_EQ(events[0].second, logic.SelectedNumber());

    L types;
    types.Show = logic.Show;
    types.Display(2);
    ASSERT_EQ(types.Rows().size(), 2u);
    // Enumerations and types of this project carry their number negated as the tag, and the
    // command turns it back: a row with tag -7 would send {4, 7}.
    for (const ThingRow& row : types.Rows()) EXPECT_LT(row.Tag, 0);
    EXPECT_EQ(types.Rows()[0].Texts[1], u"Enum");
    EXPECT_EQ(types.Rows()[1].Texts[1], u"Type");
    types.Select(1);
    types.ViewDeclaration();
    EXPECT_EQ(events.back(), (std::pair<int32_t, int32_t>{4, -types.Rows()[1].Tag}));

    L modules;
    modules.Display(3);
    // A box without meaning for the style is hidden but keeps its tick, so hiding it does not
    // count as leaving its group empty.
    EXPECT_FALSE(modules.State(L::Global).Visible);
    EXPECT_TRUE(modules.State(L::Global).Ticked);
    EXPECT_TRUE(modules.State(L::Exposed).Visible);
    EXPECT_EQ(modules.Rows().size(), 2u);
    modules.SetBox(L::Binaries, true);
    EXPECT_GT(modules.Rows().size(), 2u);  // the type library's modules
}

TEST_F(ThingListTest, ReportAndCopyFollowTheListOrder) {
    logic.Display(0);
    // Of the six names starting with cmd, this leaves out the parameter cmdArg and the locals
    // cmdLocal and cmdStep. What remains is cmdCount, cmdLimit and cmdUnused, the "3 listed" of
    // the report.
    logic.SetBox(L::Local, false);
    logic.SetBox(L::Params, false);
    logic.SetPattern(u"cmd", 0);
    logic.ShowData();
    // The list starts sorted by name, so choosing column 0 again turns the order round. A
    // different column starts ascending, which is why the detour over column 1 brings the names
    // back in ascending order.
    logic.SortByColumn(0);
    EXPECT_FALSE(logic.SortAscending());
    logic.SortByColumn(1);
    EXPECT_TRUE(logic.SortAscending());
    logic.SortByColumn(0);
    logic.Report();
    // Keeps the calls that carry text or style and leaves out other device calls, so the checks do
    // not depend on the page layout.
    std::vector<std::string> lines;
    for (const std::string& call : calls)
        if (call.starts_with("Title(") || call.starts_with("PrintLine(") || call.starts_with("TablePrint") ||
            call.starts_with("Bold(") || call.starts_with("Italics("))
            lines.push_back(call);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Title(Variables, constants and parameters|)");
    const std::string joined = [&] {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }();
    EXPECT_NE(joined.find("PrintLine(Scope: Global and module-level)"), std::string::npos) << joined;
    EXPECT_NE(joined.find("PrintLine(Live and dead definitions)"), std::string::npos);
    // The report writes the implied star out: the pattern was entered as "cmd".
    EXPECT_NE(joined.find("PrintLine(Name: cmd*)"), std::string::npos);
    EXPECT_NE(joined.find("PrintLine(Sorted by column 'Name')"), std::string::npos);
    EXPECT_NE(joined.find("PrintLine(3 listed)"), std::string::npos);
    EXPECT_LT(joined.find("cmdCount"), joined.find("cmdLimit"));
    const std::u16string copy = logic.CopyText();
    // The copied text is tab-separated with a heading line, and its last line ends in a line break
    // too.
    EXPECT_TRUE(copy.starts_with(u"Name\tType\tLocation\tDead\tDeclaration\r\n"));
    EXPECT_TRUE(copy.ends_with(u"\r\n"));

    logic.SetPattern(u"zzz", 0);
    logic.ShowData();
    EXPECT_FALSE(logic.RowButtonsEnabled());
    // Without this the search below would also go through the calls of the first report.
    calls.clear();
    logic.Report();
    bool zero = false;
    for (const std::string& call : calls) zero = zero || call == "PrintLine(0 listed)";
    EXPECT_TRUE(zero);
}

TEST_F(ThingListTest, BeforePhaseTwoEveryElementIsListedAndLivenessIsDisabled) {
    // Sets back the phase number alone; the results of the full analysis stay, so DeadHelper is
    // still known to be dead when phase 2 returns.
    AnalysisState().AnalysisPhase = 1;
    logic.Display(1);
    EXPECT_FALSE(logic.State(L::Live).Enabled);
    // The tick is stored but has no effect on the rows yet. The ShowData after the change to phase
    // 2 applies it without another SetBox.
    logic.SetBox(L::Dead, false);
    EXPECT_TRUE(Has(u"DeadHelper"));
    logic.Select(0);
    EXPECT_FALSE(logic.XrefEnabled());
    AnalysisState().AnalysisPhase = 2;
    logic.ShowData();
    EXPECT_TRUE(logic.State(L::Live).Enabled);
    EXPECT_FALSE(Has(u"DeadHelper"));
}

TEST_F(ThingListTest, TheWindowCascadesFromTheMainWindowAndRefreshesFromItsBoxes) {
    testing_qt::App();
    QWidget main;
    main.setGeometry(50, 200, 400, 380);  // inside the 800 x 600 offscreen screen
    ThingList window(&main);
    window.Display(1);
    const QRect frame = main.frameGeometry();
    // The offset grows by 20 with the style: 40 for style 1 here and 60 for style 2 in the next
    // test. A main window whose frame starts at 50 puts this window at 90.
    EXPECT_EQ(window.x(), frame.left() + 40);
    EXPECT_EQ(window.y() + window.height(), frame.bottom() - 40);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Procedures"));
    EXPECT_TRUE(window.BoxOf(ThingListLogic::Local)->isHidden());
    EXPECT_EQ(window.List()->model()->rowCount(), static_cast<int>(window.Logic().Rows().size()));
    EXPECT_EQ(window.ListCount()->text().toStdU16String(), window.Logic().CountText());
    QSignalSpy procs(&window, &ThingList::ShowProc);
    window.Criterium()->setText(QStringLiteral("grow"));
    // The window's own ShowData hands the text of the field to the logic, and "grow" finds Grow in
    // spite of its case.
    window.ShowData();
    EXPECT_EQ(window.List()->model()->rowCount(), 1);
    // No Select comes before this: after the refill the single row is already the one the command
    // acts on. The window passes the logic's Show on as its ShowProc signal.
    window.Logic().ViewDeclaration();
    ASSERT_EQ(procs.count(), 1);
    window.BoxOf(ThingListLogic::Internal)->click();
    EXPECT_FALSE(window.Logic().State(ThingListLogic::Internal).Ticked);
}

// Closing keeps each style's own placement; the popup opens only on a selected row, with its
// references item as the button has it.
TEST_F(ThingListTest, EachStyleKeepsItsPlacementAndThePopupFollowsTheSelection) {
    testing_qt::App();
    QWidget main;
    main.setGeometry(50, 200, 400, 380);
    {
        // The inner block closes and destroys this window before the next ones are displayed, so
        // they can get its geometry from the stored placement alone.
        ThingList window(&main);
        window.Display(1);
        window.setGeometry(120, 90, 500, 300);
        window.close();
    }
    ThingList again(&main), other(&main);
    again.Display(1);
    EXPECT_EQ(again.geometry(), QRect(120, 90, 500, 300));
    other.Display(2);  // no stored placement: the cascade
    EXPECT_EQ(other.x(), main.frameGeometry().left() + 60);

    // No name matches, so there is no selected row and the popup must stay closed.
    again.Criterium()->setText(QStringLiteral("zzz"));
    again.ShowData();
    again.ShowPopup(true);
    EXPECT_FALSE(again.Popup()->isVisible());
    again.Criterium()->clear();
    again.ShowData();
    ASSERT_FALSE(again.Logic().Rows().empty());
    // Selects through the view, as a user would, so that the logic has to follow the tree's
    // current row.
    again.List()->setCurrentIndex(again.List()->model()->index(0, 0));
    again.ShowPopup(true);
    EXPECT_TRUE(again.Popup()->isVisible());
    EXPECT_EQ(again.Popup()->defaultAction()->text(), QStringLiteral("&Declaration"));
    EXPECT_EQ(again.Popup()->actions()[1]->isEnabled(), again.Logic().XrefEnabled());
    again.Popup()->hide();
    EXPECT_EQ(again.Button(0)->objectName(), QStringLiteral("hbBrowse"));
}

// A VB.NET structure is a data type with its module's number as a positive tag, beside the
// enumeration's.
TEST_F(ThingListTest, DataTypesOfAVbNetProjectHoldItsStructure) {
    // SetUp has already analysed the VB6 project; its results have to go before the second project
    // is loaded.
    AnalysisState() = AnalysisStateRecord();
    ScriptedPrompts quiet;
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                "/windows/tools/tests/fixtures/thingsnet/Points.vbproj"),
                                       false, host),
              AnalysisStartResult::Completed);
    logic.Display(2);
    ASSERT_TRUE(Has(u"GridPoint")) << ToUtf8(Names().empty() ? u"" : Names()[0]);
    for (const ThingRow& row : logic.Rows())
        if (row.Texts[0] == u"GridPoint") {
            EXPECT_GT(row.Tag, 0);
            // The row is a reference into the vector, so its distance from the first element is
            // its index. A copy in the loop would break this.
            logic.Select(static_cast<int32_t>(&row - logic.Rows().data()));
        }
    logic.ViewDeclaration();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().second, logic.SelectedNumber());
}

}  // namespace
}  // namespace codrovan
