// The quality levels, the size sections and the statement statistics section, written through the
// real facade to a recording device over table-built analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "reports/QualitySections.h"
#include "reports/StatementStatistics.h"
#include "tables/metricdata/CStats.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Calls reach `calls` through the recording device, and a test compares them as plain strings. The
// analysis state is shared by the whole program, so it is reset both before and after a test;
// otherwise a phase set by one test would decide what a section writes in the next.
class QualitySectionsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Comes after the base SetUp. The creator gets `calls` itself, the buffer that Section
        // clears and copies.
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        AnalysisState() = AnalysisStateRecord();
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // Runs `section` in a report of its own and keeps the calls between start and end, without
    // the paragraph styles the facade sets around a table.
    template <typename F>
    S Section(F section) {
        // The order matters. What StartReport writes is cleared away before the section runs, and
        // the copy is taken before EndReport, so neither the opening nor the closing calls of the
        // report show up in the result. Erasing the styles works on the copy, not on `calls`.
        StdOutModule::StartReport(0);
        calls.clear();
        section();
        S written = calls;
        StdOutModule::EndReport(false);
        std::erase_if(written, [](const std::string& c) { return c.starts_with("Style("); });
        return written;
    }
    // Matches one whole call, closing bracket included, so a row with a further column or another
    // number is not found.
    bool Has(const S& written, const std::string& call) const {
        return std::find(written.begin(), written.end(), call) != written.end();
    }
    // CalcStatsQuick runs once the last value is in, before the series is handed to the code that
    // reads its figures.
    static CStats Series(const std::vector<double>& values) {
        CStats stats;
        for (double v : values) stats.AddValue(v);
        stats.CalcStatsQuick();
        return stats;
    }

    testing::TableBuilder tables;
};

TEST_F(QualitySectionsTest, QualityScale) {
    EXPECT_EQ(Report::QualityScale(-0.2), 0);
    // NaN compares false with both bounds, so a clamp made of comparisons alone would let it
    // through. The scale has to turn it into the lowest level.
    EXPECT_EQ(Report::QualityScale(std::numeric_limits<double>::quiet_NaN()), 0);
    // Values above 1 stop at 10. In between, the fraction is multiplied by ten, as 0.75 gives 7.5.
    EXPECT_EQ(Report::QualityScale(1.14), 10);
    EXPECT_DOUBLE_EQ(Report::QualityScale(0.75), 7.5);
}

