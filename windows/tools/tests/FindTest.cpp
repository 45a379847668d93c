// The Find window's searches, hit texts, stepping, report and long-search behaviour on the real
// analysis of the Finder project beside these tests, and the window itself offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Symbols.h"
#include "windows/tools/FindLogic.h"
#include "windows/tools/ui/Find.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// What the search asked of its window.
class RecordingView final : public FindView {
  public:
    void FindCaption(std::u16string_view caption) override { captions.emplace_back(caption); }
    void GaugeVisible(bool visible) override { gauge.push_back(visible); }
    bool IsVisible() const override { return visible; }
    // Marks the view visible as a real window would be, so that a later IsVisible sees it. A test
    // that wants a second showing has to clear the flag itself.
    void ShowWindow() override {
        visible = true;
        ++shown;
    }
    // Only counts the request. The logic lives on, and the tests can still question it afterwards.
    void Unload() override { ++unloads; }
    std::vector<std::u16string> captions;
    std::vector<bool> gauge;
    bool visible = false;
    int shown = 0, unloads = 0;
};

// One request to show a hit in the browser. The defaulted comparison lets a test compare whole
// lists of requests.
struct Shown {
    int32_t nr, viewType, lineNr;
    bool highlight;
    bool operator==(const Shown&) const = default;
};

// Joins the search logic to a recording view, a recording report device and a list of browser
// requests. A test first calls AnalyzeFinder or Analyze to fill the tables, then drives the logic
// and compares what was recorded.
class FindTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Reports to the display device end up as text lines in calls instead of in a window.
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        Symbols::InitSymbols(1252);
        logic.ShowInBrowser = [this](int32_t nr, int32_t viewType, int32_t lineNr, bool highlight) {
            shown.push_back({nr, viewType, lineNr, highlight});
        };
    }
    void TearDown() override {
        // The analysis state is global, so it is reset to a fresh record before the next test. The
        // symbols are likewise initialised again, without the 1252 of SetUp.
        AnalysisState() = AnalysisStateRecord();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    void Analyze(const std::string& path) {
        ScriptedPrompts quiet;
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        // A failed ASSERT returns only from this function; the calling test goes on.
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(path), false, host), AnalysisStartResult::Completed);
        // Drops what the analysis itself sent to the device, so that a test sees only the output
        // of its own report.
        calls.clear();
    }
    void AnalyzeFinder() {
        Analyze(std::string(CODROVAN_SOURCE_ROOT) + "/windows/tools/tests/fixtures/find/Finder.vbp");
    }
    std::vector<std::u16string> Results() const {
        std::vector<std::u16string> out;
        for (const FindRow& row : logic.Rows()) out.push_back(row.Result);
        return out;
    }
    // Reads the result records, not the rows: the "Not found" line is a row without a hit behind
    // it.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> out;
        for (const FindResult& record : logic.Results()) out.push_back(record.Kind);
        return out;
    }
    // Procedures are numbered from 1, which leaves 0 free for "no such name". The comparison is
    // exact, including case, and the first match wins.
    int32_t ProcNr(std::u16string_view name) const {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name) return p;
        return 0;
    }

    // Must stay above logic, which receives its address: members are initialised in the order of
    // their declaration.
    RecordingView view;
    FindLogic logic{&view};
    std::vector<Shown> shown;
    std::vector<std::string> calls;
};

TEST_F(FindTest, NameSearchesListModuleLevelBeforeLocalAndMembersAfterTheirEnum) {
    AnalyzeFinder();
    // A name must begin with the text: "form" finds Form_Load and FormatX but not MyForm. With the
    // leading asterisk below, MyForm is found too.
    logic.FindClicked(0, u"form");
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"Form_Load", u"FormatX"}));
    EXPECT_EQ(logic.Rows()[0].Location, u"Finder 19");
    logic.FindClicked(0, u"*form");
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"Form_Load", u"FormatX", u"MyForm"}));
    // The blanks around the text are dropped and case does not matter. Kind 1 is a module-level
    // hit and kind 2 a local one; the argument formArg counts as local.
    logic.FindClicked(1, u" form ");
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"formCounter As Long", u"formLocal As Integer",
                                                      u"formArg As String"}));
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(logic.Rows()[0].Location, u"Finder.(declarations) 3");
    EXPECT_EQ(logic.Rows()[1].Location, u"Finder.Form_Load 20");
    logic.FindClicked(2, u"FORM");
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"formMax = 10", u"formLocalConst = 3"}));
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{1, 2}));
    // The enum gets kind 3 and its members kind 4. All three names begin with "col", and the
    // members follow their enum.
    logic.FindClicked(3, u"col");
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"Enum Colours", u"colRed", u"colGreen = 5"}));
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{3, 4, 4}));
}

