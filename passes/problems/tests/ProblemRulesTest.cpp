// The rule table: the built-in resource as a file and as loaded, the directive keywords, the
// feature names, and damaged resources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// Checks the rule table from its bytes to the answers given by Problems. ReadBytes and Split take
// the resource file apart for the format test, while Line builds rows for the tests that pass
// their own text to LoadRules. Constructing Problems already loads the built-in table, so the
// tests of slots, names and directives query it directly. Damaged rows are reported as message
// boxes, which ScriptedPrompts answers; it is therefore created before the Problems object.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps empty parts: a text with n separators gives n + 1 parts, and a separator at the end gives
// a last empty one. The column count of a row with empty keywords or aliases relies on this. The
// separator must not be empty, since its length moves the search forward.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + separator.size())
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

TEST(ProblemRulesTest, ResourceFileHasTheTableFormatAndIsBuiltIn) {
    const std::string file = ReadBytes(CODROVAN_SOURCE_ROOT "/passes/problems/data/review.txt");
    // The file and the bytes built into the program must be identical; after an edit of the file
    // the embedding script has to run again, or this check stops the test.
    ASSERT_EQ(Problems::ResourceBytes("REVIEW"), file) << "run passes/problems/data/embed.py";
    EXPECT_TRUE(Problems::ResourceBytes("OTHER").empty());
    ASSERT_GE(file.size(), 3u);
    // The length 3 is given because the text contains a NUL, which would otherwise end the string
    // after the line break.
    ASSERT_EQ(file.substr(file.size() - 3), std::string("\r\n\0", 3));
    // The last line break and the NUL are cut off first; with the line break left in, Split would
    // return an extra empty line.
    std::vector<std::string> lines = Split(file.substr(0, file.size() - 3), "\r\n");
    ASSERT_EQ(lines.size(), 280u);
    int previous = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line.substr(0, 60));
        EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
        const std::vector<std::string> fields = Split(line, "\t");
        ASSERT_EQ(fields.size(), 8u);
        const int number = std::stoi(fields[0]);
        // Numbers must rise strictly, which rules out duplicates. Gaps are allowed: 280 rows share
        // the numbers up to 320.
        EXPECT_GT(number, previous);
        EXPECT_LE(number, 320);
        previous = number;
        EXPECT_FALSE(fields[1].empty());
        // A paragraph: several sentences ending in a full stop.
        EXPECT_GE(fields[7].size(), 60u);
        EXPECT_EQ(fields[7].back(), '.');
        for (const int unused :
             {10, 26, 33, 41, 80, 86, 94, 100, 110, 113, 120, 128, 147, 168, 215, 221, 235})
            EXPECT_NE(number, unused);
    }
    // Rows as the table gives them: a name with vertical bars; a rule with a VB.NET category
    // outside type 4; the descriptions quoted as given.
    EXPECT_NE(file.find("\r\n285\tExit Sub|Function|Property found\t1\t0\t0\texit\t\tA "), std::string::npos);
    EXPECT_NE(file.find("\r\n307\tConditional block excluded\t3\t1\t3\texcluded\t\tA "), std::string::npos);
    EXPECT_NE(
        file.find(
            "\t\t\tA comment directive ('$) has invalid syntax. See the help for the correct syntax.\r\n"),
        std::string::npos);
}

