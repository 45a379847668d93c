// The duplicate code search on files written into the tables by hand (what the options change,
// where a block starts, the preview, cancelling), its report through a recording device, the
// window's logic without widgets, and the indexed search against the pairwise one on a real
// analysis of the shared Inventory fixture and on a generated project.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Symbols.h"
#include "windows/code/FindDuplicatesController.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Every line gets a CR LF, the last one too, so a text of n lines holds n line ends and an empty
// list gives an empty text.
std::u16string Lines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (const std::u16string& line : lines) text += line + u"\r\n";
    return text;
}

// Runs the search without an analysis: AddFile writes file records straight into the global
// tables, and each test then calls Find on a controller of its own. The report device, the symbols
// and the analysis state are global too, so SetUp prepares them and TearDown puts them back.
class FindDuplicatesTest : public ReportTest {
  protected:
    // The base class comes first here and last in TearDown, so this class changes the global state
    // only while the base fixture is set up. The device creator is handed calls, which is where
    // the rows the report tests look at arrive.
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        Symbols::InitSymbols(1252);
        AnalysisState().AnalysisPhase = 1;
        proj = tables.Project(u"Copies", u"/src/Copies.vbp");
    }
    // AnalysisState is global and outlives the test. Assigning a new record drops the phase set
    // above, so the next test doesn't inherit it.
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    // Adds a module to the current proj and returns its number, the one ShowCode later reports.
    // The text is put into the record and marked as loaded, so the paths in these tests are just
    // names. LineCount and the running total must grow together, since the report works out its
    // rate from the total: files of 7 and 8 lines give 15.
    int32_t AddFile(std::u16string_view path, const std::vector<std::u16string>& lines,
                    VBVersionCode version = VBVersionCode::VB6) {
        const int32_t nr = tables.File(path, FileKind::Module, proj, version);
        FileRecord& file = Files()[nr];
        file.Contents = Lines(lines);
        file.ContentsLoaded = true;
        file.CodeStartPos = 1;
        file.LineCount = static_cast<int32_t>(lines.size());
        Totals().TotalLines += file.LineCount;
        return nr;
    }
    // "file start-end" of both locations and the line count of each result.
    static S Found(const FindDuplicatesController& search) {
        // A row becomes a string such as "Loop.bas 3-6 | Loop.bas 9-12 | 4". Comparing these lists
        // checks the order of the results as well as their content.
        S out;
        for (const DuplicateRow& row : search.Rows())
            out.push_back(ToUtf8(row.Location1 + u" | " + row.Location2 + u" | " + row.Lines));
        return out;
    }
    testing::TableBuilder tables;
    // The project that AddFile puts its modules into. A test that starts afresh within its body
    // must assign it again before adding files.
    int32_t proj = 0;
    S calls;
};

// Six lines long. A search for at least six lines finds it only if all of them match, so a single
// differing line is enough to lose the result.
const std::vector<std::u16string> kBlock = {u"Sub Tally()",   u"    a = 1",         u"    b = 2",
                                            u"    c = a + b", u"    Debug.Print c", u"End Sub"};

