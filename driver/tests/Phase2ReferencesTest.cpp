// The references that statements record for the variables they name, through a whole analysis:
// assignments, argument passing, the file statements and loop headers, and the problems of loop
// variables and enum assignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/ParamPassing.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// One recorded use in a form a test can write down. The receiving parameter is kept by name
// because its table number depends on whatever else the analysis loaded.
struct Reference {
    int32_t kind;
    std::string extra;  // the receiving parameter's name, "" when none
    // Lets EXPECT_EQ compare whole vectors of references, so the number of references and their
    // order count as well as their contents.
    bool operator==(const Reference&) const = default;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Reference. A failed comparison then prints, for instance, {12, "b"}.
std::ostream& operator<<(std::ostream& out, const Reference& r) {
    return out << "{" << r.kind << ", \"" << r.extra << "\"}";
}

// Writes a one-module project as the IDE saves it and analyses it.
class Phase2ReferencesTest : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    // emplace destroys a context that is still held before it builds the new one, so this may also
    // be called in the middle of a test.
    void SetUp() override { analysis_.emplace(); }
    // Tests may call this by hand before googletest does. dir_ keeps its value afterwards, and a
    // second remove_all on a directory that is already gone removes nothing and raises no error.
    void TearDown() override {
        analysis_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Every line, the last included, ends in CR LF. Binary mode keeps the library from translating
    // the "\n" once more on platforms that do so. Without append an existing file is replaced. The
    // stream closes on return, so the text is on disk before the analysis opens it.
    static void Write(const fs::path& path, const std::vector<std::string>& lines, bool append = false) {
        std::ofstream out(path, append ? std::ios::binary | std::ios::app : std::ios::binary);
        for (const auto& line : lines) out << line << "\r\n";
    }

    // The module holds the declarations, then a procedure Main with the body. Returns the line of
    // the body's last statement as the analysis counts it.
    int32_t Analyze(bool net, const std::vector<std::string>& declarations,
                    const std::vector<std::string>& body,
                    const std::map<std::string, std::vector<std::string>>& files = {}) {
        // One body gives exactly one line number, so front() has an element. A single body is also
        // what makes the procedure's name plain Main.
        return AnalyzeProcedures(net, declarations, {body}, files).front();
    }

    // The same with one procedure per body (Main1, Main2...); the line of each body's last
    // statement. Further files (classic .frm, .cls and .bas, VB.NET .vb) are written as given.
    std::vector<int32_t> AnalyzeProcedures(
        bool net, const std::vector<std::string>& declarations,
        const std::vector<std::vector<std::string>>& bodies,
        const std::map<std::string, std::vector<std::string>>& files = {}) {
        // googletest builds a new fixture object for each test, so runs_ starts again at 0 and the
        // counter separates only the analyses of one test; the process number separates parallel
        // runs. dir_ remembers just the latest directory, so a test that analyses twice has to
        // remove the earlier one first.
        dir_ = fs::path(::testing::TempDir()) /
               ("refs-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
        fs::create_directories(dir_);
        std::vector<std::string> module;
        if (net) {
            module.push_back("Module Module1");
        } else {
            module.push_back("Attribute VB_Name = \"Module1\"");
            module.push_back("Option Explicit");
        }
        module.insert(module.end(), declarations.begin(), declarations.end());
        // The module's size is read after a body is added and before its End Sub, so it is the
        // line of the body's last statement. A classic module without declarations and with a
        // first body of two statements has five lines by then, which gives 5 - 1 = 4.
        std::vector<int32_t> lines;
        for (size_t i = 0; i < bodies.size(); ++i) {
            module.push_back(bodies.size() == 1 ? "Sub Main()" : "Sub Main" + std::to_string(i + 1) + "()");
            module.insert(module.end(), bodies[i].begin(), bodies[i].end());
            // The lines of a classic module are counted from below its Attribute lines.
            lines.push_back(static_cast<int32_t>(module.size()) - (net ? 0 : 1));
            module.push_back("End Sub");
        }
        if (net) module.push_back("End Module");
        fs::path project;
        std::vector<std::string> members;
        // The map hands the files over sorted by name, which is also their order in the project.
        // Inside this loop lines is the text of the file and hides the outer lines, the numbers
        // that are returned.
        for (const auto& [name, lines] : files) {
            Write(dir_ / name, lines);
            // The part before the first dot becomes the module name in the project entry, as in
            // "Class=ByLet; ByLet.cls", so a file has to be named like its VB_Name. A form's entry
            // carries the file name alone.
            const std::string stem = name.substr(0, name.find('.'));
            if (net)
                members.push_back("    <Compile Include=\"" + name + "\" />");
            else if (name.ends_with(".frm"))
                members.push_back("Form=" + name);
            else
                members.push_back((name.ends_with(".cls") ? "Class=" : "Module=") + stem + "; " + name);
        }
        if (net) {
            Write(dir_ / "Module1.vb", module);
            project = dir_ / "App.vbproj";
            Write(project, {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                            "<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" "
                            "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">",
                            "  <PropertyGroup>", "    <OutputType>Exe</OutputType>",
                            "    <StartupObject>App.Module1</StartupObject>",
                            "    <RootNamespace>App</RootNamespace>", "    <AssemblyName>App</AssemblyName>",
                            "    <TargetFrameworkVersion>v4.0</TargetFrameworkVersion>",
                            "    <OptionInfer>On</OptionInfer>", "  </PropertyGroup>", "  <ItemGroup>",
                            "    <Compile Include=\"Module1.vb\" />"});
            // The closing tags travel with the members, so the project file is complete only after
            // the appending Write. That call must come second, since the first one truncates.
            members.insert(members.end(), {"  </ItemGroup>", "</Project>"});
            Write(project, members, true);
        } else {
            Write(dir_ / "Module1.bas", module);
            project = dir_ / "Project1.vbp";
            Write(project,
                  {"Type=Exe", "Module=Module1; Module1.bas", "Startup=\"Sub Main\"", "Name=\"Project1\""});
            Write(project, members, true);
        }
        // An ASSERT would not compile here, because googletest's fatal checks return without a
        // value and this function returns one. After a failed analysis the test therefore runs on
        // into its own checks.
        EXPECT_EQ(Analysis1::StartAnalysis(FromUtf8(project.string()), false, host),
                  AnalysisStartResult::Completed);
        return lines;
    }

    // The references on that line to the variables (locals and module level) and record fields of
    // that name.
    static std::vector<Reference> ReferencesTo(const std::u16string& name, int32_t line) {
        // Library members (the framework's parameters among them) share names with the module's.
        const auto inSource = [](int32_t fileNr) {
            // The number is checked first because an entry without a source file has no record to
            // index.
            return Files().IsValid(fileNr) && !Files()[fileNr].IsBinary;
        };
        // Pairs of target kind and number, as a reference stores them: 2 for locals, 1 for
        // module-level variables, 4 for record fields. The kind is needed because the tables are
        // numbered independently, so local 3 and module variable 3 are different targets.
        std::vector<std::pair<int32_t, int32_t>> targets;
        for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
            if (LocalIdents()[i].Name == name && Procs().IsValid(LocalIdents()[i].ProcNr) &&
                inSource(Procs()[LocalIdents()[i].ProcNr].FileNr))
                targets.emplace_back(2, i);
        for (int32_t i = 1; i <= Idents().Count(); ++i)
            if (Idents()[i].Name == name && inSource(Idents()[i].FileNr)) targets.emplace_back(1, i);
        // Fields are numbered through all records: EntryBase is what precedes the record, and
        // entries count from 1 within it. With an EntryBase of 10 the second field (e = 1) is
        // target 12.
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            for (size_t e = 0; e < Structs()[s].Entries.size() && inSource(Structs()[s].FileNr); ++e)
                if (Structs()[s].Entries[e].Name == name)
                    targets.emplace_back(4, Structs()[s].EntryBase + static_cast<int32_t>(e) + 1);
        std::vector<Reference> found;
        for (int32_t x = 1; x <= XRefs().Count(); ++x) {
            const XRefRecord& r = XRefs()[x];
            if (r.LineNr != line ||
                std::find(targets.begin(), targets.end(),
                          std::make_pair(int32_t{r.TargetKind}, r.TargetNr)) == targets.end())
                continue;
            // ExtraNr is read as the number of a local, which suits argument passing. Other kinds
            // may store something else there, such as the handle type 5 in the release test below;
            // RefsOn returns the raw number for those.
            std::string extra;
            if (r.ExtraNr > 0 && LocalIdents().IsValid(r.ExtraNr))
                extra = ToUtf8(LocalIdents()[r.ExtraNr].Name);
            found.push_back({r.Kind, extra});
        }
        return found;
    }

    // A copy of what the tests look at, with the text already converted to UTF-8, so it does not
    // depend on the stored record.
    struct Problem {
        int32_t rule, refType;
        std::string text;
    };
    // Returns the matches in the order in which the problems were stored, whatever the order of
    // the rules passed in. Tests that index the result depend on that.
    static std::vector<Problem> ProblemsOf(std::initializer_list<int32_t> rules) {
        std::vector<Problem> found;
        const Problems& problems = Problems::Current();
        for (int32_t i = 1; i <= problems.CountStored(); ++i) {
            const ProblemRecord& p = problems.Record(i);
            for (const int32_t rule : rules)
                if (p.Kind == rule)
                    found.push_back({p.Kind, static_cast<int32_t>(p.RefType), ToUtf8(p.Text)});
        }
        return found;
    }

    ScriptedPrompts prompts;
    UnattendedAnalysisHost host;
    fs::path dir_;
    int runs_ = 0;
};

// One row of the statement table. Only the references to name on the line of interest are compared
// with expected, in the order of the reference table; what the statement records for other names
// is ignored.
struct StatementCase {
    bool net;
    std::vector<std::string> body;
    std::u16string name;
    std::vector<Reference> expected;
};

// Many cases reuse names such as x and y. They stay apart because each case has its own procedure
// and so its own line numbers, by which ReferencesTo selects.
TEST_F(Phase2ReferencesTest, StatementsRecordTheKindOfEachUse) {
    // One module per language: its declarations, then each case in a procedure of its own.
    const std::vector<std::string> classic = {"Private Type Inner",
                                              "    C As Long",
                                              "End Type",
                                              "Private Type Rec",
                                              "    A As Long",
                                              "    B As Inner",
                                              "End Type",
                                              "Sub Takes(ByVal a As Long, ByRef b As Long)",
                                              "End Sub"};
    // Takes is declared alike in both languages, so the expected parameter names a and b hold for
    // either. The record types are left out because no VB.NET case uses them.
    const std::vector<std::string> net = {"Sub Takes(ByVal a As Long, ByRef b As Long)", "End Sub"};
    // Reading a record from a file marks the record itself with 13 and its fields with 1, down to
    // C inside the nested Inner; Put marks the fields as read, with 2. A pass by value is 11 and
    // one by reference 12, each with the parameter's name. The named arguments in Takes(b:=y,
    // a:=2) are matched by name, so y still reaches b although it comes first.
    const std::vector<StatementCase> cases = {
        {false, {"Dim o As Object", "Set o = Nothing"}, u"o", {{9, ""}}},
        {false, {"Dim o As Object", "Set o = New Collection"}, u"o", {{7, ""}}},
        {false, {"Dim o As Object", "Set o = GetObject(, \"Excel.Application\")"}, u"o", {{1, ""}}},
        {false, {"Dim x As Long", "x = 3"}, u"x", {{1, ""}}},
        {false, {"Dim x(3) As Long", "x(1) = 3"}, u"x", {{1, ""}}},
        {false, {"Dim x As Long", "Dim y As Long", "y = x + 1"}, u"x", {{2, ""}}},
        {false, {"Dim r As Rec", "Get #1, , r"}, u"r", {{13, ""}}},
        {false, {"Dim r As Rec", "Get #1, , r"}, u"A", {{1, ""}}},
        {false, {"Dim r As Rec", "Get #1, , r"}, u"C", {{1, ""}}},
        {false, {"Dim r As Rec", "Put #1, , r"}, u"C", {{2, ""}}},
        {false, {"Dim s As String", "Line Input #1, s"}, u"s", {{13, ""}}},
        {false, {"Dim x As Long", "Dim y As Long", "y = VarPtr(x)"}, u"x", {{24, ""}}},
        {false, {"Dim x As Long", "Dim y As Long", "Takes x, y"}, u"x", {{11, "a"}}},
        {false, {"Dim x As Long", "Dim y As Long", "Takes x, y"}, u"y", {{12, "b"}}},
        {false, {"Dim x As Long", "Dim y As Long", "Call Takes(x, y)"}, u"y", {{12, "b"}}},
        // Parentheses around a classic argument make it an expression, passed by value.
        {false, {"Dim x As Long", "Dim y As Long", "Takes x, (y)"}, u"y", {{2, ""}}},
        {false, {"Dim x As Long", "Dim y As Long", "Takes x, y + 1"}, u"y", {{2, ""}}},
        {true, {"Dim x As Integer", "x += 1"}, u"x", {{5, ""}}},
        {true, {"Dim y As Long", "Takes(1, y)"}, u"y", {{12, "b"}}},
        {true, {"Dim y As Long", "Takes(b:=y, a:=2)"}, u"y", {{12, "b"}}},
        {true, {"For i As Integer = 1 To 3", "Next"}, u"i", {{4, ""}}},
        {true, {"Dim list As New List(Of String)", "For Each s As String In list", "Next"}, u"s", {{1, ""}}},
        {true, {"Dim d As Integer", "d = 1"}, u"d", {{1, ""}}},
        // A condition compares; the statements after Then and Else assign.
        {false, {"Dim x As Long", "Dim y As Long", "If x = 1 Then y = 2 Else y = 3"}, u"x", {{2, ""}}},
        {false,
         {"Dim x As Long", "Dim y As Long", "If x = 1 Then y = 2 Else y = 3"},
         u"y",
         {{1, ""}, {1, ""}}},
        {false, {"Dim x As Long", "Do While x = 1", "Loop"}, u"x", {{2, ""}}},
        {true, {"Dim x As Integer", "Dim y As Integer", "If x = 1 Then y = 2"}, u"x", {{2, ""}}},
        {true, {"Dim x As Integer", "Dim y As Integer", "If x = 1 Then y = 2"}, u"y", {{1, ""}}},
    };
    for (const bool isNet : {false, true}) {
        std::vector<std::vector<std::string>> bodies;
        // Grows in step with bodies, so lines[i] belongs to *ofLanguage[i]. The pointers stay
        // valid because cases is const and outlives the loop.
        std::vector<const StatementCase*> ofLanguage;
        for (const auto& c : cases)
            if (c.net == isNet) {
                bodies.push_back(c.body);
                ofLanguage.push_back(&c);
            }
        const std::vector<int32_t> lines = AnalyzeProcedures(isNet, isNet ? net : classic, bodies);
        for (size_t i = 0; i < ofLanguage.size(); ++i) {
            const StatementCase& c = *ofLanguage[i];
            // The statement of interest is the last body line, for loops their header; a plain
            // Dim records nothing, so the variable's only reference is the line after it.
            const bool loop = c.body.back() == "Next" || c.body.back() == "Loop";
            // The loops in the table have empty bodies, so the header stands directly above Next
            // or Loop. A case with a statement inside its loop would need a different offset.
            const int32_t line = loop ? lines[i] - 1 : lines[i];
            EXPECT_EQ(ReferencesTo(c.name, line), c.expected) << c.body.back();
            // Here the Dim stands on the line before the assignment and has no initial value, so
            // the declaration must leave no reference of its own.
            if (c.name == u"d") {
                EXPECT_EQ(ReferencesTo(c.name, line - 1), std::vector<Reference>{});
            }
        }
        // The VB.NET round needs tables without the classic project in them, and the classic
        // directory must go before dir_ is overwritten. The SetUp after the last round leaves a
        // context for googletest's own TearDown.
        TearDown();
        SetUp();
    }
}

// An initial value counts as one write at the declaration, while the neighbour without one records
// nothing there. Reading m in Main falls on a later line and so does not disturb the count.
TEST_F(Phase2ReferencesTest, ModuleVariableWithInitialValueIsWrittenOnceOnItsLine) {
    Analyze(true, {"Private m As Integer = 5", "Private n As Integer"}, {"n = m"});
    // The module's first line is "Module Module1"; the declarations follow.
    EXPECT_EQ(ReferencesTo(u"m", 2), (std::vector<Reference>{{1, ""}}));
    EXPECT_EQ(ReferencesTo(u"n", 3), std::vector<Reference>{});
}

// Four loops run over a module variable, a ByRef parameter, a ByVal parameter and a local. Only
// the first two can be changed from outside the procedure, or seen there, while the loop runs.
TEST_F(Phase2ReferencesTest, LoopVariablesThatAreNotLocalAreReported) {
    const int32_t line = Analyze(false,
                                 {"Private m As Long", "Sub Loops(ByRef p As Long, ByVal q As Long)",
                                  "Dim i As Long", "For m = 1 To 2: Next", "For p = 1 To 2: Next",
                                  "For q = 1 To 2: Next", "For i = 1 To 2: Next", "End Sub"},
                                 {"Loops 1, 2"});
    (void)line;
    // The problems come back as stored, here in the order of the loops, so index 0 belongs to m
    // and index 1 to p.
    const auto problems = ProblemsOf({Rules::ForIndexVariableNotLocal});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].refType, 1);  // the module variable
    EXPECT_EQ(problems[1].refType, 2);  // the ByRef parameter; ByVal and the local are fine
    EXPECT_EQ(ReferencesTo(u"m", 5), (std::vector<Reference>{{4, ""}}));
}

