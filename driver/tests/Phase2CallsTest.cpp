// The call references of whole analyses: overrides and overloads, late-bound candidates of a
// member used through Object, handles returned by API functions, discarded return values and the
// clauses that use a procedure without calling it (Handles, AddHandler).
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
#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/OptionsModule.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// A reference to a procedure: its kind and "Module.Procedure".
struct CallRef {
    // The tests expect 15 for a plain call, 16 for a late-bound candidate, 17 for one of several
    // Add overloads chosen by a collection initializer, and 18 for an override that a virtual call
    // may reach. 21 marks a Handles clause, 22 the event named in an AddHandler, 23 the procedure
    // handed to that AddHandler, and 24 an AddressOf outside one.
    int32_t kind;
    // Overloads and the Get and Set of one property share this text, so a test that has to tell
    // them apart compares procedure numbers, parameter counts or declaration lines instead.
    std::string target;
    // EXPECT_EQ on vectors of CallRef compares them element by element with this operator, so both
    // the kind and the target have to agree.
    bool operator==(const CallRef&) const = default;
};

// GoogleTest finds this operator through the namespace of CallRef and prints a failed comparison
// as, for example, {15, "Shape.Area"}. Without it the elements would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const CallRef& r) {
    return out << "{" << r.kind << ", \"" << r.target << "\"}";
}

using Files_ = std::map<std::string, std::vector<std::string>>;

// A test hands source lines to Analyze, which writes a project to a temporary directory and runs
// the whole analysis on it. The static helpers then read the global tables that run has filled:
// names become procedure numbers, and the reference and problem tables are filtered by those
// numbers. They have nothing to read before Analyze has run, and numbers taken from one analysis
// must not be used after the next.
class Phase2CallsTest : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    // The optional delays the construction until the test starts and lets TearDown end the context
    // at a chosen moment, before the files are deleted.
    void SetUp() override { analysis_.emplace(); }
    // GoogleTest runs this also after a fatal assertion has left the test body early, so the
    // cleanup does not depend on the test reaching its end.
    void TearDown() override {
        // The late-bound test switches this option on and does not switch it back itself.
        // Resetting it here keeps the default for the tests that expect late-bound candidates.
        OptionsModule::Options().IgnoreLateBound = false;
        analysis_.reset();
        // The path is still empty in a test that has not called Analyze, and then there is nothing
        // to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The line texts are given without their ends, and each one, the last included, gets a
    // carriage return and a line feed. An empty list gives an empty file.
    static void Write(const fs::path& path, const std::vector<std::string>& lines) {
        // Binary mode keeps the two characters of the line end as written. In text mode Windows
        // would expand the line feed again and leave two carriage returns before it.
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : lines) out << line << "\r\n";
    }

    // Classic: files named *.bas or *.cls (given without their Attribute lines); VB.NET: *.vb. A
    // classic library project exposes its classes.
    void Analyze(bool net, const Files_& files, const std::string& projectName = "Project1",
                 bool library = false) {
        // The process id keeps test processes that run side by side apart, and the counter
        // separates the analyses of one test: its second call to Analyze gets a directory whose
        // name ends in -2.
        dir_ = fs::path(::testing::TempDir()) /
               ("calls-" + std::to_string(::getpid()) + "-" + std::to_string(++runs_));
        fs::create_directories(dir_);
        std::vector<std::string> project;
        if (net) {
            // The item group is left open here on purpose: the loop over the files adds one
            // Compile element for each, and the closing tags follow after it. The root namespace
            // App is the prefix that the tests write in names such as App.Tools.
            project = {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                       "<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" "
                       "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">",
                       "  <PropertyGroup>",
                       "    <OutputType>Exe</OutputType>",
                       "    <RootNamespace>App</RootNamespace>",
                       "    <AssemblyName>App</AssemblyName>",
                       "    <TargetFrameworkVersion>v4.0</TargetFrameworkVersion>",
                       "  </PropertyGroup>",
                       "  <ItemGroup>"};
        } else {
            // The same flag also sets VB_Exposed in the class files below. The two have to agree
            // for a class to be visible under its project's name, which the CreateObject test
            // relies on.
            project = {library ? "Type=OleDll" : "Type=Exe"};
        }
        // The map hands the files out sorted by name, not in the order the test lists them, so
        // Class1.cls comes before Main.bas in the project file even when the test names Main.bas
        // first.
        for (const auto& [name, lines] : files) {
            // The part before the first dot serves as the module name, in the Attribute line as
            // well as in the project file: Class1.cls gives Class1. The names that tests look up,
            // such as Class1.DoIt, rest on this.
            const std::string stem = name.substr(0, name.find('.'));
            // Stays empty for a .vb file, whose lines are then written exactly as the test gives
            // them, so the index of a line in the list plus one is its line number in the file.
            std::vector<std::string> text;
            if (name.ends_with(".cls"))
                text = {"VERSION 1.0 CLASS",
                        "BEGIN",
                        "  MultiUse = -1  'True",
                        "END",
                        "Attribute VB_Name = \"" + stem + "\"",
                        "Attribute VB_Creatable = True",
                        std::string("Attribute VB_Exposed = ") + (library ? "True" : "False")};
            else if (name.ends_with(".bas"))
                text = {"Attribute VB_Name = \"" + stem + "\""};
            // The header goes first and the test's own lines follow it. In classic files this
            // shifts the line numbers, by seven in a class and by one in a module, which is why
            // ProblemLines counts from the start of the procedure.
            text.insert(text.end(), lines.begin(), lines.end());
            // The file name is used unchanged both here and in the project entry, so the project's
            // relative reference resolves inside the same directory.
            Write(dir_ / name, text);
            // A VB.NET project names just the file, while a classic one also gives the module name
            // and tells classes from modules by the key: Class1.cls becomes "Class=Class1;
            // Class1.cls" and Main.bas becomes "Module=Main; Main.bas".
            if (net)
                project.push_back("    <Compile Include=\"" + name + "\" />");
            else
                project.push_back((name.ends_with(".cls") ? "Class=" : "Module=") + stem + "; " + name);
        }
        fs::path file;
        // The closing lines can be added only now that every file has its entry. The path chosen
        // here is the one handed to the analysis unless a group file replaces it below.
        if (net) {
            project.insert(project.end(), {"  </ItemGroup>", "</Project>"});
            file = dir_ / "App.vbproj";
        } else {
            project.insert(project.end(), {"Startup=\"Sub Main\"", "Name=\"" + projectName + "\""});
            // The file keeps this name whatever projectName is, because the group file below
            // refers to it. The project's own name stands in its Name line.
            file = dir_ / "Project1.vbp";
        }
        // This has to happen before the path is pointed at the group file, which would otherwise
        // receive the project's lines while the project itself was missing.
        Write(file, project);
        // A classic project with any other name than the default is analysed as part of a group of
        // two. The tests use this for the project names VBA and Server, where the name of the
        // project itself matters.
        if (!net && projectName != "Project1") {
            // A second project of a group: module names are then qualified by their project's.
            Write(dir_ / "Other.bas", {"Attribute VB_Name = \"Other\"", "Sub Main()", "End Sub"});
            Write(dir_ / "Other.vbp", {"Type=Exe", "Module=Other; Other.bas", "Name=\"Other\""});
            // From here on the group is the input of the analysis, and both projects are reached
            // through it.
            file = dir_ / "Both.vbg";
            Write(file, {"VBGROUP 5.0", "StartupProject=Project1.vbp", "Project=Other.vbp"});
        }
        // The assertion demands a completed analysis, so a cancelled or failed one shows up here
        // rather than as empty tables. ASSERT_EQ returns from the function it stands in, which is
        // why Analyze has to return void.
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(file.string()), false, host),
                  AnalysisStartResult::Completed);
    }

    // The number must be a valid index, since the record is read without a check. Only the link to
    // the module is tested: a procedure without a valid module gets an empty module part, so that
    // Foo would come out as ".Foo".
    static std::string NameOf(int32_t procNr) {
        const ProcRecord& proc = Procs()[procNr];
        // The text is copied into a string of its own, because the two branches of the conditional
        // have different types, a table's name and a literal.
        const std::u16string module =
            LogModules().IsValid(proc.LogModuleNr) ? LogModules()[proc.LogModuleNr].Name : u"";
        return ToUtf8(module + u"." + proc.Name);
    }

    // Searches in ascending order and returns the first match. With overloads that is the one
    // declared first, and several tests reach the following ones by adding 1, 2 or more to this
    // number.
    static int32_t ProcNamed(const std::string& name) {
        // Table numbers start at 1 and run up to and including Count. Procedures whose file is
        // missing or binary are passed over, so a library procedure of the same name cannot be
        // returned in place of the test's own.
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Files().IsValid(Procs()[p].FileNr) && !Files()[Procs()[p].FileNr].IsBinary &&
                NameOf(p) == name)
                return p;
        // Zero lies outside the numbers the loop visits, so the callers can use it as "not found".
        return 0;
    }

    // The references to procedures of the analysed source made inside the procedure.
    static std::vector<CallRef> CallsIn(const std::string& caller) {
        // The number is looked up once, and the reference table is then filtered by it, since
        // references carry the number of the procedure they stand in, not its name.
        const int32_t callerNr = ProcNamed(caller);
        // Without this check a misspelt name could pass for a procedure that makes no calls, above
        // all in tests that expect an empty list. The failure message shows the name that was not
        // found.
        EXPECT_NE(callerNr, 0) << caller;
        std::vector<CallRef> found;
        // The result keeps the order of the reference table, and the expected lists follow it.
        // That is not the order of the source throughout: in Window.Wire the call of Source is
        // listed last, and overrides follow the call that reaches them.
        for (int32_t x = 1; x <= XRefs().Count(); ++x) {
            const XRefRecord& r = XRefs()[x];
            // A target number is an index into a table that depends on TargetKind: 5 goes with the
            // procedures, as 1 goes with Idents, 2 with LocalIdents and 6 with LogModules
            // elsewhere in these tests. The kind has to be tested first, because the same number
            // would also fit an unrelated procedure.
            if (r.ProcNr != callerNr || r.TargetKind != 5 || !Procs().IsValid(r.TargetNr)) continue;
            // Targets in binary files are left out, so calls into a library, such as
            // Console.WriteLine, need no place in the expected lists.
            if (!Files().IsValid(Procs()[r.TargetNr].FileNr) || Files()[Procs()[r.TargetNr].FileNr].IsBinary)
                continue;
            found.push_back({r.Kind, NameOf(r.TargetNr)});
        }
        return found;
    }

    // The procedures a procedure's references call, in their order.
    static std::vector<int32_t> CallTargetsIn(const std::string& caller) {
        // Gives numbers instead of names, so that overloads of one name can be told apart. In
        // contrast to CallsIn it does not report an unknown caller and does not leave out targets
        // in binary files.
        const int32_t callerNr = ProcNamed(caller);
        std::vector<int32_t> found;
        // A procedure called twice appears twice, since each reference adds its own entry.
        for (int32_t x = 1; x <= XRefs().Count(); ++x) {
            const XRefRecord& r = XRefs()[x];
            if (r.ProcNr == callerNr && r.TargetKind == 5 && Procs().IsValid(r.TargetNr))
                found.push_back(r.TargetNr);
        }
        return found;
    }

    // The kinds of the references to the variables of that name inside the procedure.
    static std::vector<std::pair<int32_t, int32_t>> VariableRefsIn(const std::string& caller,
                                                                   const std::u16string& name) {
        // The pairs hold the reference's kind and its extra number. The API handle test needs
        // both: the extra number carries the handle's type there.
        const int32_t callerNr = ProcNamed(caller);
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int32_t x = 1; x <= XRefs().Count(); ++x) {
            const XRefRecord& r = XRefs()[x];
            // The target number must be checked before it is used as an index. The name is
            // compared exactly, including its case, so a test has to spell the variable as it is
            // declared.
            if (r.ProcNr == callerNr && r.TargetKind == 2 && LocalIdents().IsValid(r.TargetNr) &&
                LocalIdents()[r.TargetNr].Name == name)
                found.emplace_back(r.Kind, r.ExtraNr);
        }
        return found;
    }

    // The lines of the problems of a rule in the procedure.
    static std::vector<int32_t> ProblemLines(int32_t rule, const std::string& procedure) {
        // The results are offsets from the first line of the procedure, which has offset 0. In
        // "Sub Run()", "Dim x As Long", "Answer" the statement therefore gives 2, however many
        // header lines stand before the procedure.
        std::vector<int32_t> lines;
        const Problems& problems = Problems::Current();
        const int32_t procNr = ProcNamed(procedure);
        // Problem records are numbered from 1 as well. Rule and procedure both have to match, so
        // problems of other rules in the same procedure do not disturb the result.
        for (int32_t i = 1; i <= problems.CountStored(); ++i)
            if (problems.Record(i).Kind == rule && problems.Record(i).ProcNr == procNr)
                lines.push_back(problems.Record(i).LineNr - Procs()[procNr].FirstLine);
        return lines;
    }

    // Counts calling procedures, not calls: the String overload of Rating.Rate is called twice
    // from Main.Main and still gives 1. The list that GetCallers fills is needed for the call but
    // not used further.
    static int32_t CallerCount(int32_t procNr) {
        std::vector<int32_t> callers;
        return ProcModule::GetCallers(procNr, callers);
    }

    // The procedure of that name with that many parameters.
    static int32_t ProcWithParams(const std::string& name, int32_t params) {
        // Tells apart overloads that differ in their number of parameters. Of two with the same
        // number the one with the lower procedure number is returned, so overloads such as
        // Rate(Integer, Integer) and Rate(String, Integer) need another way.
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].ParamCount == params && Files().IsValid(Procs()[p].FileNr) &&
                !Files()[Procs()[p].FileNr].IsBinary && NameOf(p) == name)
                return p;
        // As in ProcNamed, zero stands for no match, which here also covers a name that exists
        // only with other parameter counts.
        return 0;
    }

    ScriptedPrompts prompts;
    // Passed to StartAnalysis by Analyze, so that the analysis runs without a user to answer it.
    UnattendedAnalysisHost host;
    // The directory of the latest call to Analyze. TearDown removes it with everything in it.
    fs::path dir_;
    // GoogleTest builds a new fixture object for each test, so the count starts at zero again and
    // numbers the analyses within one test.
    int runs_ = 0;
};

