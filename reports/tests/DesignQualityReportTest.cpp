// The design quality report and its sections, written through the real facade to a recording device
// over table-built analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisState.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "reports/DesignQuality.h"
#include "tables/metricdata/CStats.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;
using testing::ProcSpec;

// Drives the design quality report, whole or one section at a time, and checks the calls that a
// recording device receives. The fixture prepares a finished analysis with one project, and its
// helpers add source files with loaded text and procedures with a chosen LLOC. Run writes the
// whole report, while Section wraps a single section in a report of its own; both return the calls
// without the style changes. Some tests skip the tables and hand a series of numbers straight to a
// section. Range labels are built with the report's own formatter, so the expected rows follow its
// notation.
std::string Dash(const char* from, const char* to) {
    return ToUtf8(Report::FormatRange(FromUtf8(from), FromUtf8(to)));
}

// Holds the global setup and the helpers for reading recorded calls. Analysis state, problems and
// tables are global, so tests that need a second, empty analysis go through NextAnalysis instead
// of emptying tables by hand.
class DesignQualityReportTest : public ReportTest {
  protected:
    // The Problems object must exist before AnalysisObjects::Make, which is given the current one.
    // The project comes last, so that it belongs to the analysis just prepared.
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        Problems::CreateNew();
        AnalysisObjects::Make(Problems::Current());
        proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    }
    // ProblemSummaries installs a directive query that is held statically; without this reset it
    // would stay in force for later tests.
    void TearDown() override {
        Problems::SetDirectiveQuery(nullptr);
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // Style calls are dropped so that a heading and the line written after it are neighbours in
    // the list, which lets tests check what follows directly.
    static S Clean(S written) {
        std::erase_if(written, [](const std::string& c) { return c.starts_with("Style("); });
        return written;
    }
    // Clearing first makes runs independent, so a test may change the tables and run the report
    // again without seeing older rows.
    S Run() {
        calls.clear();
        Report::DesignQualityReport();
        return Clean(calls);
    }
    // Runs `section` in a report of its own and keeps the calls between start and end.
    template <typename F>
    S Section(F section) {
        // The report is started before the list is cleared and the list is copied before the
        // report ends, so neither the opening nor the closing calls appear. A section that writes
        // nothing therefore gives an empty list. A result value has to be passed out through a
        // captured variable.
        StdOutModule::StartReport(0);
        calls.clear();
        section();
        S written = calls;
        StdOutModule::EndReport(false);
        return Clean(written);
    }
    static bool Has(const S& written, const std::string& call) {
        return std::find(written.begin(), written.end(), call) != written.end();
    }
    // Mostly used to show that a row is absent, whatever its other cells would hold; an exact
    // comparison would also pass if just a number differed.
    static bool HasPrefix(const S& written, const std::string& prefix) {
        return std::any_of(written.begin(), written.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }
    static S Headings(const S& written) {
        S out;
        for (const std::string& c : written)
            if (c.starts_with("Heading(")) out.push_back(c);
        return out;
    }
    // A source file whose loaded text is `text`, with a module of the kind.
    int32_t SourceFile(const char16_t* path, FileKind kind, std::u16string text = u"") {
        // The file goes into the project in `proj`, so that number must belong to the current
        // analysis. The text is marked as loaded and the code starts at its first character. The
        // total of source files is raised by hand, as no loading step does it here.
        const int32_t file = tables.File(path, kind, proj);
        Files()[file].Contents = std::move(text);
        Files()[file].ContentsLoaded = true;
        Files()[file].CodeStartPos = 1;
        ++Totals().SourceFileCount;
        return file;
    }
    // The default LLOC of 1 gives the procedure a body that the length statistics count; pass 0
    // for an empty one. Returns the number of the new procedure.
    int32_t Body(int32_t module, const char16_t* name, int32_t lloc = 1) {
        const int32_t nr = testing::TableBuilder::Proc(module, name);
        Procs()[nr].LLOC = lloc;
        return nr;
    }
    // The three ruler lines of the tab stop section as a device that takes line parts receives them
    // (pieces ended by an empty line), and the columns written in red.
    struct Ruler {
        std::vector<std::string> lines;
        // Runs parallel to `lines`: entry i holds the red columns of line i.
        std::vector<std::vector<int>> red;
    };
    // Replays the calls after the Tab stops heading as a small state machine. Colour calls switch
    // `red`, parts are joined into a line, and an empty PrintLine closes it. Fewer than three
    // lines come back if the heading or the parts are missing, so callers check the number before
    // indexing.
    static Ruler TabStops(const S& written) {
        Ruler ruler;
        auto at = std::find(written.begin(), written.end(), "Heading(3|Tab stops)");
        bool red = false, inLine = false;
        std::string line;
        std::vector<int> redColumns;
        for (; at != written.end() && ruler.lines.size() < 3; ++at) {
            if (*at == "Color(255)") red = true;
            if (*at == "Color") red = false;
            if (at->starts_with("PrintPart(")) {
                // The length before the part is added is the column where the part starts. A red
                // part of several characters would give just its first column.
                if (red) redColumns.push_back(static_cast<int>(line.size()));
                // "PrintPart(" has 10 characters and the closing bracket is one more, so 11 are
                // taken off the length.
                line += at->substr(10, at->size() - 11);
                inLine = true;
            } else if (*at == "PrintLine()" && inLine) {
                // An empty PrintLine that follows no part is spacing, not a ruler line, and falls
                // through because `inLine` is still false.
                ruler.lines.push_back(line);
                ruler.red.push_back(redColumns);
                line.clear();
                redColumns.clear();
                inLine = false;
            }
        }
        return ruler;
    }

    // An analysis of its own, set up as the test's own but without its project.
    void NextAnalysis() {
        // The context is switched first, so the state, the problems and the objects below are made
        // for the new analysis. `proj` keeps its old number: a test that adds files afterwards has
        // to create a project again.
        analysis_.Next();
        AnalysisState().AnalysisPhase = 2;
        Problems::CreateNew();
        AnalysisObjects::Make(Problems::Current());
    }

    testing::TableBuilder tables;
    int32_t proj = 0;

  private:
    // Private, so the tests, which derive from this class, can change analysis only through
    // NextAnalysis and its full setup.
    testing::CaseContext analysis_;
};

TEST_F(DesignQualityReportTest, EmptyAnalysisWritesTheGuardsOnly) {
    // No file at all: the guard texts stand under their headings.
    NextAnalysis();
    const S written = Run();
    EXPECT_EQ(written.front(), "StartDoc(|1)");
    EXPECT_TRUE(Has(written, "Title(Design quality report|)"));
    const S headings = Headings(written);
    for (const char* absent :
         {"Heading(2|Structural fan-in and internal reuse)", "Heading(2|Object-orientedness)",
          "Heading(2|Quality assessment)", "Heading(2|Procedure length)"})
        EXPECT_FALSE(Has(headings, absent)) << absent;
    // Looks at the one call directly after the heading, so a guard text further down or under
    // another heading does not pass. A heading at the very end of the list gives false instead of
    // reading past it.
    auto after = [&](const std::string& heading, const std::string& line) {
        const auto at = std::find(written.begin(), written.end(), heading);
        return at != written.end() && at + 1 != written.end() && *(at + 1) == line;
    };
    EXPECT_TRUE(after("Heading(2|Source file size)", "PrintLine(No files)"));
    EXPECT_TRUE(after("Heading(2|Procedure complexity)", "PrintLine(No procedures)"));
    EXPECT_TRUE(after("Heading(2|Understandability)", "PrintLine(No lines of code)"));
    EXPECT_TRUE(after("Heading(2|Line length and whitespace)", "PrintLine(No files to analyze)"));
    EXPECT_TRUE(after("Heading(3|Indentation)", "PrintLine(No files to analyze)"));
    EXPECT_TRUE(Has(headings, "Heading(2|Problems)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(1|Dead code"));
    EXPECT_EQ(written.back(), "EndDoc");
    // A failing section would ask the user whether to go on, so an empty prompt list shows that
    // the empty tables raised no error.
    prompts.ExpectPrompts({});
}

TEST_F(DesignQualityReportTest, CodeWithoutCommentsShowsNoShareOfComments) {
    const int32_t bas =
        tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module, u"x = 1"));
    Body(bas, u"Main", 10);
    // The LLOC of the file is stored apart from that of its procedures, so both are set to 10 to
    // keep the two levels consistent.
    Files()[VBModules()[bas].File].LLOC = 10;
    const S written = Run();
    // With 0 meaningful comments on 10 code lines the share is written as 0%, and the description
    // cell before the formula stays empty.
    EXPECT_TRUE(Has(written, "TablePrint(0|Meaningful comments per code line|0%||MCOMM% = MCOMM/LLOC)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Lines of code (LLOC)|10|100%)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(1|Comment types"));
    EXPECT_TRUE(Has(Headings(written), "Heading(2|Quality assessment)"));
    prompts.ExpectPrompts({});
}

