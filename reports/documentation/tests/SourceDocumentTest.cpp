// Source documents over analysed fixture projects: the line printer on a single HTML page, on the
// screen (recorded) and in a text file, the problems of a line, the call lists, the topics of a
// web site, and the behaviour when a range fails or the user stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/input/ChooseFiles.h"
#include "phase2/resolution/HypertextFX.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/Tables.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

const std::string kFixtures = CODROVAN_SOURCE_ROOT "/reports/documentation/tests/fixtures/";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SourceDocumentTest : public ReportTest {
  protected:
    void Analyze(const std::string& project) {
        analysis_.emplace();
        UnattendedAnalysisHost analysisHost;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(kFixtures + project), false, analysisHost),
                  AnalysisStartResult::Completed);
        chooser.OnAddFile = [](int32_t nr, bool& cancel) { cancel = !Tomesmith::FileReportable(nr); };
        chooser.Populate(true);
    }
    void TearDown() override {
        analysis_.reset();
        ReportTest::TearDown();
    }
    int32_t FileNr(std::u16string_view name) const {
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, name)) return f;
        return 0;
    }
    int32_t ProcNr(std::u16string_view name) const {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name) return p;
        return 0;
    }
    // The text position of line n of a file's code.
    static int32_t LinePosition(int32_t file, int32_t n) {
        int32_t position = Files()[file].CodeStartPos > 0 ? Files()[file].CodeStartPos : 1, found = 0;
        if (n > 1) Fileread::SkipToLine(position, Files()[file].Contents, n - 1, found);
        return position;
    }
    // A whole document of every file in one output file (or site folder); returns its text.
    std::string Write(TomesmithOptions options, ReportFileType type, const std::string& name) {
        const std::string path = testing::TestTempPath(name);
        std::filesystem::remove_all(path);
        if (options.Site)
            StdOutModule::SetHTMLSiteDirectory(FromUtf8(path));
        else
            StdOutModule::SetStdOutDevice(ReportDevice::File, type, FromUtf8(path));
        options.TakesLinks = StdOutModule::SupportsLinks();
        options.ViewSite = false;
        Tomesmith doc(options, &chooser, true);
        EXPECT_TRUE(doc.Run());
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        return options.Site ? path + "/" : ReadAll(path);
    }
    // Lines of a file listed alone on a single HTML page.
    std::string Lines(const TomesmithOptions& options, int32_t file, int32_t first, int32_t last,
                      bool trim = false, bool analyse = true) {
        const std::string path = testing::TestTempPath("lines.html");
        std::filesystem::remove(path);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, FromUtf8(path));
        Tomesmith doc(options, &chooser, true);
        StdOutModule::StartReport(2, true);
        StdOutModule::Style(2);
        if (analyse) doc.AnalyzeHypertext(1, file, 0, 0);
        int32_t position = LinePosition(file, first);
        doc.WriteSourceLines(file, position, first, last, first, trim);
        StdOutModule::EndReport(true);
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        const std::string page = ReadAll(path);
        const size_t start = page.find("<SPAN ID=\"F");
        return start == std::string::npos ? "" : page.substr(start, page.find("\r\n", start) - start);
    }
    // A printer, which takes no links, recorded.
    void RecordPrinter() {
        Record(DeviceClass::PaperDevice);
        StdOutModule::SetStdOutDevice(ReportDevice::Printer, ReportFileType::Text, u"");
        ASSERT_FALSE(StdOutModule::SupportsLinks());
    }
    // The calls a printed document records for the lines, with problems shown when asked.
    std::vector<std::string> Recorded(TomesmithOptions options, int32_t file, int32_t first, int32_t last) {
        RecordPrinter();
        calls.clear();
        Tomesmith doc(options, &chooser, true);
        StdOutModule::StartReport(2, true);
        doc.AnalyzeHypertext(1, file, 0, 0);
        int32_t position = LinePosition(file, first);
        doc.WriteSourceLines(file, position, first, last, first, false);
        StdOutModule::EndReport(true);
        return calls;
    }

    std::optional<FreshAnalysis> analysis_;
    ChooseFiles chooser;
};

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(SourceDocumentTest, LinesLinksAndAnchorsOnAPage) {
    Analyze("Listing/Listing.vbp");
    const int32_t main = FileNr(u"modMain.bas");
    const std::string f = "F" + std::to_string(main) + "L";
    const TomesmithOptions numbered{.TakesLinks = true, .ShowLineNumbers = true};
    // A line without links: its anchor, its number right-aligned in four and a blank, the line whole.
    EXPECT_EQ(Lines(numbered, main, 1, 1),
              "<SPAN ID=\"" + f + "1\"></SPAN><SPAN STYLE=\"color:#008080\">   1 </SPAN>Option Explicit");
    // A web address with "www." gets "http://"; a help address stays text.
    const std::string comment = Lines({.TakesLinks = true}, main, 2, 2);
    EXPECT_NE(comment.find("<A HREF=\"http://www.example.org\" TARGET=\"_blank\">"), std::string::npos)
        << comment;
    EXPECT_EQ(comment.find("HREF=\"ms-help"), std::string::npos) << comment;
    // The declaration is not linked to itself; a use links to the declaration's line.
    const std::string declaration = Lines({.TakesLinks = true}, main, 3, 3);
    EXPECT_EQ(declaration.find("<A "), std::string::npos) << declaration;
    const std::string use = Lines({.TakesLinks = true}, main, 12, 12);
    EXPECT_NE(use.find("<A HREF=\"#" + f + "3\""), std::string::npos) << use;
    // Trimmed on the left, the links still sit on their words.
    const std::string trimmed = Lines({.TakesLinks = true}, main, 12, 12, true);
    const auto plain = [](std::string html) {
        std::string text;
        for (bool tag = false; char c : html) {
            if (c == '<') tag = true;
            if (!tag) text += c;
            if (c == '>') tag = false;
        }
        return text;
    };
    EXPECT_EQ(plain(trimmed), "Counter = Helper(1) + Counter");
    EXPECT_EQ(plain(use), "        Counter = Helper(1) + Counter");
    // A comment manual links no source names.
    const std::string manual = Lines({.TakesLinks = true, .DocumentKind = 2}, main, 12, 12);
    EXPECT_EQ(manual.find("<A "), std::string::npos) << manual;
    EXPECT_NE(manual.find("<I>"), std::string::npos) << manual;
    // A failed hypertext pass: the lines come without links.
    Tomesmith doc({.TakesLinks = true}, &chooser, true);
    doc.AnalyzeHypertext(3, main, 0, 99999);
    EXPECT_EQ(doc.Links().Hyperlinks, 0);
    EXPECT_EQ(plain(Lines({.TakesLinks = true}, main, 12, 12, false, false)), plain(use));
}