// The variable is declared as Shape, so the call is recorded against Shape.Area and, as
// candidates, against each override in the derived classes.
TEST_F(Phase2CallsTest, VirtualCallsRecordTheOverridesAndMyBaseOnlyTheCall) {
    Analyze(true, {{"Shapes.vb",
                    {"Module Main",
                     "    Sub Run()",
                     "        Dim s As Shape = New Square()",
                     "        Dim a As Double",
                     "        a = s.Area()",
                     "    End Sub",
                     "End Module",
                     "Class Shape",
                     "    Public Overridable Function Area() As Double",
                     "        Return 0",
                     "    End Function",
                     "End Class",
                     "Class Square",
                     "    Inherits Shape",
                     "    Public Overrides Function Area() As Double",
                     "        Return MyBase.Area() + 1",
                     "    End Function",
                     "End Class",
                     "Class Circle",
                     "    Inherits Shape",
                     "    Public Overrides Function Area() As Double",
                     "        Return 3",
                     "    End Function",
                     "End Class"}}});
    // Circle.Area is listed although no Circle is created anywhere: the candidates follow from the
    // class declarations, not from the objects the procedure makes.
    EXPECT_EQ(CallsIn("Main.Run"),
              (std::vector<CallRef>{{15, "Shape.Area"}, {18, "Square.Area"}, {18, "Circle.Area"}}));
    // MyBase names the base class's version for certain, so there is one plain call and no entry
    // of kind 18, not even for the overrides of the same function.
    EXPECT_EQ(CallsIn("Square.Area"), (std::vector<CallRef>{{15, "Shape.Area"}}));
}

TEST_F(Phase2CallsTest, MembersOfAnObjectAreLateBoundCandidates) {
    // Class1 and Class2 share DoIt, Item and Name, while Only exists in Class1 alone. That
    // difference decides whether a chain through Object stays open or settles on one class.
    const Files_ files = {
        {"Main.bas",
         {"Option Explicit", "Sub Main()", "    Dim o As Object", "    o.DoIt", "    o.Item.Name = 1",
          "    o.Only.Name = 2", "End Sub"}},
        {"Class1.cls",
         {"Option Explicit", "Public Sub DoIt()", "End Sub", "Public Function Item() As Class1",
          "End Function", "Public Function Only() As Class1", "End Function",
          "Public Property Let Name(ByVal v As Long)", "End Property"}},
        {"Class2.cls",
         {"Option Explicit", "Public Sub DoIt()", "End Sub", "Private Sub Hidden()", "End Sub",
          "Public Function Item() As Class2", "End Function", "Public Property Let Name(ByVal v As Long)",
          "End Property", "Public Property Get Name() As Long", "End Property"}}};
    // The third argument is left at its default, so this is a single classic project whose files
    // are ordered Class1, Class2, Main.
    Analyze(false, files);
    // Two classes answer Item: the chain goes on late-bound, where only the Let procedures fit
    // an assignment; one class answers Only, whose Name is then called directly.
    EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{16, "Class1.DoIt"},
                                                          {16, "Class2.DoIt"},
                                                          {16, "Class1.Item"},
                                                          {16, "Class2.Item"},
                                                          {16, "Class1.Name"},
                                                          {16, "Class2.Name"},
                                                          {16, "Class1.Only"},
                                                          {15, "Class1.Name"}}));
    // Item and Only are functions, but the chain that goes on to Name uses what they return, so no
    // value counts as discarded.
    EXPECT_TRUE(ProblemLines(Rules::ReturnValueDiscarded, "Main.Main").empty());

    // The option is set before the second run of the same files, because the references are
    // recorded while the analysis runs.
    OptionsModule::Options().IgnoreLateBound = true;
    Analyze(false, files);
    // Even the plain call of Class1.Name is gone: it was known only through the late-bound Only,
    // and with that candidate ignored nothing tells which class the chain has reached.
    EXPECT_TRUE(CallsIn("Main.Main").empty());
}

