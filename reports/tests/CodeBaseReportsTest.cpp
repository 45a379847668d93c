// File sizes, dates and age, the compiler directive statistics and the structure reports on tables
// built by hand, written through the real facade to a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "phase1/compcond/CompCond.h"
#include "platform/Utf.h"
#include "reports/CodeBaseReports.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The clock of every test: 15 January 2026, 10:00.
constexpr DateTimeParts kNow{2026, 1, 15, 10, 0, 0};

// The parts are taken as UTC because timegm ignores the local time zone. The tm fields count years
// from 1900 and months from 0, so At(2026, 1, 15) sets 126 and 0 and, by the defaults, gives noon.
FileDate At(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return std::chrono::sys_seconds(std::chrono::seconds(timegm(&tm)));
}

// Each test fills the tables by hand, runs a report and compares the text of the device calls
// collected in calls, such as "TablePrint(0|Monday|2|...)". The clock, time zone and analysis
// phase are process-wide, so SetUp fixes them and TearDown puts them back for the tests that
// follow.
class CodeBaseReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::CHTML, RecordingDevice::Creator(calls, true, true));
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                      FromUtf8(testing::TestTempPath("code-base-report.html")));
        // Dates are local times: the tests read them in UTC.
        const char* tz = std::getenv("TZ");
        // The value is copied because setenv may invalidate the pointer getenv returned. An empty
        // optional records that TZ was not set at all, which differs from set but empty.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // Ages, "today" and month counts are measured from this instant, so the expected numbers
        // do not change with the day the tests run.
        ReportClock::Set(kNow);
        AnalysisState().AnalysisPhase = 2;
    }
    void TearDown() override {
        ReportClock::Set(std::nullopt);
        AnalysisState().AnalysisPhase = 0;
        // A variable that was unset before is removed again rather than set to an empty text;
        // tzset then makes the C library read the restored zone.
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        ReportTest::TearDown();
    }
    // Matches the whole recorded text, closing parenthesis included, so a row with one more column
    // or another percentage is not found.
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.starts_with(prefix); }));
    }
    // Keeps the order of the calls, which lets tests address rows by index.
    S Only(const std::string& prefix) const {
        S out;
        for (const std::string& c : calls)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    // Returns the first match with its neighbour on either side, to show what encloses a row, such
    // as Bold(1) and Bold(0). A missing call, or one at either end of the list, gives an empty
    // list, so the comparison fails without reading past the bounds.
    S Around(const std::string& call) const {
        const auto at = std::find(calls.begin(), calls.end(), call);
        if (at == calls.end() || at == calls.begin() || at + 1 == calls.end()) return {};
        return S(at - 1, at + 2);
    }
    // For report sections that are written into a report already open. Reports called without this
    // wrapper in the tests below are run on their own.
    template <typename F>
    void InReport(F section) {
        StdOutModule::StartReport(0, false);
        section();
        StdOutModule::EndReport(false);
    }
    // Adds a module outside any project (project 0) and returns its number, the index into
    // Files(). A date of nullopt makes the file undated.
    int32_t Source(const std::u16string& path, FileDate date) {
        const int32_t f = tables.File(path, FileKind::Module, 0);
        Files()[f].Date = date;
        return f;
    }

    testing::TableBuilder tables;

  private:
    std::optional<std::string> savedTz_;
};

// The cases sit around the changes of unit: days alone, days with months from 60, months alone at
// 90, months with years at 730.5 (two years of 365.25 days), then years alone. 1000 days are about
// 2.74 years, shown as 2.7.
TEST_F(CodeBaseReportsTest, FormatAge) {
    const std::pair<double, std::u16string> cases[] = {
        {45, u"45 days"},
        {1, u"1 day"},
        {75, u"75 days = 2 months"},
        {60, u"60 days = 2 months"},
        {90, u"3 months"},
        {400, u"13 months"},
        {730.5, u"24 months = 2.0 years"},
        {1000, u"2.7 years"},
    };
    for (const auto& [days, text] : cases) EXPECT_EQ(Report::FormatAge(days), text) << days;
}