TEST_F(DesignQualityReportTest, FanIn) {
    const int32_t bas = tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module));
    const int32_t target = Body(bas, u"Target");
    // A Declare and an event are called too, but have no body to measure.
    const int32_t declare = testing::TableBuilder::Proc(bas, u"Beep", ProcSpec{.isDeclare = true});
    for (int i = 0; i < 12; ++i) {
        const int32_t caller = Body(bas, (u"Caller" + FromUtf8(std::to_string(i))).c_str());
        Procs()[caller].Callees = {target};
        // The first two callers also call the Declare, which gives it a fan-in of 2 and puts it in
        // the class 2 to 4.
        if (i < 2) Procs()[caller].Callees.push_back(declare);
    }
    S written = Run();
    // 14 procedures: 12 callers and the Declare (0 or 1 caller... the Declare has 2), the target 12.
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("0", "1") + "|12|86%|No reuse)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("2", "4") + "|1|7%|Slight reuse)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("10", "") + "|1|7%|High reuse)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Total|14|100%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Maximum SFIN|12||Most reused procedure)"));
    // There are 12 calls to the target and 2 to the Declare, so 14 calls over 14 procedures
    // average 1.0.
    EXPECT_TRUE(Has(written, "TablePrint(0|Average SFIN|1.0)"));
    // The Declare has no length: 13 procedures with a body.
    EXPECT_TRUE(Has(written, "TablePrint(0|Total procedures|13|100%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Total|13|100%)"));  // nesting

    // A fan-in of 1 at most: no description.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) Procs()[nr].Callees.clear();
    // The numbers after the target are the Declare (+1), Caller0 (+2) and Caller1 (+3), so +2 is
    // the first caller with a body.
    Procs()[target + 2].Callees = {target};
    written = Run();
    EXPECT_TRUE(Has(written, "TablePrint(0|Maximum SFIN|1||)"));
    Procs()[target + 3].Callees = {target};
    written = Run();
    // A second caller raises the maximum to 2, the first value for which the description appears.
    EXPECT_TRUE(Has(written, "TablePrint(0|Maximum SFIN|2||Most reused procedure)"));
}