TEST_F(QualitySectionsTest, SubLevels) {
    // Neutral inputs: 5 % bad fix, 30 % reuse, comment ratio 0.2, names of 10, no dead code.
    const CStats neutral = Series({2, 1, 0, 3, 1, 0, 0, 2, 1, 0});
    // The arguments are bad fix share, fan-in series, comment ratio, mean name length and
    // deadness. The fan-in series has three values of 2 or more (2, 3 and 2) among ten, hence the
    // 30 % and level 8. Later checks change one argument at a time against these.
    const Report::QualityLevels base = Report::ComputeQualityLevels(0.05, neutral, 0.2, 10, 0);
    EXPECT_DOUBLE_EQ(base.Complexity, 10);
    EXPECT_NEAR(base.InternalReuse, 8, 1e-9);
    EXPECT_NEAR(base.Understandability, 8, 1e-9);
    EXPECT_DOUBLE_EQ(base.DeadCode, 10);

    // No bad fixes and 5 % both give the full level, so the loss starts above 5 %. At the other
    // end 60 % is far enough to be held at 0 and not fall below it.
    EXPECT_DOUBLE_EQ(Report::ComputeQualityLevels(0, neutral, 0.2, 10, 0).Complexity, 10);
    EXPECT_DOUBLE_EQ(Report::ComputeQualityLevels(0.60, neutral, 0.2, 10, 0).Complexity, 0);

    // One fan-in series and the reuse level it should give.
    struct Reuse {
        std::vector<double> sfin;
        // The level follows the share of values that are 2 or more, not their size: {2, 2, 5, ...}
        // has three in ten and gives 8 just as the neutral series with its 2, 3 and 2 does. Half
        // that share, 3 of 20, gives half the level, 4. Above 30 % the gain is slower: 50 % adds
        // one level and 80 % reaches 10.
        double level;
    };
    // Shares 0.15, 0.3, 0.5 and 0.8 of values 2 or more.
    for (const Reuse& r : {Reuse{{2, 3, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4},
                           Reuse{{2, 2, 5, 1, 1, 1, 1, 1, 1, 1}, 8}, Reuse{{2, 2, 2, 2, 2, 1, 1, 1, 1, 1}, 9},
                           Reuse{{2, 2, 2, 2, 2, 2, 2, 2, 1, 0}, 10}})
        EXPECT_NEAR(Report::ComputeQualityLevels(0.05, Series(r.sfin), 0.2, 10, 0).InternalReuse, r.level,
                    1e-9)
            << r.level;

    // Understandability is the mean of the comment and the name length fractions: hold one at 0.8.
    struct Fraction {
        // `value` is the input handed in, `fraction` the part from 0 to 1 it should contribute to
        // the mean.
        double value, fraction;
    };
    // Names stay at 10, worth 0.8. A comment ratio of 0.1 is worth 0.4, so the level is 10 * (0.4
    // + 0.8) / 2 = 6; a ratio of 0.6 is worth 1 and gives 9.
    for (const Fraction& f : {Fraction{0.1, 0.4}, Fraction{0.2, 0.8}, Fraction{0.35, 0.9}, Fraction{0.6, 1}})
        EXPECT_NEAR(Report::ComputeQualityLevels(0.05, neutral, f.value, 10, 0).Understandability,
                    10 * (f.fraction + 0.8) / 2, 1e-9)
            << f.value;
    // Now the comment ratio stays at 0.2, worth 0.8. A name length of 0 counts as a full 1 and not
    // as the worst case, so it gives 9, whereas 5.5 gives 6 and 12.5 gives 8.5.
    for (const Fraction& f :
         {Fraction{0, 1}, Fraction{5.5, 0.4}, Fraction{10, 0.8}, Fraction{12.5, 0.9}, Fraction{20, 1}})
        EXPECT_NEAR(Report::ComputeQualityLevels(0.05, neutral, 0.2, f.value, 0).Understandability,
                    10 * (f.fraction + 0.8) / 2, 1e-9)
            << f.value;

    // Ten percent deadness costs 2.5 levels, one for every four points; the 6 % in the table test
    // costs 1.5 at the same rate. At 50 % that would be below zero, so the level stops at 0.
    EXPECT_DOUBLE_EQ(Report::ComputeQualityLevels(0.05, neutral, 0.2, 10, 0.1).DeadCode, 7.5);
    EXPECT_DOUBLE_EQ(Report::ComputeQualityLevels(0.05, neutral, 0.2, 10, 0.5).DeadCode, 0);
}

TEST_F(QualitySectionsTest, OverallLevelAndTable) {
    const CStats reuse30 = Series({2, 2, 5, 1, 1, 1, 1, 1, 1, 1});
    // Reuse 8, complexity 7 (bad fix 15.5 %), understandability 6.5 (comments 0.125, names 10),
    // dead code 8.5 (deadness 6 %): an average of 7.5 gives 8.
    const S written = Section([&] { Report::ReportQualityLevel(0.155, reuse30, 0.125, 10, 0.06); });
    // The four sublevels keep one decimal, and the overall level, already rounded, is printed in
    // the same form. Colour is switched on just before the overall row and off right after it, so
    // the rows above keep the default.
    const S expected = {"SetColumnAlignment(0,1,0)",
                        "TableStart(0|30L,12R,30L)",
                        "TablePrint(1|Quality (0-10)|Level|Based on)",
                        "TablePrint(0|Complexity|7.0|Cyclomatic complexity)",
                        "TablePrint(0|Internal reuse|8.0|Structural fan-in)",
                        "TablePrint(0|Understandability|6.5|Comments and name lengths)",
                        "TablePrint(0|Dead code|8.5|Overall deadness)",
                        "Color(8388608)",
                        "TablePrint(0|Overall quality level|8.0|Good)",
                        "Color",
                        "TableEnd"};
    ASSERT_GE(written.size(), expected.size());
    S table(written.begin(), written.end());
    // Alignment calls are dropped from both lists, so the comparison covers the table's start,
    // rows, colour and end, whatever alignment is set between them.
    std::erase_if(table, [](const std::string& c) { return c.starts_with("SetColumnAlignment"); });
    S wanted = expected;
    std::erase_if(wanted, [](const std::string& c) { return c.starts_with("SetColumnAlignment"); });
    // Compares the beginning only; lines written after the table, such as the legend, are looked
    // up on their own.
    EXPECT_EQ(S(table.begin(), table.begin() + static_cast<ptrdiff_t>(wanted.size())), wanted);
    EXPECT_TRUE(
        Has(written, "PrintLine(0..4 = Questionable, 5..6 = Moderate, 7..8 = Good, 9..10 = Excellent)"));

    // 6.5 on average: reuse 8, complexity 5, understandability 6.5, dead code 6.5 gives 6, black.
    const Report::QualityLevels six = Report::ComputeQualityLevels(0.225, reuse30, 0.125, 10, 0.14);
    // 6.5 becomes 6 here while 7.5 became 8 above: halves go to the even neighbour.
    EXPECT_EQ(six.Overall, 6);
    EXPECT_EQ(std::u16string(Report::QualityLevelName(6)), u"Moderate");
    EXPECT_EQ(Report::QualityLevelColor(6), 0);
    // 9 is the lowest level the legend calls Excellent and 4 the highest it calls Questionable, so
    // a band shifted by one would show here.
    EXPECT_EQ(std::u16string(Report::QualityLevelName(9)), u"Excellent");
    EXPECT_EQ(Report::QualityLevelColor(9), 32768);
    EXPECT_EQ(std::u16string(Report::QualityLevelName(4)), u"Questionable");
    EXPECT_EQ(Report::QualityLevelColor(4), 255);
}

TEST_F(QualitySectionsTest, FileSizes) {
    // With an empty file table the section is a single line and no table is started.
    EXPECT_EQ(Section([] { Report::ReportFileSizes(); }), (S{"PrintLine(No files)"}));

    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    FileRecord& file = Files()[tables.File(u"/src/Artikel.bas", FileKind::Module, proj)];
    file.CodeParsed = true;
    // 3584 / 1024 is 3.5. Minimum and maximum are printed as whole numbers and so show the
    // rounding, while the average keeps its decimal.
    file.Size = 3584;
    file.LineCount = 120;
    file.LLOC = 80;
    file.ProcedureCount = 3;
    // Set by hand, and raised to 2 when the second file is added, so that the total agrees with
    // the file table.
    Totals().SourceFileCount = 1;
    const S written = Section([] { Report::ReportFileSizes(); });
    EXPECT_TRUE(Has(written, "TablePrint(1|Source file size|Minimum|Maximum|Average)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Source lines (LINES)|120|120|120)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Lines of code (LLOC)|80|80|80)"));
    // The average of procedures has a decimal even when it is whole, unlike the averages of the
    // line counts above.
    EXPECT_TRUE(Has(written, "TablePrint(0|Procedures|3|3|3.0)"));
    // 3.5 kB: halves to the even neighbour.
    EXPECT_TRUE(Has(written, "TablePrint(0|Kilobytes|4|4|3.5)"));
    EXPECT_TRUE(Has(written, "PrintLine(LLOC  = Logical lines of code, excluding whitespace and comments.)"));

    // A file as the analysis leaves it: no count of its own, its procedures in the procedure table
    // (the declarations section is none of them).
    const int32_t second = tables.File(u"/src/Kunde.bas", FileKind::Module, proj);
    Files()[second].CodeParsed = true;
    const int32_t module = tables.Module(u"Kunde", second);
    tables.Declarations(module);
    testing::TableBuilder::Proc(module, u"Laden");
    testing::TableBuilder::Proc(module, u"Speichern");
    Totals().SourceFileCount = 2;
    // The second file counts Laden and Speichern, the first keeps its own count of 3, and the
    // average is 5 / 2. Were the declarations section counted as well, the row would read 3, 3 and
    // 3.0.
    EXPECT_TRUE(Has(Section([] { Report::ReportFileSizes(); }), "TablePrint(0|Procedures|2|3|2.5)"));
}

TEST_F(QualitySectionsTest, LogicalLines) {
    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    FileRecord& file = Files()[tables.File(u"/src/Artikel.bas", FileKind::Module, proj)];
    file.LLOC = 70;
    file.CommentLines = 25;
    file.WhitespaceLines = 5;
    // Starting at -1 makes an untouched output visible: three of them would add up to -3 in the
    // check below, not to 0.
    int32_t lloc = -1, comments = -1, whitespace = -1;
    AnalysisState().AnalysisPhase = 1;
    // Before phase 2 no row is written, yet the three outputs are still set to zero, so a caller
    // may use them without asking for the phase.
    EXPECT_EQ(Section([&] { Report::ReportLogicalLines(lloc, comments, whitespace); }), S{});
    EXPECT_EQ(lloc + comments + whitespace, 0);

    AnalysisState().AnalysisPhase = 2;
    S written = Section([&] {
        // ReportLogicalLines adds rows to a table that is already open, so the caller starts and
        // ends it. The counts add up to 100, which makes a row's percentage equal to its count.
        StdOutModule::TableStart({30, 10, 10});
        Report::ReportLogicalLines(lloc, comments, whitespace);
        StdOutModule::TableEnd();
    });
    std::erase_if(written, [](const std::string& c) { return !c.starts_with("TablePrint"); });
    EXPECT_EQ(written, (S{"TablePrint(1|Logical lines||)", "TablePrint(0|Lines of code (LLOC)|70|70%)",
                          "TablePrint(0|Lines of comment (LLOC')|25|25%)",
                          "TablePrint(0|Lines of whitespace (LLOW)|5|5%)",
                          "TablePrint(0|Total logical lines (LLINES)|100|100%)"}));
    EXPECT_EQ(lloc, 70);
    EXPECT_EQ(comments, 25);
    EXPECT_EQ(whitespace, 5);
}

class StatementStatisticsTest : public QualitySectionsTest {
  protected:
    // Sets the completed phase itself, as the section is empty without it, and keeps just the
    // table rows. `versions` decides the wording and choice of rows: {6} speaks of Wend alone, and
    // adding 10 brings in End While and Continue.
    S Rows(const Report::StatementCounts& counts, const std::vector<int32_t>& versions) {
        AnalysisState().AnalysisPhase = 2;
        S written = Section([&] { Report::ReportBranchingStatements(counts, versions); });
        std::erase_if(written, [](const std::string& c) { return !c.starts_with("TablePrint"); });
        return written;
    }
    // Counts rows by their beginning, which lets a test demand that a row is absent, or written an
    // exact number of times, whatever follows the prefix.
    static int Count(const S& rows, const std::string& prefix) {
        return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                              [&](const std::string& r) { return r.starts_with(prefix); }));
    }
};