// On the test clock the files are a little over 2, 4 and 12 years old. So 1 year is exceeded by
// all three, 3 years by two (67%) and 10 years by one (33%).
TEST_F(CodeBaseReportsTest, OlderThanRowsOnlyWhereTheCountDrops) {
    Source(u"/src/a.bas", At(2024, 1, 10));
    Source(u"/src/b.bas", At(2022, 1, 10));
    Source(u"/src/c.bas", At(2014, 1, 10));
    InReport([] { Report::ReportFileAge(); });
    S older;
    for (const std::string& row : Only("TablePrint(0|Older than")) older.push_back(row);
    EXPECT_EQ(older, (S{"TablePrint(0|Older than 1 year|3|100%)", "TablePrint(0|Older than 3 years|2|67%)",
                        "TablePrint(0|Older than 10 years|1|33%)"}));
    // Several years: one bar per year.
    EXPECT_TRUE(Has("TablePrint(1|Source file last modified|Files|Distribution)"));
    // The bar is relative, not a fixed length per file: a single file fills it here, as no year
    // has more. 2015 has no file but still gets its row, with an empty bar.
    EXPECT_TRUE(Has("TablePrint(0|2014|1|********************)"));
    EXPECT_TRUE(Has("TablePrint(0|2015|0|)"));
}

TEST_F(CodeBaseReportsTest, RecentFilesTodayAndTheFuture) {
    struct Case {
        FileDate date;
        S rows;  // today, 7, 30, 365 days, and the future when any
    };
    // Against the clock of 15 January, 10:00: the 12th is three days back, so it misses only
    // "today". 18:00 on the 15th is later than now but the same calendar day, so it counts as
    // today and not as future. The 16th is in the future and in none of the recent ranges.
    const Case cases[] = {
        {At(2026, 1, 12), {"1|0|0%", "1|1|100%", "1|1|100%", "1|1|100%"}},
        {At(2026, 1, 15, 18), {"1|1|100%", "1|1|100%", "1|1|100%", "1|1|100%"}},
        {At(2026, 1, 16), {"1|0|0%", "1|0|0%", "1|0|0%", "1|0|0%", "future"}},
    };
    for (const Case& c : cases) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        testing::TableBuilder tb;
        // The recorded calls would otherwise carry over from the case before, and Has and Only
        // would find its rows.
        calls.clear();
        const int32_t f = tb.File(u"/src/a.bas", FileKind::Module, 0);
        Files()[f].Date = c.date;
        InReport([] { Report::ReportFileAge(); });
        S rows;
        // Cuts each row down to count and share: "TablePrint(0|Modified today|1|100%)" becomes
        // "1|1|100%". The first 1 is a fixed mark, the second is the single digit after the label,
        // and the rest is the last column without its parenthesis. A row that is not written
        // leaves the list shorter, so the comparison fails.
        for (const char* label :
             {"Modified today", "Modified in 7 days", "Modified in 30 days", "Modified in 365 days"})
            for (const std::string& row : Only(std::string("TablePrint(0|") + label + "|"))
                rows.push_back("1|" + row.substr(row.find('|', row.find('|') + 1) + 1, 1) + "|" +
                               row.substr(row.rfind('|') + 1, row.size() - row.rfind('|') - 2));
        if (Has("TablePrint(0|Modified in the future (!)|1|100%)")) rows.push_back("future");
        EXPECT_EQ(rows, c.rows);
        // One calendar year: the two-row form.
        EXPECT_TRUE(Has("TablePrint(1|Source file last modified|Files)"));
        // The prefix fits the row of a year, such as 2026, but none of the ranges of 7, 30 or 365
        // days.
        EXPECT_EQ(Count("TablePrint(0|Modified in 20"), 1);
    }
}

TEST_F(CodeBaseReportsTest, OneSaveDayAndMidnight) {
    Source(u"/src/a.bas", At(2020, 3, 2, 0, 0));  // a Monday, at midnight
    Source(u"/src/b.bas", At(2020, 3, 2, 13, 5));
    InReport([] { Report::ReportFileAge(); });
    // With a single save day there is no earlier change to compare with and no date more common
    // than another, so both sentences are left out.
    EXPECT_EQ(Count("PrintLine(Before the latest changes of"), 0);
    EXPECT_EQ(Count("PrintPart(The most common save"), 0);
    EXPECT_TRUE(Has("TablePrint(0|Monday|2|********************)"));
    // The file saved at exactly 00:00 is not counted in the first three-hour row, which stays at
    // 0, while the one of 13:05 falls in the 12:00 row.
    EXPECT_TRUE(Has("TablePrint(0|00:00 - 02:59|0|)"));
    EXPECT_TRUE(Has("TablePrint(0|12:00 - 14:59|1|**********)"));

    // Two days, two files on one of them: the change before the newest day and the common date.
    calls.clear();
    // Now the newest day is 5 March, the change before it is on 2 March, and 2 March leads with
    // two of the three files.
    Source(u"/src/c.bas", At(2020, 3, 5, 9, 0));
    InReport([] { Report::ReportFileAge(); });
    EXPECT_EQ(Count("PrintLine(Before the latest changes of"), 1);
    EXPECT_EQ(Count("PrintPart(The most common save date was "), 1);
    EXPECT_TRUE(Has("PrintPart(, when 2 source files were saved.)"));
}

