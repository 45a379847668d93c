// The comment manuals: which lines form a block, the comment syntax as tables of cases, the
// unformatted form, and tags in comments on an HTML page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "platform/Utf.h"
#include "reports/documentation/CommentManual.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

std::vector<std::u16string> U(const S& lines) {
    std::vector<std::u16string> out;
    for (const std::string& line : lines) out.push_back(FromUtf8(line));
    return out;
}

// Printed turns what the recording device was called with into short lines, and Formatted builds
// on it for the syntax tests, so these compare the device calls a comment block leads to and not
// the HTML text of manual.html.
class CommentManualTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::CHTML);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                      FromUtf8(testing::TestTempPath("manual.html")));
    }
    // What a block prints: lines, "**label**" for a bold line, "table 20,55" and "| cells" rows
    // ("|# cells" for a header), "/table"; "esc0" and "esc1" for the escaping switch.
    template <class Write>
    S Printed(Write write) {
        // StartReport makes device calls of its own, so the record is cleared after it and holds
        // just what write causes. EndReport runs after the loop has read the record, which keeps
        // its calls out of the result as well.
        StdOutModule::StartReport(0);
        calls.clear();
        write();
        S out;
        bool bold = false;
        for (const std::string& c : calls) {
            // A recorded call reads "Name(arguments)". For "Bold(1)", open is 4 and the argument
            // is one character long, 7 - 4 - 2, which leaves out both parentheses. A call without
            // parentheses has no open position: substr then gives the whole string as the name,
            // and the argument stays empty.
            const size_t open = c.find('(');
            const std::string name = c.substr(0, open);
            const std::string arg = open == std::string::npos ? "" : c.substr(open + 1, c.size() - open - 2);
            // Bold and the line it applies to arrive as separate calls, so the state must outlive
            // one turn of the loop. It holds until the next Bold call.
            if (name == "Bold") bold = arg == "1";
            if (name == "PrintLine") out.push_back(bold ? "**" + arg + "**" : arg);
            if (name == "TableEnd") out.push_back("/table");
            // The first character of the argument tells a header row from a data row. It is
            // dropped together with the separator after it, so "1|Name|Type" becomes "|#
            // Name|Type".
            if (name == "TablePrint") out.push_back((arg[0] == '1' ? "|# " : "| ") + arg.substr(2));
            if (name == "Escaped") out.push_back("esc" + arg);
        }
        StdOutModule::EndReport();
        return out;
    }
    S Formatted(const S& lines, bool html = false, int32_t version = 6) {
        // The filter below goes by the printed text, so a test comment whose own text begins with
        // "esc" would vanish from the result too. Cases for Formatted have to avoid such text.
        S out = Printed([&] { CommentManual(html).WriteFormattedLines(U(lines), version); });
        // The escaping switch around the block is checked by its own test.
        std::erase_if(out, [](const std::string& s) { return s.starts_with("esc"); });
        return out;
    }
};

// Builds file text with the line ends of a Windows file: "a\nb" becomes a, CR, LF, b. Each char is
// widened to one UTF-16 unit without decoding, so the sources given here must be plain ASCII.
std::u16string Text(const std::string& text) {
    std::u16string out;
    for (const char c : text) out += c == '\n' ? u"\r\n" : std::u16string(1, char16_t(c));
    return out;
}

// The comment lines a block gives for the text of a file.
S Block(const std::string& source, int32_t allowed, int32_t version = 6) {
    const std::u16string text = Text(source);
    // The allowed count is the number of code lines the block may pass. With 0 it ends at the
    // first code line, as at "Option Explicit" in the cases below; with 1 it passes "Sub A()" and
    // ends at "x = 1".
    CommentManual::Range range{text, 1, allowed, version, true};
    S lines;
    CommentManual::ReadBlock(range, [&](const std::u16string& line) { lines.push_back(ToUtf8(line)); });
    return lines;
}