TEST_F(StatementStatisticsTest, NothingBeforeACompleteAnalysis) {
    AnalysisState().AnalysisPhase = 1;
    // The result is wholly empty, so not even a heading or a table start comes out in phase 1.
    EXPECT_EQ(Section([] { Report::ReportBranchingStatements(Report::StatementCounts(), {6}); }), S{});
}

TEST_F(StatementStatisticsTest, ClassicJumpsAndIfRatios) {
    Report::StatementCounts c;
    // Four End If for ten If make 40 % multi-line, and the rest are single-line. Branches per If
    // are (10 + 2 + 3) / 10 = 1.5.
    c.If = 10, c.EndIf = 4, c.Else = 3, c.ElseIf = 2;
    // Case includes the Case Else: 7 / 2 gives 3.5 branches per Select, and 7 - 1 leaves six
    // deciding lines. One Case Else in two Selects makes 50 %.
    c.Select = 2, c.Case = 7, c.CaseElse = 1;
    const S rows = Rows(c, {6});
    // With no jump of these kinds, one joint row with 0 stands for them and the separate GoTo row
    // is left out. The second set of counts has one GoSub, and the joint row gives way to separate
    // ones.
    EXPECT_TRUE(Has(rows, "TablePrint(0|GoTo, GoSub, On..GoTo/GoSub|0)"));
    EXPECT_EQ(Count(rows, "TablePrint(0|GoTo|"), 0);
    EXPECT_TRUE(Has(rows, "TablePrint(0|Single-line If|60%)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Multi-line If|40%)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Branches per If|1.5)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Branches per Select|3.5)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Case Else in Select|50%)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|While (..Wend)|0)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Next, Loop, Wend|0)"));
    EXPECT_EQ(Count(rows, "TablePrint(0|Continue|"), 0);
    // If, ElseIf and six Case x lines; the Case Else is no decision.
    EXPECT_TRUE(Has(rows, "TablePrint(0|Total decisions|18)"));

    Report::StatementCounts eight;
    // (8 + 2 + 3) / 8 is 1.625, printed as 1.6. For includes the For Each, so the For row shows 3
    // - 1 = 2.
    eight.If = 8, eight.ElseIf = 2, eight.Else = 3, eight.GoSub = 1, eight.For = 3, eight.ForEach = 1;
    const S jumps = Rows(eight, {6});
    EXPECT_TRUE(Has(jumps, "TablePrint(0|Branches per If|1.6)"));
    EXPECT_EQ(Count(jumps, "TablePrint(0|GoTo, GoSub"), 0);
    EXPECT_TRUE(Has(jumps, "TablePrint(0|GoSub|1)"));
    EXPECT_TRUE(Has(jumps, "TablePrint(0|For|2)"));
    // For Each counts once: 8 If + 2 ElseIf + 3 For.
    EXPECT_TRUE(Has(jumps, "TablePrint(0|Total decisions|13)"));
}

