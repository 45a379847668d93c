// The string literal analysis and report after real analyses of small projects: what counts as a
// literal and where, the length classes, duplicates, other string data, the non-ASCII section and
// the refusals before phase 1 or 2 and for VB3.
#include <string>
#include <vector>

#include "windows/code/StringAnalyzer.h"
#include "windows/code/tests/CodeAnalysisFixture.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Runs the string literal analyzer over small projects on disk and compares both its numbers and
// the recorded report calls with expected text. Each test loads a project through the fixture,
// calls the analyzer, then lets it report; Has and Section search the calls recorded so far, so a
// test clears them before it looks at a second report. The flag passed to the analyzer decides
// whether a refusal shows a message. The last test covers refusals and changes the shared analysis
// phase itself.
class StringAnalyzerTest : public CodeAnalysisTest {};

TEST_F(StringAnalyzerTest, ClassicLiterals) {
    Analyze("Lits/Lits.vbp");
    StringAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(false));
    // The Declare line, the directive and the comments give no literal; the attribute counts apart.
    std::vector<std::u16string> contents;
    // Literals are numbered from 1 to Count(). They are sorted afterwards, so the test does not
    // depend on the order in which the analysis finds them.
    for (int32_t i = 1; i <= analyzer.Count(); ++i) contents.push_back(analyzer.Literal(i));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::u16string>{u"", u"Caf\u00e9", u"Copy", u"Copy", u"Copy",
                                                     u"Say \"hi\"", u"x"}));
    // Eight characters at one byte each plus 6 bytes of overhead make 14. The attribute in the
    // next check has an overhead of 2 instead.
    EXPECT_EQ(analyzer.DeclareBytes(), 8 + 6);    // "kernel32"
    EXPECT_EQ(analyzer.AttributeBytes(), 4 + 2);  // "Main"
    // The three "Copy" are one duplicate case, while the statistics count is 2, one less than the
    // number of occurrences.
    EXPECT_EQ(analyzer.DuplicateCases(), 1);
    ASSERT_NE(analyzer.DuplicateStats(), nullptr);
    EXPECT_EQ(analyzer.DuplicateStats()->Count(), 2);
    analyzer.Report();
    const S lengths = Section("String literals");
    // Header, nine length classes and the total make 11 rows. The assertion stops the test before
    // the fixed indexes below could run past the end.
    ASSERT_GE(lengths.size(), 11U);
    EXPECT_EQ(lengths[0], "TablePrint(1|String length|Count|Bytes spent)");
    EXPECT_EQ(lengths[1], "TablePrint(0|Empty strings|1|6|**)");
    EXPECT_EQ(lengths[2], "TablePrint(0|1 char|1|8|**)");
    // The longest literal is shorter than 40: the last class has no upper bound of its own.
    EXPECT_EQ(lengths[9], "TablePrint(0|40 chars|-|-|)");
    // A literal costs 6 bytes plus 2 per character. The seven literals have 0 + 4 + 3 * 4 + 8 + 1
    // = 25 characters, so 7 * 6 + 25 * 2 = 92.
    EXPECT_EQ(lengths[10], "TablePrint(0|Total|7|92)");
    EXPECT_TRUE(Has("TablePrint(0|Duplicate cases|1)"));
    EXPECT_TRUE(Has("TablePrint(0|Attributes (bytes)|6)"));
    EXPECT_TRUE(Has("TablePrint(0|Declare sub/func (bytes)|14)"));
    // Three places under the one duplicated literal.
    const S list = Section("Duplicate list");
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(),
                      [](const std::string& row) { return row.starts_with("PrintLine(Lits.Main:  s = "); }),
        3);
    EXPECT_EQ(std::count(list.begin(), list.end(), "Heading(3|\"Copy\")"), 1);

    // Without this, the checks below would also see the calls of the first report.
    calls.clear();
    analyzer.ReportList();
    // The literal's line holds a part in dark red (é), then the default colour again.
    const S nonAscii = Section("Strings with non-ASCII content");
    const S want = {"PrintLine()", "Color(128)", "PrintLine(\"Caf\xC3\xA9\")"};
    EXPECT_NE(std::search(nonAscii.begin(), nonAscii.end(), want.begin(), want.end()), nonAscii.end());
    EXPECT_FALSE(Has("PrintLine(All string literals are in plain ASCII.)"));
}