TEST_F(DesignQualityReportTest, LineLengths) {
    const std::u16string line80(80, u'x');
    // Five lines of 80, 81, 133, 0 and 3 characters; the tab counts as one character. There is no
    // line break at the end, so no sixth line arises. The average is 297 / 5 = 59.4, shown as 59.
    SourceFile(u"/src/modA.bas", FileKind::Module,
               line80 + u"\r\n" + std::u16string(81, u'y') + u"\r\n  " + std::u16string(131, u'z') +
                   u"\r\n\r\n\tab");
    // A generated file is no part of the layout, however long its lines.
    const int32_t generated = SourceFile(u"/src/Gen.bas", FileKind::Module, std::u16string(400, u'g'));
    // Its single line of 400 characters would become the longest line and shift every figure below
    // if the flag were ignored.
    Files()[generated].IsGenerated = true;
    Totals().GeneratedLineCount = 1;
    Report::LayoutSeries layout = Report::GatherLayout();
    const S written = Section([&] { Report::ReportLineLength(layout); });
    EXPECT_TRUE(Has(written, "TablePrint(0|Longest line|133|characters)"));
    // The limit is exclusive: the line of exactly 80 is not counted, while those of 81 and 133
    // are, 2 of 5.
    EXPECT_TRUE(Has(written, "TablePrint(0|Length >80|2|40% of lines)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Length >132|1|20% of lines)"));
    // The blank line, "\tab", the lines of 80 and 81, and the longest one: the fullest bin has 20 stars.
    EXPECT_TRUE(Has(written, "TablePrint(0|0|1|" + std::string(10, '*') + ")"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("01", "19") + "|1|" + std::string(10, '*') + ")"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("80", "99") + "|2|" + std::string(20, '*') + ")"));
    // The last class ends at the longest line, 133, and not at 139 where a full class of 20 would
    // end.
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("120", "133") + "|1|" + std::string(10, '*') + ")"));
    // Classes without lines are left out of the histogram.
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|" + Dash("20", "39")));
    EXPECT_TRUE(Has(written, "TablePrint(0|Average line|59|characters)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Total lines|5)"));
    EXPECT_TRUE(Has(written, "PrintLine(Automatically generated files are excluded.)"));
    // 400 columns; ink: 80 + 80 + 80 (the long lines) + 3 ("\tab") - 2 (indentation).
    EXPECT_TRUE(Has(written, "TablePrint(0|Blank lines|20%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Whiteness|40%)"));
}

TEST_F(DesignQualityReportTest, LineLengthClassesGrowWithTheLongestLine) {
    // Line lengths (each also its ink) and the labels of the rows the table writes.
    struct Case {
        std::vector<double> lengths;
        S labels;
    };
    // The classes follow the maximum. A longest line of 1 gives the bare label "1", one of 19
    // fills the first class, and one of 250 closes an open class that starts at 200. Empty classes
    // in between, such as 40 to 59, do not show.
    const Case cases[] = {
        {{0, 1}, {"0", "1"}},
        {{0, 3, 19}, {"0", Dash("01", "19")}},
        {{0, 5, 25, 199, 250},
         {"0", Dash("01", "19"), Dash("20", "39"), Dash("180", "199"), Dash("200", "250")}},
    };
    for (const Case& c : cases) {
        Report::LayoutSeries layout;
        layout.Lengths = std::make_unique<CStats>();
        layout.Trimmed = std::make_unique<CStats>();
        for (double v : c.lengths) {
            layout.Lengths->AddValue(v);
            // The trimmed length equals the full length, so these lines carry no indentation.
            layout.Trimmed->AddValue(v);
        }
        S labels;
        for (const std::string& call : Section([&] { Report::ReportLineLength(layout); })) {
            if (!call.starts_with("TablePrint(0|") || call.starts_with("TablePrint(0|Total lines")) continue;
            // "TablePrint(0|" has 13 characters; the label runs from there to the next bar.
            labels.push_back(call.substr(13, call.find('|', 13) - 13));
            // The rows from the average on are figures and no longer classes, so its label is
            // removed and the search stops.
            if (labels.back() == "Average line") {
                labels.pop_back();
                break;
            }
        }
        EXPECT_EQ(labels, c.labels) << c.lengths.back();
    }
}

