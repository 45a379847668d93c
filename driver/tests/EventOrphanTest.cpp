// Subs that look like event handlers but handle no event, judged after whole analyses: by the
// event name in classic forms, by the (sender, e) signature in VB.NET.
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
#include "phase1/AnalysisState.h"
#include "phase2/semantics/EventOrphan.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Writes a classic project with a form and a VB.NET class library to disk, analyses each and
// checks which procedures EventOrphan judges to be handlers without an event. SetUp makes the
// context and the directory; a test then writes its files, runs Analyze and only after that calls
// Answers, which walks the procedure table of the run. The answers are compared as a whole map, so
// a procedure too many or too few fails just as a wrong verdict does. The built-in list of event
// names is checked on its own, without an analysis.
class EventOrphanTest : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    // The directory name varies only with the process id, so the tests of one process use the same
    // one in turn. The next test finds it empty because TearDown removes it.
    void SetUp() override {
        analysis_.emplace();
        dir_ = fs::path(::testing::TempDir()) / ("orphan-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // The context ends first, while host and the source files still exist.
    void TearDown() override {
        analysis_.reset();
        fs::remove_all(dir_);
    }

    // Takes a name relative to dir_ and ends every line with CR LF; binary mode keeps Windows from
    // adding another CR.
    void Write(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(dir_ / name, std::ios::binary);
        for (const auto& line : lines) out << line << "\r\n";
    }

    // A failed assertion leaves only this method, so the test still goes on to compare Answers.
    void Analyze(const std::string& project) {
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8((dir_ / project).string()), false, host),
                  AnalysisStartResult::Completed);
    }

    // The answer for every Sub and Function of the analysed source, by "Module.Name".
    static std::map<std::string, bool> Answers() {
        // One object judges all procedures of the run.
        EventOrphan orphans;
        std::map<std::string, bool> answers;
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const ProcRecord& proc = Procs()[p];
            // IsValid has to come first, because the next test indexes Files() with the same
            // number. Binary files, the declarations part of a module and declared events are
            // passed over, so Mover and Button, which hold nothing but an event, get no entry in
            // the expected maps.
            if (!Files().IsValid(proc.FileNr) || Files()[proc.FileNr].IsBinary || proc.IsDeclarations ||
                proc.IsEvent)
                continue;
            // The module name keeps Form1.cmdOld_Click and Module1.cmdOld_Click apart. Two
            // procedures of one name in the same module would share a key and the later answer
            // would replace the earlier, so the sources need distinct names within a module.
            answers[ToUtf8(LogModules()[proc.LogModuleNr].Name + u"." + proc.Name)] =
                orphans.IsOrphanedEventHandler(p);
        }
        return answers;
    }

    ScriptedPrompts prompts;
    UnattendedAnalysisHost host;
    fs::path dir_;
};

// The same name gets different answers by place: cmdOld_Click is an orphan in Form1, which has no
// control cmdOld, but not in the standard module Module1.
TEST_F(EventOrphanTest, ClassicHandlersAreJudgedByTheEventNameInForms) {
    // Each procedure stands for one case. cmdNew is a control of the form, so its handler is in
    // use; cmdGone_Click is a Function and IShape_Click implements an interface member, so neither
    // is an orphan. Tidy_ has nothing after the underscore that could be an event name.
    // obj_Changed and obj_Moved, which take a parameter, are expected as orphans, pen_Moved and
    // pen_Dropped, which take none, are not.
    Write("Form1.frm", {"VERSION 5.00",
                        "Begin VB.Form Form1 ",
                        "   Caption         =   \"Form1\"",
                        "   ClientHeight    =   3090",
                        "   ClientLeft      =   60",
                        "   ClientTop       =   450",
                        "   ClientWidth     =   4680",
                        "   LinkTopic       =   \"Form1\"",
                        "   ScaleHeight     =   3090",
                        "   ScaleWidth      =   4680",
                        "   StartUpPosition =   3  'Windows Default",
                        "   Begin VB.CommandButton cmdNew ",
                        "      Caption         =   \"New\"",
                        "      Height          =   495",
                        "      Left            =   240",
                        "      TabIndex        =   0",
                        "      Top             =   240",
                        "      Width           =   1215",
                        "   End",
                        "End",
                        "Attribute VB_Name = \"Form1\"",
                        "Attribute VB_GlobalNameSpace = False",
                        "Attribute VB_Creatable = False",
                        "Attribute VB_PredeclaredId = True",
                        "Attribute VB_Exposed = False",
                        "Option Explicit",
                        "Implements IShape",
                        "Private Sub Form_Load()",
                        "End Sub",
                        "Private Sub cmdNew_Click()",
                        "End Sub",
                        "Private Sub cmdOld_Click()",
                        "End Sub",
                        "Private Function cmdGone_Click() As Long",
                        "End Function",
                        "Private Sub IShape_Click()",
                        "End Sub",
                        "Private Sub Tidy_()",
                        "End Sub",
                        "Private Sub obj_Changed(x As Integer)",
                        "End Sub",
                        "Private Sub obj_Moved(x As Integer)",
                        "End Sub",
                        "Private Sub pen_Moved()",
                        "End Sub",
                        "Private Sub pen_Dropped()",
                        "End Sub"});
    // Supplies the interface that Form1 implements; its Click is the member behind IShape_Click.
    Write("IShape.cls", {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                         "Attribute VB_Name = \"IShape\"", "Attribute VB_Creatable = True",
                         "Attribute VB_Exposed = False", "Option Explicit", "Public Sub Click()", "End Sub"});
    // Declares Moved as an event of the program itself, with the same parameter as obj_Moved in
    // the form.
    Write("Mover.cls",
          {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END", "Attribute VB_Name = \"Mover\"",
           "Attribute VB_Creatable = True", "Attribute VB_Exposed = False", "Option Explicit",
           "Public Event Moved(x As Integer)"});
    Write("Module1.bas", {"Attribute VB_Name = \"Module1\"", "Option Explicit", "Sub cmdOld_Click()",
                          "End Sub", "Sub Main()", "    Form1.Show", "End Sub"});
    Write("Project1.vbp", {"Type=Exe", "Form=Form1.frm", "Class=IShape; IShape.cls", "Class=Mover; Mover.cls",
                           "Module=Module1; Module1.bas", "Startup=\"Sub Main\"", "Name=\"Project1\""});
    Analyze("Project1.vbp");
    const std::map<std::string, bool> expected = {
        {"Form1.Form_Load", false},     {"Form1.cmdNew_Click", false}, {"Form1.cmdOld_Click", true},
        {"Form1.cmdGone_Click", false}, {"Form1.IShape_Click", false}, {"Form1.Tidy_", false},
        {"Form1.obj_Changed", true},    {"Form1.obj_Moved", true},     {"Form1.pen_Moved", false},
        {"Form1.pen_Dropped", false},   {"IShape.Click", false},       {"Module1.cmdOld_Click", false},
        {"Module1.Main", false}};
    EXPECT_EQ(Answers(), expected);
}

