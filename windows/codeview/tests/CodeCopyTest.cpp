// The copy and export forms of the code view: numbered text, the selection's text, RTF and HTML,
// against golden files and the independent readers (unrtf, html5lib), and the work they do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "phase2/resolution/HypertextFX.h"
#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"
#include "windows/codeview/CodeCopy.h"
#include "windows/codeview/WebLink.h"

namespace codrovan {
namespace {

const std::string kGolden = std::string(CODROVAN_SOURCE_ROOT) + "/windows/codeview/tests/fixtures/copy/";

// A five-line procedure as the hypertext pass colours it: keywords, a procedure name, a black
// link, a web address in a comment, a struck-out dead local, a bold first and an italic third row.
constexpr std::u16string_view kText =
    u"Public Sub Total(ByVal n As Long)\r\n"
    u"    ' See http://x\"><b> or www.example.org\r\n"
    u"    Dim s As String\r\n"
    u"    s = \"\u00e9 & <b>\"\r\n"
    u"End Sub";

class CodeCopyTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so format exists before links is constructed from
    // it. The body then describes the same five rows twice: as plain text in source and as
    // coloured words in links. The two must agree on rows and columns.
    CodeCopyTest() : links(format) {
        format.Colors[0] = 0;
        // Colours are stored with blue in the high byte and red in the low one. 0x800000 therefore
        // comes out as \red0\green0\blue128 in RTF and #000080 in HTML, and 0x0000FF comes out as
        // pure red.
        format.Colors[1] = 0x800000;   // procedure: navy
        format.Colors[10] = 0x0000FF;  // web link: red
        format.Colors[11] = 0x008000;  // comment: green
        format.Colors[17] = 0;         // local: black
        format.Colors[18] = 0x808080;  // line numbers: grey
        format.Colors[20] = 0xFF0000;  // keyword: blue
        format.UnderlinedLinks = true;
        format.StrikeOutDead = true;
        links.InitSize(5);
        // The number after the text is the column counted from 1, then comes the row counted from
        // 1. "Public Sub " takes 11 characters, so Total starts at column 12. If kText is edited,
        // these columns have to move with it.
        links.AddHyperlink2(u"Public Sub", 1, 1, LinkType::Directive, 0, 0, 0, 0, false);
        links.AddHyperlink2(u"Total", 12, 1, LinkType::Procedure, 5, 1, 5, 1, false);
        links.AddHyperlink2(u"n", 24, 1, LinkType::Local, 2, 1, 0, 0, false);
        // The comment row is cut into four links that join without a gap: 5 + 6 characters gives
        // 11, 11 + 13 gives 24, and 24 + 4 gives 28. This puts a refused address and an accepted
        // one in the same row.
        links.AddHyperlink2(u"' See ", 5, 2, LinkType::Comment, 0, 0, 0, 0, false);
        links.AddHyperlink2(u"http://x\"><b>", 11, 2, LinkType::Project, 12, 0, 12, 0, false);
        links.AddHyperlink2(u" or ", 24, 2, LinkType::Comment, 0, 0, 0, 0, false);
        links.AddHyperlink2(u"www.example.org", 28, 2, LinkType::Project, 12, 0, 12, 0, false);
        // The last argument marks the link as dead. With StrikeOutDead switched on above, this is
        // the word that shows whether a copy form strikes dead code out.
        links.AddHyperlink2(u"s", 9, 3, LinkType::Local, 2, 2, 0, 0, true);
        links.SetLineBold(1);
        links.SetLineItalic(3);
        source.Text = kText;
        // The range holds the first and last character, counted from 1, then the first and last
        // line number. The five rows are numbered 10 to 14, so row 3 of the text must show as 12
        // and not as 3.
        source.Range = {1, static_cast<int32_t>(kText.size()), 10, 14};
        source.Links = &links;
        source.Font.Name = u"Liberation Mono";
        source.Font.Size = 10;
        source.Font.MarginTwips = 1200;
        source.Font.MarginSpaceTwips = 120;
        source.NumberColor = format.Colors[18];
        // Clock and paper are set to fixed values because the results are compared byte for byte
        // with stored files. A value taken from the machine running the test could make them
        // differ.
        ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
        // The A4 paper of an en_GB LC_PAPER.
        LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{210, 297, 1});
    }
    // The clock and paper settings are static, so they outlive the fixture. Clearing them keeps
    // later tests in the same process from running with this date and paper.
    ~CodeCopyTest() override {
        ReportClock::Set(std::nullopt);
        LocaleNumbers::SetPaper(std::nullopt);
    }
    // Lines count from 1 but columns count the characters before the position, so the end column
    // is not included. Select(1, 11, 1, 16) skips the 11 characters of "Public Sub " and takes
    // exactly "Total", whose link column is 12.
    void Select(int32_t line1, int32_t col1, int32_t line2, int32_t col2) {
        source.Selection.On = true;
        source.Selection.First = TextPos{line1, col1, 0, true};
        source.Selection.Last = TextPos{line2, col2, 0, true};
    }

