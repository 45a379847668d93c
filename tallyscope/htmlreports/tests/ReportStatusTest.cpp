// The project status report on databases written here: its page and thresholds, the archive read
// back by Python's MIME parser, PIL and html5lib, and the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tallyscope/htmlreports/MetricRetriever.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/htmlreports/tests/ReportDatabases.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/MHTSaver.h"

namespace codrovan {
namespace {

using testing::ClearReportFolder;
using testing::MtxClass;

// Binary mode matters here too, as the archive's part headers are found by their CR LF pairs. An
// unreadable file gives "".
std::string ReadFile(const std::u16string& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What tests/mhtcheck.py finds in an archive, one item a line.
std::vector<std::string> ArchiveItems(const std::u16string& path) {
    // Error output is collected with the normal output, so a Python traceback shows up among the
    // items when a comparison fails.
    const testing::ProgramRun run = testing::RunProgram(
        {"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/tallyscope/htmlreports/tests/mhtcheck.py", ToUtf8(path)},
        {.errors = testing::RunOptions::Errors::WithOutput});
    // The added line keeps a failed run from being taken for a good one, even if the script had
    // already printed the expected items.
    const std::string out = run.Ok() ? run.output : run.output + "(python3 failed)\n";
    std::vector<std::string> items;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) items.push_back(line);
    return items;
}

// The page part of an archive: from after its part header to the next boundary.
std::string PagePart(const std::string& archive) {
    const size_t header = archive.find("Content-Type: text/html\r\nContent-Transfer-Encoding: 8bit\r\n\r\n");
    // An empty result makes the page comparison fail visibly instead of reading from a wrong
    // position.
    if (header == std::string::npos) return {};
    // The search text itself ends with the blank line, so this finds the end of the part header;
    // the 4 skips its two line ends.
    const size_t from = archive.find("\r\n\r\n", header) + 4;
    // The line end before a MIME boundary belongs to the boundary, not to the part, so it is left
    // out of the page.
    return archive.substr(from, archive.find("\r\n------=_NextPart_", from) - from);
}

// The edges of the thresholds: 10000 lines and no logical lines; files at a comment density of
// exactly 15% and just below it, one of 1001 lines; procedures of CC 20, 21 and 51, one of 67
// lines and one of 66.
std::string EdgesDatabase(const std::string& title) {
    // Each series has values on both sides of a limit. A comment density of 0.15 is not below 15%
    // but 0.1499 is, 1001 lines exceed 1000 while 1000 do not, and 67 lines exceed a page of 66.
    // CC 20, 21 and 51 fall into three different risk groups and 10 into none. Metrics not listed
    // here appear on the page as N/A.
    return testing::BuildMtx(
        title, "2024-05-06",
        {MtxClass{0, {""}, {{1002, {10000}}, {1009, {0}}, {1010, {0}}, {1011, {0}}, {1201, {4}}}},
         MtxClass{1, {"a.bas", "b.bas", "c.frm"}, {{2001, {1001, 1000, 5}}, {2021, {0.15, 0.1499, 0.3}}}},
         MtxClass{3,
                  {"p", "q", "r", "s"},
                  {{4001, {67, 66, 10, 5}}, {4020, {0, 1, 2, 3}}, {4120, {20, 21, 51, 10}}}}});
}

// Only the physical line count varies between callers. The logical line counts 6, 3 and 1 are
// fixed and not zero, so a pie can be drawn whatever lines is.
std::string LinesDatabase(const std::string& title, double lines) {
    return testing::BuildMtx(title, "2024-05-07",
                             {MtxClass{0, {""}, {{1002, {lines}}, {1009, {6}}, {1010, {3}}, {1011, {1}}}}});
}

TEST(ReportStatus, ThePageOfOneDatabaseAtTheThresholds) {
    ClearReportFolder();
    testing::ReportCatalogue catalogue;
    catalogue.Add("edges.mtx", EdgesDatabase("Edges & Co"));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    prompts.AnswerProposedFile();
    // The last argument is the database to compare with; 0 means none, and the page then has no
    // "vs." part.
    const std::u16string path = ReportMetrics::ReportStatus(catalogue.Services(), 1, 0);
    // Stops the test on a wrong path, since everything after it reads that file.
    ASSERT_EQ(path, ReportMetrics::ReportFolder() + u"/Status.mht");
    EXPECT_EQ(testing::OpenedDocuments(launcher), std::vector<std::string>{ToUtf8(path)});
    const std::string archive = ReadFile(path);
    EXPECT_NE(archive.find("Subject: Project status report\r\n"), std::string::npos);
    const std::string page = PagePart(archive);
    // The common end of both picture tags.
    const std::string img = "\" WIDTH=\"450\" />";
    // The averages follow from the edge values: CC (20 + 21 + 51 + 10) / 4 = 25.5, procedure
    // length (67 + 66 + 10 + 5) / 4 = 37.0, file length (1001 + 1000 + 5) / 3 = 668.7. The system
    // is medium by its 10000 physical lines, although the logical count shown is 0. With that
    // count at 0 the shares are given as 0%, and the paragraph for the pie stays empty.
    EXPECT_EQ(
        page,
        ToUtf8(ReportMetrics::HTMLHead(u"Project status report", false)) +
            "\r\n<STYLE><!--\r\n"
            "BODY { font-family: Verdana, sans-serif; font-size: 80%; line-height: 1.5;  }\r\n"
            ".alt { color: #666; }--></STYLE>\r\n"
            "</HEAD><BODY>\r\n"
            "<H1>Project status report</H1>\r\n"
            "<P>Edges &amp; Co &lt;2024-05-06&gt;\r\n"
            "</P>\r\n"
            "<H2>System size</H2>\r\n"
            "<P>There are 0 lines in the system (LLINES). \r\n"
            "It is a medium system. \r\n"
            "Of these lines, 0 are code, 0 are pure comment lines and 0 are empty.\r\n"
            "Thus, 0% is code lines, 0% is comment lines and 0% is empty lines.</P>\r\n"
            "<P></P>\r\n"
            "<P>Other size metrics:</P>\r\n"
            "Number of statements: N/A (STMT)<BR />\r\n"
            "Number of procedures: 4 (PROCS)<BR />\r\n"
            "Kilobytes of source code: N/A kB<BR />\r\n"
            "Source files: N/A<BR />\r\n"
            "Forms: N/A<BR />\r\n"
            "<H2>Commentation</H2>\r\n"
            "<P>All in all, there are N/A meaningful comments (MCOMM) in the system compared to 0 code "
            "lines. "
            "By meaningful we mean a comment that has some text in it, not just separators or empty "
            "comments.</P>\r\n"
            "<P>The comment density (meaningful comments per code line, MCOMM%) is N/A. \r\n"
            "In other words, there is a comment for every N/A lines of code. \r\n"
            "We recommend a density of over 20% so that there is at least 1 comment for every 5 lines of "
            "code.\r\n"
            "</P>\r\n"
            "<P>Anything to improve? There is 1 file with comment density less than 15%. You should consider "
            "adding more commentation to files that fall below this limit. \r\n"
            "There is 1 procedure having no commentation.</P>\r\n"
            "<H2>Complexity</H2>\r\n"
            "<P>The average cyclomatic complexity (CC) of a procedure is 25.5.</P>\r\n"
            "<P>Anything to improve? There are 1 moderate risk procedure (CC 11..20), \r\n"
            "1 high risk procedure (CC 21..50) and \r\n"
            "1 very high risk procedure (CC over 50). The total number of procedures is 4.</P>\r\n"
            "<P>Cyclomatic complexity (CC) is counted as decisions+1. Decisions include statements such as "
            "If, "
            "ElseIf, Case, For, While and Until. The higher CC, the riskier are code changes to that "
            "procedure. "
            "If CC exceeds 20, you should consider it alarming. Procedures with a high cyclomatic complexity "
            "should be simplified or split into several smaller procedures.</P>\r\n"
            "<H3>Conditional nesting</H3>\r\n"
            "<P>The average depth of conditional nesting (DCOND) is N/A. \r\n"
            "Thus, on average, there are so many nested conditional statements (nesting levels) in a "
            "procedure.</P>\r\n"
            "<P>Anything to improve? There are N/A procedures with DCOND>5. Too many nesting levels make the "
            "code difficult to understand and can lead to errors in program logic. Consider splitting these "
            "procedures. You may also find a way to rewrite the logic with a Select Case statement or an "
            "easier-to-read If..Then..ElseIf..Else structure.</P>\r\n"
            "\r\n"
            "<H3>Procedure length</H3>\r\n"
            "<P>The average procedure (LINES/proc) is 37.0 lines. Shorter procedures are easier to "
            "understand "
            "than longer ones.</P>\r\n"
            "<P>Anything to improve? There is 1 procedure that exceeds one page when printed (66 "
            "lines).</P>\r\n"
            "<IMG SRC=\"Histogram4001.bmp\" ALT=\"LINES Physical lines" +
            img +
            "\r\n"
            "<H3>File length</H3>\r\n"
            "<P>The average file (LINES/file) is 668.7 lines. Shorter files are easier to understand than "
            "longer ones.</P>\r\n"
            "<P>Anything to improve? There is 1 file that exceeds 1000 lines. \r\n"
            "N/A files have over 50 procedures. \r\n"
            "N/A files declare over 50 variables and \r\n"
            "N/A files declare over 50 constants.</P>\r\n"
            "<IMG SRC=\"Histogram2001.bmp\" ALT=\"LINES Physical lines" +
            img +
            "\r\n"
            "<H2>Parameters</H2>\r\n"
            "<P>The average number of procedure parameters (PARAMS) is N/A.</P>\r\n"
            "<P>Anything to improve? There should be max 5 parameters in a procedure. In this system, this "
            "count is exceeded in N/A procedures. Consider simplifying or splitting those procedures.</P>\r\n"
            "\r\n"
            "<H2>Class design</H2>\r\n"
            "<P>The maximum depth of class inheritance tree (maxDIT) is N/A. This should be 6 or "
            "fewer.</P>\r\n"
            "<P>Class variables should always be declared private to avoid accidental changes. In this "
            "system "
            "this succeeds at a rate of N/A. \r\n"
            "Of all the N/A classes, N/A classes have problems in this regard.</P>\r\n" +
            ToUtf8(ReportMetrics::HTMLFooter(u"")) + "\r\n</BODY></HTML>\r\n");
    // The page comes first, its pictures after it; a metric without values has no chart.
    EXPECT_EQ(ArchiveItems(path),
              (std::vector<std::string>{"type multipart/related", "part text/html -",
                                        "part image/bmp Histogram4001.bmp BMP 450",
                                        "part image/bmp Histogram2001.bmp BMP 450", "img Histogram4001.bmp",
                                        "img Histogram2001.bmp", "first Edges & Co <2024-05-06>"}));
    ClearReportFolder();
}

TEST(ReportStatus, SizeClassesAndTheLogicalLinesPie) {
    ClearReportFolder();
    testing::ReportCatalogue catalogue;
    // 9999 is one line short of the 10000 that the test above finds to be a medium system.
    catalogue.Add("a.mtx", LinesDatabase("A", 9999));
    // No physical lines, yet logical ones. The size sentence says empty, but the pie is still
    // expected, because it is drawn from the logical lines.
    catalogue.Add("b.mtx", LinesDatabase("B", 0));
    catalogue.Add("c.mtx", LinesDatabase("C", 500000));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    // One answer for each of the three reports. They go to the same folder, so their names run
    // Status, Status2, Status3.
    for (int i = 0; i < 3; ++i) prompts.AnswerProposedFile();
    const struct {
        // The database's number in the catalogue, counted from 1.
        int32_t database;
        const char* sentence;
    } cases[] = {
        {1, "It is a small system. "}, {2, "It is a empty system. "}, {3, "It is a very large system. "}};
    for (const auto& c : cases) {
        const std::string archive =
            ReadFile(ReportMetrics::ReportStatus(catalogue.Services(), c.database, 0));
        // The line end belongs to the search, so the sentence must close its line. It is also
        // printed on failure, to tell which of the three cases broke.
        EXPECT_NE(archive.find(std::string(c.sentence) + "\r\n"), std::string::npos) << c.sentence;
        EXPECT_NE(
            archive.find("<P><IMG SRC=\"StatusPie1.bmp\" ALT=\"Distribution of logical lines\" WIDTH=\"450\" "
                         "/>\r\n</P>\r\n"),
            std::string::npos);
    }
    EXPECT_EQ(testing::OpenedDocuments(launcher).size(), 3u);
    // The launcher keeps the order of the calls, so the last entry belongs to the third report.
    EXPECT_EQ(testing::OpenedDocuments(launcher)[2], ToUtf8(ReportMetrics::ReportFolder() + u"/Status3.mht"));
    ClearReportFolder();
}

TEST(ReportStatus, AJapaneseTitleReachesThePageAsCharacterReferences) {
    ClearReportFolder();
    testing::ReportCatalogue catalogue;
    // The title is given as UTF-8 bytes, the form in which BuildMtx takes names.
    catalogue.Add("jp.mtx",
                  LinesDatabase("\xE5\x9C\xA8\xE5\xBA\xAB\xE7\xAE\xA1\xE7\x90\x86", 120));  // 在庫管理
    // A second title with a letter outside ASCII, so that both the main and the compared database
    // need references on the page.
    catalogue.Add("z.mtx", LinesDatabase("Z\xC3\xBCrich", 80));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    prompts.AnswerProposedFile();
    // Database 1 is the main one and database 2 the one it is compared with, shown in brackets
    // after "vs.".
    const std::u16string path = ReportMetrics::ReportStatus(catalogue.Services(), 1, 2);
    ASSERT_FALSE(path.empty());
    // Each character becomes one decimal reference, for example U+5728 becomes &#22312;.
    const std::string page = PagePart(ReadFile(path));
    // The catalogue lists Zürich first.
    EXPECT_NE(
        page.find("<P>Z&#252;rich &lt;2024-05-07&gt;\r\n"
                  " <SPAN CLASS=\"alt\">(vs. &#22312;&#24235;&#31649;&#29702; &lt;2024-05-07&gt;)</SPAN>\r\n"
                  "</P>\r\n"),
        std::string::npos);
    // A character lost in a conversion would typically turn up as a question mark. Only the part
    // before the first H2 is searched, since the later text has question marks of its own, as in
    // "Anything to improve?".
    EXPECT_EQ(page.substr(0, page.find("<H2>")).find('?'), std::string::npos);
    const std::vector<std::string> items = ArchiveItems(path);
    // A real HTML parser turns the references back into the original characters, so the reader
    // sees the titles as they were entered.
    EXPECT_NE(
        std::find(items.begin(), items.end(),
                  "first Z\xC3\xBCrich <2024-05-07> (vs. \xE5\x9C\xA8\xE5\xBA\xAB\xE7\xAE\xA1\xE7\x90\x86 "
                  "<2024-05-07>)"),
        items.end());
    ClearReportFolder();
}

TEST(ReportStatus, APictureThatCannotBeEmbeddedGivesNoName) {
    testing::ReportCatalogue catalogue;
    catalogue.Add("edges.mtx", EdgesDatabase("E"));
    catalogue.Add("lines.mtx", LinesDatabase("L", 100));
    MetricRetriever retriever(catalogue.Services());
    // The main database is 2, titled L, and the comparison is 1, titled E. GetReader() gives the
    // first of these, GetReader2() the second.
    ASSERT_TRUE(retriever.Initialize(2, 1));
    MetricRead* lines = retriever.GetReader();
    // Confirms the order of the catalogue. The expectations below depend on L being the database
    // without procedure metrics and E the one without logical lines.
    ASSERT_EQ(lines->GetDatabaseName(2).substr(0, 1), u"L");
    // An archive never started takes no part.
    MHTSaver closed;
    // The same arguments give a name for two of these pictures further down, once the archive has
    // been started, so here it is the archive that decides.
    EXPECT_EQ(ReportMetrics::HistogramPicture(retriever, 4001, closed), u"");
    EXPECT_EQ(ReportMetrics::StatusPiePicture(lines, 450, 1, closed), u"");
    EXPECT_EQ(ReportMetrics::StatusLinesPicture(lines, retriever.GetReader2(), 450, closed), u"");
    const std::string path = catalogue.Scratch().Native("p.mht");
    MHTSaver open;
    // Start has to succeed before a picture can be added; Done at the end completes the archive.
    ASSERT_TRUE(open.Start(FromUtf8(path), u"P", u"T"));
    // The first database has no procedure lengths; the comparison's alone make no chart.
    EXPECT_EQ(ReportMetrics::HistogramPicture(retriever, 4001, open), u"");
    // A missing reader is accepted and gives no picture, both here and as the main reader of the
    // lines chart below.
    EXPECT_EQ(ReportMetrics::StatusPiePicture(nullptr, 450, 1, open), u"");
    EXPECT_EQ(ReportMetrics::StatusPiePicture(retriever.GetReader2(), 450, 2, open),
              u"");  // no logical lines
    // The number passed in becomes part of the picture's name. It keeps the pies of two databases
    // apart within one archive.
    EXPECT_EQ(ReportMetrics::StatusPiePicture(lines, 450, 1, open), u"StatusPie1.bmp");
    EXPECT_EQ(ReportMetrics::StatusLinesPicture(nullptr, lines, 450, open), u"");
    // Unlike the pie, this chart is made even though the compared database has no logical lines.
    EXPECT_EQ(ReportMetrics::StatusLinesPicture(lines, retriever.GetReader2(), 450, open), u"StatusLOC.bmp");
    EXPECT_TRUE(open.Done(false));
}

TEST(ReportStatus, RefusalsOpenNothingAndLeaveNoArchive) {
    ClearReportFolder();
    testing::ReportCatalogue catalogue;
    catalogue.Add("a.mtx", LinesDatabase("A", 100));
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    // Each refusal takes two answers, because the status report asks for its file name before it
    // opens the databases. The file name is therefore already chosen when the message appears.
    for (int i = 0; i < 3; ++i) prompts.AnswerProposedFile().Answer(MsgBoxResult::vbOK);
    // The catalogue holds one database, so number 7 does not exist and opening it fails.
    EXPECT_EQ(ReportMetrics::ReportStatus(catalogue.Services(), 7, 0), u"");
    // Here the main database exists but the comparison, 9, does not. That is refused at a later
    // step and with a different message.
    EXPECT_EQ(ReportMetrics::ReportStatus(catalogue.Services(), 1, 9), u"");
    const std::string folder = ToUtf8(ReportMetrics::ReportFolder());
    // Checked while the folder can still be written to, so it is the refusal that leaves it empty
    // and not the missing permission set below.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    {
        ::chmod(folder.c_str(), 0555);
        // Root may write to a folder whatever its mode, so the privileges are given up for this
        // block. Without that the save would succeed when the tests run as root.
        testing::Unprivileged unprivileged;
        // If the privileges could not be dropped, the next check would prove nothing, so the test
        // stops here.
        ASSERT_TRUE(unprivileged.Active());
        EXPECT_EQ(ReportMetrics::ReportStatus(catalogue.Services(), 1, 0), u"");
    }
    ::chmod(folder.c_str(), 0755);
    // The same save dialog precedes all three messages, so it is described once.
    const Prompt save = Prompt::Save(u"Save report as", u"MHT web archive|*.mht");
    prompts.ExpectPrompts(
        {save,
         Prompt::Message(u"Tallyscope", u"Could not open database 1", MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly),
         save,
         Prompt::Message(u"Tallyscope", u"Could not initialize MR", MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly),
         save,
         Prompt::Message(u"Tallyscope",
                         u"Cannot write to " + FromUtf8(folder) + u"/Status.mht\r\nPermission denied",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // One check for all three attempts: none of them opened a document.
    EXPECT_TRUE(launcher.Calls().empty());
    // Works only after the folder's write permission has been given back above.
    ClearReportFolder();
}

}  // namespace
}  // namespace codrovan