TEST_F(DesignQualityReportTest, IndentationRulerAndTabWidth) {
    std::u16string text;
    for (int repeat = 0; repeat < 5; ++repeat)
        for (int indent : {0, 4, 8, 12})
            text += std::u16string(static_cast<size_t>(indent), u' ') + u"x = 1\r\n";
    text += u"\tx = 2";  // a tab is no blank: indentation 0
    SourceFile(u"/src/modA.bas", FileKind::Module, text);
    // The layout is a snapshot of the file contents. It has to be gathered again each time the
    // text changes, as happens twice further down.
    Report::LayoutSeries layout = Report::GatherLayout();
    // A device that takes line parts, so that the red columns can be seen.
    StdOutModule::SetDeviceCreator(DeviceClass::CHTML, RecordingDevice::Creator(calls, true, true));
    // The device has to be chosen before Section starts its report. The output goes to a temporary
    // HTML file, but the calls are recorded in the same list as before.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                  FromUtf8(testing::TestTempPath("design-quality.html")));
    S written = Section([&] { Report::ReportIndentation(layout); });
    // The loop writes 20 lines, 15 of them with blanks in front, and the tab line makes 21: 15 /
    // 21 is 71%.
    EXPECT_TRUE(Has(written, "PrintLine(Of all non-blank lines, 71% are indented.)"));
    EXPECT_TRUE(Has(written, "PrintLine(Maximum indentation: 12 spaces.)"));
    const Ruler ruler = TabStops(written);
    ASSERT_EQ(ruler.lines.size(), 3u);
    // Builds the expected tens ruler for 80 columns: the tens digit stands at columns 10, 20 and
    // so on with a 0 right after it, so "10" starts exactly at column 10.
    std::string tens;
    for (int c = 0; c < 80; ++c)
        tens += c >= 10 && c % 10 == 0 ? static_cast<char>('0' + c / 10) : c >= 11 && c % 10 == 1 ? '0' : ' ';
    EXPECT_EQ(ruler.lines[0], tens);
    // A literal check beside the computed one, so that a mistake in the loop above cannot hide the
    // same mistake in the report.
    EXPECT_EQ(ruler.lines[0].substr(0, 22), "          10        20");
    EXPECT_EQ(ruler.lines[1].substr(0, 22), "0123456789|123456789|1");
    EXPECT_EQ(ruler.lines[2].substr(0, 14), "+   +   +   + ");
    // The red columns are the indentations found in the text, 0, 4, 8 and 12. They are marked in
    // the units ruler and again in the line of plus signs below it.
    EXPECT_EQ(ruler.red[1], (std::vector<int>{0, 4, 8, 12}));
    EXPECT_EQ(ruler.red[2], (std::vector<int>{0, 4, 8, 12}));
    EXPECT_TRUE(Has(written, "PrintLine(Most likely tab width: 4)"));

    // Nothing indented: no width.
    for (FileRecord& file : Files()) file.Contents = u"a\r\nb\r\n   \r\n";
    layout = Report::GatherLayout();
    written = Section([&] { Report::ReportIndentation(layout); });
    // The third line holds blanks only. It counts neither as indented nor as non-blank, so the
    // share is 0 of 2.
    EXPECT_TRUE(Has(written, "PrintLine(Of all non-blank lines, 0% are indented.)"));
    EXPECT_FALSE(HasPrefix(written, "PrintLine(Most likely tab width"));
    // Blank lines only: the section without the share, and no error.
    for (FileRecord& file : Files()) file.Contents = u"   \r\n";
    layout = Report::GatherLayout();
    written = Section([&] { Report::ReportIndentation(layout); });
    // With no non-blank line there is nothing to divide by, so the sentence is left out, while the
    // maximum is still written as 0.
    EXPECT_FALSE(HasPrefix(written, "PrintLine(Of all non-blank lines"));
    EXPECT_TRUE(Has(written, "PrintLine(Maximum indentation: 0 spaces.)"));
}

