// The conditions of whole analyses whose value phase 2 knows: constants, local constants, enum
// members and the names that are none (variables, procedures, unknown names), written in other
// cases, qualified, inside brackets and parentheses. The expected findings are what the analysis
// answered before conditions asked the names of the program's constants first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Writes small Visual Basic projects to a temporary directory, runs the whole analysis on them and
// compares the stored findings on constant conditions, text and order, with a fixed list. A test
// calls MakeDir first, then Write for the sources and the project file, then Analyze, and last
// ConditionFindings, which reads the current Problems store. The analysis context lives from SetUp
// to TearDown, so the findings have to be read inside the test body. Conditions that stand in the
// sources but not in the list matter too: if one began to be reported, the comparison would fail.
class ConstantConditionsTest : public ::testing::Test {
  protected:
    // Empty until SetUp fills it. As an optional it can be ended at a chosen moment in TearDown,
    // apart from the fixture's other members.
    std::optional<FreshAnalysis> analysis_;
    void SetUp() override { analysis_.emplace(); }
    // Ends the analysis while prompts and host still exist, and before its source files are
    // deleted. Left to the destructors it would go last, after host, because members are destroyed
    // in reverse order of declaration and analysis_ is declared first.
    void TearDown() override {
        analysis_.reset();
        // dir_ is still empty if a test stopped before MakeDir, and then there is nothing to
        // delete.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Puts CR LF after every line, the last one too, and passes the bytes on as given, so names
    // beyond ASCII must already be encoded in the literals. The stream closes on return, which
    // completes the file before Analyze runs.
    static void Write(const fs::path& path, const std::vector<std::string>& lines) {
        // Binary mode keeps the line ends as written; in text mode Windows would expand the \n and
        // leave \r\r\n.
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : lines) out << line << "\r\n";
    }

    // Returns void because ASSERT_EQ requires it. A run that does not complete ends only this
    // method, not the test, so the comparison of the findings still follows and can add a second
    // failure.
    void Analyze(const fs::path& project) {
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(project.string()), false, host),
                  AnalysisStartResult::Completed);
    }

    // The process id keeps test processes running at the same time apart, the name keeps the tests
    // of one process apart. dir_ is set before the directory is created, so TearDown can clean up
    // even after a partial creation. Call it once per test: a second name would replace dir_ and
    // leave the first directory on disk.
    fs::path MakeDir(const std::string& name) {
        dir_ = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        return dir_;
    }

    // The findings of constant conditions, in the order of the store: "line: feature: text", the
    // line counted from the file's first.
    static std::vector<std::string> ConditionFindings() {
        std::vector<std::string> found;
        const Problems& problems = Problems::Current();
        // Records are numbered from 1, so the count itself is the last index.
        for (int32_t i = 1; i <= problems.CountStored(); ++i) {
            const ProblemRecord& r = problems.Record(i);
            // Only these two rules are kept, so findings of other rules on the same sources don't
            // disturb the expected lists.
            if (r.Kind != Rules::ConditionAlwaysTrueOrFalse && r.Kind != Rules::ConditionAlwaysAtRunTime)
                continue;
            // Reference is turned into text only when RefType marks it as a language feature.
            // Otherwise the feature stays empty, which gives the two colons of an entry such as
            // "275 51: : 10".
            const std::u16string feature =
                r.RefType == ProblemRefType::LanguageFeature ? Problems::GetProblemRefText(r.Reference) : u"";
            // The rule number leads the entry, so a finding that moves from one rule to the other
            // fails the comparison even if its line and text stay the same.
            found.push_back(std::to_string(r.Kind) + " " + std::to_string(r.LineNr) + ": " + ToUtf8(feature) +
                            ": " + ToUtf8(std::u16string(r.Text)));
        }
        return found;
    }

    ScriptedPrompts prompts;
    UnattendedAnalysisHost host;
    fs::path dir_;
};

