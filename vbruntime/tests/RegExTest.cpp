/*
 * Pins down the pattern matcher twice: through RegEx, which remembers the last search, and through
 * RegExpression, a compiled pattern whose Match the caller owns. RegExpr runs a search, and
 * RegExprResult, RegExprIndex and RegExprReplace then answer from that remembered search, so each
 * check of a part has to come before the next RegExpr call. Tables of pattern, options, text and
 * expected outcome drive the first tests. Later ones cover errors, the limit on matching work,
 * searches of growing size and random patterns, with RegExpression used where step counts or raw
 * offsets are needed.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/RegEx.h"

namespace codrovan {
namespace {

// One row of the pattern table. An empty parts list checks the yes or no answer alone, which is
// the only choice for rows that must not match, because reading a part after a failed search
// raises an error.
struct Case {
    const char16_t* pattern;
    // A sum of flags: 1 ignores case, 2 lets a dot take line-end characters, 4 lets ^ and $ hold
    // at line ends inside the text. So 3 is 1 + 2, while 2 and 4 exclude each other.
    int options;
    const char16_t* text;
    bool matches;
    // Parts of the match that must hold: result type (-2 before, -3 match, -1 after, n group) and text.
    std::vector<std::pair<int, std::u16string>> parts;
};

// Every pattern the program uses, with texts as the program meets them.
const Case kPatterns[] = {
    // Command-line tokens (single-line option).
    {u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])",
     2,
     u"\"My Proj\\a.vbp\" /ERRORIGNORE",
     true,
     {{-3, u"\"My Proj\\a.vbp\""}, {-1, u" /ERRORIGNORE"}}},
    {u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2, u"/ERRORIGNORE", true, {{-3, u"/ERRORIGNORE"}}},
    {u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2, u"/OUT:\"C:\\My Out\"x y", true, {{-3, u"/OUT:\"C:\\My Out\""}}},
    {u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2, u"\"never closed", true, {{-3, u"\"never closed"}}},
    {u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2, u"", false, {}},
    // Module statements, For and For Each headers.
    {u"^((public|private|friend)\\s+)?module\\s+",
     1,
     u"Public Module Tools",
     true,
     {{2, u"Public"}, {-1, u"Tools"}}},
    {u"^((public|private|friend)\\s+)?module\\s+", 1, u"Module Tools", true, {{2, u""}, {-1, u"Tools"}}},
    {u"^((public|private|friend)\\s+)?module\\s+", 1, u"Modules x", false, {}},
    {u"^(.+ As .+)\\s+In", 1, u"item As String In list", true, {{1, u"item As String"}}},
    {u"^([^. ]+?)\\s+In", 1, u"item In items", true, {{1, u"item"}}},
    {u"^([^. ]+?)\\s+In", 1, u"a.b In items", false, {}},
    {u"^(.+ As .+)\\s+=", 1, u"i As Integer = 1 To 10", true, {{1, u"i As Integer"}}},
    {u"^([^. ]+)\\s+=", 1, u"i = 1 To 10", true, {{1, u"i"}}},
    // Literals of the expression evaluator and the literal reader (ignore case).
    {u"^&O?[0-7]+[&%]?", 1, u"&o17& + 1", true, {{-3, u"&o17&"}}},
    {u"^&H[0-9A-F]+[&%^]?", 1, u"&hFf^)", true, {{-3, u"&hFf^"}}},
    {u"^[+-]?([0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?|[0-9]+)[%!&#@]?",
     1,
     u"-1.5E+3# * 2",
     true,
     {{-3, u"-1.5E+3#"}}},
    {u"^[+-]?([0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?|[0-9]+)[%!&#@^]?", 1, u"12^", true, {{-3, u"12^"}}},
    {u"^&O[0-7]+(S|I|L|%|&|UL|UI|US)?", 1, u"&O17us", true, {{-3, u"&O17us"}, {1, u"us"}}},
    {u"^&H[0-9A-F]+(S|I|L|%|&|UL|UI|US)?", 1, u"&H1FUL", true, {{-3, u"&H1FUL"}}},
    {u"^[+-]?[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?([F!R#D@SIL%&]|U[SIL])?",
     1,
     u"1.5e+3F",
     true,
     {{-3, u"1.5e+3F"}}},
    {u"^&H[0-9A-F]+[&%^]?$", 1, u"&HFF&", true, {}},
    {u"^&H[0-9A-F]+[&%^]?$", 1, u"&HFG", false, {}},
    {u"^&H[0-9A-F]+[&%]?$", 1, u"&H1^", false, {}},  // the VB6 form without "^"
    {u"^&O?([0-7]+)[&%^]?$", 1, u"&17", true, {{1, u"17"}}},
    {u"^[+-]?[0-9]+[%!&#@^]?$", 1, u"+42%", true, {}},
    {u"^[+-]?[0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?$", 1, u"1.5d-3", true, {{1, u"d-3"}}},
    {u"^[+-]?[0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?$", 1, u"1.", false, {}},
    {u"^[0-9]+(\\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?$", 1, u"3.25", true, {{1, u".25"}}},
    {u"^&(H[0-9A-F]+|O?[0-7]+)[&%^]?", 1, u"&777 x", true, {{-3, u"&777"}}},
    {u"^[0-9]+(\\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?", 1, u"10.5 x", true, {{-3, u"10.5"}}},
    {u"^(\\d+)\\^$", 0, u"123^", true, {{1, u"123"}}},
    {u"^([+-]\\d+)\\^$", 0, u"-123^", true, {{1, u"-123"}}},
    {u"^&H[0-9A-F]+(S|I|L|%|&|UL|UI|US)?$", 1, u"&HFFUS", true, {}},
    {u"^&O[0-7]+(S|I|L|%|&|UL|UI|US)?$", 1, u"&O8", false, {}},
    {u"^&(H[0-9A-F]+|O[0-7]+)(S|I|L|%|&|UL|UI|US)?$", 1, u"&o7L", true, {{1, u"o7"}, {2, u"L"}}},
    {u"^[+-]?[0-9]+(S|I|L|%|&|UL|UI|US)?$", 1, u"12UI", true, {}},
    {u"^[+-]?([0-9]+(S|I|L|%|&|UL|UI|US)?|[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?)$", 1, u"1.5R", true, {}},
    {u"^[+-]?([0-9]+(S|I|L|%|&|UL|UI|US)?|[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?)$", 1, u"1.5S", false, {}},
    {u"^&(H[0-9A-F]+|O[0-7]+)(S|I|L|%|&|UL|UI|US)?", 1, u"&HA0 And", true, {{-3, u"&HA0"}}},
    {u"^[+-]?([0-9]+(S|I|L|%|&|UL|UI|US)?|[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?)",
     1,
     u"7US)",
     true,
     {{-3, u"7US"}}},
    // Date and time literals.
    {u"(^| )([0-2]?\\d) *(am|pm)$", 1, u"1/1/2000 10 PM", true, {{2, u"10"}, {3, u"PM"}, {-2, u"1/1/2000"}}},
    {u"^([0-2]?\\d) *[.:] *([0-5]?\\d) *([.:] *([0-5]?\\d) *)?(am|pm)?$",
     1,
     u"10:30:15 AM",
     true,
     {{1, u"10"}, {2, u"30"}, {4, u"15"}, {5, u"AM"}}},
    {u"^([0-2]?\\d) *[.:] *([0-5]?\\d) *([.:] *([0-5]?\\d) *)?(am|pm)?$",
     1,
     u"23:59",
     true,
     {{1, u"23"}, {2, u"59"}, {4, u""}, {5, u""}}},
    {u"^(1?\\d)/([1-3]?\\d)/(\\d\\d\\d\\d?)$",
     0,
     u"12/31/1999",
     true,
     {{1, u"12"}, {2, u"31"}, {3, u"1999"}}},
    {u"^(1?\\d)/([1-3]?\\d)/(\\d\\d\\d\\d?)$", 0, u"12/31/99", false, {}},
    {u"^(\\d{3,4})-([0-1]\\d)-([0-3]\\d)$", 0, u"1999-12-31", true, {{1, u"1999"}}},
    {u"^([1-2]?\\d)([-/])([1-3]?\\d)\\2(\\d\\d\\d\\d)$", 0, u"1-2-2000", true, {{2, u"-"}, {4, u"2000"}}},
    {u"^([1-2]?\\d)([-/])([1-3]?\\d)\\2(\\d\\d\\d\\d)$", 0, u"1-2/2000", false, {}},
    // Versions, names and numbers.
    {u"^([0-9A-F]{1,2})\\.([0-9A-F]{1,2})$", 1, u"2.0", true, {{1, u"2"}, {2, u"0"}}},
    {u"^([0-9A-F]{1,2})\\.([0-9A-F]{1,2})$", 1, u"1.a", true, {{2, u"a"}}},
    {u"^([0-9A-F]{1,2})\\.([0-9A-F]{1,2})$", 1, u"100.0", false, {}},
    {u".* \\(([0-9]+)\\)", 0, u"My filter (2) (14)", true, {{1, u"14"}}},
    {u".* \\(([0-9]+)\\)", 0, u"My filter", false, {}},
    {u"^([A-Za-z]+)[1-9][0-9]*$", 0, u"Form12", true, {{1, u"Form"}}},
    {u"^([A-Za-z]+)[1-9][0-9]*$", 0, u"Command10", true, {{1, u"Command"}}},
    {u"^([A-Za-z]+)[1-9][0-9]*$", 0, u"Form0", false, {}},
    {u"^([A-Za-z]+)[1-9][0-9]*$", 0, u"My_Form1", false, {}},
    {u"^\\d+\\.\\d+$", 0, u"3.14", true, {}},
    {u"^\\d+\\.\\d+$", 0, u"3.", false, {}},
    {u"^([0-9]+)[.,]([0-9]+)$", 0, u"16,0", true, {{1, u"16"}, {2, u"0"}}},
    {u"^([0-9]+)$", 0, u"0100", true, {{1, u"0100"}}},
    {u"^([0-9]+)$", 0, u"10a", false, {}},
    {u"^([0-9]+) *:?", 0, u"100 : Beep", true, {{1, u"100"}, {-1, u" Beep"}}},
    // Calls, declarations and statements of classic code.
    {u"^\\s*[\\w.]+?\\s*$", 4, u" obj.Method ", true, {}},
    {u"^\\s*[\\w.]+?\\s*$", 4, u"Foo(1)", false, {}},
    {u"[\\w.]+?\\s*(\\()", 4, u"frm.Show (1)", true, {{-3, u"frm.Show ("}, {1, u"("}}},
    {u"^string\\s*\\*\\s*\\w+", 1, u"String * 20, b", true, {{-3, u"String * 20"}}},
    {u"^string\\s*\\*\\s*\\w+", 1, u"String*MAX_LEN", true, {{-3, u"String*MAX_LEN"}}},
    {u"^option +explicit$", 0, u"option explicit", true, {}},
    {u"^option +compare +text$", 0, u"option  compare text", true, {}},
    {u"^option +private +module$", 0, u"option private module", true, {}},
    {u"^option +base +1$", 0, u"option base 0", false, {}},
    {u"^on +((local) +)?error ", 0, u"on local error resume next", true, {{2, u"local"}}},
    {u"^on +((local) +)?error ", 0, u"on error goto 0", true, {{2, u""}}},
    {u"^on +\\S+? +(goto|gosub)\\s+\\S", 0, u"on x goto 10, 20", true, {{1, u"goto"}}},
    {u"^on +\\S+? +(goto|gosub)\\s+\\S", 0, u"on error goto 0", true, {{1, u"goto"}}},
    {u"^.+ For .+ As #?[0-9]+", 1, u"Open \"a.txt\" For Input As #1", true, {}},
    {u"^.+ For .+ As #?[0-9]+", 1, u"Open \"a.txt\" For Input As #f", false, {}},
    {u"^\\s*\\(\\s*[0-9]+\\s*,", 0, u"( 1, \"a.txt\", OpenMode.Input)", true, {}},
    {u"\\s*\\(.*\\)$", 0, u"Public Sub Foo (a As Integer)", true, {{-2, u"Public Sub Foo"}}},
    {u"<>\\s*\"\"(\\s|$)", 0, u"if a <> \"\" then", true, {}},
    {u"<>\\s*\"\"(\\s|$)", 0, u"if a <>\"\"", true, {}},
    {u"<>\\s*\"\"(\\s|$)", 0, u"if a <> \"\"\"\" then", false, {}},
    {u"^\\$?\"[^\"]+\":[0-9A-F]{4,}$", 1, u"\"Form1.frx\":0000", true, {}},
    {u"^\\$?\"[^\"]+\":[0-9A-F]{4,}$", 1, u"$\"Form1.frx\":01a4", true, {}},
    {u"^\\$?\"[^\"]+\":[0-9A-F]{4,}$", 1, u"\"Form1.frx\":12", false, {}},
    {u"^.(\\\\n14?)?$", 0, u"A\\n14", true, {}},
    {u"^.(\\\\n14?)?$", 0, u"AB", false, {}},
    {u"^[A-Za-z0-9]+=", 0, u"Type=Exe", true, {}},
    {u"^[A-Za-z0-9]+=", 0, u"[VBA]", false, {}},
    // Project references and web projects.
    {u"[*]\\\\G\\{[^}]+\\}#[^#]+#[^#]+#([^#]+)#",
     0,
     u"Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\Windows\\stdole2.tlb#OLE "
     u"Automation",
     true,
     {{1, u"..\\..\\Windows\\stdole2.tlb"}}},
    {u"/[^/]+$",
     0,
     u"http://localhost/App/page.aspx",
     true,
     {{-2, u"http://localhost/App"}, {-3, u"/page.aspx"}}},
    {u"/[^/]+$", 0, u"http://localhost/App/", false, {}},
    // Solutions and MSBuild files (ignore case).
    {u"^ *'\\$\\(Configuration\\)\\|\\$\\(Platform\\)' *== *'(.+\\|.+)'",
     1,
     u" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' ",
     true,
     {{1, u"Debug|AnyCPU"}}},
    {u"^\\s*SlnRelativePath\\s*=\\s*(.+?)\\s*$",
     1,
     u"\t\tSlnRelativePath = \"..\\Web\\\"  ",
     true,
     {{1, u"\"..\\Web\\\""}}},
    {u"^\\s*ProjectSection\\s*\\(ProjectDependencies\\)\\s*=\\s*postProject\\s*$",
     1,
     u"\tProjectSection(ProjectDependencies) = postProject",
     true,
     {}},
    {u"^\\s*(\\S+)\\.ActiveCfg\\s*=\\s*((.+)\\|(.+))\\s*$",
     1,
     u"\t\t{A1B2C3D4-0000-1111-2222-333344445555}.Debug|Win32.ActiveCfg = Debug|Win32",
     true,
     {{1, u"{A1B2C3D4-0000-1111-2222-333344445555}.Debug|Win32"}, {3, u"Debug"}, {4, u"Win32"}}},
    {u"^\\s*(\\{[-0-9A-F]+\\})\\s*=\\s*\\1\\s*$", 1, u"{ABC} = {ABC}", true, {{1, u"{ABC}"}}},
    {u"^\\s*(\\{[-0-9A-F]+\\})\\s*=\\s*\\1\\s*$", 1, u"\t\t{abc-1} = {ABC-1}", true, {}},
    {u"^\\s*(\\{[-0-9A-F]+\\})\\s*=\\s*\\1\\s*$", 1, u"{ABC} = {ABD}", false, {}},
    {u"\\S.+=\\s*(.*\\S)\\s*$", 1, u"\t\tDebug|Any CPU = Debug|Any CPU ", true, {{1, u"Debug|Any CPU"}}},
    {u"^\\s*=\\s*preSolution\\s*$", 1, u" = preSolution", true, {}},
    {u"^\\s*(\\{[-0-9A-F]+\\})\\.\\S+\\s*=\\s*(\\{[-0-9A-F]+\\})\\s*$",
     1,
     u"{AB}.0 = {CD}",
     true,
     {{1, u"{AB}"}, {2, u"{CD}"}}},
    {u"^(\\{[-0-9A-F]+\\})\\.(.+?)\\.$", 1, u"{AB}.Debug|Any CPU.", true, {{2, u"Debug|Any CPU"}}},
    // Quoted names, whole words, lookahead.
    {u"\\b\\QIEnumerator\\E$", 1, u"system.collections.ienumerator", true, {}},
    {u"\\b\\QIEnumerator\\E$", 1, u"myienumerator", false, {}},
    {u"\\b\\Qa.b(1)*\\E", 0, u"x a.b(1)* y", true, {{-3, u"a.b(1)*"}}},
    {u"\\bButton1_Click\\b(?!\\.)", 1, u"Handles button1_click, Me.Load", true, {}},
    {u"\\bButton1_Click\\b(?!\\.)", 1, u"Handles Button1_Click.Inner", false, {}},
    {u"\\bLoad\\b(?=\\s*$)", 1, u"Handles MyBase.Load", true, {{-3, u"Load"}}},
    // Search texts made from wildcards (ignore case, single line).
    {u"Msg.*?Box", 3, u"Call MsgBox(\"a\") : MsgBox 2", true, {{-3, u"MsgBox"}}},
    {u"a\\d.", 3, u"xa1\r\n", true, {{-3, u"a1\r"}}},
};

// Builds the label of a row for failure messages. Pattern and text are UTF-16 while the messages
// are narrow strings, hence the conversion to UTF-8.
std::string Describe(const Case& c) {
    return ToUtf8(c.pattern) + " on \"" + ToUtf8(c.text) + "\" options " + std::to_string(c.options);
}

TEST(RegEx, PatternsOfTheProgram) {
    // Some rows exist to fix one choice of the matcher. In "My filter (2) (14)" the greedy .* runs
    // as far as it can, so group 1 is 14 and not 2.
    for (const auto& c : kPatterns) {
        SCOPED_TRACE(Describe(c));
        // ASSERT leaves the whole test at the first wrong answer, so later rows are not run. Going
        // on would read parts of a search that had the wrong outcome.
        ASSERT_EQ(RegEx::RegExpr(c.text, c.pattern, c.options), c.matches);
        // Group numbers follow the opening brackets. For the time pattern on "10:30:15 AM", group
        // 3 is the optional seconds with their separator and group 4 the bare 15. On "23:59"
        // groups 4 and 5 take no part and must read as empty text, not raise an error.
        for (const auto& [part, expected] : c.parts)
            EXPECT_EQ(RegEx::RegExprResult(part), expected) << "part " << part;
    }
}

// Repeats the search on what is left of the command line. The first round takes the quoted path
// with its blank, the second takes /ERRORIGNORE, and the loop ends on empty text because the
// pattern needs at least one character.
TEST(RegEx, CommandLineSplitsIntoTokens) {
    std::u16string text = u"\"My Proj\\a.vbp\" /ERRORIGNORE";
    std::vector<std::u16string> tokens;
    while (RegEx::RegExpr(text, u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2)) {
        // The token and the rest come from the same search, so both are read before the loop
        // condition runs the next one.
        tokens.push_back(RegEx::RegExprResult(-3));
        text = RegEx::RegExprResult(-1);
        // Leading blanks have to go, since the pattern is anchored and cannot start on a blank;
        // with one left in front the loop would stop after the first token. When only blanks or
        // nothing remain, find_first_not_of gives npos and the whole rest is erased.
        text.erase(0, text.find_first_not_of(u' ') == std::u16string::npos ? text.size()
                                                                           : text.find_first_not_of(u' '));
    }
    EXPECT_EQ(tokens, (std::vector<std::u16string>{u"\"My Proj\\a.vbp\"", u"/ERRORIGNORE"}));
}

TEST(RegEx, Dialect) {
    struct D {
        const char16_t* pattern;
        int options;
        const char16_t* text;
        // Kept apart from the expected match because an empty match is a success too: "x*" on
        // empty text matches and gives empty text.
        bool matches;
        const char16_t* match;
    } cases[] = {
        {u"a.b", 0, u"a\nb", false, u""},
        {u"a.b", 0, u"a\rb", false, u""},
        {u"a.b", 2, u"a\r\nb", false, u""},
        {u"a..b", 2, u"a\r\nb", true, u"a\r\nb"},
        {u"^b", 0, u"a\r\nb", false, u""},
        {u"^b", 4, u"a\r\nb", true, u"b"},
        {u"a$", 4, u"a\r\nb", true, u"a"},
        {u"a$", 0, u"a\r\nb", false, u""},
        {u"<.+?>", 0, u"<a><b>", true, u"<a>"},
        {u"<.+>", 0, u"<a><b>", true, u"<a><b>"},
        {u"x??y", 0, u"xy", true, u"xy"},
        {u"a{2}", 0, u"aaa", true, u"aa"},
        {u"a{2,}", 0, u"aaaa", true, u"aaaa"},
        {u"a{1,2}?", 0, u"aaa", true, u"a"},
        {u"a{x}", 0, u"a{x}", true, u"a{x}"},  // no count: a literal brace
        {u"[]a]+", 0, u"x]a]", true, u"]a]"},
        {u"[^\\]]+", 0, u"ab]c", true, u"ab"},
        {u"[a-c-]+", 0, u"x-ab-", true, u"-ab-"},
        {u"[\\d.]+", 0, u"v1.25x", true, u"1.25"},
        {u"[A-Z]+", 1, u"abc", true, u"abc"},
        {u"\\w+", 0, u"--caf\u00e9s--", true, u"caf\u00e9s"},
        {u"\u00c4rger", 1, u"\u00e4RGER", true, u"\u00e4RGER"},
        {u"\\bis\\b", 0, u"this is", true, u"is"},
        {u"\\Bis", 0, u"this", true, u"is"},
        {u"\\s+", 0, u"a \t\r\nb", true, u" \t\r\n"},
        {u"\\S+", 0, u"  ab ", true, u"ab"},
        {u"\\D+", 0, u"12ab3", true, u"ab"},
        {u"\\W+", 0, u"ab, cd", true, u", "},
        {u"\\x41\\u00e9\\t", 0, u"A\u00e9\t", true, u"A\u00e9\t"},
        {u"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\", 0, u".*+?()[]{}|^$\\", true, u".*+?()[]{}|^$\\"},
        {u"(?:ab)+", 0, u"ababa", true, u"abab"},
        {u"(a|ab)(c|bcd)(d*)", 0, u"abcd", true, u"abcd"},
        {u"(a*)*", 0, u"b", true, u""},
        {u"(a*)+b", 0, u"aab", true, u"aab"},
        {u"(|a)+b", 0, u"ab", true, u"ab"},
        {u"(?=abc)ab", 0, u"xabc", true, u"ab"},
        {u"a(?!b)", 0, u"abac", true, u"a"},
        {u"(a)|b", 0, u"b", true, u"b"},
        {u"", 0, u"abc", true, u""},
        {u"x*", 0, u"", true, u""},
        {u"(\\w)\\1", 1, u"abBc", true, u"bB"},
        {u"(\\w)\\1", 0, u"abBc", false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.pattern) + " / " + ToUtf8(c.text));
        ASSERT_EQ(RegEx::RegExpr(c.text, c.pattern, c.options), c.matches);
        // After a miss there is no whole match to read, and asking for it would raise an error.
        // The empty match text of those rows is only a filler.
        if (c.matches) {
            EXPECT_EQ(RegEx::RegExprResult(-3), c.match);
        }
    }
}

// Checks positions and replacement on a text of 20 characters, with two groups that match and an
// optional third that finds no z.
TEST(RegEx, IndexAndReplaceOfParts) {
    ASSERT_TRUE(RegEx::RegExpr(u"Dim x As String * 20", u"(String) \\* (\\d+)(z)?", 0));
    // No expected result is -1, so the first call cannot pass without writing both values.
    std::int32_t start = -1, length = -1;
    // Positions count from 1: "Dim x As " fills 1 to 9, so the match starts at 10, and "String *
    // 20" is 11 characters long. Group 2, the 20, therefore starts at 19.
    RegEx::RegExprIndex(-3, start, length);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(length, 11);
    RegEx::RegExprIndex(2, start, length);
    EXPECT_EQ(start, 19);
    EXPECT_EQ(length, 2);
    RegEx::RegExprIndex(-2, start, length);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(length, 9);
    // The match reaches the end of the text, so the part after it is empty but still has a place,
    // 21, one past the last character. That sets it apart from a group without a match.
    RegEx::RegExprIndex(-1, start, length);
    EXPECT_EQ(start, 21);
    EXPECT_EQ(length, 0);
    RegEx::RegExprIndex(3, start, length);  // a group that took no part
    // A start of 0 cannot be a real position because counting begins at 1, so it marks a group
    // that has no place in the text.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    RegEx::RegExprIndex(9, start, length);  // no such group
    EXPECT_EQ(start, 0);
    EXPECT_EQ(length, 0);
    // A group number beyond those in the pattern reads as empty text. The error is kept for the
    // case where the last search found nothing.
    EXPECT_EQ(RegEx::RegExprResult(9), u"");
    // The result is the whole text with the one part exchanged. The remembered text stays as it
    // was: the next replacement again starts from "String * 20" without the added quotation marks.
    EXPECT_EQ(RegEx::RegExprReplace(u"\u00ab"
                                    u"String * 20"
                                    u"\u00bb",
                                    -3),
              u"Dim x As \u00abString * 20\u00bb");
    EXPECT_EQ(RegEx::RegExprReplace(u"40", 2), u"Dim x As String * 40");
    EXPECT_EQ(RegEx::RegExprReplace(u"", -2), u"String * 20");
    // A group that took no part has no place to put the new text, so the text comes back
    // unchanged.
    EXPECT_EQ(RegEx::RegExprReplace(u"!", 3), u"Dim x As String * 20");
}

// The first search succeeds on purpose. The failed one after it must discard the remembered parts,
// otherwise the calls below would answer with the old "b".
TEST(RegEx, NoMatchMakesThePartsAnError) {
    ASSERT_TRUE(RegEx::RegExpr(u"abc", u"b", 0));
    EXPECT_FALSE(RegEx::RegExpr(u"abc", u"x", 0));
    try {
        // Caught by hand instead of with EXPECT_THROW because the wording of the error is checked
        // as well.
        RegEx::RegExprResult(-3);
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Description(), "No match on last call to RegExpr, or RegExpr not called at all");
    }
    std::int32_t s = 0, l = 0;
    EXPECT_THROW(RegEx::RegExprIndex(-3, s, l), VBError);
    EXPECT_THROW(RegEx::RegExprReplace(u"x", -3), VBError);
}

TEST(RegEx, BadPatternsRaiseInvalidPatternString) {
    // One sample for each way to be invalid: an open set or group, a stray closing bracket, a
    // quantifier with nothing to repeat, a count or range whose first end is the larger,
    // lookbehind, a lone backslash at the end, and \x with one digit instead of two.
    const char16_t* bad[] = {u"[abc",    u"(ab", u"ab)",  u"*a", u"a|+",  u"a{3,2}",
                             u"(?<=a)b", u"\\",  u"\\x4", u"^*", u"[b-a]"};
    for (const char16_t* pattern : bad) {
        SCOPED_TRACE(ToUtf8(pattern));
        try {
            // The text plays no part here; the error has to come from reading the pattern. If
            // nothing is thrown, the next line records a failure and the loop goes on to the next
            // pattern.
            RegEx::RegExpr(u"abc", pattern, 0);
            ADD_FAILURE() << "no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 93);
            EXPECT_EQ(e.Description(), "Invalid pattern string");
        }
    }
    // 6 is 2 + 4. Only the type of the error is checked here, not its number.
    EXPECT_THROW(RegEx::RegExpr(u"abc", u"a", 6), VBError);  // single line and multi-line at once
}

// Patterns that take exponential time in a plain backtracking matcher. The work is counted in
// matcher steps, not timed: at most a few hundred steps per character of the text (a blow-up
// would need more steps than there are atoms in the world).
TEST(RegEx, CatastrophicPatternsAnswerNoMatchInBoundedWork) {
    // None of the patterns can match, because each needs a b, an x or a ! and the text holds only
    // a. A failing search is the hard case: the matcher has to rule out every way of dividing the
    // run of a's among the nested repetitions.
    const std::u16string as(10000, u'a');
    const char16_t* patterns[] = {u"(a+)+b",         u"(a|a)*b",   u"(a*)*b",      u"(a|aa)+$x",
                                  u"^(\\w+\\s?)*$!", u"(a+)+\\1b", u"(?=a)(a+)+b", u"(.*a){30}b"};
    for (const char16_t* pattern : patterns) {
        SCOPED_TRACE(ToUtf8(pattern));
        // Searched directly through RegExpression because its Match carries the step count.
        RegExpression re(pattern, 0);
        RegExpression::Match match;
        EXPECT_FALSE(re.Search(as, 0, match));
        // Without this check a counter that never moved would pass the upper limit below.
        EXPECT_GT(match.steps, 0);
        // For 10,000 characters the limit is 4,000,000 steps. The size is cast to a signed 64-bit
        // value so that the product and the comparison stay in one signed type.
        EXPECT_LE(match.steps, 400 * static_cast<std::int64_t>(as.size()));
    }
    // Without backreferences and lookahead the answer is exact; with them the work bound decides.
    EXPECT_FALSE(RegEx::RegExpr(as, u"(a+)+b", 0));
    EXPECT_FALSE(RegEx::LastMatchExceededBound());
    EXPECT_FALSE(RegEx::RegExpr(as, u"(a+)+\\1b", 0));
    // Here the answer "no match" only means that the work ran out, and this flag is how a caller
    // can tell. It describes the last search, so it is read before the next RegExpr call.
    EXPECT_TRUE(RegEx::LastMatchExceededBound());
    // Linear patterns on long texts are not cut short.
    std::u16string longText(200000, u'x');
    longText += u"needle";
    EXPECT_TRUE(RegEx::RegExpr(longText, u"ne+dle$", 0));
    EXPECT_FALSE(RegEx::LastMatchExceededBound());
    // One greedy run over 200,000 characters; the next pattern covers the same stretch lazily,
    // growing by one character at a time.
    EXPECT_TRUE(RegEx::RegExpr(longText, u"^x*need", 0));
    EXPECT_TRUE(RegEx::RegExpr(longText, u".*?needle", 1));
    EXPECT_TRUE(RegEx::RegExpr(longText, u"\\s*\\(.*\\)$|needle$", 0));  // quadratic without explored states
}

TEST(RegEx, CompiledExpressionSearchesFromAPosition) {
    RegExpression re(u"(\\d+)", 0);
    // The count leaves out the whole match, which takes index 0 in starts and ends; the groups
    // follow from index 1.
    EXPECT_EQ(re.GroupCount(), 1);
    RegExpression::Match m;
    // Offsets here count from 0 and the end is exclusive, unlike RegExprIndex. From position 3,
    // the b, the search passes over the earlier 12 and finds 345 at 4 up to 7.
    ASSERT_TRUE(re.Search(u"a12b345", 3, m));
    EXPECT_EQ(m.starts[0], 4);
    EXPECT_EQ(m.ends[0], 7);
    EXPECT_EQ(m.starts[1], 4);
    // The text has 7 characters, so 8 lies past its end. That is answered with "no match", not
    // with an error.
    EXPECT_FALSE(re.Search(u"a12b345", 8, m));
}

// A search keeps its group bounds, backtracking frames and explored states inside itself up to
// a size and takes the heap past it: every case straddles those sizes, with one Match reused.
TEST(RegEx, SearchesBelowAndPastTheRoomKeptInside) {
    // Reusing one object shows that results of an earlier search with more groups or a longer text
    // do not leak into the next.
    RegExpression::Match m;
    for (const int groups : {1, 14, 15, 16, 17, 40}) {
        std::u16string pattern, text = u"x";
        // With the x in front, group g starts exactly at offset g, which makes the expected values
        // below easy to state: for 14 groups the match runs from 1 to 15.
        for (int g = 0; g < groups; ++g) pattern += u"(a)", text += u'a';
        RegExpression re(pattern, 0);
        ASSERT_TRUE(re.Search(text, 0, m)) << groups;
        ASSERT_EQ(m.starts.size(), static_cast<size_t>(groups + 1));
        EXPECT_EQ(m.starts[0], 1);
        EXPECT_EQ(m.ends[0], groups + 1);
        for (int g = 1; g <= groups; ++g) EXPECT_EQ(m.starts[g], g) << groups;
        // The same groups set inside a lookahead, whose state is a copy of the search's.
        RegExpression look(u"(?=" + pattern + u")a", 0);
        ASSERT_TRUE(look.Search(text, 0, m)) << groups;
        // The lookahead consumes nothing and only the single a after it does, so the match ends at
        // 2 however many groups there are.
        EXPECT_EQ(m.ends[0], 2);
        // Groups set inside the lookahead have to be copied back to the outer search once it
        // succeeds; the last one shows that none was cut off.
        EXPECT_EQ(m.starts[groups], groups);
    }
    for (const int pairs : {1, 31, 32, 33, 200}) {
        std::u16string text;
        for (int i = 0; i < pairs; ++i) text += u"ab";
        RegExpression re(u"(a|b)*c", 0);
        // Without a c the search fails from each start, but only after the repetition has been
        // unwound, which is what fills the backtracking room.
        EXPECT_FALSE(re.Search(text, 0, m)) << pairs;
        text += u'c';
        ASSERT_TRUE(re.Search(text, 0, m)) << pairs;
        EXPECT_EQ(m.starts[0], 0);
        EXPECT_EQ(m.ends[0], 2 * pairs + 1);
        // A repeated group keeps its last round. For one pair the text is "abc": the match ends at
        // 3 and the group holds the b at offset 1.
        EXPECT_EQ(m.starts[1], 2 * pairs - 1);
    }
    for (const int length : {0, 60, 64, 65, 700, 5000}) {
        RegExpression re(u"(a*)b", 0);
        const std::u16string text = std::u16string(static_cast<size_t>(length), u'a') + u"b";
        ASSERT_TRUE(re.Search(text, 0, m)) << length;
        // With length 0 the group still takes part, as an empty match at offset 0, so its end is
        // 0.
        EXPECT_EQ(m.ends[1], length);
        // The same text without its final b, which leaves only a's, or nothing for length 0.
        EXPECT_FALSE(re.Search(text.substr(0, text.size() - 1), 0, m)) << length;
    }
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// Throws random strings of pattern characters at the parser and matcher. Each must either run or
// raise one of two known error numbers; an exception of another type would escape the catch and
// fail the test.
TEST(RegEx, RandomPatternsEitherCompileOrRaiseInvalidPattern) {
    // Made almost wholly of characters with a meaning in patterns, so that short random strings
    // often form groups, sets, counts, escapes and lookaheads.
    const std::u16string alphabet = u"ab()[]^$.*+?{}|\\1dwsb,2=!:-";
    // A fixed seed gives the same 5000 patterns on each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so the higher ones are used,
        // giving 0 to 32767. The multiplication above may overflow freely because unsigned
        // arithmetic wraps.
        return (seed >> 16) & 0x7FFF;
    };
    int compiled = 0;
    for (int round = 0; round < 5000; ++round) {
        std::u16string pattern;
        // Lengths run from 0 to 15, so the empty pattern is among the samples.
        const int length = static_cast<int>(next() % 16);
        for (int i = 0; i < length; ++i) pattern += alphabet[next() % alphabet.size()];
        try {
            // Options run from 0 to 5, which stops short of 6, the combination that is an error by
            // itself.
            RegEx::RegExpr(u"aab ab1 a-b\r\nba=", pattern, static_cast<int>(next() % 6));
            // Reached whenever the call returns, whether it matched or not.
            ++compiled;
        } catch (const VBError& e) {
            EXPECT_TRUE(e.Number() == 93 || e.Number() == 5) << ToUtf8(pattern);
        }
    }
    // Guards against a parser that passes the loop above by rejecting nearly everything: more than
    // a tenth of the patterns must be accepted.
    EXPECT_GT(compiled, 500);
}

}  // namespace
}  // namespace codrovan