TEST_F(SourceDocumentTest, OutputsWithoutLinksKeepTheLook) {
    Analyze("Listing/Listing.vbp");
    const int32_t main = FileNr(u"modMain.bas");
    // The dead variable on line 4 is struck out only where problems are shown.
    const std::vector<std::string> shown = Recorded({.ShowProblems = true}, main, 4, 4);
    EXPECT_TRUE(Has(shown, "StrikeOut(1)"));
    EXPECT_FALSE(Has(Recorded({}, main, 4, 4), "StrikeOut(1)"));
    // Links are coloured text with their declaration as title.
    const std::vector<std::string> use = Recorded({}, main, 12, 12);
    const auto counter = std::find(use.begin(), use.end(), "PrintPart(Counter|Counter As Long)");
    ASSERT_NE(counter, use.end());
    EXPECT_TRUE(counter[-1].starts_with("Color(")) << counter[-1];
    // A row the pass marks italic prints in italics.
    Tomesmith doc({}, &chooser, true);
    doc.AnalyzeHypertext(1, main, 0, 0);
    doc.Links().SetLineItalic(5);
    doc.Links().SetLineBold(5);
    calls.clear();
    StdOutModule::StartReport(2, true);
    int32_t position = LinePosition(main, 5);
    doc.WriteSourceLines(main, position, 5, 5, 5, false);
    StdOutModule::EndReport(true);
    EXPECT_TRUE(Has(calls, "Italics(1)") && Has(calls, "Bold(1)"));
}