// The Declare gives the function a name of its own, so it is the Alias CreateIcon in user32 that
// makes it known as a source of handles.
TEST_F(Phase2CallsTest, AHandleReturnedByAnAPIFunctionIsWrittenUnlessAPropertyTakesIt) {
    // The API-handle table knows user32's CreateIcon: it returns a handle of type 7.
    Analyze(
        false,
        {{"Main.bas",
          {"Option Explicit",
           "Private Declare Function ApiReturningHandle Lib \"user32\" Alias \"CreateIcon\" () As Long",
           "Sub Main()", "    Dim h As Long", "    Dim c As New Class1", "    h = ApiReturningHandle()",
           "    c.Handle = ApiReturningHandle()", "    c.Handle = h", "End Sub"}},
         {"Class1.cls", {"Option Explicit", "Public Property Let Handle(ByVal v As Long)", "End Property"}}});
    // "h = ApiReturningHandle()" gives the first pair, kind 30 with the handle's type 7 as extra
    // number. "c.Handle = ApiReturningHandle()" does not touch h and adds nothing. "c.Handle = h"
    // reads h and gives the second pair, with no handle type.
    EXPECT_EQ(VariableRefsIn("Main.Main", u"h"), (std::vector<std::pair<int32_t, int32_t>>{{30, 7}, {2, 0}}));
}

// One statement placed in a procedure Run, together with whether the analysis should report a
// discarded return value for it.
struct DiscardCase {
    // Selects between the classic and the VB.NET frame around the statement, as the two languages
    // write a call without arguments differently: "Answer" and "Answer()".
    bool net;
    std::string statement;
    // False covers two situations: the value is used or there is none, as with the Sub Show, or
    // the function is exempt, as a MsgBox with a plain message is.
    bool reported;
};

TEST_F(Phase2CallsTest, AFunctionCalledAsAStatementDiscardsItsValue) {
    // The MsgBox rows mark the border of its exemption: Buttons omitted or a constant 0 is not
    // reported, whatever the title is. The constant expression 4 Or 32 is reported, and so is the
    // variable x, whose value the call does not show.
    const std::vector<DiscardCase> cases = {
        {false, "Answer", true},
        {false, "Call Answer", true},
        {false, "x = Answer", false},
        {false, "Answer2 x", true},
        {false, "x = Answer2(x)", false},
        {false, "MsgBox \"Saved\"", false},
        {false, "MsgBox \"Saved\", , \"App\"", false},
        {false, "MsgBox \"Saved\", 0", false},
        {false, "MsgBox \"Save?\", 4 Or 32", true},
        {false, "MsgBox \"Save?\", x", true},
        {false, "Show", false},
        {true, "Answer()", true},
        {true, "x = Answer()", false},
        {true, "Show()", false},
    };
    // Each case is a full analysis of its own, since the tables are read straight after it. The
    // trace adds the statement to a failure message, as the assertions are shared by all the
    // cases.
    for (const DiscardCase& c : cases) {
        SCOPED_TRACE(c.statement);
        // Both frames put the statement on the third line of Run, after the Sub line and the
        // declaration of x. The expectation below depends on this, so a line added before the
        // statement in either frame would shift it.
        std::vector<std::string> lines;
        if (c.net)
            lines = {"Module Main",
                     "    Sub Run()",
                     "        Dim x As Long",
                     "        " + c.statement,
                     "    End Sub",
                     "    Function Answer() As Long",
                     "        Return 1",
                     "    End Function",
                     "    Sub Show()",
                     "    End Sub",
                     "End Module"};
        else
            lines = {"Option Explicit",    "Sub Run()",    "    Dim x As Long",
                     "    " + c.statement, "End Sub",      "Function Answer() As Long",
                     "    Answer = 1",     "End Function", "Function Answer2(ByVal v As Long) As Long",
                     "End Function",       "Sub Show()",   "End Sub",
                     "Sub Main()",         "    Run",      "End Sub"};
        // A project of the run-time library's name stands in for it: its MsgBox is the one the
        // exemption knows.
        if (c.net)
            Analyze(true, {{"Main.vb", lines}});
        else
            Analyze(false,
                    {{"Main.bas", lines},
                     {"Interaction.bas",
                      {"Option Explicit",
                       "Function MsgBox(Prompt, Optional Buttons As Long = 0, Optional Title) As Long",
                       "End Function"}}},
                    "VBA");
        // The 2 is the offset of the statement within Run. The comparison of the whole list also
        // catches a second report for the same statement.
        EXPECT_EQ(ProblemLines(Rules::ReturnValueDiscarded, "Main.Run"),
                  c.reported ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        // For a plain assignment of Answer the flag on the function's own record is checked too,
        // so the value is seen as used from both sides: no problem at the call and a mark at the
        // function.
        if (c.statement == "x = Answer" || c.statement == "x = Answer()") {
            EXPECT_TRUE(Procs()[ProcNamed("Main.Answer")].ReturnValueUsed);
        }
    }
}

// An event has a procedure record of its own, so Button.Click and Button.Pressed can be targets of
// references like any procedure, and the record of an event lists the procedures that handle it.
TEST_F(Phase2CallsTest, HandlesAndAddHandlerLinkTheHandlersToTheirEvents) {
    Analyze(true, {{"Events.vb",
                    {"Class Button",
                     "    Public Event Click(ByVal sender As Object, ByVal e As EventArgs)",
                     "    Public Event Pressed(ByVal sender As Object, ByVal e As EventArgs)",
                     "End Class",
                     "Class Window",
                     "    Private WithEvents Button1 As Button",
                     "    Private WithEvents Button2 As Button",
                     "    Private Sub Clicked(ByVal sender As Object, ByVal e As EventArgs) _",
                     "            Handles Button1.Click, Button2.Click",
                     "    End Sub",
                     "    Public ReadOnly Property Source As Button",
                     "        Get",
                     "            Return Button2",
                     "        End Get",
                     "    End Property",
                     "    Public Sub Wire()",
                     "        AddHandler Button1.Pressed, AddressOf OnPressed",
                     "        Dim handler As EventHandler = AddressOf OnPressed",
                     "        AddHandler Me.Source.Pressed, handler",
                     "    End Sub",
                     "    Private Sub OnPressed(ByVal sender As Object, ByVal e As EventArgs)",
                     "    End Sub",
                     "End Class"}}});
    // The clause names the event of two buttons of the same class, and each mention leaves a
    // reference of its own. The two entries are equal because the target is the event of the
    // class, not the variable it is reached through.
    EXPECT_EQ(CallsIn("Window.Clicked"), (std::vector<CallRef>{{21, "Button.Click"}, {21, "Button.Click"}}));
    // The property that gives the object whose event is handled is called, not handed the event.
    EXPECT_EQ(CallsIn("Window.Wire"), (std::vector<CallRef>{{22, "Button.Pressed"},
                                                            {23, "Window.OnPressed"},
                                                            {24, "Window.OnPressed"},
                                                            {15, "Window.Source"}}));
    // OnPressed is used in two ways, and both leave their mark: AddHandler makes it an event
    // handler, and AddressOf marks its address as taken. It is not called directly in the source.
    const ProcRecord& handler = Procs()[ProcNamed("Window.OnPressed")];
    EXPECT_TRUE(handler.IsEventHandler);
    EXPECT_TRUE(handler.IsAddressTaken);
    // Source stands in an AddHandler statement as well, but just to deliver the object. This
    // guards against marking each name before the event as a handler.
    EXPECT_FALSE(Procs()[ProcNamed("Window.Source")].IsEventHandler);
    // Raising the event runs its handlers, so the link leads from Button.Pressed to
    // Window.OnPressed through Callees. The list holds the handler once.
    const std::vector<int32_t> callers = Procs()[ProcNamed("Button.Pressed")].Callees;
    EXPECT_EQ(callers, std::vector<int32_t>{ProcNamed("Window.OnPressed")});
}

// Overloads with the same number of parameters: the argument types choose, for a call through
// an object variable as for an unqualified one.
TEST_F(Phase2CallsTest, TheArgumentTypesChooseAmongOverloadsOfOneParameterCount) {
    // The two versions of Rate differ in their first parameter, and those of Show in their sole
    // one, so the number of arguments cannot decide in any of the calls.
    Analyze(true, {{"Rating.vb",
                    {"Public Class Rating",
                     "    Public Function Rate(ByVal number As Integer, ByVal value As Integer) As Boolean",
                     "        Return True",
                     "    End Function",
                     "    Public Function Rate(ByVal name As String, ByVal value As Integer) As Boolean",
                     "        Return False",
                     "    End Function",
                     "End Class",
                     "Module Main",
                     "    Dim rating As Rating",
                     "    Dim imageName As String",
                     "    Dim vote As Integer",
                     "    Sub Main()",
                     "        rating = New Rating()",
                     "        Dim ok As Boolean = rating.Rate(imageName, vote)",
                     "        rating.Rate(1, 2)",
                     "        Show(\"a\")",
                     "        rating.Rate(\"image \" & vote, vote)",
                     "        Show(\"Votes: \" & vote)",
                     "    End Sub",
                     "    Sub Show(ByVal text As String)",
                     "    End Sub",
                     "    Sub Show(ByVal number As Double)",
                     "    End Sub",
                     "End Module"}}});
    // Procedures are numbered in the order of their declarations, so the name alone finds the
    // version that takes an Integer first.
    const int32_t byNumber = ProcNamed("Rating.Rate");
    ASSERT_NE(byNumber, 0);
    // The overload declared next has the next number. The assertion that follows stops the test if
    // that no longer holds, before the counts are read from a wrong record.
    const int32_t byName = byNumber + 1;
    ASSERT_EQ(NameOf(byName), "Rating.Rate");
    // Both versions are called from Main.Main alone, which makes one caller each, although the
    // String version is called twice. The number of calls is checked separately below.
    EXPECT_EQ(CallerCount(byNumber), 1);
    EXPECT_EQ(CallerCount(byName), 1);
    // A concatenation is a String, whatever its operands: "image " & vote is a name, not a number.
    const auto callsOf = [](int32_t procNr) {
        // Goes through the references of all procedures, not just those of one caller. Each
        // comparison yields a bool that is added as 0 or 1.
        int32_t calls = 0;
        for (int32_t x = 1; x <= XRefs().Count(); ++x)
            calls += XRefs()[x].TargetKind == 5 && XRefs()[x].TargetNr == procNr;
        return calls;
    };
    // This one call is Rate(1, 2). The other two pass the String imageName and the concatenation
    // "image " & vote as first argument.
    EXPECT_EQ(callsOf(byNumber), 1);
    EXPECT_EQ(callsOf(byName), 2);
    // The names show that the five calls are found in source order. Which overload each one takes
    // cannot be seen here, as the overloads share a name.
    EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{15, "Rating.Rate"},
                                                          {15, "Rating.Rate"},
                                                          {15, "Main.Show"},
                                                          {15, "Rating.Rate"},
                                                          {15, "Main.Show"}}));
    // The first Show takes a String, and it gets both calls: the literal "a" and the concatenation
    // with vote, even though vote is an Integer.
    EXPECT_EQ(callsOf(ProcNamed("Main.Show")), 2);
}