TEST_F(StatementStatisticsTest, MixedVersionsAndTotals) {
    Report::StatementCounts c;
    // Looping statements are 2 + 1 + 1 = 4 and jumps 4 + 1 = 5, together the 9 control statements.
    c.While = 2, c.Wend = 1, c.EndWhile = 1, c.Exit = 4, c.Continue = 1;
    // Executable statements are 50 - 10 = 40; taking off the 9 control statements leaves 31.
    c.StatementCount = 50, c.DeclarativeStatementCount = 10;
    const S rows = Rows(c, {6, 10});
    // The While row is expected twice, which Has could not tell from once.
    EXPECT_EQ(Count(rows, "TablePrint(0|While (..Wend/End While)|2)"), 2);
    EXPECT_TRUE(Has(rows, "TablePrint(0|Next, Loop, Wend, End While|2)"));
    EXPECT_EQ(Count(rows, "TablePrint(0|Continue|1)"), 1);
    EXPECT_EQ(Count(rows, "TablePrint(0|Exit|4)"), 1);
    EXPECT_TRUE(Has(rows, "TablePrint(0|Total: Looping statements|4|4)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Total: Jump statements|5|5)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Sum above: Control statements||9)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|+ Non-control statements|31|STMTnc (other executable))"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|= Executable statements|40|STMTx)"));
    // Rows with a zero count are still written, here for AndAlso and Try.
    EXPECT_TRUE(Has(rows, "TablePrint(0|AndAlso|0)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|Try|0)"));
}

}  // namespace
}  // namespace codrovan