TEST_F(FindTest, CodeSearchesTellCodeStringsAndCommentsApart) {
    AnalyzeFinder();
    const std::u16string code = u"Private «zebra»Count As Long", literal = u"s = \"«zebra»\"",
                         comment = u"' a «zebra» in a comment", use = u"«zebra»Count = formLocal + Len(s)";
    // Option 4 searches code without strings, 5 code with strings, 6 comments only and 7
    // everything. The hits come in the order of the source, so with option 5 the string stands
    // between the declaration and the later use.
    const struct {
        int32_t kind;
        std::vector<std::u16string> results;
    } cases[] = {
        {4, {code, use}},
        {5, {code, literal, use}},
        {6, {comment}},
        {7, {code, literal, comment, use}},
    };
    for (const auto& c : cases) {
        logic.FindClicked(c.kind, u"zebra");
        EXPECT_EQ(Results(), c.results) << c.kind;
        // The button must read "Find" again after each search, which shows that the search has
        // ended.
        EXPECT_EQ(view.captions.back(), u"Find") << c.kind;
    }
    // A search without hits leaves one explaining row. Its tag of 0, the disabled list and HasHits
    // keep it from being taken for a hit.
    logic.FindClicked(6, u"nowhere");
    ASSERT_EQ(logic.Rows().size(), 1u);
    EXPECT_EQ(logic.Rows()[0].Location, u"Not found");
    EXPECT_EQ(logic.Rows()[0].Tag, 0);
    EXPECT_FALSE(logic.ListEnabled());
    EXPECT_FALSE(logic.HasHits());
    // A blank text empties the list and says nothing.
    logic.FindClicked(4, u"   ");
    EXPECT_TRUE(logic.Rows().empty());
}

TEST_F(FindTest, HitsAreShownAtTheirPhysicalLine) {
    AnalyzeFinder();
    logic.FindClicked(4, u"quokka");
    ASSERT_EQ(Results(), (std::vector<std::u16string>{u"Dim «quokka» As Long", u"total = 1 + «quokka» + 2"}));
    const int32_t formatX = ProcNr(u"FormatX");
    // The statement begins on line 30 of the code; the hit is on its second line.
    EXPECT_EQ(logic.Results()[1].LineNr, 31);
    EXPECT_EQ(logic.Rows()[1].Location, u"Finder.FormatX 31");
    logic.Select(1);
    logic.ShowSelectedResult();
    logic.FindClicked(0, u"formatx");
    logic.Select(0);
    logic.ShowSelectedResult();
    EXPECT_EQ(shown, (std::vector<Shown>{{formatX, 3, 31 - Procs()[formatX].FirstLine + 1, true},
                                         {formatX, 3, 1, false}}));
    // A member of the referenced type library has no line: its module alone, shown as a whole.
    shown.clear();
    logic.FindClicked(0, u"weigh");
    ASSERT_FALSE(logic.Results().empty());
    // The name may be found more than once, so each row is checked. A location without a blank is
    // one without a line number.
    for (size_t r = 0; r < logic.Rows().size(); ++r) {
        EXPECT_EQ(logic.Results()[r].LineNr, 0);
        EXPECT_EQ(logic.Rows()[r].Location.find(u' '), std::u16string::npos)
            << ToUtf8(logic.Rows()[r].Location);
        EXPECT_EQ(logic.Rows()[r].Result, u"Weigh") << ToUtf8(logic.Rows()[r].Result);
    }
    logic.Select(0);
    logic.ShowSelectedResult();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lineNr, 0);
    EXPECT_TRUE(shown[0].highlight == false);
}