    HypertextLinkFormat format;
    HypertextFX links;
    CodeCopySource source;
};

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened reads as an empty
// string, so a missing golden file shows up as a failed comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that is closed at the end of the statement, so the bytes are in the
// file before a reader program or ReadFile opens it.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Compares with a golden file; CODROVAN_UPDATE_GOLDEN=1 writes it instead.
void ExpectGolden(const std::string& name, const std::string& bytes) {
    const std::string path = kGolden + name;
    // The variable only has to exist; its value is not looked at. After writing, the file is still
    // read back and compared, so an update run fails if the golden folder cannot be written.
    if (std::getenv("CODROVAN_UPDATE_GOLDEN")) WriteFile(path, bytes);
    EXPECT_EQ(bytes, ReadFile(path)) << name;
}

TEST_F(CodeCopyTest, NumberedAndSelectedText) {
    // Text without a line break comes back unchanged and the start number 7 is ignored. As soon as
    // there are two lines, each gets its number and a tab, and the last one also gains a line
    // break it did not have.
    EXPECT_EQ(CodeCopy::NumberLines(u"one line", 7), u"one line");
    EXPECT_EQ(CodeCopy::NumberLines(u"a\r\nb", 7), u"7\ta\r\n8\tb\r\n");
    EXPECT_EQ(CodeCopy::GetViewText(source, false), kText);
    // The first numbered row is 38 characters long: 3 for "10" and the tab, 33 for the declaration
    // and 2 for the line break.
    EXPECT_EQ(CodeCopy::GetViewText(source, true).substr(0, 38),
              u"10\tPublic Sub Total(ByVal n As Long)\r\n");
    // Nothing is selected yet, so even the numbered form is empty and not the whole text.
    EXPECT_EQ(CodeCopy::GetSelectedText(source, true), u"");
    // A selection within one line is never numbered.
    Select(1, 11, 1, 16);
    EXPECT_EQ(CodeCopy::GetSelectedText(source, true), u"Total");
    // The first row loses its four leading blanks because the selection starts behind them, while
    // the next row keeps its own. Numbers follow the view: 10 + 3 - 1 gives 12 for the first
    // selected row.
    Select(3, 4, 4, 5);
    EXPECT_EQ(CodeCopy::GetSelectedText(source, false), u"Dim s As String\r\n    s");
    EXPECT_EQ(CodeCopy::GetSelectedText(source, true), u"12\tDim s As String\r\n13\t    s\r\n");
    // A view without range gives nothing.
    source.Range = {};
    EXPECT_EQ(CodeCopy::GetViewText(source, true), u"");
}

