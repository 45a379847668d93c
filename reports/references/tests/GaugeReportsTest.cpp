// The references reports and the cross-reference report on tables built by hand, written through
// the real report facade to a recording device; the stop of the progress window by a scripted
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "reports/references/GaugeReports.h"
#include "tables/ReferencesOpener.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScopedPrinting.h"
#include "toolkit/logic/GaugeForms.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The source line of every reference: "line N of file F".
class LineServices : public testing::FakeViewServices {
  public:
    // The blanks on both sides show what a report does with the text: declaration lines print it
    // untouched, while reference lines print it trimmed behind an indent of two.
    std::u16string GetLogicalLineAt(int32_t fileNr, int32_t lineNr) override {
        return u"   line " + U16(std::to_string(lineNr)) + u" of file " + U16(std::to_string(fileNr)) + u"  ";
    }
};

// A progress window that starts the work when shown and presses Cancel at the yield given.
class ScriptedWindow : public GaugeFormWindow {
  public:
    explicit ScriptedWindow(GaugeFormLogic& logic) : logic_(logic) {}
    // The work runs inside this call, as it would under a modal window, so by the time ShowModal
    // returns the report has finished or been stopped.
    void ShowModal() override {
        shown = true;
        logic_.Activated();
    }
    void Close() override { closed = true; }
    bool IsShown() const override { return shown && !closed; }
    void SetTitle(const std::u16string&) override {}
    std::u16string Title() const override { return u"Please wait..."; }
    void EnableCancel(bool) override {}
    void ClearBar() override {}
    void FillBar(double) override {}
    void Yield() override {
        // The count goes up before the comparison, so the first yield is number 1 and a cancelAt
        // of 0 never matches.
        if (++yields == cancelAt) logic_.Cancel();
    }
    bool shown = false, closed = false;
    int yields = 0;
    int cancelAt = 0;

  private:
    GaugeFormLogic& logic_;
};

// Looks up the first state that counts as dead instead of naming a number, so the fixture follows
// the numbering of the states. A result of 0 means that none was found.
int32_t DeadState() {
    for (int32_t s = 1; s <= DeadCode::kMaxLivenessState; ++s)
        if (DeadCode::IsDead(s, false)) return s;
    return 0;
}

// One project with two modules: modA holds three procedures, a variable, a constant and a type,
// and modEmpty has nothing but its declarations section. The references are left to each test,
// which enters them with Ref before it runs a report.
class GaugeReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        // The analysis state is global, so it is reset both here and in TearDown; otherwise the
        // phase set below would leak into other tests.
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        proj = tables.Project(u"App", u"/src/App.vbp");
        fileA = tables.File(u"/src/modA.bas", FileKind::Module, proj);
        modA = tables.Module(u"modA", fileA);
        tables.Declarations(modA);
        main = testing::TableBuilder::Proc(modA, u"Main",
                                           {.modifiers = u"B", .declText = u"()", .line = 3, .lastLine = 6});
        // Main, Work and Lonely are added in this order, which is not alphabetical, so the order
        // of the printed headings shows that the report sorts by name.
        work = testing::TableBuilder::Proc(
            modA, u"Work", {.modifiers = u"P", .declText = u"(n As Long)", .line = 8, .lastLine = 14});
        lonely = testing::TableBuilder::Proc(
            modA, u"Lonely", {.modifiers = u"P", .declText = u"()", .line = 16, .lastLine = 18});
        count = tables.Ident(modA, u"Count", u"D", u"Long");
        limit = tables.Ident(modA, u"Limit", u"B", u"Long", true, u"10");
        fileE = tables.File(u"/src/modEmpty.bas", FileKind::Module, proj);
        modE = tables.Module(u"modEmpty", fileE);
        tables.Declarations(modE);
        rec = tables.Struct(u"Point", StructKind::Type, 2, fileA, modA);
        // Comes after both modules and their procedures have been entered, since the list is built
        // from what the tables hold at this moment.
        tables.BuildLogModules();
        Procs()[lonely].Dead = DeadState();
        Procs()[main].Callees = {work};
        // Work calls itself, so it is found among its own callees and callers. The procedure
        // report has to leave that recursion out.
        Procs()[work].Callees = {work};
        Procs()[work].Callers = {main, work};
        Procs()[work].CallersCached = true;
        // The count is set by hand and has to agree with the two callers listed above.
        Procs()[work].CallerCount = 2;
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // Appends one entry whose source is in modA. Entries are numbered from 1 in the order of these
    // calls, and both kinds are narrowed to eight bits as the record stores them.
    void Ref(int32_t kind, int32_t proc, int32_t line, TargetKind targetKind, int32_t target) {
        XRefs().Append({static_cast<int8_t>(kind), static_cast<int8_t>(targetKind),
                        static_cast<int16_t>(fileA), modA, proc, line, target, 0});
    }
    // The calls from the title on, without the device's own start and end.
    S Body() const {
        // Collects the calls between a Title and the next EndDoc and drops the title, style and
        // font size calls, which would only tie the expected lists to the layout. EndFile comes
        // before EndDoc and therefore stays in the result.
        S out;
        bool on = false;
        for (const std::string& c : calls) {
            if (c.starts_with("Title(")) on = true;
            if (c.starts_with("EndDoc")) on = false;
            if (on && !c.starts_with("Title(") && !c.starts_with("Style(") && !c.starts_with("FontSize"))
                out.push_back(c);
        }
        return out;
    }
    // Runs the report without a progress window, which is what the second argument asks for.
    void Run(int32_t kind) {
        GaugeReports reports;
        reports.Report(kind, true);
    }

    testing::TableBuilder tables;
    LineServices services;
    int32_t proj = 0, fileA = 0, modA = 0, main = 0, work = 0, lonely = 0, count = 0, limit = 0, fileE = 0,
            modE = 0, rec = 0;
};