// Two of the three assignments name a member of F, yet only one problem may result, so the Or
// expression and the plain F.B must not both be reported.
TEST_F(Phase2ReferencesTest, EnumVariableAssignedAnotherEnumsMember) {
    Analyze(true, {"Enum E", "    A", "End Enum", "Enum F", "    B", "End Enum"},
            {"Dim v As E = E.A", "v = E.A Or F.B", "v = F.B"});
    const auto problems = ProblemsOf({Rules::EnumConstantExpected});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "Expected: E. Found: F");
}

// Parameter directions after the references of the analysis.
TEST_F(Phase2ReferencesTest, ParameterDirections) {
    // The procedures cover the ways a direction can arise: GetName has no body to look into, Both
    // reads and writes its parameter, Copy only passes its own on to Both, Ping and Pong pass
    // theirs to each other without end, and Reads never touches v.
    Analyze(false,
            {"Declare Function GetName Lib \"kernel32\" (ByRef n As Long, ByVal s As String) As Long",
             "Sub Both(ByRef x As Long)", "x = x + 1", "End Sub", "Sub Ping(ByRef a As Long)", "Pong a",
             "End Sub", "Sub Pong(ByRef b As Long)", "Ping b", "End Sub", "Sub Copy(ByRef c As Long)",
             "Both c", "End Sub", "Sub Reads(ByVal v As Long)", "End Sub"},
            {"Dim y As Long", "Both y"});
    // The whole analysis has already filled these ranges, counts and states. They are cleared so
    // that the values below come from this test's own bookkeeping and not on top of the earlier
    // ones.
    for (FileRecord& file : Files()) file.FirstXRefNr = file.LastXRefNr = 0;
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i) {
        IdentRecord& param = LocalIdents()[i];
        param.ReadCount = param.WriteCount = 0;
        param.InputState = param.OutputState = 0;
    }
    // The reads and writes of phase 2 and each file's range of references, as the reference
    // processing leaves them.
    for (int32_t x = 1; x <= XRefs().Count(); ++x) {
        XRefRecord& r = XRefs()[x];
        // The analysis already turned ByRef passes into writes by the directions it found; the
        // directions are worked out from the passes as phase 2 recorded them.
        if (r.Kind == 13 || r.Kind == 14) r.Kind = 12;
        FileRecord& file = Files()[r.FileNr];
        // x only rises, so the first reference met in a file fixes the start of its range and the
        // latest one its end. References 3, 4 and 7 of one file give the range 3 to 7.
        if (file.FirstXRefNr == 0) file.FirstXRefNr = x;
        file.LastXRefNr = x;
        // Stands after the range update because references to other kinds of target also belong to
        // the file's range; only the counts are limited to locals.
        if (r.TargetKind != 2 || !LocalIdents().IsValid(r.TargetNr)) continue;
        // Kinds 4 and 5, the loop header and the compound assignment, both write and read, so they
        // appear in this condition and in the next. The statement x = x + 1 is instead recorded as
        // one write and one read.
        if (r.Kind == 1 || r.Kind == 4 || r.Kind == 5) ++LocalIdents()[r.TargetNr].WriteCount;
        if (r.Kind == 2 || r.Kind == 4 || r.Kind == 5) ++LocalIdents()[r.TargetNr].ReadCount;
    }
    // Relies on the ranges and counts built above, so it has to run after the loop over the
    // references.
    ParamPassing::AnalyzeAll();
    // Takes the first local of that name in a source file. A name that is not found yields "?",
    // because an empty text is a valid answer that the test expects for a and b.
    auto direction = [](std::u16string_view name) {
        for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
            if (LocalIdents()[i].Name == name && !Files()[Procs()[LocalIdents()[i].ProcNr].FileNr].IsBinary)
                return ToUtf8(
                    ParamPassing::DirectionText(LocalIdents()[i].OutputState, LocalIdents()[i].InputState));
        return std::string("?");
    };
    EXPECT_EQ(direction(u"x"), "in/out");
    EXPECT_EQ(direction(u"c"), "in/out");  // passed on ByRef to x
    EXPECT_EQ(direction(u"v"), "in");
    // Nothing shows what a library procedure does with a ByRef parameter, so both directions stay
    // marked as uncertain.
    EXPECT_EQ(direction(u"n"), "in?/out?");
    EXPECT_EQ(direction(u"a"), "");  // mutual passing ends, nothing read or written
    EXPECT_EQ(direction(u"b"), "");
    // A library parameter marked [out] is not read; whether the member writes it is not known.
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
        if (LocalIdents()[i].Name == u"n") LocalIdents()[i].InOut = 2;
    // Both states return to 0 so that the second run works n out afresh from its new InOut mark.
    // The counts and the file ranges are kept from the first run.
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
        LocalIdents()[i].InputState = LocalIdents()[i].OutputState = 0;
    ParamPassing::AnalyzeAll();
    EXPECT_EQ(direction(u"n"), "out?");
}