TEST_F(FindTest, HitTextsQuoteTheMatchCutLongLinesAndJoinContinuedOnes) {
    Symbols::InitSymbols(1252);
    // The offset counts the physical lines between the start of the statement and the match:
    // quokka stands on the second line of its statement, hence 1. A pattern that does not match
    // gives the line without marks and offset 0.
    const struct {
        std::u16string line, text, shown;
        int32_t offset;
    } cases[] = {
        {u"  x = Zebra + 1", u"zebra", u"x = «Zebra» + 1", 0},
        {u"total = 1 +\r\n        quokka +\r\n        2", u"quokka", u"total = 1 + «quokka» + 2", 1},
        {u"FormatX = formArg & \"a rather long text that pushes the name right\" & CStr(platypus + total)",
         u"platypus", u"\u2026pushes the name right\" & CStr(«platypus» + total)", 0},
        {u"a = b", u"*q*", u"a = b", 0},
        {u"x = f(1) + f.y", u"f.y", u"x = f(1) + «f.y»", 0},
    };
    for (const auto& c : cases) {
        // Starts at -1, which no case expects, so a call that leaves the offset unset is noticed.
        int32_t offset = -1;
        EXPECT_EQ(FindLogic::HitText(c.line, c.text, offset), c.shown) << ToUtf8(c.line);
        EXPECT_EQ(offset, c.offset) << ToUtf8(c.line);
    }
    // A question mark becomes a dot, an asterisk the shortest run of any characters, # a digit and
    // [!x] a negated class. The other special characters are escaped and stand for themselves.
    EXPECT_EQ(FindLogic::WildcardToRegExpr(u"a(b)+c.$^{}|#[!x]?*\\"),
              u"a\\(b\\)\\+c\\.\\$\\^\\{\\}\\|\\d[^x]..*?\\\\");
    // A doubled quote belongs to the string and does not end it, so "x""y" is masked as one
    // string. A string left open at the end of the line is masked as well and gets a closing
    // quote.
    EXPECT_EQ(FindLogic::MaskStrings(u"a = \"x\"\"y\" & b & \"z"), u"a = \"...\" & b & \"...\"");
}

class FindClockTest : public FindTest {
  protected:
    // A project of 40 modules of 100 lines, each with a hit.
    void AnalyzeGenerated() {
        const fs::path dir = fs::path(testing::TestTempPath("Big"));
        fs::create_directories(dir);
        std::ofstream vbp(dir / "Big.vbp", std::ios::binary);
        vbp << "Type=Exe\r\n";
        for (int m = 1; m <= 40; ++m) {
            vbp << "Module=M" << m << "; M" << m << ".bas\r\n";
            std::ofstream bas(dir / ("M" + std::to_string(m) + ".bas"), std::ios::binary);
            bas << "Attribute VB_Name = \"M" << m << "\"\r\nOption Explicit\r\n\r\nPublic Sub P" << m
                << "()\r\n";
            // Each of the 40 modules holds 96 of these lines, so a complete search would give 40 *
            // 96 = 3840 hits. The tests of an interrupted search compare with this number.
            for (int l = 0; l < 96; ++l) bas << "    Debug.Print \"needle\" & " << l << "\r\n";
            bas << "End Sub\r\n";
        }
        vbp << "Name=\"Big\"\r\n";
        // The stream has to be closed before the analysis reads the project. Each module file is
        // closed at the end of its pass through the loop.
        vbp.close();
        Analyze((dir / "Big.vbp").string());
        // One second per reading of the clock.
        logic.Clock = [this] { return double(reads++); };
    }
    // Counts the readings and serves as the time itself: the first reading gives 0, the second 1,
    // and so on.
    int reads = 0;
};