// The three files cover a normal size, a size of 0 and a missing date. The size table comes first,
// largest file first; the date table follows in the same report.
TEST_F(CodeBaseReportsTest, SizesAndDates) {
    const int32_t big = Source(u"/src/big.bas", At(2020, 1, 1));
    Files()[big].Size = 1234567;
    Files()[big].LineCount = 1500;
    const int32_t empty = Source(u"/src/empty.bas", At(2021, 1, 1));
    Files()[empty].Size = 0;
    const int32_t undated = Source(u"/src/undated.bas", std::nullopt);
    Files()[undated].Size = 10;
    Report::ReportFileSizesAndDates();
    const S rows = Only("TablePrint(0|");
    // Three files and a total in each of the two tables make eight rows. The check stops the test
    // before the indexes below could run past the end.
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[0], "TablePrint(0|big.bas|1,234,567|1,500)");
    EXPECT_EQ(rows[1], "TablePrint(0|undated.bas|10|)");
    // A size of 0 and a line count of 0 are written as empty cells, not as "0", yet the file still
    // counts in the total of three.
    EXPECT_EQ(rows[2], "TablePrint(0|empty.bas||)");
    EXPECT_EQ(Around("TablePrint(0|3 files, total bytes, total lines|1,234,577|1,500)"),
              (S{"Bold(1)", "TablePrint(0|3 files, total bytes, total lines|1,234,577|1,500)", "Bold(0)"}));
    // Undated files first, with "?" in both columns; months are calendar months to now.
    EXPECT_EQ(rows[4], "TablePrint(0|undated.bas|?|?)");
    EXPECT_TRUE(rows[5].starts_with("TablePrint(0|big.bas|")) << rows[5];
    // From 1 January 2020 to 15 January 2026 are six full years, 6 * 12 = 72 months.
    EXPECT_TRUE(rows[5].ends_with("|72)")) << rows[5];
    EXPECT_EQ(Around("TablePrint(0|3 files)"), (S{"Bold(1)", "TablePrint(0|3 files)", "Bold(0)"}));
}

TEST_F(CodeBaseReportsTest, DirectiveStatistics) {
    // The second argument is the total number of lines and the third the number of #Const
    // directives. With no directives, all 500 lines count as outside #If, and the shares are 0%
    // and 100%.
    InReport([] { Report::WriteDirectiveStatistics({}, 500, 0); });
    EXPECT_TRUE(Has("TablePrint(0|Compiler directive density|0|directives per 1000 lines)"));
    EXPECT_TRUE(Has("TablePrint(0|Lines excluded by #If..#End If|0|0%)"));
    EXPECT_TRUE(Has("TablePrint(0|Lines inside #If..#End If|0|0%)"));
    EXPECT_TRUE(Has("TablePrint(0|Lines not in #If..#End If|500|100%)"));
    EXPECT_TRUE(Has("TablePrint(0|Total lines (LINES)|500|100%)"));

    calls.clear();
    DirectiveStatistics counts;
    // 25 directive lines in 10000 are 2.5 per 1000, a tie that shows which way the density is
    // rounded.
    counts.DirectiveLineCount = 25;
    counts.IfDirectiveCount = 10;
    counts.LinesInsideIf = 300;
    counts.LinesExcludedByIf = 100;
    InReport([&] { Report::WriteDirectiveStatistics(counts, 10000, 2); });
    // 2.5 per 1000 lines rounds to the even neighbour.
    EXPECT_TRUE(Has("TablePrint(0|Compiler directive density|2|directives per 1000 lines)"));
    EXPECT_TRUE(Has("TablePrint(0|#Const|2)"));
    // Included lines are those inside #If less the excluded ones: 300 - 100 = 200, which is 2% of
    // 10000.
    EXPECT_TRUE(Has("TablePrint(0|Lines included by #If..#End If|200|2%)"));

    calls.clear();
    InReport([] { Report::WriteDirectiveStatistics({}, 0, 0); });
    // Without any lines there is no total to take shares of, and the section is left out down to
    // its heading.
    EXPECT_EQ(Count("Heading("), 0);
}