// The records of that name in the source files (module level and locals).
IdentRecord& SourceIdent(std::u16string_view name) {
    // Locals are searched first, so a local or parameter hides a module variable of the same name,
    // and among equals the lowest table number wins. Names are compared with their case. Tests
    // therefore use names that occur once, or rely on this order.
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
        if (LocalIdents()[i].Name == name && Procs().IsValid(LocalIdents()[i].ProcNr) &&
            !Files()[Procs()[LocalIdents()[i].ProcNr].FileNr].IsBinary)
            return LocalIdents()[i];
    for (int32_t i = 1; i <= Idents().Count(); ++i)
        if (Idents()[i].Name == name && Files().IsValid(Idents()[i].FileNr) &&
            !Files()[Idents()[i].FileNr].IsBinary)
            return Idents()[i];
    // ADD_FAILURE marks the test as failed but does not leave it, so the function still has to
    // return a live record. The blank one lies outside both tables, and IdentNumber answers 0 for
    // it.
    ADD_FAILURE() << "no variable " << ToUtf8(name);
    static IdentRecord none;
    return none;
}

// The kind has to match exactly, because a property's Let and Get procedures share one name. The
// default finds only procedures that are not properties.
int32_t SourceProc(std::u16string_view name, PropertyKind kind = PropertyKind::None) {
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].Name == name && Procs()[p].PropertyKind == kind &&
            !Files()[Procs()[p].FileNr].IsBinary)
            return p;
    ADD_FAILURE() << "no procedure " << ToUtf8(name);
    // Procedures are numbered from 1, so 0 matches no target when it is passed on to RefsOn.
    return 0;
}