TEST(CommentBlockTest, LinesOfABlock) {
    struct Case {
        const char* what;
        std::string source;
        int32_t allowed;
        S expected;
    };
    // Lines come out without their indentation but with their comment mark, so "  ' Two" gives "'
    // Two". An Attribute line is handed on although it is no comment. A comment behind code on the
    // same line is not, which is why "' trailing" is absent from the last case.
    const Case cases[] = {
        {"blanks and directives before the first code line",
         "\n#If X Then\n\n#End If\nDim a\n' late\n",
         0,
         {}},
        {"file header comments",
         "Attribute VB_Name = \"m\"\n' One\n\n  ' Two\nOption Explicit\n' no\n",
         0,
         {"Attribute VB_Name = \"m\"", "' One", "' Two"}},
        {"above and below the declaration",
         "' Above\nSub A()\n  ' Below\n  x = 1\n",
         1,
         {"' Above", "' Below"}},
        {"a blank line after the declaration ends it", "' Above\nSub A()\n\n  ' Body\n", 1, {"' Above"}},
        {"Rem lines and a trailing comment",
         "Rem one\nSub A() ' trailing\n  REM two\n",
         1,
         {"Rem one", "REM two"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Block(c.source, c.allowed), c.expected) << c.what;
}

TEST_F(CommentManualTest, CommentSyntax) {
    struct Case {
        const char* what;
        S lines;
        S expected;
    };
    // The empty string that ends every expected list is the empty line closing a block; labels and
    // tables also get one before them. "[*3*]" fixes the columns at three, so the fourth cell of
    // "[a][b][c][d]" is not printed, and the count is capped at five: "[*7*]" with six headings
    // shows 1 to 5. A plain line after a table closes it first, hence "/table" before "after".
    const Case cases[] = {
        {"label alone", {"' Returns:"}, {"", "**Returns**", ""}},
        {"label and text", {"' See: Foo"}, {"", "**See**", "Foo", ""}},
        {"split at the first \": \" only", {"' Note: a: b"}, {"", "**Note**", "a: b", ""}},
        {"a text starting with a colon", {"' :keep"}, {":keep", ""}},
        {"plain lines", {"' one", "'two", "Rem three"}, {"one", "two", "three", ""}},
        {"parameter table",
         {"' [x] the x value", "' [y]  the y value"},
         {"", "|# Parameter|Description", "| x|the x value", "| y|the y value", "/table", ""}},
        {"a table of three columns",
         {"' [*3*][Name][Type]Meaning", "' [a][b][c][d]", "' after"},
         {"", "|# Name|Type|Meaning", "| a|b|c", "/table", "after", ""}},
        {"at most five columns", {"' [*7*][1][2][3][4][5][6]"}, {"", "|# 1|2|3|4|5", "/table", ""}},
        {"[*0*] closes and prints the line",
         {"' [x] y", "' [*0*] as is"},
         {"", "|# Parameter|Description", "| x|y", "/table", "' [*0*] as is", ""}},
        {"a bracketed tag",
         {"' [[Optional]] text"},
         {"", "|# Parameter|Description", "| [Optional]|text", "/table", ""}},
        {"hidden comments and directives", {"'$probhide 12", "'~ private note", "' shown"}, {"shown", ""}},
        {"attribute lines print nothing", {"Attribute VB_Name = \"m\""}, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Formatted(c.lines), c.expected) << c.what;
}

TEST_F(CommentManualTest, XmlCommentsOfLaterVersions) {
    // At version 10 the three apostrophes together are the comment mark, and the blank behind them
    // is kept. At version 6 one apostrophe is the mark, and two remain in the text.
    EXPECT_EQ(Formatted({"''' <summary>"}, false, 10), (S{" <summary>", ""}));
    // Before VB 2005 the apostrophes are ordinary text.
    EXPECT_EQ(Formatted({"''' old"}, false, 6), (S{"'' old", ""}));
}

TEST_F(CommentManualTest, UnformattedCommentsAsTheyStand) {
    const S lines = {"'$probhide 12", "'~ private note",           "'  indented",  "Rem x",
                     "Rem",           "Attribute VB_Name = \"m\"", "''' <summary>"};
    // Seven lines give eight entries, the last being the closing empty line. A bare Rem and the
    // Attribute line each leave an empty line, so the output keeps step with the input. Unlike the
    // formatted form, this one keeps the indentation after the apostrophe and prints the '$ and '~
    // lines.
    S printed = Printed([&] { CommentManual(false).WritePlainLines(U(lines), 10); });
    std::erase_if(printed, [](const std::string& s) { return s.starts_with("esc"); });
    EXPECT_EQ(printed, (S{"$probhide 12", "~ private note", "  indented", "x", "", "", " <summary>", ""}));
}

TEST_F(CommentManualTest, TagsInCommentsOnAnHTMLPage) {
    // A bold pair stays markup, a script tag and an attribute are escaped, and escaping is on again
    // after the block.
    const S printed = Printed([&] {
        CommentManual(true).WriteFormattedLines(U({"' a <b>bold</b> word", "' <script>alert(1)</script>",
                                                   "' <b onclick=\"x()\">x</b> &amp; & <br/>"}),
                                                6);
    });
    // The device must not escape here, or the permitted tags would be shown as text; the block
    // does its own escaping between esc0 and esc1. Tags are judged one by one and not as pairs:
    // the opening b with an attribute is escaped, while its closing tag stays markup.
    EXPECT_EQ(printed, (S{"esc0", "a <b>bold</b> word", "&lt;script&gt;alert(1)&lt;/script&gt;",
                          "&lt;b onclick=&quot;x()&quot;&gt;x</b> &amp; &amp; <br/>", "", "esc1"}));
    // Without the option the device escapes everything.
    EXPECT_EQ(Printed([&] { CommentManual(false).WriteFormattedLines(U({"' <b>x</b>"}), 6); }),
              (S{"esc1", "<b>x</b>", "", "esc1"}));
}

TEST(CommentHTMLTest, Allowlist) {
    // A permitted tag passes in the case it was written in, but not with an attribute or in a
    // malformed form such as "</b/>". Complete character references stay as they are. A bare
    // ampersand, or "&x" with no semicolon, becomes "&amp;", so "& &x" gives "&amp; &amp;x".
    const std::pair<const char*, const char*> cases[] = {
        {"<B>x</B><i>y</i><U>u</U>", "<B>x</B><i>y</i><U>u</U>"},
        {"<em><strong><code><tt><pre><ul><ol><li><sub><sup><p>",
         "<em><strong><code><tt><pre><ul><ol><li><sub><sup><p>"},
        {"<br> <br/> <br />", "<br> <br/> <br />"},
        {"<img src=x onerror=y>", "&lt;img src=x onerror=y&gt;"},
        {"<a href=\"javascript:x\">", "&lt;a href=&quot;javascript:x&quot;&gt;"},
        {"1 < 2 > 0", "1 &lt; 2 &gt; 0"},
        {"&lt; &#65; &#x41; & &x", "&lt; &#65; &#x41; &amp; &amp;x"},
        {"</b/>", "&lt;/b/&gt;"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ToUtf8(CommentManual::FilterHTML(FromUtf8(in))), out) << in;
}

}  // namespace
}  // namespace codrovan