// An argument that is a parameter or local chooses by its declared type, as the walk finds the
// name at the call's line (of two locals of one name in the branches of an If, the first call
// sees the first only); a field's name goes on to the module's scope.
TEST_F(Phase2CallsTest, AParameterOrLocalPassedChoosesByItsDeclaredType) {
    // The two overloads of Show take a String and a Double, so the number of the chosen one
    // reveals which type was found for the name passed. The two locals called item have different
    // types to show which declaration each call has seen.
    Analyze(true, {{"Shown.vb",
                    {"Module Main",
                     "    Dim count As String",
                     "    Sub Main(ByVal caption As String, ByVal size As Double)",
                     "        Show(caption)",
                     "        Show(size)",
                     "        Show(count)",
                     "        If caption = \"\" Then",
                     "            Dim item As String = caption",
                     "            Show(item)",
                     "        Else",
                     "            Dim item As Double = size",
                     "            Show(item)",
                     "        End If",
                     "        Dim total As Double = size",
                     "        Show(total)",
                     "    End Sub",
                     "    Sub Show(ByVal text As String)",
                     "    End Sub",
                     "    Sub Show(ByVal number As Double)",
                     "    End Sub",
                     "End Module"}}});
    // The String version is declared first and is therefore the one found by name.
    const int32_t byText = ProcNamed("Main.Show");
    ASSERT_NE(byText, 0);
    // Relies on the Double version being declared directly after it, which the next assertion
    // confirms by name.
    const int32_t byNumber = byText + 1;
    ASSERT_EQ(NameOf(byNumber), "Main.Show");
    // In the calls' order: caption, size, the field count, the first item, the second item, total.
    EXPECT_EQ(CallTargetsIn("Main.Main"),
              (std::vector<int32_t>{byText, byNumber, byText, byText, byNumber, byNumber}));
}

// An array written in the call, with New or as a bare literal, is one argument however many
// elements its braces hold, and one made with New is an array of its element type: the argument
// after it chooses between Show's overloads, and Put takes the array, not one shelf.
TEST_F(Phase2CallsTest, AnArrayWrittenInTheCallIsOneArgumentOfItsArrayType) {
    // Both versions of Show take an Array first, so the second argument alone decides. If the
    // elements in the braces were counted as arguments, {6, 7, 8} and "b" would make four and fit
    // neither version.
    Analyze(true, {{"Arrays.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Show(New Integer() {1, 2}, \"a\")",
                     "        Show(New Integer() {3, 4}, 5.5)",
                     "        Show({6, 7, 8}, \"b\")",
                     "        Show(New Integer(,) {{1, 2}, {3, 4}}, 9.5)",
                     "        Put(New Shelf() {Nothing, Nothing})",
                     "        Put(New Shelf(1) {})",
                     "        Put(New Object() {\"a\", 1})",
                     "    End Sub",
                     "    Sub Show(ByVal values As Array, ByVal text As String)",
                     "    End Sub",
                     "    Sub Show(ByVal values As Array, ByVal number As Double)",
                     "    End Sub",
                     "    Sub Put(ByVal shelves As Shelf())",
                     "    End Sub",
                     "    Sub Put(ByVal one As Shelf)",
                     "    End Sub",
                     "    Sub Put(ByVal items As Object())",
                     "    End Sub",
                     "End Module",
                     "Public Class Shelf",
                     "End Class"}}});
    const int32_t byText = ProcNamed("Main.Show");
    ASSERT_NE(byText, 0);
    // The five procedures after Main are numbered in a row: Show with a String, Show with a
    // Double, Put with Shelf(), Put with a single Shelf, and Put with Object(). The offset 3, the
    // single Shelf, has no name here because no call should reach it.
    const int32_t byNumber = byText + 1, shelves = byText + 2, items = byText + 4;
    // Checking the last of the five is enough to notice a procedure added or removed among them
    // unless its neighbour bears the same name.
    ASSERT_EQ(NameOf(items), "Main.Put");
    // The calls of Put show both ways to write an array, with the elements in braces and with a
    // bound before empty braces. The Object array goes to its own version although its elements
    // are a String and an Integer.
    EXPECT_EQ(CallTargetsIn("Main.Main"),
              (std::vector<int32_t>{byText, byNumber, byText, byNumber, shelves, shelves, items}));
}

// A statement that opens with a parenthesis after a keyword or a declared name (an accessor's
// Set, a function's declaration) calls no default member of the class the statement before it
// ended with: the Bag's Item is never called.
TEST_F(Phase2CallsTest, AStatementTakesNoDefaultMemberFromTheOneBefore) {
    // "Return _bag" ends with a value of class Bag, and so does "As Bag". The lines after them
    // hold parentheses that could be taken for an index on that value: "Set(ByVal value As Bag)"
    // and "Named(ByVal name As String)".
    Analyze(true, {{"Bag.vb",
                    {"Public Class Bag",
                     "    Default Public ReadOnly Property Item(ByVal index As Integer) As String",
                     "        Get",
                     "            Return \"\"",
                     "        End Get",
                     "    End Property",
                     "End Class",
                     "Public Class Holder",
                     "    Private _bag As Bag",
                     "    Public Property Contents() As Bag",
                     "        Get",
                     "            Return _bag",
                     "        End Get",
                     "        Set(ByVal value As Bag)",
                     "            _bag = value",
                     "        End Set",
                     "    End Property",
                     "    Public Function Last() As Bag",
                     "        Return _bag",
                     "    End Function",
                     "    Public Function Named(ByVal name As String) As Boolean",
                     "        Return False",
                     "    End Function",
                     "End Class"}}});
    // No statement in the source indexes a Bag, so any caller would come from a parenthesis joined
    // to the wrong statement.
    EXPECT_EQ(CallerCount(ProcNamed("Bag.Item")), 0);
}

// An array made with New, its bounds or its elements in braces after the class's name, runs no
// constructor of the class; an object made, with New or As New, runs the one its arguments
// choose.
TEST_F(Phase2CallsTest, AnArrayMadeWithNewRunsNoConstructor) {
    // Arrays and objects alternate here: a, b and e are arrays, the last one an array of arrays,
    // while c and d are objects made in the two ways a declaration allows.
    Analyze(true, {{"Shelves.vb",
                    {"Public Class Shelf", "    Public Sub New()", "    End Sub",
                     "    Public Sub New(ByVal size As Integer)", "    End Sub", "End Class", "Module Main",
                     "    Sub Main()", "        Dim a() As Shelf = New Shelf() {Nothing}",
                     "        Dim b() As Shelf = New Shelf(2) {}", "        Dim c As Shelf = New Shelf(3)",
                     "        Dim d As New Shelf()", "        Dim e()() As Shelf = New Shelf(1)() {}",
                     "    End Sub", "End Module"}}});
    // Finds the constructor without parameters, as it is declared first. The one with a size has
    // the next number.
    const int32_t plain = ProcNamed("Shelf.New");
    ASSERT_NE(plain, 0);
    // "New Shelf(3)" gives the constructor with a size and "As New Shelf()" the plain one. The
    // three arrays add nothing, even where a bound such as (2) looks like that constructor's
    // argument.
    EXPECT_EQ(CallTargetsIn("Main.Main"), (std::vector<int32_t>{plain + 1, plain}));
}