TEST_F(DesignQualityReportTest, TabWidthCandidates) {
    auto histogram = [](std::vector<double> counts) {
        CStats h;
        // The position in the series is the indentation, so the values must be added in order and
        // zeros cannot be skipped.
        for (double c : counts) h.AddValue(c);
        h.CalcStatsQuick();
        return h;
    };
    struct Case {
        std::vector<double> counts;  // lines by indentation 0, 1, 2 ...
        // 0 means that no width can be derived, as for lines that all start at column 0.
        int32_t width;
    };
    // A smaller width that also divides the indentations must not win: 4, 8 and 12 are multiples
    // of 2 as well, yet 4 is expected, and a single peak at 8 gives 8 instead of 2 or 4.
    for (const Case& c :
         {Case{{6, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, 6}, 4}, Case{{10}, 0}, Case{{5, 0, 5, 0, 5, 0, 5}, 2},
          Case{{5, 0, 0, 5, 0, 0, 5}, 3}, Case{{4, 0, 0, 0, 0, 0, 0, 0, 9}, 8}})
        EXPECT_EQ(Report::MostLikelyTabWidth(histogram(c.counts)), c.width) << c.counts.size();
}

TEST_F(DesignQualityReportTest, ConditionalNesting) {
    CStats depths;
    // Six procedures: one of depth 0 is 17%, two of depth 1 are 33%, and the depths 6 and 9 share
    // the open last class, again 33%.
    for (double d : {0, 1, 1, 3, 6, 9}) depths.AddValue(d);
    const S written = Section([&] { Report::ReportConditionalNesting(depths); });
    EXPECT_TRUE(Has(written, "TablePrint(0|0|1|17%|No conditional statements in procedure)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|1|2|33%|Conditional statements not nested)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("6", "") + "|2|33%|Deeply nested complex procedure)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Max depth|9||Most deeply nested procedure)"));
    // Pins the column layout of the table, four columns with their widths and alignment.
    EXPECT_TRUE(Has(written, "TableStart(0|14L,7R,7R,50L)"));
    EXPECT_TRUE(
        Has(written, "PrintLine(Depth of conditional statement nesting in procedure (DCOND). Recommended: " +
                         Dash("0", "5") + ".)"));
}

TEST_F(DesignQualityReportTest, ObjectOrientedness) {
    // The logical modules are built once all modules exist; then their statements and variables.
    struct Module {
        const char16_t *name, *path;
        FileKind kind;
        int32_t statements, variables;
    };
    auto build = [&](std::vector<Module> modules) {
        std::vector<int32_t> numbers;
        for (const Module& m : modules) numbers.push_back(tables.Module(m.name, SourceFile(m.path, m.kind)));
        // Statement and variable counts belong to the logical modules, which do not exist before
        // this call; LogOf then finds the record for each module number.
        tables.BuildLogModules();
        for (size_t i = 0; i < modules.size(); ++i) {
            LogModuleRecord& log = LogModules()[tables.LogOf(numbers[i])];
            log.StatementCount = modules[i].statements;
            log.VariableCount = modules[i].variables;
        }
    };
    // modB has no statements but two variables. It still counts as a module with non-OO code or
    // data, which makes the sentence say 2 standard modules.
    build({{u"modA", u"/src/modA.bas", FileKind::Module, 10, 1},
           {u"modB", u"/src/modB.bas", FileKind::Module, 0, 2}});
    S written = Section([] { Report::ReportObjectOrientedness(); });
    EXPECT_TRUE(Has(written, "TablePrint(0|Object-orientedness of code|0%|(executable statements))"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Object-orientedness of data|0%|(variables))"));
    EXPECT_TRUE(Has(written, "PrintLine(Non-OO code or data found in: 2 standard modules.)"));
    EXPECT_FALSE(HasPrefix(written, "PrintLine(OO code"));

    NextAnalysis();
    // The new analysis has no project yet, and SourceFile reads `proj`, so it must be set before
    // the modules are built.
    proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    build({{u"A", u"/src/A.cls", FileKind::Class, 3, 0},
           {u"B", u"/src/B.cls", FileKind::Class, 3, 0},
           {u"C", u"/src/C.cls", FileKind::Class, 3, 0},
           {u"frmMain", u"/src/frmMain.frm", FileKind::Form, 1, 1}});
    written = Section([] { Report::ReportObjectOrientedness(); });
    EXPECT_TRUE(Has(written, "TablePrint(0|Object-orientedness of code|100%|(executable statements))"));
    // Classes and forms are counted apart, with plural and singular forms: "3 Classes" but "1
    // Form".
    EXPECT_TRUE(Has(written, "PrintLine(OO code or data found in: 3 Classes and 1 Form.)"));
    EXPECT_FALSE(HasPrefix(written, "PrintLine(Non-OO"));

    // No code and no data: nothing at all.
    for (LogModuleRecord& log : LogModules()) log.StatementCount = log.VariableCount = 0;
    // Not even a heading is written when there is neither code nor data to divide by.
    EXPECT_EQ(Section([] { Report::ReportObjectOrientedness(); }), S{});
}

TEST_F(DesignQualityReportTest, CyclomaticComplexityAndBadFix) {
    const int32_t bas = tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module));
    const int32_t nr = Body(bas, u"Work", 10);
    struct Case {
        int32_t cc;
        double badFix;
        std::string row;
    };
    // The cases touch both ends of the class 11 to 20, where the estimate differs (0.1 and 0.2)
    // although the row is the same. The class above 50 has no upper limit, so its label stays
    // open.
    for (const Case& c : {Case{20, 0.2, Dash("11", "20")}, Case{11, 0.1, Dash("11", "20")},
                          Case{100, 0.6, Dash("51", "")}, Case{4, 0.05, Dash("1", "4")}}) {
        Procs()[nr].CC = c.cc;
        // Starts at -1, a value the section does not return in these cases, so the checks below
        // depend on the result really being passed out.
        double badFix = -1;
        const S written = Section([&] { badFix = Report::ReportCyclomaticComplexity(); });
        EXPECT_DOUBLE_EQ(badFix, c.badFix) << c.cc;
        EXPECT_TRUE(HasPrefix(written, "TablePrint(0|" + c.row + "|1|100%|")) << c.cc;
    }
    // A procedure of no lines counts in the distribution but not in the estimate.
    const int32_t empty = Body(bas, u"Empty", 0);
    // A complexity of 100 would raise the estimate to 0.6 if this procedure without lines were
    // included.
    Procs()[empty].CC = 100;
    Procs()[nr].CC = 20;
    double badFix = -1;
    S written = Section([&] { badFix = Report::ReportCyclomaticComplexity(); });
    EXPECT_DOUBLE_EQ(badFix, 0.2);
    EXPECT_TRUE(Has(written, "TablePrint(0|Total|2|100%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Bad fix probability|20%|Crude estimate)"));
    // The density does include the empty procedure: (20 + 100) / 10 lines = 12.00.
    EXPECT_TRUE(
        Has(written, "TablePrint(0|Decision density|12.00|DECDENS = CC/LLOC, complexity per line of code)"));
    // No lines at all: no decision density, probability 0; no complexity at all: no section.
    Procs()[nr].LLOC = 0;
    written = Section([&] { badFix = Report::ReportCyclomaticComplexity(); });
    EXPECT_EQ(badFix, 0);
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|Decision density"));
    Procs()[nr].CC = Procs()[empty].CC = 0;
    written = Section([&] { badFix = Report::ReportCyclomaticComplexity(); });
    EXPECT_EQ(badFix, 0);
    // The section returns 0 and writes nothing, unlike the case before, where only the density row
    // is missing.
    EXPECT_EQ(written, S{});
}