TEST_F(SourceDocumentTest, ProblemsBeforeTheirLine) {
    Analyze("Listing/Listing.vbp");
    const int32_t main = FileNr(u"modMain.bas");
    const int32_t lines = Files()[main].LineCount;
    const std::vector<std::string> calls =
        Recorded({.ShowProblems = true, .ShowLineNumbers = true}, main, 1, lines);
    // A printer has no anchors: the line numbers mark where the lines start, and what comes
    // between two of them are the problems of the second line.
    std::vector<std::vector<std::string>> before(static_cast<size_t>(lines) + 1);
    size_t line = 1;
    for (const std::string& c : calls) {
        if (line <= static_cast<size_t>(lines) &&
            c == "PrintPart(" + ToUtf8(Report::FormatRightAligned(static_cast<int64_t>(line), 4)) + " )") {
            ++line;
            continue;
        }
        if (line <= static_cast<size_t>(lines)) before[line].push_back(c);
    }
    const auto pictures = [](const std::vector<std::string>& part) {
        return std::count_if(part.begin(), part.end(),
                             [](const std::string& c) { return c.starts_with("InsertPicture(10"); });
    };
    // The empty line 10 has no problem: only the end of line 9 before its number.
    EXPECT_EQ(pictures(before[10]), 0);
    // The line with the most problems (the default filter decides how many show): an empty line,
    // then per problem its own line of indentation, picture and italic dark red description.
    const auto most = std::max_element(before.begin() + 1, before.end(), [&](const auto& a, const auto& b) {
        return pictures(a) < pictures(b);
    });
    ASSERT_GE(pictures(*most), 1);
    const auto first = std::find_if(most->begin(), most->end(),
                                    [](const std::string& c) { return c.starts_with("InsertPicture"); });
    EXPECT_NE(std::find(most->begin() + 1, first, "PrintLine()"), first);
    for (auto at = first; at != most->end(); ++at) {
        if (!at->starts_with("InsertPicture")) continue;
        EXPECT_EQ(at[-2], "PrintPart(\u00A0\u00A0\u00A0)");
        const auto italic = std::find(at, most->end(), "Italics(1)");
        ASSERT_NE(italic, most->end());
        EXPECT_EQ(italic[-1], "Color(128)");
        EXPECT_TRUE(italic[1].starts_with("PrintPart( ")) << italic[1];
        // The description, italics and colour off, the end of the problem's line.
        EXPECT_EQ(std::find(italic, most->end(), "PrintLine()") - italic, 4);
    }
    EXPECT_EQ(std::count(most->begin(), most->end(), "Italics(1)"), pictures(*most));
}

TEST_F(SourceDocumentTest, CalledByAndCalls) {
    Analyze("Listing/Listing.vbp");
    RecordPrinter();
    Tomesmith doc({.ShowCalledBy = true, .ShowCalls = true}, &chooser, true);
    StdOutModule::StartReport(2, true);
    calls.clear();
    EXPECT_FALSE(doc.WriteCalledBy(ProcNr(u"Lonely")));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(doc.WriteCalledBy(ProcNr(u"Helper")));
    const std::string dash = ToUtf8(Report::InboundListMarker());
    // A caller in the same module: its link alone.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.end()),
              (std::vector<std::string>{"PrintLine()", "Heading(4|Called by)", "PrintPart(" + dash + ")",
                                        calls[3], "PrintPart(Main|Sub Main())", "Color", "PrintLine()"}));
    calls.clear();
    EXPECT_TRUE(doc.WriteCalledBy(ProcNr(u"Other")));
    EXPECT_TRUE(Has(calls, "PrintPart( in Module )")) << calls.size();
    EXPECT_TRUE(Has(calls, "PrintPart(modMain|Module modMain)"));
    calls.clear();
    EXPECT_TRUE(doc.WriteCalls(ProcNr(u"Main")));
    EXPECT_TRUE(Has(calls, "Heading(4|Calls)") && Has(calls, "PrintPart(> )"));
    EXPECT_FALSE(doc.WriteCalls(ProcNr(u"Lonely")));
    StdOutModule::EndReport(true);
}

TEST_F(SourceDocumentTest, TopicsOfAClassicSite) {
    Analyze("Listing/Listing.vbp");
    const std::string folder =
        Write({.Site = true, .ShowCalledBy = true}, ReportFileType::HTMLSite, "listing-site");
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        pages.push_back(entry.path().filename());
    const auto page = [&](const std::string& prefix, const std::string& name) {
        for (const std::string& p : pages)
            if (p.starts_with(prefix) && p.ends_with("-" + name + ".html")) return ReadAll(folder + p);
        ADD_FAILURE() << "no page " << prefix << " " << name;
        return std::string();
    };
    // No module topic for a classic file.
    EXPECT_FALSE(
        std::any_of(pages.begin(), pages.end(), [](const std::string& p) { return p.starts_with("M"); }));
    // The declarations section: no keywords, no first or previous link, but next and last.
    const int32_t declarations = Files()[FileNr(u"modMain.bas")].FirstProcNr;
    const std::string head = ReadAll(
        folder + ToUtf8(Tomesmith({.Site = true}, &chooser, true).TopicName(declarations, 1)) + ".html");
    EXPECT_EQ(head.find("NAME=\"keywords\""), std::string::npos);
    EXPECT_EQ(head.find("REL=\"first\""), std::string::npos);
    EXPECT_EQ(head.find("REL=\"prev\""), std::string::npos);
    EXPECT_NE(head.find("REL=\"next\""), std::string::npos);
    EXPECT_NE(head.find("REL=\"up\""), std::string::npos);
    const std::string main = page("P", "Main");
    EXPECT_NE(main.find("NAME=\"keywords\" CONTENT=\"Main\""), std::string::npos);
    // The Declare names its library.
    EXPECT_NE(page("P", "GetTickCount").find("Library kernel32"), std::string::npos);
    // An identifier on line 1, declared in its module; an unreferenced one has no references.
    const std::string total = page("I", "Total");
    EXPECT_NE(total.find("L1\"></SPAN>Public <SPAN"), std::string::npos) << total;
    EXPECT_NE(total.find("Declared in Module"), std::string::npos);
    const std::string unused = page("I", "mUnused");
    const size_t references = unused.find("References");
    ASSERT_NE(references, std::string::npos);
    EXPECT_NE(unused.find("None", references), std::string::npos);
    // A procedure called from another module names it.
    EXPECT_NE(page("P", "Other").find("Called by"), std::string::npos);
    EXPECT_EQ(page("P", "Lonely").find("Called by"), std::string::npos);
    // Problem icons are files of the site only when problems are shown.
    EXPECT_FALSE(std::filesystem::exists(folder + "info.gif"));
}