// Extension methods declared in other modules: in the project's root namespace, and in a
// namespace the calling file imports.
TEST_F(Phase2CallsTest, ExtensionMethodsOfOtherModulesAreFoundThroughNamespacesAndImports) {
    // Grown lies in App.Tools, since the project's root namespace App comes before "Namespace
    // Tools", and Main.vb imports it by that full name. Halved lies in App itself and needs no
    // import.
    Analyze(
        true,
        {{"Extensions.vb",
          {"Imports System.Runtime.CompilerServices", "Namespace Tools", "    Public Module ShapeExtensions",
           "        <Extension()>", "        Public Function Grown(ByVal s As Square) As Double",
           "            Return s.Side + 1", "        End Function", "        <Extension()>",
           "        Public Function Shrunk(ByVal s As Square) As Double", "            Return s.Side - 1",
           "        End Function", "    End Module", "End Namespace", "Public Module RootExtensions",
           "    <Extension()>", "    Public Function Halved(ByVal s As Square) As Double",
           "        Return s.Side / 2", "    End Function", "End Module"}},
         {"Main.vb",
          {"Imports App.Tools", "Public Class Square", "    Public Side As Double", "End Class",
           "Module Main", "    Sub Main()", "        Dim q As New Square()",
           "        Console.WriteLine(q.Grown() + q.Halved())", "    End Sub", "End Module"}}});
    // The extension methods are recorded under the modules that declare them, not under Square,
    // the type of the receiver.
    EXPECT_EQ(CallsIn("Main.Main"),
              (std::vector<CallRef>{{15, "ShapeExtensions.Grown"}, {15, "RootExtensions.Halved"}}));
    // Shrunk stands in the same imported module and fits a Square too, so this shows that
    // importing a namespace does not in itself count as calling its methods.
    EXPECT_EQ(CallerCount(ProcNamed("ShapeExtensions.Shrunk")), 0);
}

// The type of "As New Box(Of String)()" is Box: generic arguments and constructor arguments
// both belong to the declaration.
TEST_F(Phase2CallsTest, AVariableCreatedAsANewGenericClassCallsItsMembers) {
    // The declaration holds two parentheses after the class's name. Both have to be passed over
    // before the type of b is settled as Box, or b.Put would have no class to be looked up in.
    Analyze(true, {{"Boxes.vb",
                    {"Public Class Box(Of T)", "    Public Sub Put(ByVal item As T)", "    End Sub",
                     "    Public Sub Empty()", "    End Sub", "End Class", "Module Main", "    Sub Main()",
                     "        Dim b As New Box(Of String)()", "        b.Put(\"x\")", "    End Sub",
                     "End Module"}}});
    // Put has one caller, and Empty, which is not called, has none. Together they show that the
    // member is matched by its name and not merely by the class.
    EXPECT_EQ(CallerCount(ProcNamed("Box.Put")), 1);
    EXPECT_EQ(CallerCount(ProcNamed("Box.Empty")), 0);
}

// An assignment after the argument list of a default property writes it: the Set accessor is
// called, a read calls the Get accessor.
TEST_F(Phase2CallsTest, AnIndexedAssignmentToADefaultPropertyCallsItsSetter) {
    // Fill writes through the default property and Show reads through it, each in a procedure of
    // its own, so the caller of either accessor can be counted separately.
    Analyze(true, {{"Table.vb",
                    {"Public Class Table",
                     "    Private cells As New Dictionary(Of String, Integer)",
                     "    Default Public Property Item(ByVal key As String) As Integer",
                     "        Get",
                     "            Return cells(key)",
                     "        End Get",
                     "        Set(ByVal value As Integer)",
                     "            cells(key) = value",
                     "        End Set",
                     "    End Property",
                     "End Class",
                     "Module Main",
                     "    Sub Fill()",
                     "        Dim t As New Table()",
                     "        t(\"a\") = 1",
                     "    End Sub",
                     "    Sub Show()",
                     "        Dim t As New Table()",
                     "        Console.WriteLine(t(\"a\"))",
                     "    End Sub",
                     "End Module"}}});
    // Get and Set are separate procedure records with the same name, Table.Item, so ProcNamed
    // would find just the first of them. The property kind tells them apart.
    auto accessor = [](PropertyKind kind) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].PropertyKind == kind && NameOf(p) == "Table.Item") return p;
        return 0;
    };
    // Both must exist before their callers are counted, otherwise a zero would be used as a
    // procedure number.
    const int32_t getter = accessor(PropertyKind::Get), setter = accessor(PropertyKind::Set);
    ASSERT_NE(getter, 0);
    ASSERT_NE(setter, 0);
    // One reference and no second one: a write does not also count as a read. The name fits both
    // accessors, so the counts below show which of them was called.
    EXPECT_EQ(CallsIn("Main.Fill"), (std::vector<CallRef>{{15, "Table.Item"}}));
    // The setter's caller is Fill and the getter's is Show. Taking the assignment for a read would
    // give the getter two callers and the setter none.
    EXPECT_EQ(CallerCount(setter), 1);
    EXPECT_EQ(CallerCount(getter), 1);
}

// After the type of "As" or "New" a declaration goes on with values: initializers, further
// declarators, constructor arguments and the collection of a For Each are calls, not type names.
TEST_F(Phase2CallsTest, ValuesAfterATypeNameAreResolvedAsValues) {
    // Each function stands at a different place after a type name: an initializer, the initializer
    // of a second declarator, the arguments of a constructor, and the collection after In.
    // Separate names make a missing place visible.
    Analyze(true, {{"Values.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Dim a As String = MakeA()",
                     "        Dim b As Integer = 1, c As String = MakeC()",
                     "        Dim d As Holder = New Holder(MakeD(), MakeE())",
                     "        For Each s As String In MakeList()",
                     "        Next",
                     "    End Sub",
                     "    Function MakeA() As String",
                     "        Return \"a\"",
                     "    End Function",
                     "    Function MakeC() As String",
                     "        Return \"c\"",
                     "    End Function",
                     "    Function MakeD() As Integer",
                     "        Return 1",
                     "    End Function",
                     "    Function MakeE() As Integer",
                     "        Return 2",
                     "    End Function",
                     "    Function MakeList() As String()",
                     "        Return Nothing",
                     "    End Function",
                     "End Module",
                     "Class Holder",
                     "    Public Sub New(ByVal x As Integer, ByVal y As Integer)",
                     "    End Sub",
                     "End Class"}}});
    // The constructor comes before MakeD and MakeE because its name is met before its arguments,
    // although the arguments are evaluated first at run time.
    EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{15, "Main.MakeA"},
                                                          {15, "Main.MakeC"},
                                                          {15, "Holder.New"},
                                                          {15, "Main.MakeD"},
                                                          {15, "Main.MakeE"},
                                                          {15, "Main.MakeList"}}));
}

// The declarations cover New without parentheses, with one argument, with a choice between two
// constructors, and with an object initializer on a class that has no constructor of its own.
TEST_F(Phase2CallsTest, NewCallsTheConstructorThatFitsTheArguments) {
    Analyze(true, {{"Shapes.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Dim a As New Plain",
                     "        Dim b As Sized = New Sized(1)",
                     "        Dim c = New Pair(1, 2)",
                     "        Dim d = New Derived With {.Tag = 1}",
                     "    End Sub",
                     "End Module",
                     "Class Plain",
                     "    Public Sub New()",
                     "    End Sub",
                     "End Class",
                     "Class Sized",
                     "    Public Sub New(ByVal n As Integer)",
                     "    End Sub",
                     "End Class",
                     "Class Pair",
                     "    Public Sub New(ByVal a As Integer)",
                     "    End Sub",
                     "    Public Sub New(ByVal a As Integer, ByVal b As Integer)",
                     "    End Sub",
                     "End Class",
                     "Class Base",
                     "    Public Tag As Integer",
                     "    Public Sub New()",
                     "    End Sub",
                     "End Class",
                     "Class Derived",
                     "    Inherits Base",
                     "End Class",
                     "Class Unused",
                     "    Public Sub New(ByVal n As Integer)",
                     "    End Sub",
                     "End Class"}}});
    // "New Derived" is recorded as a call of Base.New: Derived declares no constructor, and
    // creating it runs the one of its base class. The braces after With are not taken for
    // arguments.
    EXPECT_EQ(
        CallsIn("Main.Main"),
        (std::vector<CallRef>{{15, "Plain.New"}, {15, "Sized.New"}, {15, "Pair.New"}, {15, "Base.New"}}));
    EXPECT_EQ(CallerCount(ProcNamed("Plain.New")), 1);
    EXPECT_EQ(CallerCount(ProcNamed("Sized.New")), 1);
    // "New Pair(1, 2)" has two arguments and must leave the constructor with one parameter without
    // a caller. The name Pair.New in the list above fits both, so it could not show this.
    EXPECT_EQ(CallerCount(ProcWithParams("Pair.New", 2)), 1);
    EXPECT_EQ(CallerCount(ProcWithParams("Pair.New", 1)), 0);
    // A class that is never created keeps an uncalled constructor, which shows that declaring one
    // is not counted as a call.
    EXPECT_EQ(CallerCount(ProcNamed("Unused.New")), 0);
}