TEST_F(CodeBaseReportsTest, FilesAndProjects) {
    const int32_t stock = tables.Project(u"Stock", u"/src/Stock/Stock.vbp");
    const int32_t gadgets = tables.Project(u"Gadgets", u"/src/Gadgets/Gadgets.vbp");
    const int32_t shared = tables.File(u"/src/Shared/modShared.bas", FileKind::Module, stock);
    // The module now belongs to both projects. Stock has two files, one of them shared (50%), and
    // Gadgets has only the shared one (100%).
    ProjModule::AddFileToDazavaz(shared, gadgets);
    tables.File(u"/src/Stock/modStock.bas", FileKind::Module, stock);
    const int32_t group = FileModule::AddFile(u"/src/All.vbg", FileKind::DazavazGroupFile);
    // The group file enters the table directly instead of through the builder, so its Missing flag
    // is cleared here by hand.
    Files()[group].Missing = false;
    Report::ReportFilesAndDazavazs();
    EXPECT_EQ(Count("PrintLine(This report is useful"), 0);
    // The shared module: green, "$", both labels; both projects count it as shared.
    const auto row = std::find(calls.begin(), calls.end(), "TableCellPrint(modShared.bas|0)");
    ASSERT_NE(row, calls.end());
    // The slice runs from two calls before the file name to three after it: colour, mark, name,
    // the labels of both projects and the end of the row.
    EXPECT_EQ(S(row - 2, row + 4),
              (S{"Color(32768)", "TableCellPrint($|0)", "TableCellPrint(modShared.bas|0)",
                 "TableCellPrint(1|0)", "TableCellPrint(2|0)", "TableRowEnd"}));
    EXPECT_TRUE(Has("TableCellPrint(1) Stock|0)"));
    EXPECT_TRUE(Has("TableCellPrint(50%|0)"));
    EXPECT_TRUE(Has("TableCellPrint(100%|0)"));
    // A group file in no project: no mark; no file outside the projects: two legend rows.
    const auto vbg = std::find(calls.begin(), calls.end(), "TableCellPrint(All.vbg|0)");
    ASSERT_NE(vbg, calls.end());
    EXPECT_EQ(*(vbg - 1), "TableCellPrint(|0)");
    EXPECT_EQ(Count("TablePrint(0|"), 2);
}

TEST_F(CodeBaseReportsTest, FolderAnalysisIsNoRealProject) {
    const int32_t folder = tables.Project(u"Shared/", u"/src/Shared");
    // The type alone decides: the entry keeps its number and its file, but it is not a real
    // project, so the file counts as being in none.
    Projs()[folder].Type = DazavazType::Folder;
    const int32_t bas = tables.File(u"/src/Shared/modShared.bas", FileKind::Module, folder);
    EXPECT_FALSE(Report::IsRealDazavaz(folder));
    EXPECT_EQ(Report::CountDazavazsPerFile()[static_cast<size_t>(bas)], 0);
    Report::ReportFilesAndDazavazs();
    // One project: the advice in red italics, and the tables all the same.
    EXPECT_EQ(
        S(std::find(calls.begin(), calls.end(), "Color(255)"),
          std::find(calls.begin(), calls.end(), "Color(255)") + 3),
        (S{"Color(255)", "Italics(1)", "PrintLine(This report is useful for multi-project analyses.)"}));
    EXPECT_TRUE(Has("TableCellPrint(Shared(not real project)|0)"));
    const std::string dagger = ToUtf8(Symbols::Current().Dagger);
    const auto row = std::find(calls.begin(), calls.end(), "TableCellPrint(modShared.bas|0)");
    ASSERT_NE(row, calls.end());
    // The colour and the mark come just before the name: 128 with the dagger for a file in no real
    // project, where a shared file has 32768 with "$".
    EXPECT_EQ(*(row - 2), "Color(128)");
    EXPECT_EQ(*(row - 1), "TableCellPrint(" + dagger + "|0)");
    EXPECT_TRUE(Has("TablePrint(0|" + dagger + "|Not included in any project)"));
}

