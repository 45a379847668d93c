// The code view formatter: the runs of INI, solution and tagged text, and the rules every run of
// any text keeps (inside its line, equal to the text there, in text order, no overlap).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/formats/Formatter.h"
#include "devices/formats/tests/FormatRuns.h"
#include "platform/Utf.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/VBCodeManipulator.h"

namespace codrovan {
namespace {

using Runs = std::vector<FormatRun>;

// Held as int32_t, the type of FormatRun::runClass, so the tables below can put them straight into
// brace lists. kValue serves two syntaxes: the text after "=" in a solution file and the element
// name in tagged text. The value of an attribute, quoted or bare, is expected as kMarkup, not
// kValue.
constexpr int32_t kSection = FormatClass::SectionName, kKey = FormatClass::KeyName,
                  kComment = FormatClass::Comment, kMarkup = FormatClass::Markup,
                  kValue = FormatClass::ValueOrElement, kAttribute = FormatClass::AttributeName;

// A fixture as the code view gets it: decoded, CR LF only, tabs as four blanks.
std::u16string Fixture(const std::string& name) {
    // CODROVAN_FIXTURES has to be defined by the build as the folder that holds "formatter"; it is
    // joined as UTF-8 and converted once, with the file name.
    const std::u16string path = FromUtf8(std::string(CODROVAN_FIXTURES) + "/formatter/" + name);
    // The last fixture test reads its raw text with these same arguments, so its two texts differ
    // only by the NormalizeText step below.
    std::u16string text = ExtFileread::ReadTextFile(path, 0, 1252);
    // Works on the string in place. The columns expected of fixtures count characters after this
    // step: the one tab before ";" in Billing.ini takes up columns 1 to 4, so dropping the call
    // would shift such runs.
    VBCodeManipulator::NormalizeText(text, false, false);
    return text;
}

// Copies the runs of one line and keeps their order, so front(), back() and an index on the result
// mean first, last and nth run reported for that line. A line without runs gives an empty list, on
// which those three must not be used.
Runs OnLine(const Runs& runs, int32_t line) {
    Runs found;
    for (const FormatRun& run : runs)
        if (run.line == line) found.push_back(run);
    return found;
}

// One text and the complete list of runs expected of it, not a selection: an additional run fails
// the case as much as a lacking one. The text is read up to its first null character, so a case
// cannot hold one inside.
struct Case {
    const char16_t* text;
    Runs runs;
};

// Runs a table of cases through one analysis. The EXPECT macros let the loop go on after a
// failure, and the text printed with each failure tells which case it was.
void ExpectRuns(FormatKind kind, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // FormatRuns builds a new recorder and Formatter for each call, so a comment or value left
        // open by one case cannot reach the next.
        const Runs runs = FormatRuns(kind, c.text);
        EXPECT_EQ(runs, c.runs) << ToUtf8(c.text);
        // Compares the runs with the text itself, not with the table, so a wrong position that
        // stands in both the table and the output is still found. For "Abc=1" the run at column 4
        // has to equal the one character there, "=".
        EXPECT_EQ(CheckFormatRuns(c.text, runs), "") << ToUtf8(c.text);
    }
}

// The brackets of a section get no run, so its name starts at column 2, while a comment run takes
// in the blanks before ";" and starts at column 1. A key keeps its trailing blank: "Printer "
// fills columns 1 to 8 and "=" is column 9; the second "=", at column 12, gets nothing. A line
// with no key before "=", no "=" at all, or an empty or unclosed bracket gives no runs.
TEST(FormatterTest, IniLinesGiveSectionsCommentsAndKeys) {
    ExpectRuns(FormatKind::INI,
               {
                   {u"[General]", {{u"General", 2, 1, kSection}}},
                   {u"  ;note", {{u"  ;note", 1, 1, kComment}}},
                   {u"\t; kept", {{u"\t; kept", 1, 1, kComment}}},
                   {u"Abc=1", {{u"Abc", 1, 1, kKey}, {u"=", 4, 1, kMarkup}}},
                   // The first "=" splits; the value keeps the normal colour whatever it holds.
                   {u"Printer = a=b", {{u"Printer ", 1, 1, kKey}, {u"=", 9, 1, kMarkup}}},
                   {u"=x", {}},
                   {u"plain", {}},
                   {u"[]", {}},
                   {u"[Open", {}},
                   {u"", {}},
                   // Several lines: empty lines count.
                   {u"[A]\r\n\r\nk=v", {{u"A", 2, 1, kSection}, {u"k", 1, 3, kKey}, {u"=", 2, 3, kMarkup}}},
               });
}

TEST(FormatterTest, IniFixtureColoursEachKindOfLine) {
    const std::u16string text = Fixture("Billing.ini");
    const Runs runs = FormatRuns(FormatKind::INI, text);
    // An ASSERT, so a broken rule ends the test here, with the number and place of the first bad
    // run as the message, before single lines are compared.
    ASSERT_EQ(CheckFormatRuns(text, runs), "");
    EXPECT_EQ(OnLine(runs, 1), (Runs{{u"; Settings of the Billing front end", 1, 1, kComment}}));
    EXPECT_EQ(OnLine(runs, 2), (Runs{{u"General", 2, 2, kSection}}));
    // Two runs are the whole line: what follows "=" is not reported for INI text.
    EXPECT_EQ(OnLine(runs, 3), (Runs{{u"Abc", 1, 3, kKey}, {u"=", 4, 3, kMarkup}}));
    EXPECT_EQ(OnLine(runs, 4), (Runs{{u"  ;note", 1, 4, kComment}}));
    EXPECT_EQ(OnLine(runs, 7), Runs{});  // a key without "="
    EXPECT_EQ(OnLine(runs, 8), Runs{});  // a line beginning with "="
    // A blank inside the brackets does not split the name.
    EXPECT_EQ(OnLine(runs, 10), (Runs{{u"Recent Files", 2, 10, kSection}}));
    // The tab before ";" became four blanks on loading.
    EXPECT_EQ(OnLine(runs, 12), (Runs{{u"    ; kept for the old installer", 1, 12, kComment}}));
    EXPECT_EQ(OnLine(runs, 13), (Runs{{u"File2", 1, 13, kKey}, {u"=", 6, 13, kMarkup}}));
    EXPECT_EQ(runs.back(), (FormatRun{u"Empty Section", 2, 15, kSection}));
}

// Outside the header and "#" lines, a line is split at its "=" into key, sign and value, and the
// value run starts right behind the sign, blank included. In "Key = value" the key is columns 1 to
// 4, "=" is 5 and " value" starts at 6. A line without "=", or with nothing before it, gives no
// runs.
TEST(FormatterTest, SolutionLinesGiveHeaderKeysAndValues) {
    // The cases after the first open with a line "H" to use up the header; without it the line
    // under test would itself be taken as the header and come out as one comment run.
    ExpectRuns(
        FormatKind::SLN,
        {
            // The first non-empty line is the header, whatever it holds.
            {u"\r\nA = b", {{u"A = b", 1, 2, kComment}}},
            {u"H\r\n# note\r\n  #indented",
             {{u"H", 1, 1, kComment}, {u"# note", 1, 2, kComment}, {u"  #indented", 1, 3, kComment}}},
            {u"H\r\nKey = value",
             {{u"H", 1, 1, kComment},
              {u"Key ", 1, 2, kKey},
              {u"=", 5, 2, kMarkup},
              {u" value", 6, 2, kValue}}},
            // Nothing after "=": no value run. A ")" before the "(" is no pair.
            {u"H\r\na)(b=", {{u"H", 1, 1, kComment}, {u"a)(b", 1, 2, kKey}, {u"=", 5, 2, kMarkup}}},
            // Parentheses after the "=" do not count.
            {u"H\r\nk = f(x)",
             {{u"H", 1, 1, kComment}, {u"k ", 1, 2, kKey}, {u"=", 3, 2, kMarkup}, {u" f(x)", 4, 2, kValue}}},
            {u"H\r\n=x\r\nEndProject", {{u"H", 1, 1, kComment}}},
        });
}

TEST(FormatterTest, SolutionFixtureColoursProjectsAndSections) {
    const std::u16string text = Fixture("Ledger.sln");
    const Runs runs = FormatRuns(FormatKind::SLN, text);
    ASSERT_EQ(CheckFormatRuns(text, runs), "");
    // Line 1 is the empty line Visual Studio writes after the byte-order mark.
    EXPECT_EQ(OnLine(runs, 1), Runs{});
    EXPECT_EQ(OnLine(runs, 2),
              (Runs{{u"Microsoft Visual Studio Solution File, Format Version 12.00", 1, 2, kComment}}));
    EXPECT_EQ(OnLine(runs, 3), (Runs{{u"# Visual Studio Version 17", 1, 3, kComment}}));
    EXPECT_EQ(OnLine(runs, 4), (Runs{{u"VisualStudioVersion ", 1, 4, kKey},
                                     {u"=", 21, 4, kMarkup},
                                     {u" 17.5.33516.290", 22, 4, kValue}}));
    // A pair of parentheses before the "=" turns the left side from kKey into kSection. The left
    // side is 50 characters long with its trailing blank, so "=" is at column 51. The commas and
    // quotes after it do not split the value.
    EXPECT_EQ(OnLine(runs, 6),
              (Runs{{u"Project(\"{F184B08F-C81C-45F6-A57F-5ABD9991F28F}\") ", 1, 6, kSection},
                    {u"=", 51, 6, kMarkup},
                    {u" \"Ledger\", \"Ledger\\Ledger.vbproj\", \"{3C1D0F52-7A43-4E0B-9B8C-2F6E51A4D7C9}\"",
                     52, 6, kValue}}));
    EXPECT_EQ(OnLine(runs, 7), Runs{});  // EndProject
    // The indentation belongs to the run: 4 blanks, 35 characters and a trailing blank make 40,
    // which puts "=" at column 41.
    EXPECT_EQ(OnLine(runs, 9), (Runs{{u"    ProjectSection(ProjectDependencies) ", 1, 9, kSection},
                                     {u"=", 41, 9, kMarkup},
                                     {u" postProject", 42, 9, kValue}}));
    EXPECT_EQ(OnLine(runs, 12), Runs{});  // Global
    EXPECT_EQ(OnLine(runs, 13),
              (Runs{{u"    GlobalSection(SolutionConfigurationPlatforms) ", 1, 13, kSection},
                    {u"=", 51, 13, kMarkup},
                    {u" preSolution", 52, 13, kValue}}));
    // "Debug|Any CPU" holds no parentheses.
    EXPECT_EQ(OnLine(runs, 14)[0], (FormatRun{u"        Debug|Any CPU ", 1, 14, kKey}));
    // The same split without parentheses gives kKey: 8 blanks, 16 letters and a blank, then "=" at
    // column 26.
    EXPECT_EQ(OnLine(runs, 28), (Runs{{u"        HideSolutionNode ", 1, 28, kKey},
                                      {u"=", 26, 28, kMarkup},
                                      {u" FALSE", 27, 28, kValue}}));
    EXPECT_EQ(OnLine(runs, 33), Runs{});  // EndGlobal
    EXPECT_EQ(OnLine(runs, 32), Runs{});  // EndGlobalSection
}

// An attribute run takes the blank before its name, and a quoted value that closes on its own line
// is one run with both quotes. In the first case " href" is columns 3 to 7, "=" is 8 and the value
// 9 to 11; the "t" between the tags, column 13, gets no run. An empty comment gives its two
// markers and no empty run between them.
TEST(FormatterTest, TaggedLinesGiveTagsNamesAttributesAndValues) {
    ExpectRuns(
        FormatKind::Tagged,
        {
            {u"<a href=\"x\">t</a>",
             {{u"<", 1, 1, kMarkup},
              {u"a", 2, 1, kValue},
              {u" href", 3, 1, kAttribute},
              {u"=", 8, 1, kMarkup},
              {u"\"x\"", 9, 1, kMarkup},
              {u">", 12, 1, kMarkup},
              {u"</", 14, 1, kMarkup},
              {u"a", 16, 1, kValue},
              {u">", 17, 1, kMarkup}}},
            // "<?" and "<!" stay together; "?" and "/" inside a tag stand alone.
            {u"<?xml version=\"1.0\"?>",
             {{u"<?", 1, 1, kMarkup},
              {u"xml", 3, 1, kValue},
              {u" version", 6, 1, kAttribute},
              {u"=", 14, 1, kMarkup},
              {u"\"1.0\"", 15, 1, kMarkup},
              {u"?", 20, 1, kMarkup},
              {u">", 21, 1, kMarkup}}},
            {u"<!DOCTYPE html>",
             {{u"<!", 1, 1, kMarkup},
              {u"DOCTYPE", 3, 1, kValue},
              {u" html", 10, 1, kAttribute},
              {u">", 15, 1, kMarkup}}},
            {u"<br/>",
             {{u"<", 1, 1, kMarkup}, {u"br", 2, 1, kValue}, {u"/", 4, 1, kMarkup}, {u">", 5, 1, kMarkup}}},
            // Bare values; "%" ends one.
            {u"<td width=100% align=left>",
             {{u"<", 1, 1, kMarkup},
              {u"td", 2, 1, kValue},
              {u" width", 4, 1, kAttribute},
              {u"=", 10, 1, kMarkup},
              {u"100", 11, 1, kMarkup},
              {u"%", 14, 1, kMarkup},
              {u" align", 15, 1, kAttribute},
              {u"=", 21, 1, kMarkup},
              {u"left", 22, 1, kMarkup},
              {u">", 26, 1, kMarkup}}},
            // ">" inside a quoted value, and ">" in text, change nothing.
            {u"x > y <a title=\"1 > 0\">",
             {{u"<", 7, 1, kMarkup},
              {u"a", 8, 1, kValue},
              {u" title", 9, 1, kAttribute},
              {u"=", 15, 1, kMarkup},
              {u"\"1 > 0\"", 16, 1, kMarkup},
              {u">", 23, 1, kMarkup}}},
            // A tag right after the end of a comment.
            {u"<!-- note --><p>",
             {{u"<!--", 1, 1, kMarkup},
              {u" note ", 5, 1, kComment},
              {u"-->", 11, 1, kMarkup},
              {u"<", 14, 1, kMarkup},
              {u"p", 15, 1, kValue},
              {u">", 16, 1, kMarkup}}},
            {u"<!---->", {{u"<!--", 1, 1, kMarkup}, {u"-->", 5, 1, kMarkup}}},
            {u"plain text", {}},
            {u"", {}},
        });
}

TEST(FormatterTest, TaggedConstructsOverSeveralLinesGiveOneRunPerLine) {
    ExpectRuns(FormatKind::Tagged,
               {
                   // A comment over three lines, then a tag.
                   {u"<!-- a\r\nb\r\nc --><p>",
                    {{u"<!--", 1, 1, kMarkup},
                     {u" a", 5, 1, kComment},
                     {u"b", 1, 2, kComment},
                     {u"c ", 1, 3, kComment},
                     {u"-->", 3, 3, kMarkup},
                     {u"<", 6, 3, kMarkup},
                     {u"p", 7, 3, kValue},
                     {u">", 8, 3, kMarkup}}},
                   // A quoted value over two lines ends at the first quote of the next line.
                   {u"<a t=\"x\r\ny\" z>",
                    {{u"<", 1, 1, kMarkup},
                     {u"a", 2, 1, kValue},
                     {u" t", 3, 1, kAttribute},
                     {u"=", 5, 1, kMarkup},
                     {u"\"x", 6, 1, kMarkup},
                     {u"y", 1, 2, kMarkup},
                     {u"\"", 2, 2, kMarkup},
                     {u" z", 3, 2, kAttribute},
                     {u">", 5, 2, kMarkup}}},
                   // A tag whose attributes go on on the next line.
                   {u"<Reference\r\n  Include=\"x\">",
                    {{u"<", 1, 1, kMarkup},
                     {u"Reference", 2, 1, kValue},
                     {u"  Include", 1, 2, kAttribute},
                     {u"=", 10, 2, kMarkup},
                     {u"\"x\"", 11, 2, kMarkup},
                     {u">", 14, 2, kMarkup}}},
                   // Unclosed: the comment or value runs to the end of the text, one run per line.
                   {u"<!-- a\r\n\r\nb\r\nc",
                    {{u"<!--", 1, 1, kMarkup},
                     {u" a", 5, 1, kComment},
                     {u"b", 1, 3, kComment},
                     {u"c", 1, 4, kComment}}},
                   {u"<a t=\"x\r\ny>\r\nz",
                    {{u"<", 1, 1, kMarkup},
                     {u"a", 2, 1, kValue},
                     {u" t", 3, 1, kAttribute},
                     {u"=", 5, 1, kMarkup},
                     {u"\"x", 6, 1, kMarkup},
                     {u"y>", 1, 2, kMarkup},
                     {u"z", 1, 3, kMarkup}}},
                   // Only CR LF ends a line: a lone line feed is a character of its line.
                   {u"<a\n>", {{u"<", 1, 1, kMarkup}, {u"a\n", 2, 1, kValue}, {u">", 4, 1, kMarkup}}},
               });
}

TEST(FormatterTest, ProjectFileFixtureColoursCommentAndQuotedValueOverLines) {
    const std::u16string text = Fixture("Ledger.vbproj");
    const Runs runs = FormatRuns(FormatKind::Tagged, text);
    ASSERT_EQ(CheckFormatRuns(text, runs), "");
    EXPECT_EQ(OnLine(runs, 1).front(), (FormatRun{u"<?", 1, 1, kMarkup}));
    EXPECT_EQ(OnLine(runs, 15),
              (Runs{{u"<!--", 3, 15, kMarkup},
                    {u" Release builds sign the assembly with the key that is", 7, 15, kComment}}));
    // A line wholly inside the comment is one run from column 1, indentation included.
    EXPECT_EQ(OnLine(runs, 16),
              (Runs{{u"       kept outside the repository; read the build notes", 1, 16, kComment}}));
    EXPECT_EQ(OnLine(runs, 17), (Runs{{u"       before changing the output path. ", 1, 17, kComment},
                                      {u"-->", 41, 17, kMarkup}}));
    // The value has no closing quote on this line, so its run, opening quote included, reaches the
    // line end and is the last one there.
    EXPECT_EQ(OnLine(runs, 28).back(),
              (FormatRun{u"\"Ledger.Reports, Version=2.1.0.0, Culture=neutral,", 24, 28, kMarkup}));
    // The "=" in this line is still inside the quoted value and so gets no run of its own. The
    // value part is 41 characters long, then the quote and ">" follow as separate runs at 42 and
    // 43.
    EXPECT_EQ(OnLine(runs, 29), (Runs{{u"               processorArchitecture=MSIL", 1, 29, kMarkup},
                                      {u"\"", 42, 29, kMarkup},
                                      {u">", 43, 29, kMarkup}}));
    // After the value the tags are coloured as before.
    EXPECT_EQ(OnLine(runs, 30).front(), (FormatRun{u"<", 7, 30, kMarkup}));
    // The second run of the line. An element name here shows that the scanner has left the quoted
    // value; otherwise the text would still be kMarkup.
    EXPECT_EQ(OnLine(runs, 30)[1], (FormatRun{u"HintPath", 8, 30, kValue}));
}

TEST(FormatterTest, PageFixtureColoursDeclarationsEndTagsAndTagAfterComment) {
    const std::u16string text = Fixture("Help.htm");
    const Runs runs = FormatRuns(FormatKind::Tagged, text);
    ASSERT_EQ(CheckFormatRuns(text, runs), "");
    // The last value covers columns 65 to 97, and the "/" within its quotes does not split it. The
    // blank before the closing "/" has no name after it but is still reported, as an attribute run
    // of one character at column 98.
    EXPECT_EQ(OnLine(runs, 6), (Runs{{u"<!--", 1, 6, kMarkup},
                                     {u" written by hand ", 5, 6, kComment},
                                     {u"-->", 22, 6, kMarkup},
                                     {u"<", 25, 6, kMarkup},
                                     {u"meta", 26, 6, kValue},
                                     {u" http-equiv", 30, 6, kAttribute},
                                     {u"=", 41, 6, kMarkup},
                                     {u"\"Content-Type\"", 42, 6, kMarkup},
                                     {u" content", 56, 6, kAttribute},
                                     {u"=", 64, 6, kMarkup},
                                     {u"\"text/html; charset=windows-1252\"", 65, 6, kMarkup},
                                     {u" ", 98, 6, kAttribute},
                                     {u"/", 99, 6, kMarkup},
                                     {u">", 100, 6, kMarkup}}));
    // "</" is a single run of two characters, so the name starts at column 3.
    EXPECT_EQ(OnLine(runs, 7),
              (Runs{{u"</", 1, 7, kMarkup}, {u"head", 3, 7, kValue}, {u">", 7, 7, kMarkup}}));
    // The text between tags keeps the normal colour, also its non-ASCII letters.
    EXPECT_EQ(OnLine(runs, 9), (Runs{{u"<", 1, 9, kMarkup},
                                     {u"h1", 2, 9, kValue},
                                     {u">", 4, 9, kMarkup},
                                     {u"</", 20, 9, kMarkup},
                                     {u"h1", 22, 9, kValue},
                                     {u">", 24, 9, kMarkup}}));
    // A comment whose markers stand on lines of their own.
    EXPECT_EQ(OnLine(runs, 12), (Runs{{u"<!--", 1, 12, kMarkup}}));
    EXPECT_EQ(OnLine(runs, 13), (Runs{{u"  The footer is added by the build.", 1, 13, kComment}}));
    // The marker opens the line, so no comment run, not even an empty one, comes before it.
    EXPECT_EQ(OnLine(runs, 14), (Runs{{u"-->", 1, 14, kMarkup}}));
}

// Every analysis over every fixture, as loaded and as raw bytes decoded, keeps the rules of runs;
// the fuzz target's seeds are these fixtures.
TEST(FormatterTest, EveryRunOfEveryFixtureLiesInItsLineInTextOrder) {
    // Each file goes through all three analyses, also those not meant for it, such as INI over
    // Help.htm: 4 files, 2 texts and 3 kinds make 24 checks. No particular runs are expected, only
    // that the rules hold.
    for (const char* name : {"Billing.ini", "Ledger.sln", "Ledger.vbproj", "Help.htm"}) {
        const std::u16string loaded = Fixture(name);
        // Not passed through NormalizeText, so tabs and line ends reach the formatter as the file
        // reader returns them.
        const std::u16string raw = ExtFileread::ReadTextFile(
            FromUtf8(std::string(CODROVAN_FIXTURES) + "/formatter/" + name), 0, 1252);
        // Pointers, because a brace list of the strings themselves would copy both texts.
        for (const std::u16string* text : {&loaded, &raw}) {
            for (FormatKind kind : {FormatKind::INI, FormatKind::SLN, FormatKind::Tagged}) {
                const Runs runs = FormatRuns(kind, *text);
                // The kind is printed as its number in the order of the enum: 0 for INI, 1 for
                // SLN, 2 for Tagged.
                EXPECT_EQ(CheckFormatRuns(*text, runs), "") << name << " kind " << static_cast<int>(kind);
            }
        }
    }
}

// The checks themselves find what they are for.
TEST(FormatterTest, RunChecksFindRunsOutsideTheirLineAndOverlaps) {
    // Two lines of two characters each; every list below is checked against them.
    const std::u16string text = u"ab\r\ncd";
    // The valid list comes first: it shows that this text and class 23 pass, so the failures below
    // come from the one thing each of them changes.
    EXPECT_EQ(CheckFormatRuns(text, {{u"b", 2, 1, 23}, {u"cd", 1, 2, 24}}), "");
    // Starting at offset 1 with length 2, the run would end at 3, past the line's 2 characters:
    // the CR belongs to the line break, not to the line.
    EXPECT_NE(CheckFormatRuns(text, {{u"b\r", 2, 1, 23}}), "");
    // Inside the line, but the character at column 1 is "a".
    EXPECT_NE(CheckFormatRuns(text, {{u"c", 1, 1, 23}}), "");
    EXPECT_NE(CheckFormatRuns(text, {{u"d", 2, 3, 23}}), "");
    // The first run ends at offset 2 and the second starts at offset 1, so they overlap although
    // each is right by itself.
    EXPECT_NE(CheckFormatRuns(text, {{u"ab", 1, 1, 23}, {u"b", 2, 1, 23}}), "");
    EXPECT_NE(CheckFormatRuns(text, {{u"c", 1, 2, 23}, {u"a", 1, 1, 23}}), "");
    // Position and text are right, so only the class, which is not in the list of known ones, can
    // be reported.
    EXPECT_NE(CheckFormatRuns(text, {{u"a", 1, 1, 7}}), "");
}

}  // namespace
}  // namespace codrovan