// A generic type's or method's type arguments are no arguments of the call: "Box(Of String)"
// calls the constructor without parameters, "Box(Of Integer)(3)" the one of an Integer.
TEST_F(Phase2CallsTest, TypeArgumentsAreNoArgumentsOfTheCall) {
    // The declaration of b stands in a procedure of its own because callers are counted per
    // procedure: in Main it would merge with that of a, which calls the same constructor.
    Analyze(true, {{"Boxes.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Dim a As New Box(Of String)",
                     "        Dim c As Box(Of Integer) = New Box(Of Integer)(3)",
                     "        Dim d As New Box(Of String)(\"x\", 2)",
                     "        Dim e As Integer = Make(Of String)()",
                     "        Dim f As Integer = Make(Of String)(1, 2)",
                     "    End Sub",
                     "    Sub Other()",
                     "        Dim b = New Box(Of String)()",
                     "    End Sub",
                     "    Function Make(Of T)() As Integer",
                     "        Return 0",
                     "    End Function",
                     "    Function Make(Of T)(ByVal n As Integer) As Integer",
                     "        Return n",
                     "    End Function",
                     "    Function Make(Of T)(ByVal n As Integer, ByVal m As Integer) As Integer",
                     "        Return n + m",
                     "    End Function",
                     "End Module",
                     "Class Box(Of T)",
                     "    Public Sub New()",
                     "    End Sub",
                     "    Public Sub New(ByVal n As Integer)",
                     "    End Sub",
                     "    Public Sub New(ByVal s As String, ByVal n As Integer)",
                     "    End Sub",
                     "End Class"}}});
    // The two callers are Main, through "As New Box(Of String)" without parentheses, and Other,
    // through "New Box(Of String)()" with empty ones. Both mean a call without arguments.
    EXPECT_EQ(CallerCount(ProcWithParams("Box.New", 0)), 2);
    EXPECT_EQ(CallerCount(ProcWithParams("Box.New", 1)), 1);
    // The call with "x" and 2 reaches the version with two parameters. Counting the type argument
    // as well would make three, which no constructor takes.
    EXPECT_EQ(CallerCount(ProcWithParams("Box.New", 2)), 1);
    EXPECT_EQ(CallerCount(ProcWithParams("Main.Make", 0)), 1);
    // This is the overload that "Make(Of String)()" would reach if the type argument were counted
    // as an argument, so it has to stay without a caller.
    EXPECT_EQ(CallerCount(ProcWithParams("Main.Make", 1)), 0);
    EXPECT_EQ(CallerCount(ProcWithParams("Main.Make", 2)), 1);
}

// The parentheses after a class's name belong to its constructor or its type arguments, not to
// the default member of the variable declared before it; the variable's own parentheses call it.
TEST_F(Phase2CallsTest, NewCallsNoDefaultMember) {
    // Bag has both constructors and a default member with an Integer parameter, so "New Bag(3)"
    // would fit either. Box has a default member and no constructor, which leaves "(Of String)"
    // nothing it may call.
    Analyze(true, {{"Bags.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Dim a As New Bag(3)",
                     "        Dim b As Bag = New Bag()",
                     "        Dim c As New Box(Of String)",
                     "    End Sub",
                     "    Sub Other()",
                     "        Dim d As New Bag()",
                     "        Dim s As String = d(1)",
                     "    End Sub",
                     "End Module",
                     "Class Bag",
                     "    Public Sub New()",
                     "    End Sub",
                     "    Public Sub New(ByVal n As Integer)",
                     "    End Sub",
                     "    Default Public ReadOnly Property Item(ByVal i As Integer) As String",
                     "        Get",
                     "            Return \"\"",
                     "        End Get",
                     "    End Property",
                     "End Class",
                     "Class Box(Of T)",
                     "    Default Public ReadOnly Property Item(ByVal i As Integer) As T",
                     "        Get",
                     "            Return Nothing",
                     "        End Get",
                     "    End Property",
                     "End Class"}}});
    // The two entries belong to a and b. The absence of Bag.Item is the point: neither (3) nor the
    // parentheses of the next declarations index the variable before them.
    EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{15, "Bag.New"}, {15, "Bag.New"}}));
    // The counterpart: d(1) follows a variable and not a class name, so here the default member is
    // called.
    EXPECT_EQ(CallsIn("Main.Other"), (std::vector<CallRef>{{15, "Bag.New"}, {15, "Bag.Item"}}));
    // Were "(Of String)" read as an index, Box.Item would have a caller.
    EXPECT_EQ(CallerCount(ProcNamed("Box.Item")), 0);
}

// Types of one name are told apart by the count of their type parameters, which the type
// argument list after the name gives (none without one).
TEST_F(Phase2CallsTest, ATypeNameFindsTheTypeOfItsTypeArgumentCount) {
    // The classes all bear the name Pair, with no, one and two type parameters. Each has one
    // function of a name of its own, which shows through the variable's call which class the
    // declaration has found.
    Analyze(true, {{"Pairs.vb",
                    {"Module Main",
                     "    Sub Main()",
                     "        Dim a As Pair(Of Integer) = Nothing",
                     "        Dim x As Integer = a.First()",
                     "        Dim b As Pair = Nothing",
                     "        Dim y As Integer = b.Count()",
                     "        Dim c As Pair(Of Integer, String) = Nothing",
                     "        Dim z As String = c.Second()",
                     "    End Sub",
                     "End Module",
                     "Class Pair",
                     "    Public Function Count() As Integer",
                     "        Return 0",
                     "    End Function",
                     "End Class",
                     "Class Pair(Of T)",
                     "    Public Function First() As T",
                     "        Return Nothing",
                     "    End Function",
                     "End Class",
                     "Class Pair(Of T, U)",
                     "    Public Function Second() As U",
                     "        Return Nothing",
                     "    End Function",
                     "End Class"}}});
    // NameOf leaves out the type parameters, so the three classes look the same here and First,
    // Count and Second carry the distinction. A declaration that took the wrong class would lack
    // its entry, as the others have no such function.
    EXPECT_EQ(CallsIn("Main.Main"),
              (std::vector<CallRef>{{15, "Pair.First"}, {15, "Pair.Count"}, {15, "Pair.Second"}}));
}

TEST_F(Phase2CallsTest, AnImportedNamespaceLeavesATypeOfAnotherCountToTheNext) {
    // As System.Collections' IList beside System.Collections.Generic's IList(Of T), which every
    // new project imports both: the type of the count written answers, in either order.
    for (const bool plainFirst : {true, false}) {
        // Shows in a failure message which of the two import orders was being analysed.
        SCOPED_TRACE(plainFirst);
        // Both namespaces stand under the root namespace App, so the imports name them with it.
        const std::string plain = "Imports App.Plain", generic = "Imports App.Generic";
        // The two classes called Box differ in their count of type parameters and in their
        // function. The file is the same in both runs apart from the order of its first two lines.
        Analyze(true, {{"Lists.vb",
                        {"Namespace Plain", "    Public Class Box",
                         "        Public Function Count() As Integer", "            Return 0",
                         "        End Function", "    End Class", "End Namespace", "Namespace Generic",
                         "    Public Class Box(Of T)", "        Public Function First() As Integer",
                         "            Return 0", "        End Function", "    End Class", "End Namespace"}},
                       {"Main.vb",
                        {plainFirst ? plain : generic, plainFirst ? generic : plain, "Module Main",
                         "    Sub Main()", "        Dim a As Box(Of Integer) = Nothing",
                         "        Dim x As Integer = a.First()", "        Dim b As Box = Nothing",
                         "        Dim y As Integer = b.Count()", "    End Sub", "End Module"}}});
        // The same result is expected twice. A search that stopped at the first imported Box would
        // find just one of the two functions, and which one would change with the order.
        EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{15, "Box.First"}, {15, "Box.Count"}}));
    }
}

TEST_F(Phase2CallsTest, GlobalNamesFromTheRootOfTheNamespaces) {
    // As the designer declares its controls (Global.System.Windows.Forms.Button), and a
    // statement that starts with Global.
    Analyze(true,
            {{"Parts.vb",
              {"Namespace Parts", "    Public Class Box", "        Public Function Size() As Integer",
               "            Return 0", "        End Function", "    End Class", "    Public Module Tools",
               "        Public Sub Run()", "        End Sub", "    End Module", "End Namespace"}},
             {"Main.vb",
              {"Module Main", "    Private field As Global.App.Parts.Box", "    Sub Main()",
               "        Dim local As Global.App.Parts.Box = Nothing",
               "        Dim x As Integer = local.Size()", "        x = field.Size()",
               "        Global.App.Parts.Tools.Run()", "    End Sub", "End Module"}}});
    // The calls go through the local variable, through the field, and through a statement that
    // begins with Global. The first two yield the same entry, since the declared type is the
    // target and not the variable.
    EXPECT_EQ(CallsIn("Main.Main"),
              (std::vector<CallRef>{{15, "Box.Size"}, {15, "Box.Size"}, {15, "Tools.Run"}}));
}