// A window of the program's maker: its logic, shown by a scripted window.
struct ScriptedForm {
    // The window keeps a reference to the logic, so the logic has to be declared first: it is then
    // built before the window and destroyed after it.
    GaugeFormLogic logic;
    ScriptedWindow window{logic};
};

class GaugeReportsWindowTest : public GaugeReportsTest {
  protected:
    // Installs a maker whose windows press Cancel at the yield given (0: never).
    void MakeWindows(int cancelAt) {
        // Each report that wants a window gets a fresh form from this maker, and last keeps the
        // newest one alive so that a test can look at its window after the report is done.
        windows = std::make_unique<ScopedGaugeForms>([this, cancelAt] {
            auto form = std::make_shared<ScriptedForm>();
            form->window.cancelAt = cancelAt;
            form->logic.SetWindow(&form->window);
            last = form;
            // The pointer returned points at the logic but shares ownership of the whole form, so
            // the window cannot go away while the report still uses the logic.
            return std::shared_ptr<GaugeFormLogic>(form, &form->logic);
        });
    }
    void TearDown() override {
        // The maker captures this fixture, so it is dropped before the rest of the fixture is
        // taken down.
        windows.reset();
        GaugeReportsTest::TearDown();
    }
    std::unique_ptr<ScopedGaugeForms> windows;
    std::shared_ptr<ScriptedForm> last;
};

TEST_F(GaugeReportsTest, ProcedureReferencesLeaveOutRecursionAndKeepEmptyEntries) {
    // Of the three calls to Work only this one comes from another procedure, so it is the only one
    // expected under Work's heading.
    Ref(15, main, 4, TargetKind::Proc, work);
    Ref(15, work, 10, TargetKind::Proc, work);
    Ref(15, work, 12, TargetKind::Proc, work);
    Run(GaugeReports::kProcedureReferences);
    // Lonely has no referrer and is dead; Main has none; Work's own calls are no referrers; the
    // module of only a declarations section prints its heading and ruler.
    EXPECT_EQ(Body(), (S{"Heading(2|modA)",
                         "Heading(3|Lonely)",
                         "PrintLine(   line 16 of file 2  )",
                         "Color(128)",
                         "PrintLine(Dead)",
                         "Color",
                         "PrintLine()",
                         "Heading(3|Main)",
                         "PrintLine(   line 3 of file 2  )",
                         "PrintLine()",
                         "Heading(3|Work)",
                         "PrintLine(   line 8 of file 2  )",
                         "PrintLine()",
                         "Italics(1)",
                         "PrintLine(modA.Main:)",
                         "Italics(0)",
                         "PrintLine(  line 4 of file 2)",
                         "PrintLine()",
                         "Ruler",
                         "Heading(2|modEmpty)",
                         "Ruler",
                         "PrintLine()",
                         "PrintLine()",
                         "EndFile"}));
}