// A procedure that makes no reference has none to walk for its parameters' directions: the
// procedures' empty handlers cost nothing however many references their file holds.
TEST_F(Phase2ReferencesTest, ParameterDirectionsOfProceduresWithoutReferences) {
    // Analyses the same module with a varying number of empty handlers and returns the work
    // counted. The procedure Busy stays the same, so any difference can come only from the
    // handlers.
    const auto stepsWith = [this](int handlers) {
        std::vector<std::string> declarations{"Dim x As Long", "Sub Busy(ByVal p As Long)"};
        // These forty lines give the file many references. If an empty handler walked through its
        // file's references, the count would grow noticeably with every handler added.
        for (int i = 0; i < 40; ++i) declarations.push_back("x = x + 1");
        declarations.push_back("End Sub");
        for (int h = 1; h <= handlers; ++h) {
            declarations.push_back("Sub Handler" + std::to_string(h) + "(ByVal sender As Object)");
            declarations.push_back("End Sub");
        }
        // Removes the directory of the previous call while dir_ still names it; Analyze then sets
        // dir_ to a new one. The context is replaced as well, so the tables hold one project at a
        // time.
        if (!dir_.empty()) fs::remove_all(dir_);
        analysis_.emplace();
        Analyze(false, declarations, {"Busy 1"});
        // A ByVal parameter that is never used still gets a direction, so skipping the walk must
        // not skip the result.
        EXPECT_EQ(ToUtf8(ParamPassing::DirectionText(SourceIdent(u"sender").OutputState,
                                                     SourceIdent(u"sender").InputState)),
                  "in");
        return ParamPassing::ReferenceSteps();
    };
    // Declarators are evaluated from left to right, so the run with 4 handlers finishes before the
    // one with 16. Since few is above 0, the two can be equal only if ReferenceSteps counts the
    // latest analysis alone.
    const int64_t few = stepsWith(4), many = stepsWith(16);
    EXPECT_GT(few, 0);  // Busy's unread parameter has its own references looked at
    EXPECT_EQ(many, few);
}