TEST_F(DesignQualityReportTest, CommentDensityClasses) {
    const int32_t bas = tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module));
    std::vector<int32_t> procs;
    // Four of six procedures have no comments, 67%, and as the largest class they get the full 20
    // stars; a class of one gets 5. The average is 11 / 6, shown as 1.8.
    for (int32_t mcomm : {0, 0, 0, 0, 2, 9}) {
        procs.push_back(Body(bas, u"P"));
        Procs()[procs.back()].MCOMM = mcomm;
    }
    S written = Section([] { Report::ReportCommentDensity(); });
    EXPECT_TRUE(Has(written, "TablePrint(0|0 (uncommented procedure)|4|67%|" + std::string(20, '*') + ")"));
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("1", "2") + "|1|17%|" + std::string(5, '*') + ")"));
    // The highest class stays in the table when it is empty, with 0% and no stars.
    EXPECT_TRUE(Has(written, "TablePrint(0|" + Dash("10", "") + "|0|0%|)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Average MCOMM|1.8||Average meaningful comments/procedure)"));
    // Raises the last procedure from 9 to 10, so the maximum equals the lower limit of the last
    // class and its label becomes the single number 10 instead of an open range.
    Procs()[procs.back()].MCOMM = 10;
    written = Section([] { Report::ReportCommentDensity(); });
    EXPECT_TRUE(Has(written, "TablePrint(0|10|1|17%|" + std::string(5, '*') + ")"));
}

TEST_F(DesignQualityReportTest, ProcedureLengthClasses) {
    // Returns the class labels only: the total row ends the table of classes, and the summary rows
    // after it are not wanted.
    auto rows = [&](std::vector<double> lengths) {
        CStats series;
        for (double v : lengths) series.AddValue(v);
        S labels;
        for (const std::string& c : Section([&] { Report::ReportProcedureLength(series); })) {
            if (!c.starts_with("TablePrint(0|")) continue;
            const std::string label = c.substr(13, c.find('|', 13) - 13);
            if (label == "Total procedures") break;
            labels.push_back(label);
        }
        return labels;
    };
    // The last class shown is cut at the longest procedure, so 12 gives "10 to 12".
    EXPECT_EQ(rows({3, 12, 7}), (S{Dash("1", "4"), Dash("5", "9"), Dash("10", "12")}));
    // Empty classes below 100 are shown, but the empty one from 100 to 199 is left out, which
    // leaves nine labels.
    EXPECT_EQ(rows({250, 3}),
              (S{Dash("1", "4"), Dash("5", "9"), Dash("10", "14"), Dash("15", "19"), Dash("20", "39"),
                 Dash("40", "59"), Dash("60", "79"), Dash("80", "99"), Dash("200", "250")}));
    EXPECT_EQ(rows({250, 150}).size(), 10u);  // 100-199 shown once filled
    // Procedures of length 0 still produce the class "1", while an empty series produces no rows
    // at all.
    EXPECT_EQ(rows({0, 0}), S{"1"});
    EXPECT_EQ(rows({}), S{});
    // Every class empty: the shares are empty cells.
    CStats zeros;
    zeros.AddValue(0);
    const S written = Section([&] { Report::ReportProcedureLength(zeros); });
    // The one procedure has length 0 and falls into no class, so there is no sum to take a share
    // of. The total row still counts it as 1, or 100%.
    EXPECT_TRUE(Has(written, "TablePrint(0|1|0||)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Total procedures|1|100%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Average procedure|0.0|lines)"));
}