TEST_F(GaugeReportsTest, ConsecutiveReferencesOfOneReferrerShareItsName) {
    Ref(2, main, 4, TargetKind::Ident, count);
    Ref(1, main, 5, TargetKind::Ident, count);
    Ref(2, work, 9, TargetKind::Ident, count);
    Ref(2, main, 6, TargetKind::Ident, limit);
    Run(GaugeReports::kVariableReferences);
    const S body = Body();
    // Eleven calls reach from the module heading to the last reference of Count; what follows them
    // is not part of this test.
    EXPECT_EQ(S(body.begin(), body.begin() + 11),
              (S{"Heading(2|modA)", "Heading(3|Count As Long)", "Italics(1)", "PrintLine(modA.Main:)",
                 "Italics(0)", "PrintLine(  line 4 of file 2)", "PrintLine(  line 5 of file 2)", "Italics(1)",
                 "PrintLine(modA.Work:)", "Italics(0)", "PrintLine(  line 9 of file 2)"}));
    // The constant is not among the variables.
    EXPECT_EQ(std::count(body.begin(), body.end(), "PrintLine(  line 6 of file 2)"), 0);
    // Both reports record into the same list, and Body would return the two of them together
    // without this.
    calls.clear();
    Run(GaugeReports::kConstantReferences);
    const S constants = Body();
    EXPECT_EQ(std::count(constants.begin(), constants.end(), "PrintLine(  line 6 of file 2)"), 1);
}

// The two-letter results keep their order: kinds 4, 13 and 14 give WR, while kind 5 gives RW.
// Several kinds share the plain R.
TEST(GaugeReportsLetters, AccessLetterOfEveryKind) {
    const std::vector<std::pair<int32_t, std::string>> letters{
        {1, "W"}, {6, "W"},  {4, "WR"}, {13, "WR"}, {14, "WR"}, {5, "RW"}, {7, "I"},
        {9, "C"}, {10, "A"}, {29, "U"}, {30, "R"},  {31, "R"},  {2, "R"},  {3, "R"},
        {8, "R"}, {15, "R"}, {24, "R"}, {28, "R"},  {11, "R"},  {12, "R"}};
    for (const auto& [kind, letter] : letters)
        EXPECT_EQ(ToUtf8(GaugeReports::AccessLetter(kind)), letter) << kind;
}

// Covers the row layout of each table, the legend of the constants and the kinds 30 and 31, which
// both have to come out as reads.
TEST_F(GaugeReportsTest, CrossReferenceTablesLegendsAndHandleKinds) {
    Ref(15, main, 4, TargetKind::Proc, work);
    Ref(30, work, 11, TargetKind::Ident, count);
    Ref(31, work, 12, TargetKind::Ident, count);
    Ref(7, main, 5, TargetKind::Ident, count);
    Ref(2, main, 6, TargetKind::Ident, limit);
    Ref(2, main, 7, TargetKind::Struct, rec);
    Run(GaugeReports::kCrossReference);
    const S body = Body();
    auto has = [&](const std::string& line) {
        return std::find(body.begin(), body.end(), line) != body.end();
    };
    // A row holds the letter, the procedure, the line and the module, behind a leading 0.
    EXPECT_TRUE(has("TablePrint(0|R|Work|11|modA)"));
    EXPECT_TRUE(has("TablePrint(0|R|Work|12|modA)"));
    EXPECT_TRUE(has("TablePrint(0|I|Main|5|modA)"));
    EXPECT_TRUE(has("TablePrint(0|R|Main|6|modA)"));
    // The table of types has no letter column, so this row is one field shorter than the ones
    // above.
    EXPECT_TRUE(has("TablePrint(0|Main|7|modA)"));
    // The constants' legend is the one line "R = Read by".
    const auto constants = std::find(body.begin(), body.end(), "Heading(2|Constant references)");
    // An assertion and not an expectation, because the search for the legend starts from this
    // position.
    ASSERT_NE(constants, body.end());
    const auto legend = std::find(constants, body.end(), "Italics(1)");
    EXPECT_EQ(S(legend, legend + 5),
              (S{"Italics(1)", "PrintLine()", "PrintLine(R = Read by)", "Italics(0)", "PrintLine()"}));
    EXPECT_FALSE(has("PrintLine(<Report not complete>)"));
}