TEST_F(FindDuplicatesTest, WhatTheOptionsMatch) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* what;
        std::vector<std::u16string> copy;  // the block as the second file writes it
        bool ignoreComments, ignoreLabels;
        bool found;
    };
    // Comments and labels count as part of a line unless their option is on: "a = 1 ' one" equals
    // "a = 1" with comments ignored and differs with comments kept. Keeping comments also makes
    // the note line between two statements break the run, so the block falls short of six lines.
    const std::vector<Case> cases = {
        {"the same block", kBlock, true, false, true},
        {"other comments, ignored",
         {u"Sub Tally()", u"    a = 1 ' one", u"    b = 2", u"    c = a + b ' sum", u"    Debug.Print c",
          u"End Sub"},
         true,
         false,
         true},
        {"other comments, kept",
         {u"Sub Tally()", u"    a = 1 ' one", u"    b = 2", u"    c = a + b ' sum", u"    Debug.Print c",
          u"End Sub"},
         false,
         false,
         false},
        {"line numbers and labels, ignored",
         {u"Sub Tally()", u"10  a = 1", u"Again: b = 2", u"    c = a + b", u"20  Debug.Print c", u"End Sub"},
         true,
         true,
         true},
        {"line numbers and labels, kept",
         {u"Sub Tally()", u"10  a = 1", u"Again: b = 2", u"    c = a + b", u"20  Debug.Print c", u"End Sub"},
         true,
         false,
         false},
        {"keyword and name case",
         {u"sub tally()", u"    A = 1", u"    B = 2", u"    C = A + B", u"    debug.print C", u"end sub"},
         true,
         false,
         true},
        {"literal case",
         {u"Sub Tally()", u"    a = 1", u"    b = 2", u"    c = a + b", u"    Debug.Print \"C\"", u"End Sub"},
         true,
         false,
         false},
        {"blank and comment-only lines between",
         {u"Sub Tally()", u"    a = 1", u"", u"    ' note", u"    b = 2", u"    c = a + b",
          u"    Debug.Print c", u"End Sub"},
         true,
         false,
         true},
        {"blank and comment-only lines, comments kept",
         {u"Sub Tally()", u"    a = 1", u"", u"    ' note", u"    b = 2", u"    c = a + b",
          u"    Debug.Print c", u"End Sub"},
         false,
         false,
         false},
    };
    std::vector<std::u16string> original = kBlock;
    original[4] = u"    Debug.Print c";
    for (const Case& c : cases) {
        // Done for each case before its project and files are added. The counts below expect at
        // most one result, so files of earlier cases must not take part in the search.
        caseContext.Next();
        proj = tables.Project(u"Copies", u"/src/Copies.vbp");
        AddFile(u"/src/One.bas", original);
        AddFile(u"/src/Two.bas", c.copy);
        FindDuplicatesController search;
        // Find returns true for a search that ran to its end, whether or not it found anything, so
        // this holds for the cases without a match too.
        ASSERT_TRUE(search.Find(6, c.ignoreComments, c.ignoreLabels)) << c.what;
        EXPECT_EQ(search.Results().size(), c.found ? 1U : 0U) << c.what;
        // The second condition keeps the index below in range when an expected block is missing.
        // The failure is then already recorded, and the remaining cases still run.
        if (c.found && !search.Results().empty()) {
            const DuplicateBlock& block = search.Results()[0];
            // Line numbers start at 1 and the end line is included. With the blank and comment
            // lines in the copy, the first location is 1-6 and the second 1-8, although six lines
            // match in both.
            EXPECT_EQ(block.Start1, 1) << c.what;
            EXPECT_EQ(block.End1, 6) << c.what;
            EXPECT_EQ(block.Start2, 1) << c.what;
            // The location spans the blank and comment lines it passes.
            EXPECT_EQ(block.End2, static_cast<int32_t>(c.copy.size())) << c.what;
        }
    }
}

