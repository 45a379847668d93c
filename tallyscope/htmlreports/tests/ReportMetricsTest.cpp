// The page frame of the viewer's reports and the single-page reports on databases written here.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/htmlreports/tests/ReportDatabases.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

// Lets the expected pages below be written as plain narrow literals, and a mismatch be printed as
// readable text.
std::string Utf8(const std::u16string& text) {
    return ToUtf8(text);
}

// Binary mode keeps the byte-order mark and the CR LF pairs that the tests compare. A file that
// cannot be opened reads as "".
std::string ReadFile(const std::u16string& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The order matters: the count is given to Init, then exactly that many values are added, and
// CalcStats comes last, before a test asks for the outlier tails.
CStats Series(const std::vector<double>& values) {
    CStats s;
    s.Init(static_cast<int32_t>(values.size()), false);
    for (double v : values) s.AddValue(v);
    s.CalcStats();
    return s;
}

// Matches do not overlap, because the search goes on behind each hit by the length of what. So
// what must not be empty: the position would never move and the loop would not end.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

using testing::ClearReportFolder;

TEST(ReportMetricsFrame, HeadStyleSheetAndFooter) {
    // With false the head stays open, so that a report can still put its style sheet in before
    // closing it. With true, as in the next check, the head is closed and the body begun.
    EXPECT_EQ(Utf8(ReportMetrics::HTMLHead(u"Stats", false)),
              "<HTML><HEAD>\r\n<TITLE>Stats</TITLE>\r\n"
              "<META NAME=\"Generator\" CONTENT=\"Tallyscope Viewer v4.2.02, codrovan.example\"/>\r\n");
    EXPECT_EQ(Utf8(ReportMetrics::HTMLHead(u"A & B <c> \"q\" \u00e9\u00a0x", true)),
              "<HTML><HEAD>\r\n<TITLE>A &amp; B &lt;c&gt; &quot;q&quot; \u00e9&#160;x</TITLE>\r\n"
              "<META NAME=\"Generator\" CONTENT=\"Tallyscope Viewer v4.2.02, codrovan.example\"/>\r\n"
              "</HEAD><BODY>\r\n");
    // The sheet is compared as a whole, since the reports refer to its classes by name: the
    // correlation page uses "correlation", "head", "neg", "regression" and "regressionbreak", the
    // limits page "white" and "data". Renaming a class here means changing those pages too.
    EXPECT_EQ(Utf8(ReportMetrics::StyleSheet()),
              "<STYLE><!--\r\n"
              "BODY { font-family: Verdana, sans-serif; font-size: 80%; line-height: 1.5; }\r\n"
              "H1 { font-size: 140%; }\r\n"
              "H2 { font-size: 120%; }\r\n"
              "TR { text-align: left; vertical-align: top; }\r\n"
              "TR { font-family: Arial, sans-serif; font-size: 75%; line-height: 1.5;  }\r\n"
              "TD.data { text-align: right; }\r\n"
              "TABLE.stats TR TH { background: #ddf; }\r\n"
              "TABLE.stats { border: 2px solid black; }\r\n"
              "TABLE TR:nth-child(even) { background: #fff; }\r\n"
              "TABLE TR:nth-child(odd) { background: #eee; }\r\n"
              "TABLE.white TR:nth-child(even), TABLE.white TR:nth-child(odd) { background: none; }\r\n"
              "TABLE.correlation TD { text-align:right; white-space: nowrap; }\r\n"
              "TABLE.correlation TR TD.head { text-align: left; }\r\n"
              "TD.neg { color: red; }\r\n"
              "P.regression { margin-top: 0; margin-bottom: 0; }\r\n"
              "P.regressionbreak { margin-top: 1em; }\r\n"
              "TD.outliers { font-style: italic; }\r\n"
              "TR.hdr TH { padding-top: 1em; }\r\n"
              "P.footer { margin-top: 2em; }\r\n"
              "--></STYLE>\r\n");
    // The argument is put in front of the link. The report pages in these tests end with the
    // footer for an empty argument, which starts with the link itself.
    EXPECT_EQ(Utf8(ReportMetrics::HTMLFooter(u"Saved by ")),
              "<P CLASS=\"footer\">Saved by <A HREF=\"https://www.codrovan.example/\">Tallyscope Viewer</A> "
              "v4.2.02</P>");
    EXPECT_EQ(Utf8(ReportMetrics::HTMLText(u"a&\u00e9\t\u20ac")), "a&amp;&#233;\t&#8364;");
}

TEST(ReportMetricsFrame, EachReportAsksWhereItGoes) {
    ClearReportFolder();
    // Taken as a copy, because the folder changes when a file is chosen elsewhere further down,
    // and the first dialog of the second half must still be compared with the old one.
    const std::u16string folder = ReportMetrics::ReportFolder();
    ScriptedPrompts prompts;
    // The dialog proposes the plain name, then the first numbered one that is free.
    prompts.AnswerProposedFile().AnswerProposedFile();
    EXPECT_EQ(ReportMetrics::GetMHTReportFilename(u"Status"), folder + u"/Status.mht");
    // This file takes the plain name. The next proposal is therefore numbered, and the numbers
    // start at 2, not at 1.
    std::ofstream(ToUtf8(folder + u"/Status.mht")) << "x";
    EXPECT_EQ(ReportMetrics::GetMHTReportFilename(u"Status"), folder + u"/Status2.mht");
    // This check also uses up the recorded prompts: after two more dialogs, Requests() below holds
    // two entries, not four.
    prompts.ExpectPrompts({Prompt::Save(u"Save report as", u"MHT web archive|*.mht"),
                           Prompt::Save(u"Save report as", u"MHT web archive|*.mht")});
    // The folder the user goes to is where the next report is proposed.
    testing::ScratchDir elsewhere;
    // Both the folder and the name differ from the proposal, which shows that the user's path is
    // returned as it is and that only its folder is remembered: the next proposal is Stats.html
    // again, not mine.html.
    const std::u16string chosen = elsewhere.U16Path() + u"/mine.html";
    prompts.AnswerFile(chosen).AnswerProposedFile();
    EXPECT_EQ(ReportMetrics::GetHTMLReportFilename(u"Stats"), chosen);
    EXPECT_EQ(ReportMetrics::ReportFolder(), elsewhere.U16Path());
    EXPECT_EQ(ReportMetrics::GetHTMLReportFilename(u"Stats"), elsewhere.U16Path() + u"/Stats.html");
    // An assertion that stops the test, since the next line reads element 0.
    ASSERT_EQ(prompts.Requests().size(), 2u);
    const auto& html = std::get<FileDialogRequest>(prompts.Requests()[0]);
    EXPECT_EQ(html.filter, u"HTML page|*.html;*.htm");
    // The first of the two dialogs still opened in the old folder; the move to the new one
    // happened after its answer.
    EXPECT_EQ(html.initialFolder, folder);
    EXPECT_EQ(html.initialName, u"Stats.html");
    EXPECT_EQ(html.defaultExtension, u"html");
    prompts.ExpectPrompts({Prompt::Save(u"Save report as", u"HTML page|*.html;*.htm"),
                           Prompt::Save(u"Save report as", u"HTML page|*.html;*.htm")});
    // ReportFolder() is state shared by the tests of this program and now names the scratch folder
    // of this test, so it has to be set back before another test runs.
    ClearReportFolder();
}

TEST(ReportMetricsFrame, ACancelledSaveWritesAndOpensNothing) {
    ClearReportFolder();
    RecordingLauncher launcher;
    ScriptedPrompts prompts;  // no message: the user chose not to save
    // An empty file name stands for a dialog that was cancelled.
    prompts.AnswerFile(u"");
    EXPECT_EQ(ReportMetrics::SaveAndOpenHTMLReport(u"<HTML></HTML>", u"Full"), u"");
    EXPECT_TRUE(launcher.Calls().empty());
    // This relies on ClearReportFolder having emptied the folder at the start; a leftover from
    // another test would fail it.
    EXPECT_TRUE(std::filesystem::is_empty(ToUtf8(ReportMetrics::ReportFolder())));
    prompts.ExpectPrompts({Prompt::Save(u"Save report as", u"HTML page|*.html;*.htm")});
    ClearReportFolder();
}

TEST(ReportMetricsFrame, OutlierRangeText) {
    // Ten evenly spaced values without an outlier. The other series are made from them by
    // replacing the last value, and then the first as well.
    std::vector<double> plain{10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    std::vector<double> nine(plain.begin(), plain.begin() + 9);
    nine.push_back(1000);  // nine values and an outlier: still ten values
    // Nine values give "-" in either form, although 1000 is far out. The same kind of outlier
    // among ten values is reported below, so the number of values decides, not the spread.
    EXPECT_EQ(ReportMetrics::OutlierRangeText(Series({1, 2, 3, 4, 5, 6, 7, 8, 1000}), 1, false, false), u"-");
    EXPECT_EQ(ReportMetrics::OutlierRangeText(Series({1, 2, 3, 4, 5, 6, 7, 8, 1000}), 1, false, true), u"-");
    EXPECT_EQ(ReportMetrics::OutlierRangeText(Series(plain), 1, false, false), u"-");
    const CStats high = Series(nine);
    // The tail is cut to a whole number by the cast, just as the text is expected to show it. The
    // literal ">24" checked further down keeps both sides from drifting together.
    const std::u16string highText =
        u">" + FromUtf8(std::to_string(static_cast<int>(high.OutlierUpperTail())));
    EXPECT_EQ(ReportMetrics::OutlierRangeText(high, 1, false, false), highText);
    EXPECT_EQ(highText, u">24");
    std::vector<double> both = nine;
    // Still ten values, now with an outlier at each end. The expected text uses highText again:
    // swapping 10 for -1000 must not move the upper bound.
    both[0] = -1000;
    const CStats wide = Series(both);
    EXPECT_EQ(ReportMetrics::OutlierRangeText(wide, 1, false, false),
              u"<" + FromUtf8(std::to_string(static_cast<int>(wide.OutlierLowerTail()))) + u", " + highText);
    // The last argument asks for the range itself instead of the values beyond it. Its lower end
    // is 10, the smallest value of the series.
    EXPECT_EQ(ReportMetrics::OutlierRangeText(high, 1, false, true), u"[10, 24]");
    // The third argument widens the upper end from 24 to 32. Both agree with the usual fences for
    // quartiles of 12 and 17: 17 + 1.5 * 5 = 24.5, cut to 24, and 17 + 3 * 5 = 32.
    EXPECT_EQ(ReportMetrics::OutlierRangeText(high, 1, true, true), u"[10, 32]");
}

TEST(ReportMetricsFrame, APageThatCannotBeSavedOpensNothingAndSaysWhy) {
    ClearReportFolder();
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    // The answers are used in this order: first the save dialog, then the message that tells of
    // the failure.
    prompts.AnswerProposedFile().Answer(MsgBoxResult::vbOK);
    // Root writes anywhere; a file size limit of 0 makes every write fail with EFBIG.
    struct sigaction ignore {
    }, previous{};
    // By default SIGXFSZ ends the process. Only when it is ignored does the write return an error
    // that the report can show.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Starting from the current limits keeps the hard limit as it was. Only the soft one is
    // lowered, so it can be raised again without privileges.
    limit = saved;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Nothing is checked until the limit and the signal handler are restored, since the limit
    // covers the whole process: test output sent to a file would fail as well.
    const std::u16string path = ReportMetrics::SaveAndOpenHTMLReport(u"<HTML></HTML>", u"Stats");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(path, u"");
    // The second line of the message is the system's own text for EFBIG, which shows that the
    // reason reaches the user.
    prompts.ExpectPrompts({Prompt::Save(u"Save report as", u"HTML page|*.html;*.htm"),
                           Prompt::Message(u"Tallyscope",
                                           u"Cannot write to " + ReportMetrics::ReportFolder() +
                                               u"/Stats.html\r\nFile too large",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(testing::OpenedDocuments(launcher).empty());
    // The page that can be saved is UTF-8 with a byte-order mark, and opened.
    prompts.AnswerProposedFile();
    // The plain name is proposed again, not Stats2.html, so the failed attempt left no file
    // behind.
    const std::u16string saved2 = ReportMetrics::SaveAndOpenHTMLReport(u"<HTML>\u00e9</HTML>", u"Stats");
    EXPECT_EQ(saved2, ReportMetrics::ReportFolder() + u"/Stats.html");
    EXPECT_EQ(ReadFile(saved2), "\xEF\xBB\xBF<HTML>\xC3\xA9</HTML>");
    EXPECT_EQ(testing::OpenedDocuments(launcher), std::vector<std::string>{ToUtf8(saved2)});
    ClearReportFolder();
}

TEST(ReportMetricsPages, CorrelationsPage) {
    ClearReportFolder();
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    prompts.AnswerProposedFile();
    // Rows end with CR LF and cells are separated by tabs. The marks @@ and $$ around a value make
    // its cell red through the class "neg" and are dropped from the text. An empty cell stays as
    // an empty TD, and the final line end adds no row.
    const std::u16string matrix = u"Correlation r\tLINES\tA&B\r\nLINES\t\t0.9012\r\nA&B\t@@-0.5123$$\t\r\n";
    // The blank line separates two groups of equations: the first equation after it gets the class
    // "regressionbreak" instead of "regression".
    const std::u16string regression = u"LINES = 2 * A&B + 1\r\nA&B = 0.5 * LINES\r\n\r\nCC = 3 * LINES";
    const std::u16string path = ReportMetrics::ReportCorrelations(matrix, regression);
    ASSERT_FALSE(path.empty());
    // The head, style sheet and footer come from the same functions as in the report, so their
    // wording is checked in the frame test alone. What counts here is the order of the parts, the
    // line ends and the escaped A&B in both table and equations.
    const std::string expected =
        "\xEF\xBB\xBF" + Utf8(ReportMetrics::HTMLHead(u"Correlation analysis", false)) + "\r\n" +
        Utf8(ReportMetrics::StyleSheet()) + "\r\n" +
        "</HEAD><BODY>\r\n"
        "<H1>Correlation analysis</H1>\r\n"
        "<TABLE CLASS=\"correlation\"><TR><TD CLASS=\"head\">Correlation "
        "r</TD><TD>LINES</TD><TD>A&amp;B</TD></TR>\r\n"
        "<TR><TD CLASS=\"head\">LINES</TD><TD></TD><TD>0.9012</TD></TR>\r\n"
        "<TR><TD CLASS=\"head\">A&amp;B</TD><TD CLASS=\"neg\">-0.5123</TD><TD></TD></TR></TABLE>\r\n"
        "<P>Correlation varies in the range -1..+1. Values close to -1 or 1 indicate heavy correlation. A "
        "value "
        "closer to 0 means lower correlation. \r\n"
        "Each pair of metrics for which a correlation value is given is significantly correlated: "
        "correlation "
        "passed the significance test (p&lt;5%). \r\n"
        "An empty cell means that pair of metrics is not correlated.\r\n"
        "</P><H2>Regression analysis</H2>\r\n"
        "<P CLASS=\"regression\">LINES = 2 * A&amp;B + 1</P>\r\n"
        "<P CLASS=\"regression\">A&amp;B = 0.5 * LINES</P><P CLASS=\"regressionbreak\">CC = 3 * "
        "LINES</P>\r\n" +
        Utf8(ReportMetrics::HTMLFooter(u"")) + "\r\n</BODY></HTML>\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(path, ReportMetrics::ReportFolder() + u"/Correlations.html");
    EXPECT_EQ(testing::Html5libErrors(ToUtf8(path)), "");
    EXPECT_EQ(testing::OpenedDocuments(launcher), std::vector<std::string>{ToUtf8(path)});
    ClearReportFolder();
}

TEST(ReportMetricsPages, MetricsLists) {
    ClearReportFolder();
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    // One answer for each list, used in the order in which the reports are made.
    prompts.AnswerProposedFile().AnswerProposedFile();
    const std::u16string grouped = ReportMetrics::ReportMetricsList();
    const std::u16string sorted = ReportMetrics::ReportMetricsListSorted();
    ASSERT_EQ(grouped, ReportMetrics::ReportFolder() + u"/MetricsList.html");
    ASSERT_EQ(sorted, ReportMetrics::ReportFolder() + u"/MetricsListSorted.html");
    EXPECT_EQ(testing::OpenedDocuments(launcher),
              (std::vector<std::string>{ToUtf8(grouped), ToUtf8(sorted)}));
    const std::string groupedPage = ReadFile(grouped), sortedPage = ReadFile(sorted);
    for (const std::u16string& path : {grouped, sorted}) EXPECT_EQ(testing::Html5libErrors(ToUtf8(path)), "");
    EXPECT_NE(groupedPage.find("<TITLE>Metrics list by Tallyscope Viewer v4.2.02</TITLE>"),
              std::string::npos);
    EXPECT_NE(sortedPage.find("<TITLE>Sorted metrics list by Tallyscope Viewer v4.2.02</TITLE>"),
              std::string::npos);
    // Every supported metric has its row, identified by "m" and its id, in both lists.
    const std::vector<ReportMetrics::MetricListRow> rows = ReportMetrics::MetricListRows();
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_GT(rows.size(), 150u);
    for (const auto& row : rows) {
        // The closing quote is part of the text searched for, so that an id cannot match the
        // beginning of a longer one.
        const std::string id = "<TR ID=\"m" + std::to_string(row.Id) + "\">";
        EXPECT_EQ(Occurrences(groupedPage, id), 1u) << id;
        EXPECT_EQ(Occurrences(sortedPage, id), 1u) << id;
    }
    // Together with the loop this proves that the grouped page has no row beyond those of the
    // supported metrics.
    EXPECT_EQ(Occurrences(groupedPage, "<TR ID="), rows.size());
    EXPECT_EQ(Occurrences(groupedPage, "<TR CLASS=\"hdr\">"), 5u);
    EXPECT_NE(groupedPage.find(
                  "<TR CLASS=\"hdr\"><TH COLSPAN=\"3\">Procedure metrics</TH></TR>\r\n<TR ID=\"m4001\">"
                  "<TD CLASS=\"abbr\">LINES</TD><TD CLASS=\"name\">Physical lines</TD>"),
              std::string::npos);
    // The sorted list runs through all levels by abbreviation, so it has no level headers; AHF
    // therefore comes before CC.
    EXPECT_EQ(Occurrences(sortedPage, "<TR CLASS=\"hdr\">"), 0u);
    EXPECT_LT(sortedPage.find("<TD CLASS=\"abbr\">AHF</TD>"), sortedPage.find("<TD CLASS=\"abbr\">CC</TD>"));

    // The same texts at three levels: three rows under three headers, one row sorted.
    const std::vector<ReportMetrics::MetricListRow> same{
        {1002, u"LINES", u"Physical lines", u"Physical lines, comments & blanks included."},
        {1009, u"LLOC", u"Logical lines of code", u"Code lines."},
        {2001, u"LINES", u"Physical lines", u"Physical lines, comments & blanks included."},
        {4001, u"LINES", u"Physical lines", u"Physical lines, comments & blanks included."},
        {4002, u"LINES", u"Physical lines", u"Other text."}};
    // The two page functions take the rows directly, so made-up rows can be tried without a dialog
    // or a file.
    const std::string three = Utf8(ReportMetrics::MetricsListPage(same));
    const std::string once = Utf8(ReportMetrics::MetricsListSortedPage(same));
    // The rows 1002, 2001, 4001 and 4002 all show LINES. The grouped page merges none of them and
    // puts 1002 and 1009 under one header, 2001 under the second, 4001 and 4002 under the third.
    EXPECT_EQ(Occurrences(three, "<TD CLASS=\"abbr\">LINES</TD>"), 4u);
    EXPECT_EQ(Occurrences(three, "<TR CLASS=\"hdr\">"), 3u);
    EXPECT_NE(three.find(
                  "<TH COLSPAN=\"3\">File metrics</TH></TR>\r\n<TR ID=\"m2001\"><TD CLASS=\"abbr\">LINES</TD>"
                  "<TD CLASS=\"name\">Physical lines</TD><TD CLASS=\"descr\">Physical lines, comments &amp; "
                  "blanks included.</TD></TR>\r\n"),
              std::string::npos);
    // Rows are merged only when all their texts agree: 1002, 2001 and 4001 become one, while 4002
    // keeps its own row because its description differs.
    EXPECT_EQ(Occurrences(once, "<TD CLASS=\"descr\">Physical lines, comments &amp; blanks included.</TD>"),
              1u);
    EXPECT_EQ(Occurrences(once, "<TD CLASS=\"descr\">Other text.</TD>"), 1u);
    // The merged row carries the first id, 1002, and LINES sorts before LLOC.
    EXPECT_LT(once.find("ID=\"m1002\""), once.find("ID=\"m1009\""));
    ClearReportFolder();
}

// A project with four procedures: LINES 10, 20, 30 and 200, CC all 2.
std::string LimitsDatabase() {
    using testing::MtxClass;
    // Each series needs one value for each name of its class. The project total of 260 is the sum
    // of the four procedures' lines, 10 + 20 + 30 + 200.
    return testing::BuildMtx(
        "Alpha & Co", "2024-05-06",
        {MtxClass{0, {""}, {{1002, {260}}}},
         MtxClass{3, {"a", "b", "c", "d"}, {{4001, {10, 20, 30, 200}}, {4120, {2, 2, 2, 2}}}}});
}

void StoreLimitSet(SettingsStore& store) {
    store.Write(u"Limits\\1", u"Name", u"Procedures <only>");
    store.Write(u"Limits\\1", u"Version", u"1");
    // Counts the RuleN groups written below; keep it in step when a rule is added.
    store.Write(u"Limits\\1", u"Rules", u"3");
    store.Write(u"Limits\\1\\Rule1", u"Metric", u"4001");
    store.Write(u"Limits\\1\\Rule1", u"LimitType", u"0");
    // Type 0 with the limit 66 appears on the page as "LINES <= 66".
    store.Write(u"Limits\\1\\Rule1", u"Limit", u"66");
    store.Write(u"Limits\\1\\Rule2", u"Metric", u"4120");
    // No Limit is stored for this rule: type 3 is based on outliers, and the page shows it as "All
    // *" with the footnote.
    store.Write(u"Limits\\1\\Rule2", u"LimitType", u"3");
    // A rule for a metric the database lacks has no row.
    store.Write(u"Limits\\1\\Rule3", u"Metric", u"4030");
    store.Write(u"Limits\\1\\Rule3", u"LimitType", u"0");
    store.Write(u"Limits\\1\\Rule3", u"Limit", u"5");
}

TEST(ReportMetricsPages, LimitsReportNamesAndFailures) {
    ClearReportFolder();
    testing::ReportCatalogue catalogue;
    catalogue.Add("alpha.mtx", LimitsDatabase());
    // The set has to be in the store before limits.Load(1) reads it.
    StoreLimitSet(catalogue.Settings());
    MetricLimits limits(catalogue.Settings());
    ASSERT_TRUE(limits.Load(1));
    RecordingLauncher launcher;
    // An optional, so that this script can be ended with reset() before the second one, for the
    // refusal, is created.
    std::optional<ScriptedPrompts> saves(std::in_place);
    saves->AnswerProposedFile().AnswerProposedFile();
    const std::u16string first = ReportMetrics::ReportLimits(catalogue.Services(), 1, limits);
    const std::u16string second = ReportMetrics::ReportLimits(catalogue.Services(), 1, limits);
    EXPECT_EQ(first, ReportMetrics::ReportFolder() + u"/Limits.html");
    EXPECT_EQ(second, ReportMetrics::ReportFolder() + u"/Limits2.html");
    saves.reset();
    EXPECT_EQ(testing::OpenedDocuments(launcher), (std::vector<std::string>{ToUtf8(first), ToUtf8(second)}));
    EXPECT_EQ(testing::Html5libErrors(ToUtf8(first)), "");
    const std::string page = ReadFile(first);
    const size_t body = page.find("</HEAD><BODY>\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(
        page.substr(body),
        "</HEAD><BODY>\r\n"
        "<H1>Metric limits report</H1>\r\n"
        "<P>Alpha &amp; Co &lt;2024-05-06&gt;</P>\r\n"
        "<P>Limits: Procedures &lt;only&gt;</P>\r\n"
        "<TABLE CLASS=\"white\">\r\n"
        "<TR><TH COLSPAN=\"2\">Procedure metrics</TH><TH>Good values</TH><TH>Problematic</TH>"
        "<TH>Total procedures</TH><TH>Problematic %</TH></TR>\r\n"
        "<TR><TD>LINES</TD>\r\n <TD>Physical lines</TD>\r\n <TD>LINES &lt;= 66</TD>\r\n"
        " <TD CLASS=\"data\">1</TD>\r\n <TD CLASS=\"data\">4</TD>\r\n <TD "
        "CLASS=\"data\">25%</TD>\r\n</TR>\r\n"
        "<TR><TD>CC</TD>\r\n <TD>Cyclomatic complexity</TD>\r\n <TD>All *</TD>\r\n"
        " <TD CLASS=\"data\">0</TD>\r\n <TD CLASS=\"data\">4</TD>\r\n <TD CLASS=\"data\">0%</TD>\r\n</TR>\r\n"
        "</TABLE>\r\n"
        "<P CLASS=\"outliers\">* = Limits based on outliers</P>\r\n" +
            Utf8(ReportMetrics::HTMLFooter(u"")) + "\r\n</BODY></HTML>\r\n");

    // A database that cannot be opened is said, and nothing opens.
    ScriptedPrompts prompts;
    // Only the message needs an answer: this report opens the database before it asks for a file
    // name, so no save dialog comes first.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(ReportMetrics::ReportLimits(catalogue.Services(), 7, limits), u"");
    prompts.ExpectPrompts({Prompt::Message(u"Tallyscope", u"Could not open database 1",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // Still the two calls of the successful reports above.
    EXPECT_EQ(launcher.Calls().size(), 2u);
    ClearReportFolder();
}

}  // namespace
}  // namespace codrovan