TEST_F(Phase2CallsTest, FormAndControlAreTheTypesOfThoseNamesInVBNet) {
    // Classic code's generic Form and Control are the framework's classes in VB.NET (here
    // classes of the project), whose members a declared variable calls.
    Analyze(true, {{"Parts.vb",
                    {"Public Class Control", "    Public Sub Focus()", "    End Sub", "End Class",
                     "Public Class Form", "    Inherits Control", "    Public Sub Activate()", "    End Sub",
                     "End Class"}},
                   {"Main.vb",
                    {"Module Main", "    Private owner As Form", "    Function Current() As Control",
                     "        Return Nothing", "    End Function", "    Sub Main()",
                     "        Dim c As Control = Nothing", "        c.Focus()", "        owner.Activate()",
                     "        Current().Focus()", "    End Sub", "End Module"}}});
    // The last two entries come from "Current().Focus()": the function is called first, and its
    // declared return type Control then gives the member its class.
    EXPECT_EQ(
        CallsIn("Main.Main"),
        (std::vector<CallRef>{
            {15, "Control.Focus"}, {15, "Form.Activate"}, {15, "Main.Current"}, {15, "Control.Focus"}}));
}

TEST_F(Phase2CallsTest, OverloadedDefaultMembersTakeTheirCountOfArguments) {
    // As DataRow's Item(String), Item(Integer) and Item(DataColumn, DataRowVersion): the one the
    // class names as its default member takes one count, the parenthesis may hold another.
    Analyze(true, {{"Grid.vb",
                    {"Class Grid",
                     "    Default Public ReadOnly Property Cell(i As Integer) As Integer",
                     "        Get",
                     "            Return 0",
                     "        End Get",
                     "    End Property",
                     "    Default Public ReadOnly Property Cell(name As String) As Integer",
                     "        Get",
                     "            Return 0",
                     "        End Get",
                     "    End Property",
                     "    Default Public ReadOnly Property Cell(i As Integer, j As Integer) As Integer",
                     "        Get",
                     "            Return 0",
                     "        End Get",
                     "    End Property",
                     "End Class",
                     "Module Main",
                     "    Sub One(g As Grid)",
                     "        Dim x As Integer = g(1)",
                     "    End Sub",
                     "    Sub Named(g As Grid)",
                     "        Dim x As Integer = g(\"a\")",
                     "    End Sub",
                     "    Sub Two(g As Grid)",
                     "        Dim x As Integer = g(1, 2)",
                     "    End Sub",
                     "End Module"}}});
    // Each the overload of its arguments, whichever the class names.
    const std::vector<std::string> callers = {"Main.One", "Main.Named", "Main.Two"};
    // Collects one declaration line for each caller, so that the three results are compared
    // together at the end.
    std::vector<int32_t> lines;
    for (const std::string& caller : callers) {
        SCOPED_TRACE(caller);
        const std::vector<int32_t> targets = CallTargetsIn(caller);
        // One call must give exactly one target. Being fatal, the check also protects the access
        // to the first element below when there is none.
        ASSERT_EQ(targets.size(), 1u);
        // The overloads share their name, and two of them their parameter count as well, so the
        // line of the declaration is what identifies each one.
        lines.push_back(Procs()[targets.front()].DeclLine);
    }
    EXPECT_EQ(lines, (std::vector<int32_t>{2, 7, 12}));
}

// One declaration with the references to procedures called Add that it is expected to leave.
struct InitializerCase {
    std::string statement;
    // An empty list means that no Add is called, because there is no initializer or because no
    // overload fits.
    std::vector<CallRef> calls;
};

TEST_F(Phase2CallsTest, CollectionInitializerElementsCallTheAddTheyFit) {
    // In "{1, {"a", 2}}" the element 1 fits Add(Integer), and the nested braces give the two
    // arguments of Add(String, Integer). Two overloads are chosen, and both become entries of kind
    // 17 instead of 15.
    const std::vector<InitializerCase> cases = {
        // One Add for all elements is a plain call; elements that choose different overloads
        // make every chosen one a candidate.
        {"Dim b As New Bag From {1, 2}", {{15, "Bag.Add"}}},
        {"Dim b As New Bag From {{\"a\", 2}}", {{15, "Bag.Add"}}},
        {"Dim b As New Bag From {1, {\"a\", 2}}", {{17, "Bag.Add"}, {17, "Bag.Add"}}},
        {"Dim b = New Bag() From {{\"a\", 2}, 3}", {{17, "Bag.Add"}, {17, "Bag.Add"}}},
        // The Add of a base class beside the class's own overload, an Add extension method; no
        // Add with three parameters.
        {"Dim s As New BigBag From {{1, 2, 3}, 4}", {{17, "Bag.Add"}, {17, "BigBag.Add"}}},
        {"Dim c As New Crate From {\"x\"}", {{15, "Main.Add"}}},
        {"Dim b As New Bag From {{1, 2, 3}}", {}},
        // Without From nothing is added; a Shared or Private Add is no candidate.
        {"Dim b As New Bag", {}},
        {"Dim h As New Hidden From {1}", {}},
    };
    // Each statement in a procedure of its own, all in one analysis.
    std::vector<std::string> lines = {"Imports System.Runtime.CompilerServices", "Module Main"};
    // The index in the procedure's name ties a statement to its case, so Case0 holds the first
    // statement, and the loop after the analysis finds it again by the same number.
    for (size_t i = 0; i < cases.size(); ++i)
        lines.insert(lines.end(), {"    Sub Case" + std::to_string(i) + "()", "        " + cases[i].statement,
                                   "    End Sub"});
    // "End Module" comes in the middle of this list: the extension method Add has to stand inside
    // Main, after the generated procedures, and the classes follow outside it.
    lines.insert(lines.end(),
                 {"    <Extension()>",
                  "    Public Sub Add(ByVal c As Crate, ByVal item As String)",
                  "    End Sub",
                  "End Module",
                  "Class Bag",
                  "    Public Sub Add(ByVal x As Integer)",
                  "    End Sub",
                  "    Public Sub Add(ByVal k As String, ByVal v As Integer)",
                  "    End Sub",
                  "End Class",
                  "Class BigBag",
                  "    Inherits Bag",
                  "    Public Overloads Sub Add(ByVal a As Integer, ByVal b As Integer, ByVal c As Integer)",
                  "    End Sub",
                  "End Class",
                  "Class Crate",
                  "End Class",
                  "Class Hidden",
                  "    Public Shared Sub Add(ByVal x As Integer)",
                  "    End Sub",
                  "    Private Sub Add(ByVal x As Integer, ByVal y As Integer)",
                  "    End Sub",
                  "End Class"});
    // Since each case has a procedure of its own, a single analysis serves them all, in contrast
    // to the tests that analyse once per case.
    Analyze(true, {{"Bags.vb", lines}});
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].statement);
        std::vector<CallRef> adds;
        // Keeps the references to procedures called Add and drops others that the declaration may
        // leave. The dot in the suffix prevents a match with a longer name that merely ends in
        // Add.
        for (const CallRef& call : CallsIn("Main.Case" + std::to_string(i)))
            if (call.target.ends_with(".Add")) adds.push_back(call);
        // The order counts as well. For BigBag the Add inherited from Bag is listed before the
        // class's own, although the element that chooses the inherited one comes second.
        EXPECT_EQ(adds, cases[i].calls);
    }
}

// One statement that asks for an object by name, with the reference to the class and the problems
// that it should leave.
struct CreateCase {
    std::string statement;
    int32_t classRefKind;  // 0: no reference to the class
    // The texts of the CreateObjectFound problems in the procedure: the name when it is known, an
    // empty text when it is not, and an empty list when nothing is reported.
    std::vector<std::string> problemTexts;
};

TEST_F(Phase2CallsTest, CreateObjectWithAConstantNameInstantiatesTheClass) {
    // Literal and constant names are resolved alike, whereas the variable gives no class and a
    // problem with an empty text. A second argument of CreateObject leaves the reference and
    // removes the problem. GetObject is not reported here, and its reference has kind 29 without a
    // path and kind 8 with one.
    const std::vector<CreateCase> cases = {
        {"Set o = CreateObject(\"Server.Worker\")", 8, {"Server.Worker"}},
        {"Set o = CreateObject(kWorker)", 8, {"Server.Worker"}},
        {"Set o = CreateObject(\"Server.Worker\", \"host\")", 8, {}},
        {"Set o = CreateObject(name)", 0, {""}},
        {"Set o = CreateObject(\"Server.Missing\")", 0, {"Server.Missing"}},
        {"Set o = GetObject(, \"Server.Worker\")", 29, {}},
        {"Set o = GetObject(\"C:\\a.wrk\", \"Server.Worker\")", 8, {}},
    };
    // Each case is analysed anew, as an exposed class Worker in a library project named Server.
    // That makes "Server.Worker" the name under which the class can be created, while
    // "Server.Missing" names the project but none of its classes.
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.statement);
        Analyze(false,
                {{"Main.bas",
                  {"Option Explicit", "Private Const kWorker = \"Server.Worker\"", "Sub Run()",
                   "    Dim o As Object", "    Dim name As String", "    " + c.statement, "End Sub"}},
                 {"Worker.cls", {"Option Explicit", "Public Sub DoIt()", "End Sub"}}},
                "Server", true);
        // The same number filters both the references and the problems below, so findings in other
        // procedures play no part.
        const int32_t runNr = ProcNamed("Main.Run");
        std::vector<int32_t> kinds;
        for (int32_t x = 1; x <= XRefs().Count(); ++x) {
            const XRefRecord& r = XRefs()[x];
            // A target of kind 6 is a number of the module table, which has to be checked as valid
            // before the name is read. Comparing that name limits the result to the class asked
            // for.
            if (r.ProcNr == runNr && r.TargetKind == 6 && LogModules().IsValid(r.TargetNr) &&
                LogModules()[r.TargetNr].Name == u"Worker")
                kinds.push_back(r.Kind);
        }
        // The whole list is compared, so a second reference to the class in the same procedure
        // would fail the test too. The value 0 stands for an empty list and is not itself a kind.
        EXPECT_EQ(kinds, c.classRefKind == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.classRefKind});
        std::vector<std::string> texts;
        const Problems& problems = Problems::Current();
        for (int32_t i = 1; i <= problems.CountStored(); ++i)
            if (problems.Record(i).Kind == Rules::CreateObjectFound && problems.Record(i).ProcNr == runNr)
                texts.push_back(ToUtf8(problems.Record(i).Text));
        // An empty list and a list with one empty text are different results: the first means no
        // problem, the second a problem whose class name is not known.
        EXPECT_EQ(texts, c.problemTexts);
    }
}