// A cancel early in the first table must still leave a well-formed document: the section open at
// that time is closed, later ones are empty or absent, and the closing lines say that the report
// is not complete.
TEST_F(GaugeReportsWindowTest, StopDuringTheProcedureTable) {
    // Yield 1 is the window's own start; yield 2 the first step of the procedure table.
    MakeWindows(2);
    GaugeReports reports;
    reports.Report(GaugeReports::kCrossReference, false);
    // last is tested first, since it stays null if the report never asked for a window.
    ASSERT_TRUE(last && last->window.shown && last->window.closed);
    const S body = Body();
    // Gives the position of a line, or the size of the body when the line is absent. The check on
    // the constants heading below relies on that second case.
    auto at = [&](const std::string& line) {
        return std::find(body.begin(), body.end(), line) - body.begin();
    };
    // The variables section and the type section are written empty; the constants are left out.
    EXPECT_EQ(std::count_if(body.begin(), body.end(),
                            [](const std::string& c) { return c.starts_with("TablePrint(1||Sub"); }),
              0);
    EXPECT_LT(at("Heading(2|Variable references)"), at("PrintLine(U = Used by)"));
    EXPECT_EQ(at("Heading(2|Constant references)"), static_cast<ptrdiff_t>(body.size()));
    const S tail(body.begin() + at("Heading(2|Type and enum references)"), body.end());
    EXPECT_EQ(tail, (S{"Heading(2|Type and enum references)", "TableStart(0)", "TableEnd", "Italics(1)",
                       "PrintLine()", "PrintLine(<Report not complete>)", "Italics(0)", "PrintLine()",
                       "PrintLine()", "EndFile"}));
}

// Compares each of the four reports with and without a window, call by call. The windowed run must
// never be cancelled, hence the 0 given to MakeWindows.
TEST_F(GaugeReportsWindowTest, WithoutWindowTheSameReportAndNoStop) {
    Ref(15, main, 4, TargetKind::Proc, work);
    Ref(2, main, 6, TargetKind::Ident, limit);
    MakeWindows(0);
    for (int32_t kind = 0; kind <= 3; ++kind) {
        calls.clear();
        // A new object for each kind, so that no stop flag or counter carries over from the report
        // before.
        GaugeReports windowed;
        windowed.Report(kind, false);
        const S shown = Body();
        calls.clear();
        Run(kind);
        EXPECT_EQ(Body(), shown) << kind;
    }
    // Without a window a Cancel has nowhere to come from: the windowless gauge never yields.
    GaugeReports reports;
    reports.Report(GaugeReports::kCrossReference, true);
    EXPECT_FALSE(reports.Gauge()->StopNow);
}

// Runs each report twice on the same 200 entries, once reading the whole table for every element
// and once through the index. The output has to be identical; only the number of entries visited
// may differ.
TEST_F(GaugeReportsTest, IndexAndWholeTableWalkAgree) {
    // Every element gets a few references among many others.
    for (int i = 0; i < 50; ++i) {
        Ref(2, main, 4, TargetKind::Ident, count);
        Ref(15, main, 4, TargetKind::Proc, work);
        Ref(2, work, 9, TargetKind::Struct, rec);
        Ref(15, main, 5, TargetKind::Proc, lonely);
    }
    for (int32_t kind = 0; kind <= 3; ++kind) {
        calls.clear();
        GaugeReports walked;
        walked.SetFullTableWalk(true);
        walked.Report(kind, true);
        const S whole = Body();
        calls.clear();
        GaugeReports indexed;
        indexed.Report(kind, true);
        EXPECT_EQ(Body(), whole) << kind;
        // The index hands out each element's own entries only: at most the table once per report.
        EXPECT_LE(indexed.EntriesVisited(), XRefs().Count()) << kind;
        // One walk for a single element already visits all 200 entries, so the count cannot be
        // lower than the size of the table.
        EXPECT_GE(walked.EntriesVisited(), XRefs().Count()) << kind;
    }
}

TEST_F(GaugeReportsTest, AmountOfWork) {
    EXPECT_EQ(GaugeReports::AmountOfWork(0), LogModules().Count());
    // Identifiers count twice because the cross-reference goes through them once for the variables
    // and once for the constants.
    EXPECT_EQ(GaugeReports::AmountOfWork(3), Procs().Count() + 2 * Idents().Count() + Structs().Count());
    // A kind outside 0 to 3 gives 1 and not 0, so the amount stays usable as a divisor.
    EXPECT_EQ(GaugeReports::AmountOfWork(7), 1);
}

// The opener is in force only within the inner block. There the listed kinds reach it with their
// number and kind unchanged; after the block the same call that worked before ends in an
// InternalFault.
TEST(ReferencesOpener, OpensListedKindsAndNeedsAnOpener) {
    std::vector<std::pair<int32_t, int32_t>> opened;
    {
        XRefModule::ScopedReferencesOpener opener([&](int32_t nr, int32_t kind) {
            opened.push_back({nr, kind});
        });
        XRefModule::ShowReferences(4, 1);
        XRefModule::ShowReferences(9, 7);  // a file has no list
        XRefModule::ShowReferences(2, 11);
    }
    EXPECT_EQ(opened, (std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {2, 11}}));
    EXPECT_THROW(XRefModule::ShowReferences(4, 1), InternalFault);
}

}  // namespace
}  // namespace codrovan