TEST_F(FindDuplicatesTest, BlockStartsAndPreview) {
    // A block repeated inside one file after an "End If": reported from the line after it, and
    // the preview stops once it holds 80 characters.
    const std::vector<std::u16string> body = {
        u"    End If", u"    Total = Total + Amount * Rate + Fee", u"    Count = Count + 1",
        u"    Debug.Print \"Total so far: \" & Total", u"    Debug.Print \"Count so far: \" & Count"};
    std::vector<std::u16string> lines = {u"If x Then"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back(u"If y Then");
    lines.insert(lines.end(), body.begin(), body.end());
    const int32_t file = AddFile(u"/src/Loop.bas", lines);
    FindDuplicatesController search;
    ASSERT_TRUE(search.Find(4, true, false));
    EXPECT_EQ(Found(search), (S{"Loop.bas 3-6 | Loop.bas 9-12 | 4"}));
    const std::u16string bullet = u" \u2022 ";
    // Lines are trimmed and joined with bullets. The first two make 35 + 3 + 17 = 55 characters,
    // still under 80, so the third is added whole and brings the text to 94. The fourth is left
    // out, which the dots show.
    EXPECT_EQ(search.Rows()[0].Code, u"Total = Total + Amount * Rate + Fee" + bullet + u"Count = Count + 1" +
                                         bullet + u"Debug.Print \"Total so far: \" & Total ...");
    // "View 1" and "View 2" of the row, and nothing without a row.
    std::vector<std::vector<int32_t>> shown;
    // ShowCode gets the file number, the first line and the number of lines from there, so 3-6
    // arrives as 3 and 4.
    search.ShowCode = [&](int32_t f, int32_t start, int32_t count) { shown.push_back({f, start, count}); };
    // The first argument picks the location, 0 or 1. The second is the row counted from 1, unlike
    // the index into Rows(), and 0 stands for no row, so the third call adds nothing to shown.
    search.View(0, 1);
    search.View(1, 1);
    search.View(0, 0);
    EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{file, 3, 4}, {file, 9, 4}}));
    // A bare "Next" is skipped as a start but "next i" is not, while "Loop" is skipped with or
    // without a condition. The letter case of the keyword varies on purpose of the comparison:
    // "end if" and "End Sub" both count.
    for (const char16_t* closing : {u"end if", u"End Sub", u"exit function", u"Loop Until x", u"loop while y",
                                    u"Next", u"next i", u"Loop", u"Case Else"})
        EXPECT_EQ(FindDuplicatesController::SkipsBlockStart(closing),
                  std::u16string_view(closing) != u"next i")
            << ToUtf8(closing);
    // Text in quotes keeps its case. This line has three quotes, so the last literal is never
    // closed, and everything from the first quote on stays as written, "Then B" included.
    EXPECT_EQ(FindDuplicatesController::NormalizeCase(u"If A = \"Big\" Then B = \"Top"),
              u"if a = \"Big\" Then B = \"Top");
    // A doubled quote stays inside its literal: A and B keep their case, and the text after the
    // closing quote is lowered again.
    EXPECT_EQ(FindDuplicatesController::NormalizeCase(u"X = \"A\"\"B\" & Y"), u"x = \"A\"\"B\" & y");
}

TEST_F(FindDuplicatesTest, Report) {
    AddFile(u"/src/One.bas", {u"Sub Tally()", u"    If a Then", u"        b = 1", u"    End If", u"    c = 2",
                              u"    d = 3", u"End Sub"});
    // The comment on top moves the copy down by one line, so the two locations differ: 1-7 and
    // 2-8.
    AddFile(u"/src/Two.bas", {u"' copied", u"Sub Tally()", u"    If a Then", u"        b = 1", u"    End If",
                              u"    c = 2", u"    d = 3", u"End Sub"});
    FindDuplicatesController search;
    ASSERT_TRUE(search.Find(4, true, false));
    ASSERT_TRUE(search.Report());
    S rows;
    for (const std::string& call : calls)
        for (const char* start : {"TablePrint(", "Heading(", "PrintLine(", "Style(", "Italics("})
            if (call.starts_with(start)) rows.push_back(call);
    // The rate counts one copy of the block: 7 of 15 lines is 46.7, shown as 47%. Some literals
    // are split after a hex escape because the escape would otherwise take in the digit that
    // follows it.
    const S want = {"Heading(2|1: One.bas)",
                    "Italics(1)",
                    "PrintLine(Lines 1\xE2\x80\x93"
                    "7 (total 7 lines))",
                    "Italics(0)",
                    "PrintLine()",
                    "Style(2)",
                    "PrintLine(Sub Tally())",
                    "PrintLine(    If a Then)",
                    "PrintLine(        b = 1)",
                    "PrintLine(    End If)",
                    "PrintLine(    c = 2)",
                    "PrintLine(    d = 3)",
                    "PrintLine(End Sub)",
                    "Style(0)",
                    "Heading(2|2: Two.bas)",
                    "Italics(1)",
                    "PrintLine(Lines 2\xE2\x80\x93"
                    "8)",
                    "Italics(0)",
                    "PrintLine()",
                    "Style(2)",
                    "PrintLine(Sub Tally())",
                    "PrintLine(    If a Then)",
                    "PrintLine(        b = 1)",
                    "PrintLine(    End If)",
                    "PrintLine(    c = 2)",
                    "PrintLine(    d = 3)",
                    "PrintLine(End Sub)",
                    "Style(0)",
                    "Heading(2|Summary)",
                    "Style(3)",
                    "TablePrint(0|Minimum lines to match|4|)",
                    "TablePrint(0|Duplicated blocks|1|\xC3\x97"
                    "2)",
                    "TablePrint(0|Duplicated lines|7|\xC3\x97"
                    "2)",
                    "TablePrint(0|Total lines|15|)",
                    "TablePrint(0|Duplication rate|47%|)"};
    // Up to the last row of the summary; the end of the report is the report layer's.
    rows.resize(std::min(rows.size(), want.size()));
    // The shorter of the two sizes is used above so that a report with too few rows isn't padded
    // with empty strings. Comparing the vectors then fails on the missing rows.
    EXPECT_EQ(rows, want);
}