TEST_F(SourceDocumentTest, NestedNetClassTopic) {
    Analyze("Nested/Nested.vbproj");
    const std::string folder =
        Write({.Site = true, .ShowProblems = true}, ReportFileType::HTMLSite, "nested-site");
    std::string inner, draw;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("M") && name.ends_with("-Inner.html")) inner = ReadAll(entry.path());
        if (name.starts_with("P") && name.ends_with("-Draw.html")) draw = ReadAll(entry.path());
    }
    const size_t defined = inner.find("Defined in Class ");
    ASSERT_NE(defined, std::string::npos) << inner;
    EXPECT_LT(defined, inner.find("In file "));
    EXPECT_NE(inner.find("Outer</SPAN></A>", defined), std::string::npos);
    // The only procedure of its class: "up" alone.
    EXPECT_NE(draw.find("REL=\"up\""), std::string::npos);
    for (const char* rel : {"first", "prev", "next", "last"})
        EXPECT_EQ(draw.find("REL=\"" + std::string(rel) + "\""), std::string::npos) << rel;
    EXPECT_TRUE(std::filesystem::exists(folder + "info.gif"));
}

TEST_F(SourceDocumentTest, LinksAreConsumedInOnePass) {
    Analyze("Listing/Listing.vbp");
    const int32_t main = FileNr(u"modMain.bas");
    Tomesmith doc({}, &chooser, true);
    StdOutModule::StartReport(2, true);
    doc.AnalyzeHypertext(1, main, 0, 0);
    const int32_t links = doc.Links().Hyperlinks;
    ASSERT_GT(links, 10);
    int32_t position = LinePosition(main, 1);
    doc.WriteSourceLines(main, position, 1, 11, 1, false);
    doc.WriteSourceLines(main, position, 12, Files()[main].LineCount, 12, false);
    StdOutModule::EndReport(true);
    // Each link once: the second range starts at its first link without passing the earlier ones.
    EXPECT_EQ(doc.LinksVisited(), links);
}

TEST_F(SourceDocumentTest, AFailingRangeIsReportedAndAStopEndsAfterTheLine) {
    Analyze("Listing/Listing.vbp");
    const int32_t main = FileNr(u"modMain.bas");
    prompts.Answer(MsgBoxResult::vbOK);
    Tomesmith doc({}, &chooser, true);
    StdOutModule::StartReport(2, true);
    doc.WriteSourceRange(3, 99999);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].buttons, MsgBoxButtons::vbOKOnly);
    // The user stops while the third line prints: the listing ends after it.
    RecordPrinter();
    calls.clear();
    int yields = 0;
    ScopedYieldHook stop([&] { return ++yields == 3; });
    Tomesmith numbered({.ShowLineNumbers = true}, &chooser, true);
    StdOutModule::StartReport(2, true);
    int32_t position = LinePosition(main, 1);
    numbered.WriteSourceLines(main, position, 1, 20, 1, false);
    StdOutModule::EndReport(true);
    EXPECT_TRUE(Has(calls, "PrintPart(   3 )"));
    EXPECT_FALSE(Has(calls, "PrintPart(   4 )"));
}

TEST_F(SourceDocumentTest, TextDocumentListsEveryLine) {
    Analyze("Listing/Listing.vbp");
    const std::string text = Write({.ShowLineNumbers = true}, ReportFileType::Text, "listing.txt");
    EXPECT_NE(text.find("  12         Counter = Helper(1) + Counter\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   5 Public Type Pair\n"), std::string::npos);
    EXPECT_NE(text.find("   4     Total = Counter + 1\n"), std::string::npos);
}

}  // namespace
}  // namespace codrovan