TEST(ProblemRulesTest, SlotsAnswerFromTheLoadedTable) {
    ScriptedPrompts prompts;
    const Problems problems;
    // One more than 320, the highest number the table may use.
    EXPECT_EQ(problems.pkMaxProblem, 321);
    // An unused slot: empty, type 0, severity 0, and the keywords of both.
    EXPECT_EQ(problems.GetGeneralDescription(10), u"");
    EXPECT_EQ(problems.GetType(10), 0);
    EXPECT_EQ(problems.GetSeverity(10), 0);
    // The keys are the rule's own keywords, then the names of its type, the word all and the names
    // of its severity. An unused slot has no keywords of its own but still gets those of type 0
    // and severity 0.
    EXPECT_EQ(problems.Rule(10).DirectiveKeys, u",optimization,opt,all,information,info,");
    EXPECT_EQ(problems.Rule(5).DirectiveKeys, u",dead_var,dead,optimization,opt,all,warning,warn,");
    EXPECT_EQ(problems.Rule(216).Keywords, u"");
    // This rule lacks the key all, so a directive that hides all problems does not hide it; the
    // directive internal does.
    EXPECT_EQ(problems.Rule(216).DirectiveKeys, u",limitation,internal,");
    EXPECT_EQ(problems.GetGeneralDescription(285), u"Exit Sub|Function|Property found");
    EXPECT_EQ(problems.GetGeneralDescription(320), u"Possibly commented-out code");
    EXPECT_EQ(problems.GetType(75), 4);
    EXPECT_EQ(problems.GetSeverity(75), 2);
    EXPECT_EQ(problems.Rule(24).Aliases,
              u"NO_BYVAL_BYREF,NOBYVALBYREF,NOBYVAL,NOBYREF,NO_BYREF,ALL,WARNING,WARN");

    struct Case {
        std::u16string_view directive;
        int32_t kind;
        bool applies;
    };
    // Case is ignored, and a directive must match a whole key: dead_va does not hit dead_var. An
    // empty directive matches nothing. Kinds 0 and 322 lie outside the table and answer false.
    for (const Case& c : std::vector<Case>{{u"dead_var", 5, true},
                                           {u"DEAD", 5, true},
                                           {u"Opt", 5, true},
                                           {u"all", 5, true},
                                           {u"warn", 5, true},
                                           {u"dead_va", 5, false},
                                           {u"", 5, false},
                                           {u"internal", 216, true},
                                           {u"all", 216, false},
                                           {u"vb.net", 75, true},
                                           {u"dead_var", 0, false},
                                           {u"dead_var", 322, false}}) {
        EXPECT_EQ(problems.DirectiveApplies(c.directive, c.kind), c.applies)
            << ToUtf8(c.directive) << " rule " << c.kind;
    }

    EXPECT_EQ(problems.GetRuleDescription(66),
              u"A procedure has a lot of parameters. The more parameters you have, the more difficult the "
              u"procedure is to use. Consider dividing the procedure. Target at a maximum of 5 parameters.");
    // The name of the upgrade category is added to the description. Rule 4 has category 0 when
    // asked with false and 3 when asked with true, and its text ends with the name of 3. Rule 3
    // gets no addition.
    EXPECT_TRUE(problems.GetRuleDescription(4).ends_with(u". Fix recommended before upgrade."));
    EXPECT_EQ(problems.GetVBNETProblemType(4, false), 0);
    EXPECT_EQ(problems.GetVBNETProblemType(4, true), 3);
    EXPECT_EQ(problems.GetVBNETProblemType(81, false), 7);
    EXPECT_TRUE(problems.GetRuleDescription(81).ends_with(u" Work required after upgrade."));
    EXPECT_EQ(problems.GetRuleDescription(3), problems.Rule(3).Description);
}

TEST(ProblemRulesTest, NamesOfTypesSeveritiesAndCategories) {
    EXPECT_EQ(Problems::GetTypeName(4, true, false), u"VB.NET Compatibility");
    EXPECT_EQ(Problems::GetTypeName(4, false, false), u"VB.NET");
    // The last flag wins over the second one: .NET comes out although both are set. Numbers
    // outside 0 to 7 give an empty name.
    EXPECT_EQ(Problems::GetTypeName(4, true, true), u".NET");
    EXPECT_EQ(Problems::GetTypeName(6, true, false), u"Dead code");
    EXPECT_EQ(Problems::GetTypeName(7, false, true), u"Metr");
    EXPECT_EQ(Problems::GetTypeName(8, true, false), u"");
    EXPECT_EQ(Problems::GetTypeName(-1, false, true), u"");
    EXPECT_EQ(Problems::GetSeverityName(3), u"Limitation");
    EXPECT_EQ(Problems::GetSeverityName(4), u"");
    const std::vector<std::u16string> categories = {u"",
                                                    u"Feature not upgradable",
                                                    u"Fix required before upgrade",
                                                    u"Fix recommended before upgrade",
                                                    u"Fix recommended before upgrade",
                                                    u"Can be fixed before or after upgrade",
                                                    u"Work required after upgrade",
                                                    u"Work required after upgrade",
                                                    u""};
    // The index is the category number: 3 and 4 have the same name, as do 6 and 7, while 0 and 8
    // have none.
    for (int32_t c = 0; c < static_cast<int32_t>(categories.size()); ++c)
        EXPECT_EQ(Problems::GetVBNETProblemTypeName(c), categories[static_cast<size_t>(c)]) << c;
}