// Lambdas get the scope of their parameters: the members called through them are calls of the
// procedure around them, a single-line lambda's scope ends with its statement, and the End Sub or
// End Function of a multi-line lambda, like its Return, ends the lambda, not the procedure.
TEST_F(Phase2CallsTest, LambdaParametersResolveInsideTheirLambdas) {
    // Both forms of lambda are assigned to locals of Run. After the single-line one,
    // "first.Pack()" follows on the same line behind a colon, and after the multi-line one come
    // further statements of Run. Both places show whether the scope was closed at the right
    // moment.
    Analyze(true,
            {{"Orders.vb",
              {"Public Class Order", "    Public Function IsOpen() As Boolean", "        Return True",
               "    End Function", "    Public Sub Ship()", "    End Sub", "    Public Sub Pack()",
               "    End Sub", "End Class"}},
             {"Main.vb",
              {"Module Main", "    Function Run(ByVal first As Order) As Boolean",
               "        Dim test As Func(Of Order, Boolean) = Function(o As Order) o.IsOpen() : first.Pack()",
               "        Dim act As Action(Of Order) = Sub(q As Order)", "                q.Ship()",
               "                Return", "            End Sub", "        Return test(first) And Done()",
               "    End Function", "    Function Done() As Boolean", "        Return True",
               "    End Function", "End Module"}}});
    // Done is the last entry and stands after the lambda's "End Sub". Had that line ended the
    // procedure, the call would not be recorded under Run.
    EXPECT_EQ(CallsIn("Main.Run"),
              (std::vector<CallRef>{
                  {15, "Order.IsOpen"}, {15, "Order.Pack"}, {15, "Order.Ship"}, {15, "Main.Done"}}));
    // The one reference to each parameter is the member call in its lambda's body: o in
    // "o.IsOpen()" and q in "q.Ship()".
    EXPECT_EQ(VariableRefsIn("Main.Run", u"o").size(), 1u);
    EXPECT_EQ(VariableRefsIn("Main.Run", u"q").size(), 1u);
    // The source of Run contains two Return statements. The one inside the Sub lambda leaves the
    // lambda, so just "Return test(first) And Done()" is counted.
    EXPECT_EQ(Procs()[ProcNamed("Main.Run")].ReturnCount, 1);
}

// "New C With {...}": the members named in the braces are written, also after an array literal's
// braces; a word after the closing brace is no member of C.
TEST_F(Phase2CallsTest, ObjectInitializersWriteTheMembersTheyName) {
    // Y is both a member of Point2 and a local of Main. In "Use(New Point2 With {.Y = 2}, Y)" the
    // first means the member and the second the local, so the test sees where the braces stop
    // having effect.
    Analyze(true, {{"Main.vb",
                    {"Public Class Point2",
                     "    Public X As Integer",
                     "    Public Y As Integer",
                     "    Public Steps As Integer()",
                     "    Public Property Caption() As String",
                     "        Get",
                     "            Return \"\"",
                     "        End Get",
                     "        Set(ByVal value As String)",
                     "        End Set",
                     "    End Property",
                     "End Class",
                     "Module Main",
                     "    Function Use(ByVal p As Point2, ByVal n As Integer) As Integer",
                     "        Return n",
                     "    End Function",
                     "    Sub Main()",
                     "        Dim Y As Integer = 3",
                     "        Dim p = New Point2 With {.Steps = {1, 2}, .X = 1, .Caption = \"a\"}",
                     "        Use(New Point2 With {.Y = 2}, Y)",
                     "    End Sub",
                     "End Module"}}});
    const int32_t mainNr = ProcNamed("Main.Main");
    // Each pair holds a field's name and the kind of the reference, in the order of the table.
    std::vector<std::pair<std::u16string, int32_t>> fields;
    for (int32_t x = 1; x <= XRefs().Count(); ++x) {
        const XRefRecord& r = XRefs()[x];
        // Target kind 1 leads to Idents, where the fields of the class are found, as kind 2 leads
        // to the locals. Caption does not appear here because it is a property and is reached as a
        // procedure.
        if (r.ProcNr == mainNr && r.TargetKind == 1 && Idents().IsValid(r.TargetNr))
            fields.emplace_back(Idents()[r.TargetNr].Name, r.Kind);
    }
    // All three are writes, kind 1. X is found although it follows the inner braces of Steps, and
    // Y stands here once, for the member alone.
    EXPECT_EQ(fields, (std::vector<std::pair<std::u16string, int32_t>>{{u"Steps", 1}, {u"X", 1}, {u"Y", 1}}));
    // The local Y: its declaration writes it, the argument after the braces reads it.
    EXPECT_EQ(VariableRefsIn("Main.Main", u"Y").size(), 2u);
    const std::vector<CallRef> calls = CallsIn("Main.Main");
    // Writing a property calls it, so the initializer leaves a call of Caption. Its presence is
    // all that is checked, because the procedure makes other calls as well, such as the one of
    // Use.
    EXPECT_NE(std::find(calls.begin(), calls.end(), CallRef{15, "Point2.Caption"}), calls.end());
}

// CType, DirectCast and TryCast give their parenthesis the members of the target class, also as
// the object of a With block.
TEST_F(Phase2CallsTest, MembersAfterACastAreThoseOfTheTargetClass) {
    // The parameter o is an Object, so its members would be late-bound without the cast. Each kind
    // of cast calls a different function, which shows separately that all three are understood.
    Analyze(
        true,
        {{"Main.vb",
          {"Public Class Foo",
           "    Public Function A() As Integer",
           "        Return 1",
           "    End Function",
           "    Public Function B() As Integer",
           "        Return 2",
           "    End Function",
           "    Public Function C() As Integer",
           "        Return 3",
           "    End Function",
           "    Public Sub D()",
           "    End Sub",
           "End Class",
           "Module Main",
           "    Function Run(ByVal o As Object) As Integer",
           "        Dim total As Integer = DirectCast(o, Foo).A() + CType(o, Foo).B() + TryCast(o, Foo).C()",
           "        With CType(o, Foo)",
           "            .D()",
           "        End With",
           "        Return total",
           "    End Function",
           "End Module"}}});
    // Kind 15 throughout shows that the cast has settled the class: candidates found through
    // Object would have kind 16. D comes through the leading dot inside the With block, whose
    // object is itself a cast.
    EXPECT_EQ(CallsIn("Main.Run"),
              (std::vector<CallRef>{{15, "Foo.A"}, {15, "Foo.B"}, {15, "Foo.C"}, {15, "Foo.D"}}));
}

// An extension method of String is found for a String receiver, which no module stands for.
TEST_F(Phase2CallsTest, ExtensionMethodsOfIntrinsicTypesAreFoundByTheTypesName) {
    // The receivers are locals of type String and Integer. With no class in the source to search,
    // the method has to be found by matching the type of its first parameter.
    Analyze(
        true,
        {{"Main.vb",
          {"Imports System.Runtime.CompilerServices", "Module Main", "    <Extension()>",
           "    Public Function Twice(ByVal s As String) As String", "        Return s & s",
           "    End Function", "    <Extension()>", "    Public Function Half(ByVal n As Integer) As Integer",
           "        Return n \\ 2", "    End Function", "    Sub Main()", "        Dim t As String = \"ab\"",
           "        Dim n As Integer = 4", "        Console.WriteLine(t.Twice() & t.Length & n.Half())",
           "    End Sub", "End Module"}}});
    // t.Length is a member of the framework's String and has no procedure in the source, so it
    // leaves no entry between the two extension methods.
    EXPECT_EQ(CallsIn("Main.Main"), (std::vector<CallRef>{{15, "Main.Twice"}, {15, "Main.Half"}}));
    // Main.Main is the one caller, even though caller and method stand in the same module and the
    // call is written through the variable t.
    EXPECT_EQ(CallerCount(ProcNamed("Main.Twice")), 1);
}

}  // namespace
}  // namespace codrovan