TEST_F(CodeCopyTest, RTFAndHTMLAgainstGoldenFilesAndReaders) {
    // The two flags ask for the selection only and for line numbers, in that order. Here the whole
    // view is built with numbers.
    const std::string rtf = ToUtf8(CodeCopy::BuildRTF(source, false, true));
    ExpectGolden("procedure-numbered.rtf", rtf);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff1\\deflang1033\r\n{\\colortbl;", 0), 0u);
    // Every link colour and then the number colour; black is not in the table.
    EXPECT_NE(rtf.find("{\\colortbl;\\red0\\green0\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue0;"
                       "\\red255\\green0\\blue0;\\red128\\green128\\blue128;}"),
              std::string::npos);
    // Paper size is given in twips, 1440 to the inch: 210 mm / 25.4 * 1440 rounds to 11906, and
    // 297 mm rounds to 16838.
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838"), std::string::npos);
    // The right-aligned tab for the numbers stands at 960, which is 1200 less twice the margin
    // space of 120. The code begins at 1200, and the negative first indent lets the number sit in
    // the margin.
    EXPECT_NE(rtf.find("\\tqr\\tx960\\tx1200\\li1200\\fi-1200\r\n"), std::string::npos);
    // The number has its own inner group that closes before \b, so the number of a bold row is not
    // bold itself. One tab leads to the right-aligned stop and the other to the code.
    EXPECT_NE(rtf.find("{{\\cf5\\tab 10\\tab}\\b {\\cf1 Public Sub} {\\ul\\cf2 Total}"), std::string::npos)
        << rtf;
    // A black link that is not underlined: braces around the bare text; dead code is not struck out.
    EXPECT_NE(rtf.find("{s}"), std::string::npos);
    EXPECT_EQ(rtf.find("\\strike"), std::string::npos);
    EXPECT_NE(rtf.find("{{\\cf5\\tab 12\\tab}\\i "), std::string::npos);

    const std::string html0 = ToUtf8(CodeCopy::BuildHTML(source, false, true, 0));
    // Mode 1 is built without numbers. The modes differ in how they write characters beyond ASCII:
    // mode 0 keeps the letter itself, mode 1 writes its code, 0xE9 = 233, as a numeric reference.
    const std::string html1 = ToUtf8(CodeCopy::BuildHTML(source, false, false, 1));
    ExpectGolden("procedure-numbered-mode0.html", html0);
    ExpectGolden("procedure-mode1.html", html1);
    EXPECT_NE(html0.find("font-size: 10.0pt;"), std::string::npos);
    EXPECT_NE(html0.find("\u00e9"), std::string::npos);
    EXPECT_NE(html1.find("&#233;"), std::string::npos);
    EXPECT_EQ(html1.find("\u00e9"), std::string::npos);
    // The comment's quote and markup stay text; only the checked address is an anchor.
    EXPECT_EQ(html0.find("<b>"), std::string::npos);
    EXPECT_NE(html0.find("http://x&quot;&gt;&lt;b&gt;"), std::string::npos);
    EXPECT_NE(html0.find("<A HREF=\"http://www.example.org\" STYLE=\"color:#F00;\">www.example.org</A>"),
              std::string::npos);
    EXPECT_EQ(html0.find("HREF=\"http://x"), std::string::npos);

    const std::string dir = testing::TestTempPath("copy-readers");
    std::filesystem::create_directories(dir);
    WriteFile(dir + "/code.rtf", rtf);
    // BuildHTML returns a fragment, so each result is wrapped in a minimal page before the HTML
    // reader gets it.
    WriteFile(dir + "/mode0.html",
              "<!DOCTYPE html><html><head><title>t</title></head><body>" + html0 + "</body></html>");
    WriteFile(dir + "/mode1.html",
              "<!DOCTYPE html><html><head><title>t</title></head><body>" + html1 + "</body></html>");
    const std::string text = testing::RunProgram({"/usr/bin/unrtf", "--text", dir + "/code.rtf"},
                                                 {.errors = testing::RunOptions::Errors::Discard})
                                 .output;
    EXPECT_NE(text.find("Public Sub Total(ByVal n As Long)"), std::string::npos) << text;
    EXPECT_NE(text.find("End Sub"), std::string::npos);
    // Error output is merged into the result here, so a script that fails with a message shows
    // that message in the comparison with "ok".
    const std::string check =
        testing::RunProgram(
            {"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/windows/codeview/tests/check-copy-html.py",
             dir + "/mode0.html", dir + "/mode1.html"},
            {.errors = testing::RunOptions::Errors::WithOutput})
            .output;
    EXPECT_EQ(check, "ok\n");
}

TEST_F(CodeCopyTest, SelectionsCutTheirLastLine) {
    // One line: no numbers in RTF or HTML either.
    Select(1, 11, 1, 16);
    const std::u16string oneRtf = CodeCopy::BuildRTF(source, true, true);
    EXPECT_EQ(oneRtf.find(u"\\tqr"), std::u16string::npos);
    EXPECT_EQ(oneRtf.find(u"\\tab"), std::u16string::npos);
    // The selected word keeps the bold of its row and its own link format. The last paragraph ends
    // without \par, so pasting one word adds no line break.
    EXPECT_NE(oneRtf.find(u"{\\b {\\ul\\cf2 Total}}\r\n}"), std::u16string::npos) << ToUtf8(oneRtf);
    const std::u16string oneHtml = CodeCopy::BuildHTML(source, true, true, 0);
    EXPECT_NE(oneHtml.find(u"<B><SPAN STYLE=\"color:#000080\">Total</SPAN></B></CODE></PRE>\r\n"),
              std::u16string::npos)
        << ToUtf8(oneHtml);
    // Two lines ending mid-line: numbered, the last paragraph kept.
    Select(3, 4, 4, 5);
    // Without numbers the first row ends in \par and the cut last row does not. With numbers, as
    // checked below, the last row gets its \par too, just as the numbered plain text ends in a
    // line break.
    const std::u16string rtf = CodeCopy::BuildRTF(source, true, false);
    EXPECT_NE(rtf.find(u"{\\i Dim {s} As String\\par}\r\n{    s}\r\n}"), std::u16string::npos) << ToUtf8(rtf);
    const std::u16string html = CodeCopy::BuildHTML(source, true, false, 0);
    EXPECT_NE(html.find(u"    s</CODE></PRE>"), std::u16string::npos) << ToUtf8(html);
    const std::u16string numbered = CodeCopy::BuildRTF(source, true, true);
    EXPECT_NE(numbered.find(u"{{\\cf5\\tab 13\\tab}    s\\par}\r\n}"), std::u16string::npos)
        << ToUtf8(numbered);
}

TEST(WebLinkTest, OnlyCheckedAddressesOpen) {
    struct Case {
        std::u16string_view text, address;
    };
    for (const Case& c :
         {Case{u"www.example.org", u"http://www.example.org"},
          Case{u"https://a.example/x?y=1#z", u"https://a.example/x?y=1#z"},
          Case{u"HTTP://Example.org:8080/", u"HTTP://Example.org:8080/"},
          Case{u"mailto:me@example.org", u"mailto:me@example.org"}, Case{u"www.x.exe", u"http://www.x.exe"},
          Case{u"http://x\"><b>", u""}, Case{u"http:///etc/passwd", u""}, Case{u"http://a b", u""},
          Case{u"http://a\tb", u""}, Case{u"ms-help://topic", u""}, Case{u"file:///bin/sh", u""},
          Case{u"mailto:", u""}, Case{u"http://-x/", u""}, Case{u"javascript:alert(1)", u""},
          Case{u"www.a.example/\u00e9", u""}}) {
        EXPECT_EQ(WebLink::AddressToOpen(c.text), c.address) << ToUtf8(std::u16string(c.text));
    }
}

TEST(CodeCopyWorkTest, TheBuildersWalkTheLinksOnce) {
    // The 100,000-line module: three links a line.
    HypertextLinkFormat format;
    format.Colors[1] = 0x800000;
    HypertextFX links(format);
    std::u16string text;
    const int32_t lines = 100000;
    links.InitSize(lines);
    for (int32_t n = 1; n <= lines; ++n) {
        text += u"    Call Proc(a, b)";
        // The last line gets no break, so the text has exactly as many rows as the range states
        // and no empty row at the end.
        if (n < lines) text += u"\r\n";
        links.AddHyperlink2(u"Call", 5, n, LinkType::Directive, 0, 0, 0, 0, false);
        links.AddHyperlink2(u"Proc", 10, n, LinkType::Procedure, 5, 1, 5, 1, false);
        links.AddHyperlink2(u"a", 15, n, LinkType::Local, 2, 1, 0, 0, false);
    }
    CodeCopySource source;
    source.Text = text;
    source.Range = {1, static_cast<int32_t>(text.size()), 1, lines};
    source.Links = &links;
    // The counters are 64 bits wide because a builder that searched the links from the start for
    // every row would make about 15 billion visits, too many for 32 bits.
    int64_t rtfVisits = 0, htmlVisits = 0;
    const std::u16string rtf = CodeCopy::BuildRTF(source, false, true, &rtfVisits);
    const std::u16string html = CodeCopy::BuildHTML(source, false, true, 1, &htmlVisits);
    // One pass may look at each link once, plus one more look per row to notice that the next link
    // belongs to a later row.
    EXPECT_LE(rtfVisits, links.Hyperlinks + lines);
    EXPECT_LE(htmlVisits, links.Hyperlinks + lines);
    // The lower bound shows that the counter is really filled in; a counter left at zero would
    // pass the upper bound.
    EXPECT_GE(rtfVisits, links.Hyperlinks);
    // The number of the last row must be present, so a builder cannot meet the bounds by stopping
    // early.
    EXPECT_NE(rtf.find(u"100000\\tab}"), std::u16string::npos);
    EXPECT_NE(html.find(u"100000  </SPAN>"), std::u16string::npos);
}

}  // namespace
}  // namespace codrovan