TEST(ProblemRulesTest, FeatureNamesAreFoundByName) {
    ScriptedPrompts prompts;
    const Problems problems;
    struct Case {
        std::u16string_view text;
        int32_t index;
    };
    // One leading dot is dropped and case is ignored, so .Left and LEFT both give 10, while ..Left
    // is not found. The whole name must match, as Lefty shows. An empty text gives -1, but a lone
    // dot gives 0.
    for (const Case& c : std::vector<Case>{{u".Left", 10},
                                           {u"LEFT", 10},
                                           {u"while", 139},
                                           {u"Exit", 111},
                                           {u"If..Then", 135},
                                           {u"True", 154},
                                           {u"DefVar", 168},
                                           {u"\\=", 117},
                                           {u"", -1},
                                           {u".", 0},
                                           {u"..Left", -1},
                                           {u"Lefty", -1}}) {
        EXPECT_EQ(problems.GetProblemRefTextNum(c.text), c.index) << ToUtf8(c.text);
    }
}

// A rule line of the resource: number, name, type, severity, category, keywords, aliases, text.
std::string Line(std::string number, std::string type = "1", std::string description = "Text.") {
    return number + "\tName " + number + "\t" + type + "\t0\t0\tkey\t\t" + description + "\r\n";
}

TEST(ProblemRulesTest, DamagedLinesAreReportedAndLoadingGoesOn) {
    ScriptedPrompts prompts;
    Problems problems;
    const std::string sevenFields = "12\tName\t1\t0\t0\tkey\tText.";
    // The empty first line is skipped without a message. Number 0, number 322 and abc are
    // rejected; 7 is a good row placed after them to show that loading continues, and 8 comes
    // twice with different types.
    const std::string resource = "\r\n" + sevenFields + "\r\n" + Line("0") + Line("322") + Line("abc") +
                                 Line("7") + Line("8", "2") + Line("8", "3") + std::string(1, '\0');
    // Four answers for the four bad rows, queued before the load because the boxes come up during
    // it.
    for (int i = 0; i < 4; ++i) prompts.Answer(MsgBoxResult::vbOK);
    problems.LoadRules(resource);
    auto message = [](std::u16string text) {
        return Prompt::Message(u"Internal error", std::move(text), MsgBoxIcon::vbCritical,
                               MsgBoxButtons::vbOKOnly);
    };
    prompts.ExpectPrompts({
        message(u"Invalid review rules data: 49/2:" + FromUtf8(sevenFields)),
        message(u"Invalid Kind number for rules: 0\tName 0\t1\t0\t0\tkey\t\tText."),
        message(u"Invalid Kind number for rules: 322\tName 322\t1\t0\t0\tkey\t\tText."),
        message(u"Invalid Kind number for rules: abc\tName abc\t1\t0\t0\tkey\t\tText."),
    });
    EXPECT_EQ(problems.GetGeneralDescription(12), u"");
    EXPECT_EQ(problems.GetGeneralDescription(7), u"Name 7");
    // The keyword is stored in upper case and followed by the name of type 1.
    EXPECT_EQ(problems.Rule(7).Keywords, u"KEY,STYLE");
    // A later line of the same number wins.
    EXPECT_EQ(problems.GetType(8), 3);
    // The keys belong to type 3 alone; nothing remains of the first row for 8, which had type 2.
    EXPECT_EQ(problems.Rule(8).DirectiveKeys, u",key,logic,all,information,info,");
}

TEST(ProblemRulesTest, NonNumericTypeSeverityOrCategoryStopsTheLoading) {
    ScriptedPrompts prompts;
    Problems problems;
    // A bad type, an empty severity and a bad category, one per row. Unlike a bad rule number,
    // which is reported and skipped, these raise error 13, the Visual Basic type mismatch.
    const std::vector<std::string> lines = {"5\tName\tx\t0\t0\t\t\tText.\r\n",
                                            "5\tName\t1\t\t0\t\t\tText.\r\n",
                                            "5\tName\t1\t0\tthree\t\t\tText.\r\n"};
    for (const std::string& line : lines) {
        try {
            problems.LoadRules(line);
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << line;
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    }
}

TEST(ProblemRulesTest, ResourceIsReadAsWindows1252WhateverTheSystemCodePage) {
    ScriptedPrompts prompts;
    const int saved = CodePage::SystemAnsiCodePage();
    // The setting outlives this test, so the old value is saved first and put back at the end. The
    // check in between is an EXPECT, which lets the restoring line run even when it fails.
    CodePage::SetSystemAnsiCodePage(1251);
    Problems problems;
    // Bytes 0x97 and 0x96 are the long and the short dash in Windows-1252 and must arrive as
    // U+2014 and U+2013.
    problems.LoadRules(Line("9", "1", "Long \x97 short \x96 done.") + std::string(1, '\0'));
    EXPECT_EQ(problems.Rule(9).Description, u"Long \u2014 short \u2013 done.");
    CodePage::SetSystemAnsiCodePage(saved);
}

}  // namespace
}  // namespace codrovan