// Rule 275 is expected where literals, constants and enum members settle the condition, rule 308
// where a variable that nothing assigns takes part, such as NeverSet or unset. Counter and n are
// assigned, so conditions on them give no finding. That also holds when a constant stands beside
// them, in either order: both n > 0 Or DEBUG_ON and DEBUG_ON Or n > 0 stay silent, although
// DEBUG_ON is True.
TEST_F(ConstantConditionsTest, ClassicConditionsAnswerAsBefore) {
    const fs::path dir = MakeDir("classic-conditions");
    // Some values worked out: TWICE is 10 * 2 = 20, Green follows Red = 1 and is 2, (10 + 1) * 2
    // is 22, and debug_on And limit < 0 is True And False, so False. SELF_A and SELF_B are defined
    // by each other, so the analysis has to end without a value for them. No finding is expected
    // for UNKNOWN_NAME, which is declared nowhere, for Helper and GetFive, although their bodies
    // return fixed values, or for Len, even of a literal.
    Write(dir / "Module1.bas", {"Attribute VB_Name = \"Module1\"",
                                "Option Explicit",
                                "Public Const DEBUG_ON As Boolean = True",
                                "Private Const LIMIT = 10",
                                "Private Const TWICE = LIMIT * 2",
                                "Private Const SELF_A = SELF_B",
                                "Private Const SELF_B = SELF_A",
                                "Public Enum Colours",
                                "    Red = 1",
                                "    Green",
                                "End Enum",
                                "Public Counter As Long",
                                "Public Title As String",
                                "Public NeverSet As Long",
                                "",
                                "Sub Main()",
                                "    Const LOCALMAX = 3",
                                "    Dim n As Long",
                                "    If DEBUG_ON Then n = 1",
                                "    If LIMIT > 5 Then n = 2",
                                "    If Counter > 5 Then n = 3",
                                "    If n = LOCALMAX Then n = 4",
                                "    If LOCALMAX = 3 Then n = 5",
                                "    If Module1.LIMIT = 10 Then n = 6",
                                "    If Colours.Green = 2 Then n = 7",
                                "    If Green = 2 Then n = 8",
                                "    If debug_on And limit < 0 Then n = 9",
                                "    If Len(\"abc\") = 3 Then n = 10",
                                "    If Len(Title) = 4 Then n = 11",
                                "    If (LIMIT + 1) * 2 = 22 Then n = 12",
                                "    If Not DEBUG_ON Then n = 13",
                                "    If LIMIT% = 10 Then n = 14",
                                "    If UNKNOWN_NAME Then n = 15",
                                "    If vbCrLf = \"\" Then n = 16",
                                "    If Helper Then n = 17",
                                "    If TWICE = 20 Then n = 18",
                                "    If SELF_A Then n = 19",
                                "    If 1 < 2 Then n = 20",
                                "    If Counter Then n = 21",
                                "    If n > 0 Or DEBUG_ON Then n = 22",
                                "    If DEBUG_ON Or n > 0 Then n = 23",
                                "    If n > 0 And n < LIMIT Then n = 24",
                                "    Do While LIMIT > 100",
                                "        n = n + 1",
                                "    Loop",
                                "    Do",
                                "        n = n + 1",
                                "    Loop Until DEBUG_ON",
                                "    While Counter < LIMIT",
                                "        Counter = Counter + 1",
                                "    Wend",
                                "    Select Case LIMIT",
                                "        Case 10",
                                "            n = 25",
                                "    End Select",
                                "    Select Case True",
                                "        Case n > 1",
                                "            n = 26",
                                "    End Select",
                                "    If [LIMIT] = 10 Then n = 27",
                                "    If Module1 . LIMIT = 10 Then n = 28",
                                "    If NeverSet = 0 Then n = 29",
                                "    Dim unset As Long",
                                "    If unset > 0 Then n = 30",
                                "    If GetFive() = 5 Then n = 31",
                                "    If Len(Title) = 0 Or NeverSet = 0 Then n = 32",
                                "    If Colours.Red = NeverSet Then n = 33",
                                "End Sub",
                                "",
                                "Function GetFive() As Long",
                                "    GetFive = 5",
                                "End Function",
                                "",
                                "Function Helper() As Boolean",
                                "    Helper = True",
                                "End Function"});
    // The project names the module's file without a directory, so both files lie side by side.
    Write(dir / "Project1.vbp",
          {"Type=Exe", "Module=Module1; Module1.bas", "Startup=\"Sub Main\"", "Name=\"Project1\""});
    // The expected line numbers are one less than the position in the vector above: If DEBUG_ON is
    // its 19th line and is expected at 18. A line inserted into the source shifts every later
    // number. A loop is reported where its condition stands, so Loop Until DEBUG_ON has 47, the
    // line of Loop and not of Do. Select Case LIMIT is reported at 51, its own line and not that
    // of Case 10, and carries no True or False.
    Analyze(dir / "Project1.vbp");
    // LIMIT%, [LIMIT] and Module1 . LIMIT name the constant as LIMIT does.
    const std::vector<std::string> expected = {"275 18: True: DEBUG_ON",
                                               "275 19: True: LIMIT > 5",
                                               "275 22: True: LOCALMAX = 3",
                                               "275 23: True: Module1.LIMIT = 10",
                                               "275 24: True: Colours.Green = 2",
                                               "275 25: True: Green = 2",
                                               "275 26: False: debug_on And limit < 0",
                                               "275 29: True: (LIMIT + 1) * 2 = 22",
                                               "275 30: False: Not DEBUG_ON",
                                               "275 31: True: LIMIT% = 10",
                                               "275 33: False: vbCrLf = \"\"",
                                               "275 35: True: TWICE = 20",
                                               "275 37: True: 1 < 2",
                                               "275 42: False: LIMIT > 100",
                                               "275 47: True: DEBUG_ON",
                                               "275 51: : 10",
                                               "275 59: True: [LIMIT] = 10",
                                               "275 60: True: Module1 . LIMIT = 10",
                                               "308 61: True: NeverSet = 0",
                                               "308 63: False: unset > 0",
                                               "308 66: False: Colours.Red = NeverSet"};
    // The texts keep the spelling of the source: debug_on stays in lower case, LIMIT% keeps its
    // type character and Module1 . LIMIT its blanks.
    EXPECT_EQ(ConditionFindings(), expected);
}