// The references on the line to one target: kind and ExtraNr.
std::vector<std::pair<int32_t, int32_t>> RefsOn(int32_t line, int32_t targetKind, int32_t targetNr) {
    // Unlike ReferencesTo, this takes the target by its number, so it also serves procedures
    // (target kind 5), and it gives ExtraNr unchanged. The file is not compared here either.
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int32_t x = 1; x <= XRefs().Count(); ++x) {
        const XRefRecord& r = XRefs()[x];
        if (r.LineNr == line && r.TargetKind == targetKind && r.TargetNr == targetNr)
            found.emplace_back(r.Kind, r.ExtraNr);
    }
    return found;
}

// Finds the record by its address, so it needs a reference into the table itself, as SourceIdent
// returns it; a copy would give 0. The flag must name the table the record is in, or the search
// also ends with 0.
int32_t IdentNumber(const IdentRecord& record, bool local) {
    const auto& table = local ? LocalIdents() : Idents();
    for (int32_t i = 1; i <= table.Count(); ++i)
        if (&table[i] == &record) return i;
    return 0;
}

TEST_F(Phase2ReferencesTest, LoopWithAndReleaseMarksOfVariablesAndFunctions) {
    // The API-handle table knows user32's GetDC and ReleaseDC: one returns a handle of type 5, the
    // other releases one. The variable is given a handle first, so that the release still fits it
    // when the analysis matches releases with the handles written after phase 2.
    const int32_t last =
        Analyze(false,
                {"Private Type Rec", "    A As Long", "End Type",
                 "Declare Sub CloseThing Lib \"user32\" Alias \"ReleaseDC\" (ByVal handle As Long)",
                 "Declare Sub Other Lib \"user32\" (ByVal handle As Long)",
                 "Declare Function OpenThing Lib \"user32\" Alias \"GetDC\" () As Long",
                 "Public Function MakeRec() As Rec", "    With MakeRec", "        .A = 1", "    End With",
                 "End Function", "Public Function MakeObj() As Object", "    With MakeObj", "    End With",
                 "End Function"},
                {"Dim r As Rec", "Dim h As Long", "Dim i As Long", "Dim v As Variant",
                 "Dim c As New Collection", "With r", "End With", "For i = 1 To 2", "Next", "For Each v In c",
                 "Next", "h = OpenThing()", "Other h", "CloseThing h"});
    // The parameters of the declared procedures are called handle, so h can only be the local of
    // Main. The value last is the line of "CloseThing h", and last - 1 that of "Other h".
    const IdentRecord& h = SourceIdent(u"h");
    // The release is recorded in place of an ordinary pass, with the handle type 5 in ExtraNr
    // instead of a parameter number.
    EXPECT_EQ(RefsOn(last, 2, IdentNumber(h, true)), (std::vector<std::pair<int32_t, int32_t>>{{31, 5}}));
    // Other comes from the same library and takes the same kind of parameter, so only the
    // procedure's entry in the handle table can make the difference.
    const auto passed = RefsOn(last - 1, 2, IdentNumber(h, true));
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed.front().first, 11) << "a procedure that releases nothing takes the value";
    EXPECT_TRUE(SourceIdent(u"r").UsedAsWithObject);
    EXPECT_FALSE(SourceIdent(u"h").UsedAsWithObject);
    // A counting loop sets both marks, whereas For Each sets only IsForIndex on its variable. The
    // collection that is walked gets neither role.
    const IdentRecord& i = SourceIdent(u"i");
    EXPECT_TRUE(i.IsForIndex && i.IsForVariable);
    const IdentRecord& v = SourceIdent(u"v");
    EXPECT_TRUE(v.IsForIndex);
    EXPECT_FALSE(v.IsForVariable);
    EXPECT_FALSE(SourceIdent(u"c").IsForIndex);
    // A With over its own record value fills the function's return value; over an object it does not.
    EXPECT_TRUE(Procs()[SourceProc(u"MakeRec")].ReturnValueSet);
    // Inside MakeObj the With reaches an object, and nothing in the function assigns that object
    // as its result.
    EXPECT_FALSE(Procs()[SourceProc(u"MakeObj")].ReturnValueSet);
}