// Runs a search that begins to yield, then clicks the button from inside the fifth yield. The
// second FindClicked must stop the running search, not start another one.
TEST_F(FindClockTest, AfterThreeSecondsTheSearchYieldsAndStops) {
    AnalyzeGenerated();
    int yields = 0;
    ScopedYieldHook hook([&] {
        EXPECT_EQ(view.captions.back(), u"Stop");
        if (++yields == 5) logic.FindClicked(5, u"needle");  // the Stop button
        return false;
    });
    logic.FindClicked(5, u"needle");
    EXPECT_EQ(yields, 5);
    // The readings are 0, 1, 2 and 3, so the third check is the first to see three seconds gone.
    EXPECT_EQ(reads, 4);  // the start and three checks; not read again once it yields
    // A nested search would have added a second "Stop" and "Find" to the captions.
    EXPECT_EQ(view.captions, (std::vector<std::u16string>{u"Stop", u"Find"}));
    EXPECT_EQ(view.gauge, (std::vector<bool>{true, false}));
    EXPECT_FALSE(logic.Searching());
    EXPECT_GT(logic.Rows().size(), 0u);
    // Fewer than all hits, but more than none: the hits found before the stop are kept.
    EXPECT_LT(logic.Rows().size(), 40u * 96u);
    EXPECT_EQ(view.unloads, 0);
}

TEST_F(FindClockTest, ACloseRequestDuringTheSearchBecomesStopAndUnload) {
    AnalyzeGenerated();
    ScopedYieldHook hook([&] {
        // While the search is on the stack the window may not go away, so closing is refused and
        // only noted.
        EXPECT_EQ(logic.CloseRequest(true), FindLogic::Close::Refuse);
        return false;
    });
    logic.FindClicked(7, u"needle");
    // The unload follows once the search has ended, and just once, however many yields asked for
    // it.
    EXPECT_EQ(view.unloads, 1);
    EXPECT_LT(logic.Rows().size(), 40u * 96u);
    // With no search running the argument decides: true only hides the window, false unloads it.
    EXPECT_EQ(logic.CloseRequest(true), FindLogic::Close::Hide);
    EXPECT_EQ(logic.CloseRequest(false), FindLogic::Close::Unload);
}

TEST_F(FindClockTest, ClosingTheAnalysisDuringAYieldEndsTheLoopWithoutReadingTheTables) {
    AnalyzeGenerated();
    int yields = 0;
    ScopedYieldHook hook([&] {
        ++yields;
        // The main window unloads its tool windows, then empties the tables.
        EXPECT_EQ(logic.CloseRequest(false), FindLogic::Close::Refuse);
        // Empties the tables while the search loop is still waiting in its yield. The loop must
        // leave without looking at them again, since its positions no longer refer to anything.
        ANALYSIS2::ClearMemory();
        return false;
    });
    logic.FindClicked(7, u"needle");
    // A second yield would mean that the search had gone on after the close request.
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(view.unloads, 1);
    // The hits found so far are dropped too, because they point into the emptied tables.
    EXPECT_TRUE(logic.Results().empty());
    EXPECT_EQ(view.captions.back(), u"Find");
}