TEST_F(FindDuplicatesTest, NothingFoundAndNoLines) {
    FindDuplicatesController search;
    // The tables hold a project but no module here, and the search still counts as completed.
    ASSERT_TRUE(search.Find(10, true, false));
    search.Report();
    const auto has = [&](const std::string& row) {
        return std::find(calls.begin(), calls.end(), row) != calls.end();
    };
    EXPECT_TRUE(
        has("TablePrint(0|Duplicated blocks|0|\xC3\x97"
            "2)"));
    // The total is the divisor of the rate, so zero lines need a case of their own, shown as a
    // dash.
    EXPECT_TRUE(has("TablePrint(0|Total lines|0|)"));
    // No line at all has no rate.
    EXPECT_TRUE(has("TablePrint(0|Duplication rate|-|)"));
}

TEST_F(FindDuplicatesTest, CancelWhileReadingAndEscape) {
    AddFile(u"/src/One.bas", kBlock);
    AddFile(u"/src/Two.bas", kBlock);
    FindDuplicatesController search;
    // A complete search comes first so that there is a result and a results page to lose. Without
    // it, the empty list after the cancelled search would prove nothing.
    ASSERT_TRUE(search.Find(4, true, false));
    ASSERT_EQ(search.Results().size(), 1U);
    ASSERT_TRUE(search.ResultsPage());
    int32_t yields = 0;
    {
        // The user presses Cancel while the first file is read: no file is compared.
        ScopedYieldHook hook([&] {
            // The hook runs inside Find, so Cancel is called while the search is still at work.
            // The braces end the hook's life before the later Find, which has to complete.
            ++yields;
            search.Cancel();
            return false;
        });
        RecordingGauge gauge;
        EXPECT_FALSE(search.Find(4, true, false, &gauge));
        EXPECT_EQ(gauge.Max(), 3 * 4);
    }
    // One yield means the search stopped at the first chance. The earlier result is gone and the
    // pair count starts again at zero, so both belong to the latest Find, even a cancelled one.
    EXPECT_EQ(yields, 1);
    EXPECT_TRUE(search.Results().empty());
    EXPECT_EQ(search.PairsCompared(), 0);
    // Escape on the options page closes at once; on the results page it asks first.
    search.TryAgain();
    // These prompts must be in place before Escape is tried. ConfirmEscape returns true when the
    // window may close, and the empty list shows that nothing was asked on the options page.
    ScriptedPrompts prompts;
    EXPECT_TRUE(search.ConfirmEscape());
    EXPECT_TRUE(prompts.Prompts().empty());
    // A completed search leads back to the results page, where Escape asks. One answer is queued
    // before each call: No keeps the window and Yes lets it close.
    ASSERT_TRUE(search.Find(4, true, false));
    prompts.Answer(MsgBoxResult::vbNo);
    EXPECT_FALSE(search.ConfirmEscape());
    prompts.Answer(MsgBoxResult::vbYes);
    EXPECT_TRUE(search.ConfirmEscape());
    ASSERT_EQ(prompts.Prompts().size(), 2U);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Close the window Find duplicate code?");
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbQuestion);
    EXPECT_EQ(prompts.Prompts()[0].buttons, MsgBoxButtons::vbYesNo);
}