// Button2_Click and Button3_Click are the orphans: they have the signature and no Handles clause.
// Button3 shows that System.Object and a left out ByVal count the same as Object and ByVal. Each
// of the others misses by one point: Button1 has Handles, Button4 takes e ByRef, Button5 writes
// Sender with a capital, Button6 has a String sender and Button7 is a Function.
TEST_F(EventOrphanTest, NetHandlersAreJudgedBySignature) {
    Write(
        "Window.vb",
        {"Imports System",
         "Public Class Window",
         "    Private WithEvents Button1 As Button",
         "    Public Sub New()",
         "    End Sub",
         "    Private Sub Button1_Click(ByVal sender As Object, ByVal e As EventArgs) Handles Button1.Click",
         "    End Sub",
         "    Private Sub Button2_Click(ByVal sender As Object, ByVal e As EventArgs)",
         "    End Sub",
         "    Private Sub Button3_Click(sender As System.Object, e As EventArgs)",
         "    End Sub",
         "    Private Sub Button4_Click(ByVal sender As Object, ByRef e As EventArgs)",
         "    End Sub",
         "    Private Sub Button5_Click(ByVal Sender As Object, ByVal e As EventArgs)",
         "    End Sub",
         "    Private Sub Button6_Click(ByVal sender As String, ByVal e As EventArgs)",
         "    End Sub",
         "    Private Function Button7_Click(ByVal sender As Object, ByVal e As EventArgs) As Long",
         "    End Function",
         "End Class",
         "Public Class Button",
         "    Public Event Click(ByVal sender As Object, ByVal e As EventArgs)",
         "End Class"});
    Write("App.vbproj",
          {"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
           "<Project ToolsVersion=\"4.0\" DefaultTargets=\"Build\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">",
           "  <PropertyGroup>", "    <OutputType>Library</OutputType>",
           "    <RootNamespace>App</RootNamespace>", "    <AssemblyName>App</AssemblyName>",
           "    <TargetFrameworkVersion>v4.0</TargetFrameworkVersion>", "  </PropertyGroup>", "  <ItemGroup>",
           "    <Compile Include=\"Window.vb\" />", "  </ItemGroup>", "</Project>"});
    Analyze("App.vbproj");
    const std::map<std::string, bool> expected = {
        {"Window.New", false},           {"Window.Button1_Click", false}, {"Window.Button2_Click", true},
        {"Window.Button3_Click", true},  {"Window.Button4_Click", false}, {"Window.Button5_Click", false},
        {"Window.Button6_Click", false}, {"Window.Button7_Click", false}};
    EXPECT_EQ(Answers(), expected);
}

// Needs no fixture, since the list is read without an analysis.
TEST(EventOrphanNames, TheBuiltInListHoldsEachEventOnce) {
    std::vector<std::u16string_view> names;
    // The names are cut out as views into this text, without copies.
    std::u16string_view rest = EventOrphan::BuiltInEventNames();
    while (!rest.empty()) {
        const size_t end = rest.find(u"\r\n");
        // Every name, the last one too, must end with CR LF. Without this stop, end + 2 would wrap
        // around to 1 and the loop would go on cutting single characters off the rest.
        ASSERT_NE(end, std::u16string_view::npos);
        names.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    // Has to be changed along with the list. It also notices a blank line, which would count as an
    // empty name.
    EXPECT_EQ(names.size(), 128u);
    // Sorting brings equal names together, so that adjacent_find meets every duplicate. Names that
    // differ only in case count as different here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace codrovan