TEST_F(Phase2ReferencesTest, ObjectAssignedWithoutSetWritesItsDefaultMember) {
    // The head of a .cls file as it stands above the Attribute lines; classFile copies it for
    // every class.
    const std::vector<std::string> classHead = {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True",
                                                "END"};
    // The name given here has to equal the file name's stem, since the project entry is built from
    // that stem.
    auto classFile = [&](const std::string& name, const std::vector<std::string>& code) {
        std::vector<std::string> lines = classHead;
        lines.push_back("Attribute VB_Name = \"" + name + "\"");
        lines.push_back("Option Explicit");
        lines.insert(lines.end(), code.begin(), code.end());
        return lines;
    };
    // Each body declares variables whose names are unique among the locals, so that SourceIdent
    // finds the one meant. In the class files a VB_UserMemId of 0 marks the default member and -4
    // the enumerator, which is how the analysis can know them without their being named in the
    // statements.
    const std::vector<int32_t> lines = AnalyzeProcedures(
        false, {},
        {{"Dim a As ByLet", "a = 5"},
         {"Dim b As ByVariable", "b = 6"},
         {"Dim v As Variant", "v = 7"},
         {"Dim a2 As ByLet", "Set a2 = New ByLet"},
         {"Dim bag As New Bag", "Dim x As Variant", "For Each x In bag", "Next"}},
        {{"ByLet.cls", classFile("ByLet", {"Public Property Let Value(ByVal n As Long)",
                                           "Attribute Value.VB_UserMemId = 0", "End Property",
                                           "Public Property Get Value() As Long",
                                           "Attribute Value.VB_UserMemId = 0", "End Property"})},
         {"ByVariable.cls",
          classFile("ByVariable", {"Public Value As Long", "Attribute Value.VB_VarUserMemId = 0"})},
         {"Bag.cls",
          classFile("Bag", {"Private mItems As New Collection", "Public Function NewEnum() As IUnknown",
                            "Attribute NewEnum.VB_UserMemId = -4", "    Set NewEnum = mItems.[_NewEnum]",
                            "End Function"})}});
    // ByLet has a Let and a Get named Value, so the kind is needed to pick the one an assignment
    // calls.
    const int32_t let = SourceProc(u"Value", PropertyKind::Let);
    // The variable is read; its class's default Let procedure is called.
    EXPECT_EQ(RefsOn(lines[0], 2, IdentNumber(SourceIdent(u"a"), true)),
              (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    // Target kind 5 is a procedure. The call stands beside the read of the variable on the same
    // line, as two separate references.
    EXPECT_EQ(RefsOn(lines[0], 5, let), (std::vector<std::pair<int32_t, int32_t>>{{15, 0}}));
    // A default variable is written.
    EXPECT_EQ(RefsOn(lines[1], 2, IdentNumber(SourceIdent(u"b"), true)),
              (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    // No local is called Value, so SourceIdent falls through to the module-level variable of
    // ByVariable; hence target kind 1 and the search outside the locals.
    EXPECT_EQ(RefsOn(lines[1], 1, IdentNumber(SourceIdent(u"Value"), false)),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    // A Variant is no object here: the assignment writes it.
    EXPECT_EQ(RefsOn(lines[2], 2, IdentNumber(SourceIdent(u"v"), true)),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
    // Uses a variable of the same class as the first body, so Set is the only difference that can
    // suppress the call.
    EXPECT_TRUE(RefsOn(lines[3], 5, let).empty()) << "Set assigns the object itself";
    // For Each over the class calls its enumerator.
    EXPECT_FALSE(RefsOn(lines[4] - 1, 5, SourceProc(u"NewEnum")).empty());
}

// Red and Blue have branches and there is no Case Else, so Green is the one member left over. The
// count of 1 also guards against a report for each branch.
TEST_F(Phase2ReferencesTest, SelectCaseOverAnEnumReportsTheMissingMembersOnce) {
    Analyze(false, {"Public Enum Colour", "    Red", "    Green", "    Blue", "End Enum"},
            {"Dim c As Colour", "Select Case c", "Case Red", "Case Blue", "End Select"});
    const auto problems = ProblemsOf({Rules::CaseBranchesMissingForEnum});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "Green");
}

// mSource becomes a source through the Handles clause and mOther through AddHandler. mQuiet has
// the same type but is only assigned, which shows that neither the type nor a plain use sets the
// mark.
TEST_F(Phase2ReferencesTest, EventSourcesOfHandlesAndAddHandler) {
    Analyze(true,
            {"Private WithEvents mSource As Source", "Private mOther As Source", "Private mQuiet As Source",
             "Sub OnChanged() Handles mSource.Changed", "End Sub"},
            {"AddHandler mOther.Changed, AddressOf OnChanged", "mQuiet = Nothing"},
            {{"Source.vb", {"Public Class Source", "    Public Event Changed()", "End Class"}}});
    EXPECT_TRUE(SourceIdent(u"mSource").UsedAsEventSource);
    EXPECT_TRUE(SourceIdent(u"mOther").UsedAsEventSource);
    EXPECT_FALSE(SourceIdent(u"mQuiet").UsedAsEventSource);
}

// A form whose code changes what the designer set.
struct FormCase {
    std::string statement;
    std::u16string control;  // the form itself when empty
    // A pointer to the flag to look at, so that one table can cover different flags of CtrlRecord;
    // it is read with found->*c.mark.
    bool CtrlRecord::*mark;
    bool expected;
};

TEST_F(Phase2ReferencesTest, FormAndControlPropertiesSetInCode) {
    // The designer text sets Visible to False for every text box, so setting True counts as a
    // change and setting False does not. A value that is not a plain constant, such as mShown,
    // counts as well. Zero leaves the mark unset for Enabled but not for Left, where any
    // assignment counts. Reading Top in a comparison marks nothing, and Move with two arguments
    // marks both Left and Top.
    const std::vector<FormCase> cases = {
        {"txtA.Visible = True", u"txtA", &CtrlRecord::VisibleSetInCode, true},
        {"txtB.Visible = False", u"txtB", &CtrlRecord::VisibleSetInCode, false},
        {"txtC.Visible = mShown", u"txtC", &CtrlRecord::VisibleSetInCode, true},
        {"txtD.Enabled = 0", u"txtD", &CtrlRecord::EnabledSetInCode, false},
        {"txtE.Enabled = \"yes\"", u"txtE", &CtrlRecord::EnabledSetInCode, true},
        {"txtF.Left = 0", u"txtF", &CtrlRecord::LeftSetInCode, true},
        {"mShown = txtG.Top > 0", u"txtG", &CtrlRecord::TopSetInCode, false},
        {"txtH.Move 10, 20", u"txtH", &CtrlRecord::TopSetInCode, true},
        {"txtH.Move 10, 20", u"txtH", &CtrlRecord::LeftSetInCode, true},
        {"Me.Width = 5000", u"", &CtrlRecord::WidthSetInCode, true},
        {"Me.Width = 5000", u"", &CtrlRecord::HeightSetInCode, false},
    };
    std::vector<std::string> form = {"VERSION 5.00", "Begin VB.Form frmMain ",
                                     "   Caption         =   \"Main\"", "   ClientHeight    =   3000",
                                     "   ClientWidth     =   4000"};
    // A control of its own for nearly every case keeps one statement from setting the mark another
    // case checks. Only txtH serves twice, for the two marks of a single Move.
    for (const char* name : {"txtA", "txtB", "txtC", "txtD", "txtE", "txtF", "txtG", "txtH"})
        form.insert(form.end(),
                    {std::string("   Begin VB.TextBox ") + name + " ", "      Height          =   285",
                     "      Visible         =   0   'False", "      Width           =   1200", "   End"});
    // The first End closes the form's designer block; the attributes and the code may follow only
    // after it.
    form.insert(form.end(), {"End", "Attribute VB_Name = \"frmMain\"", "Attribute VB_PredeclaredId = True",
                             "Option Explicit", "Private mShown As Boolean", "Private Sub Form_Load()"});
    // Every case adds its statement, so the two that share a text put the same line into Form_Load
    // twice, which leaves the marks unchanged.
    for (const FormCase& c : cases) form.push_back("    " + c.statement);
    form.insert(form.end(), {"    Me.KeyPreview = True", "End Sub"});
    const std::vector<std::string> other = {"VERSION 5.00",
                                            "Begin VB.Form frmOther ",
                                            "   Caption         =   \"Other\"",
                                            "End",
                                            "Attribute VB_Name = \"frmOther\"",
                                            "Attribute VB_PredeclaredId = True",
                                            "Option Explicit",
                                            "Private Sub Form_Load()",
                                            "    Me.KeyPreview = False",
                                            "End Sub"};
    // Main's last statement shows frmOther, so line is that one and line - 1 shows frmMain.
    const int32_t line = Analyze(false, {}, {"frmMain.Show", "frmOther.Show"},
                                 {{"frmMain.frm", form}, {"frmOther.frm", other}});
    for (const FormCase& c : cases) {
        const CtrlRecord* found = nullptr;
        // The form is itself a control record, told from the controls on it by Level 0. Both forms
        // have such a record, hence the check of the name as well.
        for (const CtrlRecord& ctrl : Ctrls())
            if ((c.control.empty() && ctrl.Level == 0 && ctrl.Name == u"frmMain") ||
                (!c.control.empty() && ctrl.Name == c.control))
                found = &ctrl;
        // Stops the test at a control that was not found, before the pointer is used on the next
        // line.
        ASSERT_NE(found, nullptr) << c.statement;
        EXPECT_EQ(found->*c.mark, c.expected) << c.statement;
    }
    // Both start with the opposite of the expected value, so a form file missing from the table
    // fails the test instead of passing unnoticed.
    bool mainPreview = false, otherPreview = true;
    for (const FileRecord& file : Files()) {
        if (file.ModuleName == u"frmMain") mainPreview = file.KeyPreview;
        if (file.ModuleName == u"frmOther") otherPreview = file.KeyPreview;
    }
    EXPECT_TRUE(mainPreview);
    EXPECT_FALSE(otherPreview);
    // Showing a form is a reference of its module.
    int32_t shows = 0;
    for (int32_t x = 1; x <= XRefs().Count(); ++x)
        if (const XRefRecord& r = XRefs()[x];
            r.Kind == 27 && r.TargetKind == 6 && (r.LineNr == line || r.LineNr == line - 1))
            ++shows;
    // One reference for each of the two Show calls; a second one on either line would fail the
    // test too.
    EXPECT_EQ(shows, 2);
}

}  // namespace
}  // namespace codrovan