// Here the variables under rule 308 have a start value: field and fixedField are set only in their
// declarations, to 5 and 6, so their comparisons hold. Unlike in the classic test, the expected
// numbers equal the positions in the source vector: If Limit > 5 is the 13th line and is expected
// at 13.
TEST_F(ConstantConditionsTest, NetConditionsAnswerAsBefore) {
    const fs::path dir = MakeDir("net-conditions");
    // Greek names in other cases: names compare without regard to case beyond ASCII too.
    Write(dir / "Main.vb", {"Module Main",
                            "    Const Limit As Integer = 10",
                            "    Public Const \xce\x9b\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 As Integer = 2",
                            "    Enum Colours",
                            "        Red = 1",
                            "        Blue",
                            "    End Enum",
                            "    Dim field As Integer = 5",
                            "    ReadOnly fixedField As Integer = 6",
                            "    Sub Run()",
                            "        Const Local1 = 4",
                            "        Dim n As Integer = 0",
                            "        If Limit > 5 Then n = 1",
                            "        If \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 = 2 Then n = 2",
                            "        If \xce\x9b\xce\x8c\xce\x93\xce\x9f\xce\xa3 = 2 Then n = 3",
                            "        If [Limit] = 10 Then n = 4",
                            "        If Colours.Blue = 2 Then n = 5",
                            "        If Main.Limit = 10 Then n = 6",
                            "        If field = 5 Then n = 7",
                            "        If Local1 = 4 AndAlso n = 0 Then n = 8",
                            "        If n > 0 OrElse Limit = 10 Then n = 9",
                            "        If fixedField = 6 Then n = 10",
                            "        If Helper() Then n = 11",
                            "        If LIMIT <> 10 Then n = 12",
                            "        If Global.App.Main.Limit = 10 Then n = 13",
                            "        If Nothing Is Nothing Then n = 14",
                            "        Do While n < Limit",
                            "            n += 1",
                            "        Loop",
                            "        Select Case Limit",
                            "            Case 10",
                            "                n = 15",
                            "        End Select",
                            "        If Colours.Red Then n = 16",
                            "        If CInt(Limit) = 10 Then n = 17",
                            "    End Sub",
                            "    Function Helper() As Boolean",
                            "        Return True",
                            "    End Function",
                            "End Module"});
    // The root namespace App is what makes Global.App.Main.Limit a path to the constant in module
    // Main.
    Write(dir / "App.vbproj",
          {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
           "<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">",
           "  <PropertyGroup>", "    <OutputType>Exe</OutputType>", "    <RootNamespace>App</RootNamespace>",
           "    <AssemblyName>App</AssemblyName>",
           "    <TargetFrameworkVersion>v4.0</TargetFrameworkVersion>", "  </PropertyGroup>", "  <ItemGroup>",
           "    <Compile Include=\"Main.vb\" />", "  </ItemGroup>", "</Project>"});
    Analyze(dir / "App.vbproj");
    // [Limit] names the constant as Limit does.
    const std::vector<std::string> expected = {
        "275 13: True: Limit > 5",        "275 16: True: [Limit] = 10",
        "275 17: True: Colours.Blue = 2", "275 18: True: Main.Limit = 10",
        "308 19: True: field = 5",        "308 22: True: fixedField = 6",
        "275 24: False: LIMIT <> 10",     "275 30: : 10",
        "275 34: True: Colours.Red",      "275 35: True: CInt(Limit) = 10"};
    EXPECT_EQ(ConditionFindings(), expected);
}

}  // namespace
}  // namespace codrovan