TEST_F(FindDuplicatesTest, IndexedSearchFindsWhatThePairwiseSearchFinds) {
    // 60 files: every tenth holds the same block of twelve lines, every file the frequent lines
    // "End If" and "Next"; the rest differ.
    const int32_t n = 60;
    for (int32_t f = 1; f <= n; ++f) {
        std::vector<std::u16string> lines;
        const std::u16string tag = FromUtf8(std::to_string(f));
        for (int32_t k = 1; k <= 30; ++k) {
            // The underscore keeps file and counter apart. Without it, file 1 with counter 11 and
            // file 11 with counter 1 would both give "v111" and share a line.
            lines.push_back(u"If v" + tag + u"_" + FromUtf8(std::to_string(k)) + u" Then");
            lines.push_back(u"End If");
            lines.push_back(u"Next");
        }
        // Files 10, 20 and so on up to 60 get the block, six in all. Its twelve lines exceed the
        // minimum of ten, while "End If" and "Next" alone make runs of just two lines.
        if (f % 10 == 0)
            for (int32_t k = 1; k <= 12; ++k)
                lines.push_back(u"Shared" + FromUtf8(std::to_string(k)) + u" = 1");
        AddFile(FromUtf8("/src/File" + std::to_string(f) + ".bas"), lines);
    }
    FindDuplicatesController pairwise, indexed;
    // The indexed search is the default, so only the other controller is switched.
    pairwise.SetIndexedSearch(false);
    ASSERT_TRUE(pairwise.Find(10, true, false));
    ASSERT_TRUE(indexed.Find(10, true, false));
    EXPECT_EQ(Found(indexed), Found(pairwise));
    EXPECT_EQ(Found(indexed).size(), 15U);  // six files, each pair once
    // The pairwise search also compares each file with itself, hence n * (n + 1) / 2 = 1830. The
    // indexed one compares just the 6 * 5 / 2 = 15 pairs that share the block, so the frequent
    // lines alone don't make a pair worth comparing.
    EXPECT_EQ(pairwise.PairsCompared(), n * (n + 1) / 2);
    EXPECT_EQ(indexed.PairsCompared(), 15);
}

// Has no fixture, so it installs the prompts and services itself before the analysis and resets
// the global state at its end.
TEST(FindDuplicatesAnalysisTest, InventoryIndexedAndPairwise) {
    codrovan::testing::CaseContext caseContext;
    ScriptedPrompts prompts;
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                "/testsupport/fixtures/Inventory/Inventory.vbg"),
                                       false, host),
              AnalysisStartResult::Completed);
    FindDuplicatesController pairwise, indexed;
    pairwise.SetIndexedSearch(false);
    for (const int32_t minLines : {4, 10}) {
        ASSERT_TRUE(pairwise.Find(minLines, true, false));
        ASSERT_TRUE(indexed.Find(minLines, true, false));
        // Stops the test on different sizes, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(indexed.Results().size(), pairwise.Results().size()) << minLines;
        for (size_t i = 0; i < indexed.Rows().size(); ++i)
            EXPECT_EQ(indexed.Rows()[i].Location1 + indexed.Rows()[i].Location2,
                      pairwise.Rows()[i].Location1 + pairwise.Rows()[i].Location2);
        EXPECT_LT(indexed.PairsCompared(), pairwise.PairsCompared());
    }
    // The copied block of modReorder, at the window's defaults.
    ASSERT_TRUE(indexed.Find(10, true, false));
    ASSERT_EQ(indexed.Rows().size(), 1U);
    // A location gives the whole span and Lines the matched lines: 5-17 covers 13 lines, of which
    // 12 count.
    EXPECT_EQ(indexed.Rows()[0].Location1, u"Stock.modReorder 5-17");
    EXPECT_EQ(indexed.Rows()[0].Location2, u"Stock.modReorder 22-34");
    EXPECT_EQ(indexed.Rows()[0].Lines, u"12");  // the comment line is no line
    caseContext.Next();
    AnalysisState() = AnalysisStateRecord();
}

TEST(RemoveCommonIndentTest, Cases) {
    struct Case {
        std::u16string text, want;
    };
    // The smallest indent is taken off every line: 4 and 6 spaces become 0 and 2. An empty line
    // doesn't lower that minimum and stays empty. A last line without a line end gets one, but an
    // empty text stays empty.
    const std::vector<Case> cases = {
        {u"    a\r\n      b\r\n", u"a\r\n  b\r\n"},
        {u"    a\r\n\r\n    b", u"a\r\n\r\nb\r\n"},
        {u"a\r\n  b\r\n", u"a\r\n  b\r\n"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DazavazMainModule::RemoveCommonIndent(c.text), c.want) << ToUtf8(c.text);
}

}  // namespace
}  // namespace codrovan