TEST_F(DesignQualityReportTest, ProblemSummaries) {
    // No code: no dead code table, deadness 0, the empty line all the same.
    double deadness = -1;
    S written = Section([&] { deadness = Report::ReportDeadCodeSummary(); });
    EXPECT_EQ(deadness, 0);
    EXPECT_EQ(written, S{"PrintLine()"});

    const int32_t bas = tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module));
    const int32_t live = Body(bas, u"Live", 450);
    const int32_t dead = Body(bas, u"Dead", 50);
    Procs()[dead].Dead = 3;
    // A state constant other than the plain 0 that must still be counted as live.
    Procs()[live].Dead = DeadCode::kLiveRunBySystem;
    const int32_t param = LocalIdents().Append();
    LocalIdents()[param].FileNr = VBModules()[bas].File;
    LocalIdents()[param].Passing = PassingMode::ByVal;
    written = Section([&] { deadness = Report::ReportDeadCodeSummary(); });
    // The deadness follows the lines and not the procedures: 50 of 500 lines are 0.1, although 1
    // of 2 procedures is dead.
    EXPECT_DOUBLE_EQ(deadness, 0.1);
    EXPECT_TRUE(Has(written, "TablePrint(0|Dead procedures|1|2|50%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Removable code lines in procs|50|500|10%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Overall deadness|||10%)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|Dead variables"));  // the parameter is no variable
    EXPECT_FALSE(Has(written, "PrintLine(Dead code counts do not include exposed code.)"));
    // A project that exposes code to other programs: the note, also without any code.
    Projs()[proj].Type = DazavazType::ActiveXDll;
    written = Section([&] { deadness = Report::ReportDeadCodeSummary(); });
    // The note comes at the end with an empty line on each side, so the last three calls are
    // compared as a block.
    EXPECT_EQ(S(written.end() - 3, written.end()),
              (S{"PrintLine()", "PrintLine(Dead code counts do not include exposed code.)", "PrintLine()"}));
    // Back to a plain program, so that the note plays no part in the problem summaries below.
    Projs()[proj].Type = DazavazType::WindowsExe;

    // A problem the filter hides counts in the declaration and naming tables, not in the summary.
    Problems& problems = Problems::Current();
    problems.Add(Rules::ByValByRefMissing, VBModules()[bas].File, live, 1, param, ProblemRefType::LocalIdent,
                 0, u"", bas, 0);
    problems.Add(Rules::Namewarden, VBModules()[bas].File, live, 1, live, ProblemRefType::Procedure, 0, u"",
                 bas, 0);
    // The problems per line use the LLOC of the file, not the 500 lines of the procedures: 1
    // problem on 10 lines gives 0.1.
    Files()[VBModules()[bas].File].LLOC = 10;
    problems.SelectedFiles.Populate(true);
    // Answers false for every query, so no directive plays a part in the counts. TearDown removes
    // it again.
    Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
    // A result above 0 means that the filter was found; without it the counts below would belong
    // to another filter, so the test stops here.
    ASSERT_GT(problems.SelectFilter(u"<Namewarden>"), 0);
    written = Section([] { Report::ReportProblemSummaries(); });
    // The filter hides this problem, yet the row still counts it: 1 of 1 parameters.
    EXPECT_TRUE(Has(written, "TablePrint(0|Missing ByVal/ByRef|1|1|100%)"));
    // The parameter is counted for the type and the passing mode only.
    EXPECT_TRUE(Has(written, "TablePrint(0|Missing variable type|0|1|0%)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|Excess var/const scope"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Excess procedure scope|0|2|0%)"));
    EXPECT_TRUE(HasPrefix(written, "TablePrint(0|Namewarden failures|1|"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Problems reported|1)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Problems/line of code (LLOC)|0.1)"));
    // One reported problem over two procedures.
    EXPECT_TRUE(Has(written, "TablePrint(0|Problems/procedure|0.5)"));
    EXPECT_TRUE(Has(written, "PrintLine(Filter: <Namewarden>)"));
    ASSERT_GT(problems.SelectFilter(u"<Dead code>"), 0);
    written = Section([] { Report::ReportProblemSummaries(); });
    EXPECT_TRUE(Has(written, "TablePrint(0|Missing ByVal/ByRef|1|1|100%)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(1|Naming standards"));
    // Neither of the two problems passes the dead code filter, so none is reported. The naming
    // table is gone as well, while the ByVal/ByRef row above keeps its count.
    EXPECT_TRUE(Has(written, "TablePrint(0|Problems reported|0)"));
}