TEST_F(StringAnalyzerTest, LongestClassAndPlainAscii) {
    Analyze("Long/Long.vbp");
    StringAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(true));
    analyzer.Report();
    // The text is split before 57 because a hex escape takes in every hex digit that follows;
    // joined, \x93 would swallow the 57. The one literal has 57 characters, so it costs 6 + 2 * 57
    // = 120 bytes.
    EXPECT_TRUE(
        Has("TablePrint(0|40\xE2\x80\x93"
            "57 chars|1|120|********************)"));
    EXPECT_FALSE(Has("Heading(2|Duplicate list)"));
    calls.clear();
    analyzer.ReportList();
    EXPECT_TRUE(Has("PrintLine(All string literals are in plain ASCII.)"));
    EXPECT_TRUE(Has("PrintLine(Maximum portability verified.)"));
}

TEST_F(StringAnalyzerTest, NoLiteralAtAll) {
    Analyze("None/None.vbp");
    StringAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(true));
    // With no literal the statistics are a null pointer, so a caller has to test it before use.
    EXPECT_EQ(analyzer.DuplicateStats(), nullptr);
    analyzer.Report();
    EXPECT_EQ(Section("String literals"),
              (S{"TablePrint(1|String length|Count|Bytes spent)", "TablePrint(0|Total|0|0)"}));
    EXPECT_FALSE(Has("Heading(2|Duplicate string literals)"));
    calls.clear();
    analyzer.ReportList();
    // An empty project does not get the plain ASCII message, although it has no literal that would
    // contradict it.
    EXPECT_FALSE(Has("PrintLine(All string literals are in plain ASCII.)"));
}

TEST_F(StringAnalyzerTest, NetAttributeBlock) {
    Analyze("Net/Net.vbproj");
    StringAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Analyze(true));
    // Only the literal outside the attribute block is counted. "Gone" goes into the attribute
    // bytes, with an overhead of 1 here against 2 in the classic project.
    ASSERT_EQ(analyzer.Count(), 1);
    EXPECT_EQ(analyzer.Literal(1), u"After");
    EXPECT_EQ(analyzer.AttributeBytes(), 4 + 1);  // "Gone"
}

TEST_F(StringAnalyzerTest, RefusalsAndVB3) {
    Analyze("VB3/TILL.MAK");
    {
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        StringAnalyzer analyzer;
        // With true the refusal is silent; with false the same refusal shows one message.
        EXPECT_FALSE(analyzer.Analyze(true));
        EXPECT_TRUE(prompts.Prompts().empty());
        EXPECT_FALSE(analyzer.Analyze(false));
        ASSERT_EQ(prompts.Prompts().size(), 1U);
        EXPECT_EQ(prompts.Prompts()[0].text,
                  u"String literal analysis requires a VB4 project (32-bit) or later.");
        EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
        analyzer.Report();
        EXPECT_TRUE(calls.empty());
        // The list works for VB3.
        ASSERT_TRUE(analyzer.InitializeList());
        analyzer.ReportList();
        EXPECT_TRUE(Has("PrintLine(Till open)"));
    }
    struct Case {
        int32_t phase;
        bool list;
        std::u16string text;
    };
    // The project loaded is still the VB3 one, yet the phase message is expected, so the phase has
    // to be tested before the project version. The list needs only phase 1, the analysis needs
    // phase 2.
    for (const Case& c : {Case{1, false, u"String literal analysis works after phase 2/2 is complete."},
                          Case{0, true, u"String literal report works after phase 1/2 is complete."}}) {
        AnalysisState().AnalysisPhase = c.phase;
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        StringAnalyzer analyzer;
        EXPECT_FALSE(c.list ? analyzer.InitializeList() : analyzer.Analyze(false));
        ASSERT_EQ(prompts.Prompts().size(), 1U);
        EXPECT_EQ(prompts.Prompts()[0].text, c.text);
        EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbInformation);
    }
}

}  // namespace
}  // namespace codrovan