TEST_F(FindTest, AnUnclosedBracketReportsErrorNinetyThreeWithThePattern) {
    AnalyzeFinder();
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    // The message shows the pattern actually used: a code search puts an asterisk on both sides,
    // while the name search below adds one only at the end.
    logic.FindClicked(4, u"a[b");
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Error #93 in FindText: Invalid pattern string *a[b*",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // After the error the search still finishes in the usual way, with a "Not found" row and the
    // button back to "Find".
    EXPECT_EQ(logic.Rows()[0].Location, u"Not found");
    EXPECT_EQ(view.captions.back(), u"Find");
    prompts.Answer(MsgBoxResult::vbOK);
    logic.FindClicked(0, u"a[b");
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Error #93 in FindText: Invalid pattern string a[b*",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(FindTest, FindAgainStepsAndWrapsTheReportFollowsTheListAndColumnsSortAsText) {
    AnalyzeFinder();
    // With nothing searched yet, stepping only brings up the window and sends nothing to the
    // browser.
    logic.FindAgain();
    EXPECT_EQ(view.shown, 1);
    EXPECT_TRUE(shown.empty());
    logic.FindClicked(0, u"*form");
    // Hidden by hand, so that the next step has to show the window again.
    view.visible = false;
    logic.FindAgain();
    EXPECT_EQ(view.shown, 2);
    EXPECT_EQ(logic.Selected(), 0);
    logic.FindAgain();
    logic.FindAgain();
    EXPECT_EQ(logic.Selected(), 2);
    // Three hits were stepped through as 0, 1 and 2; the fourth step wraps to 0, so the first and
    // last requests name the same procedure.
    logic.FindAgain();
    EXPECT_EQ(logic.Selected(), 0);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].nr, ProcNr(u"Form_Load"));
    EXPECT_EQ(shown[3].nr, ProcNr(u"Form_Load"));

    logic.FindClicked(0, u"form");
    logic.Report();
    std::vector<std::string> lines;
    for (const std::string& call : calls)
        if (call.starts_with("Title(") || call.starts_with("PrintLine(")) lines.push_back(call);
    // Only the beginning of the report is compared: the three heading lines, a blank one, and the
    // hits with location, text and a blank line each. The minimum keeps a shorter report from
    // being padded with empty entries.
    lines.resize(std::min<size_t>(lines.size(), 10));
    EXPECT_EQ(lines, (std::vector<std::string>{"Title(Find results|)", "PrintLine(Find: Procedure)",
                                               "PrintLine(Criteria: form)", "PrintLine()",
                                               "PrintLine(Finder 19)", "PrintLine(Form_Load)", "PrintLine()",
                                               "PrintLine(Finder 27)", "PrintLine(FormatX)", "PrintLine()"}));

    logic.FindClicked(1, u"form");
    EXPECT_EQ(logic.SortKey(), 0);
    EXPECT_FALSE(logic.Sorted());
    // Column 0 is already the sort key with ascending order, so choosing it turns the order round.
    // Column 1 is a new key and starts ascending.
    logic.SortByColumn(0);
    EXPECT_FALSE(logic.SortAscending());
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"formLocal As Integer", u"formArg As String",
                                                      u"formCounter As Long"}));
    logic.SortByColumn(1);
    EXPECT_TRUE(logic.SortAscending());
    EXPECT_EQ(Results(), (std::vector<std::u16string>{u"formArg As String", u"formCounter As Long",
                                                      u"formLocal As Integer"}));
}

TEST_F(FindTest, TheWindowSearchesStepsWithF3CopiesAndHidesOnClose) {
    testing_qt::App();
    AnalyzeFinder();
    // The window is a single shared instance, so the test has to unload it at the end.
    auto* window = &Find::Instance(nullptr);
    QSignalSpy spy(window, &Find::ShowInBrowser);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Find"));
    EXPECT_TRUE(window->Option(7)->isChecked());
    EXPECT_EQ(window->FindButton()->text(), QStringLiteral("Fin&d"));
    EXPECT_FALSE(window->ShowButton()->isEnabled());
    window->show();
    window->TextBox()->setText(QStringLiteral("form"));
    window->Option(0)->setChecked(true);
    // Enter in "Find what" searches, as Enter on the default button of a dialog would.
    QTest::keyClick(window->TextBox(), Qt::Key_Return);
    ASSERT_EQ(window->Results()->model()->rowCount(), 2);
    // The button repeats the search started with Enter. The row count stays at 2 because a new
    // search replaces the list.
    window->FindButton()->click();
    ASSERT_EQ(window->Results()->model()->rowCount(), 2);
    EXPECT_TRUE(window->ShowButton()->isEnabled());
    QTest::keyClick(window, Qt::Key_F3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 1);
    EXPECT_FALSE(spy.at(0).at(3).toBool());
    // The keys must reach the list, whose copy takes all rows with a heading line, tabs between
    // the columns and no line break at the end.
    window->Results()->setFocus();
    QTest::keyClick(window->Results(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              std::string("Location\tResult\r\nFinder 19\tForm_Load\r\nFinder 27\tFormatX"));
    window->Results()->header()->sectionClicked(1);
    EXPECT_EQ(window->Results()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The close box hides the window and keeps the hits for F3.
    QCloseEvent close;
    QApplication::sendEvent(window, &close);
    // Sending the event only runs the window's handler. The test hides the window itself, so that
    // FindAgain has to bring it back with the old hits.
    window->hide();
    window->FindAgain();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(spy.count(), 2);
    Find::UnloadWindow();
    EXPECT_EQ(Find::Loaded(), nullptr);
    // Loaded already returns null here; the window object itself is freed only when the deferred
    // deletion is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace codrovan