TEST_F(CodeBaseReportsTest, DependencyLevels) {
    const int32_t a = tables.File(u"/src/A.bas", FileKind::Module, 0);
    const int32_t b = tables.File(u"/src/B.bas", FileKind::Module, 0);
    const int32_t c = tables.File(u"/src/C.bas", FileKind::Module, 0);
    const int32_t d = tables.File(u"/src/D.bas", FileKind::Module, 0);
    const int32_t e = tables.File(u"/src/E.bas", FileKind::Module, 0);
    // A requires B and B requires C, so the levels rise from C at 1 to A at 3. D and E require
    // only each other; neither can come first, and both end at level 1.
    FileModule::AddDependency(a, b);
    FileModule::AddDependency(b, c);
    FileModule::AddDependency(d, e);
    FileModule::AddDependency(e, d);
    Report::ReportFileDependencyLevels();
    // Level headings and file lines are kept together in call order, which shows the level each
    // file was listed under.
    S content;
    for (const std::string& call : calls)
        if (call.starts_with("Heading(3|") ||
            (call.starts_with("PrintLine(") && call.find(".bas") != std::string::npos))
            content.push_back(call);
    EXPECT_EQ(content,
              (S{"Heading(3|Level 1)", "PrintLine(C.bas)", "PrintLine(D.bas)", "PrintLine(E.bas)",
                 "Heading(3|Level 2)", "PrintLine(B.bas)", "Heading(3|Level 3)", "PrintLine(A.bas)"}));
}

TEST_F(CodeBaseReportsTest, SubsystemsUpToHalfOfTheSourceFiles) {
    // Ten files: 1 requires 2..5 (a group of 5), 6 requires 7..10 and 1 (a group of 10).
    std::vector<int32_t> f;
    for (int i = 1; i <= 10; ++i)
        f.push_back(tables.File(u"/src/F" + FromUtf8(std::to_string(i)) + u".bas", FileKind::Module, 0));
    // The list counts from 0, so f[0] is F1 and f[5] is F6. F6 also requires F1, and its group
    // takes in F1's four files: 1 + 4 + 5 = 10.
    for (int i = 1; i <= 4; ++i) FileModule::AddDependency(f[0], f[static_cast<size_t>(i)]);
    for (int i = 6; i <= 9; ++i) FileModule::AddDependency(f[5], f[static_cast<size_t>(i)]);
    FileModule::AddDependency(f[5], f[0]);
    // The size limit is taken from this total, not from the table, so it is set by hand: half of
    // 10 is 5, which F1's group just meets and F6's group of 10 exceeds.
    Totals().SourceFileCount = 10;
    Report::ReportSubsystems();
    EXPECT_EQ(Only("Heading(2|"),
              (S{"Heading(2|F1.bas subsystem)", "Heading(2|Self-contained, independent files)"}));
    // Four lines are the files F1 requires; eight are the files that require nothing, F2 to F5 and
    // F7 to F10.
    EXPECT_EQ(Count("PrintLine(F"), 4 + 8);
    // Five source files: the limit is 2, so the group of 5 is none either.
    calls.clear();
    Totals().SourceFileCount = 5;
    Report::ReportSubsystems();
    EXPECT_EQ(Only("Heading(2|"), (S{"Heading(2|Self-contained, independent files)"}));
    Totals().SourceFileCount = 0;
    // The report has to leave no visit marks behind: a later walk using the same mark would take
    // those files as counted already.
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) EXPECT_EQ(Files()[nr].Visited, 0);
}

TEST_F(CodeBaseReportsTest, RequiredFilesOfALongChain) {
    // The longest chain there can be: the File table holds at most kMaxFiles files.
    constexpr int32_t kChain = FileTable::kMaxFiles;
    int32_t previous = 0;
    for (int32_t i = 0; i < kChain; ++i) {
        const int32_t nr =
            tables.File(u"/src/M" + FromUtf8(std::to_string(i)) + u".bas", FileKind::Module, 0);
        // File numbers start at 1, so 0 means there is no file before this one. Each file requires
        // the next, and a walk from file 1 has to go kMaxFiles deep.
        if (previous) Files()[previous].Requires.push_back(nr);
        previous = nr;
    }
    // The second argument is the mark of the walk, and the count includes the starting file.
    EXPECT_EQ(Report::CountRequiredFiles(1, 1), kChain);
    // The same walk does not count a file twice; a new walk does.
    EXPECT_EQ(Report::CountRequiredFiles(1, 1), 0);
    // The last file requires nothing, so a walk with a new mark counts just the file itself.
    EXPECT_EQ(Report::CountRequiredFiles(kChain, 2), 1);
}

}  // namespace
}  // namespace codrovan