TEST_F(DesignQualityReportTest, AFailureInFanInAsksWhetherToGoOn) {
    const int32_t bas =
        tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module, u"x = 1"));
    Files()[VBModules()[bas].File].LLOC = 3;
    const int32_t main = Body(bas, u"Main", 3);
    // The first callee is valid and the second lies outside the table, so the failure comes at
    // position 2 of 2. The error block must show exactly these values, together with 99 as the
    // number that failed.
    Procs()[main].Callees = {main, 99};
    const std::u16string request = u"Please send this report to support@codrovan.example for debugging.";
    const Prompt question = Prompt::Message(u"Subscript out of range",
                                            u"An error occurred with initializing proc stats. " + request,
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKCancel);
    const std::string stars = "PrintLine(" + std::string(60, '*') + ")";

    // Cancel: the report ends at once with its end text.
    prompts.Answer(MsgBoxResult::vbCancel);
    S written = Run();
    prompts.ExpectPrompts({question});
    const auto block = std::find(written.begin(), written.end(), stars);
    ASSERT_NE(block, written.end());
    // Seven lines: the error text with the loop values, framed by a row of stars on each side.
    EXPECT_EQ(S(block, block + 7),
              (S{stars, "PrintLine(An error occurred with initializing proc stats:)",
                 "PrintLine(Subscript out of range)",
                 "PrintLine(Procs = " + std::to_string(Procs().Count()) + ", p = " + std::to_string(main) +
                     ", .ToProcs = 2, tp = 2)",
                 "PrintLine(.ToProc(tp) = 99)", "PrintLine(" + ToUtf8(request) + ")", stars}));
    // After Cancel no section heading follows, yet the document is still closed properly.
    EXPECT_FALSE(HasPrefix(written, "Heading(2|"));
    EXPECT_EQ(written.back(), "EndDoc");

    // OK: the rest of that step is skipped and every later section is written.
    prompts.Answer(MsgBoxResult::vbOK);
    // The tables are unchanged, so the same failure returns; only the answer differs, and it needs
    // queuing again.
    written = Run();
    prompts.ExpectPrompts({question});
    for (const char* heading :
         {"Heading(2|Source file size)", "Heading(2|Structural fan-in and internal reuse)",
          "Heading(2|Line length and whitespace)", "Heading(2|Problems)", "Heading(2|Quality assessment)"})
        EXPECT_TRUE(Has(written, heading)) << heading;
    EXPECT_EQ(written.back(), "EndDoc");
}

TEST_F(DesignQualityReportTest, AFailureInASectionSkipsTheRestOfThatSectionOnly) {
    const int32_t bas =
        tables.Module(u"modMain", SourceFile(u"/src/modMain.bas", FileKind::Module, u"x = 1"));
    Files()[VBModules()[bas].File].LLOC = 3;
    Body(bas, u"Main", 3);
    // A procedure of a file outside the table: counting the procedures for the problem summary fails
    // after the dead code table.
    Procs()[Procs().Append()].FileNr = 99;
    // The address the block asks to send the report to is the stored one.
    SettingsStore::Instance().Write(u"General", u"SupportAddress", u"quality@lager.example");
    prompts.Answer(MsgBoxResult::vbOK);
    const S written = Run();
    // Removed before the first assertion, because a failing ASSERT leaves the test at once and the
    // stored address would then affect others.
    SettingsStore::Instance().DeleteValue(u"General", u"SupportAddress");
    // One prompt in all: the sections after the failing one run without further errors.
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(u"An error occurred with quality standards. "));
    EXPECT_TRUE(prompts.Prompts()[0].text.ends_with(
        u"Please send this report to quality@lager.example for debugging."));
    EXPECT_TRUE(Has(written, "PrintLine(An error occurred with quality standards:)"));
    EXPECT_TRUE(Has(written, "PrintLine(Please send this report to quality@lager.example for debugging.)"));
    // The procedure and loop values belong to the fan-in step and must not appear in the block of
    // another section.
    EXPECT_FALSE(HasPrefix(written, "PrintLine(Procs = "));
    // The filter line comes after the point of failure in this section, so it is lost, while the
    // quality assessment that follows is still written.
    EXPECT_FALSE(HasPrefix(written, "PrintLine(Filter: "));
    EXPECT_TRUE(Has(written, "Heading(2|Quality assessment)"));
}

}  // namespace
}  // namespace codrovan
