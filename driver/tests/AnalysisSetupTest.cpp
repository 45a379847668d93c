// The assembly of an analysis as the program and the probe run it: conditional compilation fed by
// the project settings and the build configuration, the namespace table, the views' services, the
// errors of the readers, and hooks that nobody installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/MetricsMTX.h"
#include "phase1/AnalysisState.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/input/ProjFile.h"
#include "phase1/tests/ScopedContinueAfterErrors.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/semantics/NameResolution.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "readers/binaries/AssemblyStore.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "tables/TypeNames.h"
#include "tables/ViewServices.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// CODROVAN_FIXTURES has to be a string literal supplied by the build, because it is joined to
// "/wiring/" by literal concatenation. The path ends in a slash, so tests append names to it
// directly.
const std::u16string kDir = FromUtf8(CODROVAN_FIXTURES "/wiring/");
// Built from kDir, which is safe to read here because variables of one source file are initialised
// in the order of their definition. Keep kDir above it.
const std::u16string kViewer = kDir + u"NetBuild/Viewer/";

// Holds what an analysis needs around it: the analysis object, the scripted answers and the host.
// The tables such as Projs(), Files() and Procs() are reached through free functions, so a test
// runs the analysis first and then reads its results from there. Tests with several cases call
// SetUp() themselves to begin again.
class AnalysisSetupTest : public ::testing::Test {
  protected:
    // Each test, and each restart within one, analyses in a fresh context.
    void SetUp() override {
        // The previous analysis is destroyed before the next is constructed, so their lifetimes do
        // not overlap. This matters where a test calls SetUp() again while an analysis still
        // exists.
        analysis_.reset();
        analysis_.emplace();
    }
    // Ends the analysis while the prompts and the host still exist. Left to the destructors it
    // would go last, since members are destroyed in the reverse order of their declaration and
    // analysis_ is declared first.
    void TearDown() override { analysis_.reset(); }
    // An optional, so that it can be destroyed and constructed again in the middle of a test.
    std::optional<FreshAnalysis> analysis_;

    // Runs the whole analysis with the fixture's host and checks nothing itself: the caller
    // compares the result, since some tests expect NotCompleted.
    AnalysisStartResult Analyze(const std::u16string& path) {
        return Analysis1::StartAnalysis(path, false, host);
    }
    // Opens a project without analysing it, as the start does before the file selection.
    void Open(const std::u16string& path) {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void. When the project does not open, the file selection is skipped and the failure is
        // recorded, but control goes back to the calling test.
        ASSERT_TRUE(ProjFile::OpenInput(path, false));
        ASSERT_TRUE(host.SelectFiles());
    }

    // The value of a constant that the project's settings or build configuration define.
    static std::optional<std::u16string> ConstantOf(std::u16string_view name, int16_t projNr) {
        // Takes the first constant that matches in project and in name, with an exact comparison,
        // so "Debug" and "DEBUG" are different names here. The result is the text of the value: a
        // string constant keeps its quotes, as in "\"Release\"", and a number comes as u"0".
        for (const auto& constant : CurrentCompCond()->Constants()) {
            if (constant.ProjNr == projNr && constant.Name == name) return constant.ValueText;
        }
        // No value means the constant is not defined at all, which differs from one defined with
        // an empty text or with False.
        return std::nullopt;
    }

    // A VB.NET project file of the 2010 format at the path: the elements of its property group
    // and its items, each line ending "\r\n".
    static void WriteProject(const std::string& path, const std::string& properties,
                             const std::string& items) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read as soon as the helper returns. Binary mode keeps each "\r\n" as written.
        // Both arguments go in unescaped, so the caller supplies valid XML with its own line ends.
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
               "<Project ToolsVersion=\"4.0\" "
               "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
               "  <PropertyGroup>\r\n"
            << properties << "  </PropertyGroup>\r\n  <ItemGroup>\r\n"
            << items << "  </ItemGroup>\r\n</Project>\r\n";
    }
    // The procedure of that name, of that project's files when one is given; 0 when none.
    static int32_t ProcNamed(std::u16string_view name, int32_t projNr = 0) {
        // Numbers start at 1, which leaves 0 free for "none". The lowest matching number wins, so
        // when several projects declare the same name the caller has to pass projNr. With projNr 0
        // the project of the file is not looked up.
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name &&
                (projNr == 0 || FileModule::GetProjNr(Procs()[p].FileNr) == projNr))
                return p;
        return 0;
    }

    // A test queues its answers here before the analysis that will ask for them, and can compare
    // the prompts shown afterwards.
    ScriptedPrompts prompts;
    UnattendedAnalysisHost host;
};

TEST_F(AnalysisSetupTest, ReleaseConfigurationReachesTheProject) {
    Open(kViewer + u"Viewer.vbproj");
    // The list is complete after opening alone: it is checked before any build settings are read.
    // Each entry joins configuration and platform with a bar, the same form ReadBuildSettings
    // takes below.
    EXPECT_EQ(AnalysisState().BuildConfigurations,
              (std::vector<std::u16string>{u"Debug|x86", u"Release|x86"}));
    // The step that fills in the project's record and its constants for one configuration. The
    // expectations below depend on it, so it has to come after Open and before them.
    ProjFile::ReadBuildSettings(1, u"Release|x86");
    const ProjRecord& proj = Projs()[1];
    EXPECT_EQ(proj.Optimization, 16);
    EXPECT_EQ(proj.BaseAddress, 0x11000000u);
    EXPECT_EQ(proj.EXEName, kViewer + u"bin/Release/Viewer.exe");
    EXPECT_EQ(ConstantOf(u"Config", 1), u"\"Release\"");
    EXPECT_EQ(ConstantOf(u"Trace", 1), u"True");
    // Debug is expected to be absent in this configuration, not to be defined as False. The same
    // goes for LOGGING below, while LEVEL is defined with the value 0.
    EXPECT_EQ(ConstantOf(u"Debug", 1), std::nullopt);
    EXPECT_EQ(ConstantOf(u"LEVEL", 1), u"0");
    EXPECT_EQ(ConstantOf(u"LOGGING", 1), std::nullopt);
    EXPECT_EQ(ConstantOf(u"_MyType", 1), u"\"Custom\"");
    EXPECT_EQ(ConstantOf(u"_MYFORMS", 1), std::nullopt);
    EXPECT_EQ(ConstantOf(u"TARGET", 1), u"\"winexe\"");
    EXPECT_EQ(ConstantOf(u"PLATFORM", 1), u"\"x86\"");
    // The shared VB2010/12/13 format names no compiler.
    EXPECT_EQ(ConstantOf(u"VBC_VER", 1), std::nullopt);
    // Pages of a configuration that was never built: the generated files are expected where the
    // build would write them, below the page's own subfolder too, and analysed with their page.
    for (const char16_t* generated : {u"obj/x86/Release/Application.g.vb", u"obj/x86/Release/MainWindow.g.vb",
                                      u"obj/x86/Release/Views/About.g.vb"}) {
        const int32_t nr = FileModule::FindFile(kViewer + generated, true, 1);
        // FindFile answers 0 for an unknown file. The next lines use the number as an index into
        // Files(), so the test stops here when there is none.
        ASSERT_NE(nr, 0) << ToUtf8(generated);
        EXPECT_EQ(Files()[nr].Kind, FileKind::CodeFileGenerated);
        EXPECT_TRUE(Files()[nr].Selected && Files()[nr].IsGenerated);
    }
}

// The build settings are those of the chosen configuration. The evaluation the reading made for
// the default configuration serves only where the chosen one cannot come out otherwise: a value
// or a condition that reads Configuration or Platform before the project sets it sees the chosen
// configuration's name in the one and nothing in the other.
TEST_F(AnalysisSetupTest, BuildSettingsAreThoseOfTheChosenConfiguration) {
    // Each default applies only while its property is still empty. With "Debug|x86" chosen,
    // Platform already holds x86, the second condition fails, and the folder becomes
    // bin/Debugx86/.
    const std::string guards =
        "    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>\r\n"
        "    <Platform Condition=\" '$(Platform)' == '' \">AnyCPU</Platform>\r\n";
    // The two properties stand side by side without a separator, so the folder name shows both
    // values at once: bin/DebugAnyCPU/ needs both, and a property that came out empty would
    // shorten the name.
    const std::string output = "    <OutputPath>bin\\$(Configuration)$(Platform)\\</OutputPath>\r\n";
    struct Case {
        const char* why;
        // Inserted into a property group that is already open and is closed after it. A head may
        // close that group and open others, as the case with the unset condition does, but it must
        // leave one open at its end.
        std::string head;  // the project's first property group
        std::u16string config;
        std::u16string folder;  // of the program, below the project's
        int optimization;
    };
    // Optimization comes out as 16 only where the properties end up as Release and AnyCPU, the
    // condition of the Optimize group written below. "Release|x86" with defaults set in every
    // configuration is turned back into Debug and AnyCPU, which gives bin/DebugAnyCPU/ and 0.
    // "Release" without a platform is expected to give the default configuration's values too.
    const Case cases[] = {
        {"the default configuration", guards + output, u"Debug|AnyCPU", u"bin/DebugAnyCPU/", 0},
        {"another configuration", guards + output, u"Release|AnyCPU", u"bin/ReleaseAnyCPU/", 16},
        {"another platform", guards + output, u"Debug|x86", u"bin/Debugx86/", 0},
        {"a value read before the defaults", output + guards, u"Debug|AnyCPU", u"bin/DebugAnyCPU/", 0},
        {"the platform read before its default",
         "    <Configuration Condition=\" '$(Configuration)' == '' \">Debug</Configuration>\r\n" + output +
             "    <Platform Condition=\" '$(Platform)' == '' \">AnyCPU</Platform>\r\n",
         u"Debug|AnyCPU", u"bin/DebugAnyCPU/", 0},
        {"defaults the project sets in every configuration",
         "    <Configuration Condition=\" '$(Configuration)' != 'None' \">Debug</Configuration>\r\n"
         "    <Platform>AnyCPU</Platform>\r\n" +
             output,
         u"Release|x86", u"bin/DebugAnyCPU/", 0},
        {"defaults in a group that does not hold",
         "  </PropertyGroup>\r\n  <PropertyGroup Condition=\" '$(Unset)' == 'set' \">\r\n" + guards +
             "  </PropertyGroup>\r\n  <PropertyGroup>\r\n" + output,
         u"Debug|AnyCPU", u"bin/DebugAnyCPU/", 0},
        {"a configuration without a platform", guards + output, u"Release", u"bin/DebugAnyCPU/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case needs an analysis without projects, because the project it opens is addressed
        // as number 1 below.
        SetUp();
        ::codrovan::testing::ScratchDir dir;
        // The head comes before the group with the condition on Configuration and Platform, so
        // that condition is evaluated with whatever values the head has left in the two
        // properties.
        std::ofstream(dir.Path() + "/Chosen.vbproj", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project ToolsVersion=\"4.0\" "
               "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <PropertyGroup>\r\n"
            << c.head
            << "    <OutputType>Exe</OutputType>\r\n    <AssemblyName>Chosen</AssemblyName>\r\n"
               "  </PropertyGroup>\r\n"
               "  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Release|AnyCPU' \">\r\n"
               "    <Optimize>true</Optimize>\r\n  </PropertyGroup>\r\n"
               "  <ItemGroup>\r\n    <Compile Include=\"Module1.vb\" />\r\n  </ItemGroup>\r\n</Project>\r\n";
        std::ofstream(dir.Path() + "/Module1.vb", std::ios::binary) << "Module Module1\r\nEnd Module\r\n";
        Open(dir.U16Path() + u"/Chosen.vbproj");
        ProjFile::ReadBuildSettings(1, c.config);
        // The project writes its output path with a backslash, the expected path has forward
        // slashes throughout.
        EXPECT_EQ(Projs()[1].EXEName, dir.U16Path() + u"/" + c.folder + u"Chosen.exe");
        EXPECT_EQ(Projs()[1].Optimization, c.optimization);
    }
}

TEST_F(AnalysisSetupTest, CompilerVersionConstantFollowsTheLanguageVersion) {
    struct Case {
        VBVersionCode version;
        std::optional<std::u16string> compiler;
    };
    // The constant does not tell every version apart: VB2010 is expected to give 9 like VB2008,
    // and VB2013 gives 11 like VB2012. For VB2010_12_13 the empty optional demands that the
    // constant is not defined.
    const Case cases[] = {{VBVersionCode::VB2005, u"8"},  {VBVersionCode::VB2008, u"9"},
                          {VBVersionCode::VB2010, u"9"},  {VBVersionCode::VB2010_12_13, std::nullopt},
                          {VBVersionCode::VB2012, u"11"}, {VBVersionCode::VB2013, u"11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        SetUp();
        Open(kViewer + u"Viewer.vbproj");
        // The version is replaced in the record after opening and before the build settings are
        // read, since that reading defines the constant from it. One project file can thus serve
        // every version in the table.
        Projs()[1].VBVersion = c.version;
        ProjFile::ReadBuildSettings(1, u"Debug|x86");
        EXPECT_EQ(ConstantOf(u"VBC_VER", 1), c.compiler);
    }
}

TEST_F(AnalysisSetupTest, VisualStudio2003ConfigurationAndMyTypeCompanions) {
    Open(kDir + u"Legacy/Legacy.vbproj");
    ASSERT_EQ(Projs()[1].VBVersion, VBVersionCode::VB2003);
    // The configuration of this older format is named without a platform part, unlike "Debug|x86"
    // in the other tests.
    ProjFile::ReadBuildSettings(1, u"Debug");
    // The same address as 0x11000000 in the test of the Release configuration, written here in
    // decimal: 17 * 16777216 = 285212672.
    EXPECT_EQ(Projs()[1].BaseAddress, 285212672u);
    EXPECT_EQ(Projs()[1].Optimization, 2);
    EXPECT_EQ(Projs()[1].EXEName, kDir + u"Legacy/bin/Legacy.exe");
    EXPECT_EQ(ConstantOf(u"Debug", 1), u"True");
    EXPECT_EQ(ConstantOf(u"TRACE_LEVEL", 1), u"3");
    EXPECT_EQ(ConstantOf(u"_MyType", 1), std::nullopt);

    // Starts again so that the second project also gets number 1 and no constant of the first one
    // can satisfy the checks.
    SetUp();
    Open(kDir + u"Forms/Forms.vbproj");
    // No configuration is named here, so the call has to choose one itself. ChosenConfiguration
    // shows which it took, and the constants and the optimization below are those of that choice.
    ProjFile::ApplyBuildConfiguration();
    EXPECT_EQ(AnalysisState().ChosenConfiguration, u"Debug|AnyCPU");
    EXPECT_EQ(ConstantOf(u"_MYAPPLICATIONTYPE", 1), u"\"Console\"");
    EXPECT_EQ(ConstantOf(u"_MYCOMPUTERTYPE", 1), u"\"Windows\"");
    EXPECT_EQ(ConstantOf(u"_MYFORMS", 1), u"True");
    EXPECT_EQ(ConstantOf(u"_MYUSERTYPE", 1), u"\"Windows\"");
    EXPECT_EQ(ConstantOf(u"_MYWEBSERVICES", 1), u"True");
    EXPECT_EQ(ConstantOf(u"PLATFORM", 1), u"\"AnyCPU\"");
    EXPECT_EQ(Projs()[1].Optimization, 0);
}

TEST_F(AnalysisSetupTest, ProjectReadingStopsWhenTheUserAsks) {
    // Enters the project without reading it, so that the stop can be requested between the two
    // steps.
    ASSERT_TRUE(ProjFile::AddDazavaz(kViewer + u"Viewer.vbproj", VBVersionCode::None, false));
    AnalysisState().StopRequested = true;
    EXPECT_FALSE(ProjFileServicesOf().ReadDazavaz(1, VBVersionCode::None));
    // A false result alone would not show how far the reading got. The missing entry shows that it
    // stopped before the project's source file reached the file table.
    EXPECT_EQ(FileModule::FindFile(kViewer + u"Shapes.vb", true), 0);
    // The request stays set until someone clears it. Reading the same project number again must
    // then succeed, so an interrupted reading leaves the project in a state that can still be
    // read.
    AnalysisState().StopRequested = false;
    EXPECT_TRUE(ProjFileServicesOf().ReadDazavaz(1, VBVersionCode::None));
    EXPECT_NE(FileModule::FindFile(kViewer + u"Shapes.vb", true), 0);
}

TEST_F(AnalysisSetupTest, NamespaceBlocksAndRootNamespaceFillTheTable) {
    EXPECT_EQ(Analyze(kViewer + u"Viewer.vbproj"), AnalysisStartResult::Completed);
    const int32_t root = NamespaceModule::FindNamespace(u"Viewer");
    // The table holds full names: a block A.B.C in the source is found below the project's root
    // namespace as Viewer.A.B.C.
    const int32_t abc = NamespaceModule::FindNamespace(u"Viewer.A.B.C");
    ASSERT_NE(root, 0);
    ASSERT_NE(abc, 0);
    EXPECT_EQ(Projs()[1].RootNamespaceNr, root);
    int32_t circle = 0;
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (VBModules()[m].Name == u"Circle") circle = m;
    ASSERT_NE(circle, 0);
    // The module must be filed under the innermost namespace. The walk that follows then goes up
    // by Parent, where 0 marks a namespace without one, and has to end at the root.
    EXPECT_EQ(NamespaceModule::GetNamespaceNr(VBModules()[circle].File, circle), abc);
    // Every namespace below the root leads up to it.
    int32_t up = abc;
    while (Namespaces()[up].Parent != 0) up = Namespaces()[up].Parent;
    EXPECT_EQ(up, root);
}

TEST_F(AnalysisSetupTest, ProceduresOfTheProgramKnowWhetherTheyAreDead) {
    EXPECT_EQ(Analyze(kDir + u"CondComp/CondComp.vbp"), AnalysisStartResult::Completed);
    // Both numbers are looked up by name, and 0 would mean that the procedure was not read, so
    // they are checked before ProcInfo and Procs() use them.
    const int32_t called = ProcNamed(u"OnlyInDebug"), uncalled = ProcNamed(u"OnlyOnWin32");
    ASSERT_NE(called, 0);
    ASSERT_NE(uncalled, 0);
    // Sub Main is the start-up procedure and calls OnlyInDebug; nothing calls OnlyOnWin32.
    EXPECT_FALSE(ProcInfo(called).IsDead(true));
    EXPECT_TRUE(ProcInfo(uncalled).IsDead(true));
    EXPECT_EQ(Procs()[uncalled].Dead, 3);
}

// A program that names no start-up object starts with its Sub Main, as the compiler builds it; a
// library that names none starts nowhere, and a start-up object written wins.
TEST_F(AnalysisSetupTest, AProgramWithoutAStartupObjectStartsWithItsSubMain) {
    struct Case {
        const char* outputType;
        // A null pointer writes no element at all, an empty string writes an empty StartupObject
        // element. Both leave the start-up object unnamed, and the Exe cases expect Main for
        // either.
        const char* startup;  // the StartupObject element's text, or none
        bool starts;          // with Main
    };
    // Tool.Other exists in the source below but has no Main. Naming it must therefore leave the
    // program without Main as its start, although a Sub Main is present in the module.
    const Case cases[] = {
        {"Exe", nullptr, true},      {"WinExe", nullptr, true}, {"Exe", "", true},
        {"Library", nullptr, false}, {"Exe", "Sub Main", true}, {"Exe", "Tool.Other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outputType) + " " + (c.startup ? c.startup : "(none written)"));
        SetUp();
        ::codrovan::testing::ScratchDir dir;
        WriteProject(
            dir.Path() + "/Tool.vbproj",
            "    <OutputType>" + std::string(c.outputType) + "</OutputType>\r\n" +
                (c.startup ? "    <StartupObject>" + std::string(c.startup) + "</StartupObject>\r\n"
                           : std::string()) +
                "    <RootNamespace>Tool</RootNamespace>\r\n    <AssemblyName>Tool</AssemblyName>\r\n",
            "    <Compile Include=\"Program.vb\" />\r\n");
        // Report is called from Main and nowhere else, so whether it is dead follows directly from
        // whether Main is the start-up procedure.
        std::ofstream(dir.Path() + "/Program.vb", std::ios::binary)
            << "Module Program\r\n    Sub Main()\r\n        Report()\r\n    End Sub\r\n\r\n"
               "    Sub Report()\r\n        Console.WriteLine(\"done\")\r\n    End Sub\r\nEnd Module\r\n\r\n"
               "Public Class Other\r\nEnd Class\r\n";
        ASSERT_EQ(Analyze(dir.U16Path() + u"/Tool.vbproj"), AnalysisStartResult::Completed);
        const int32_t main = ProcNamed(u"Main"), report = ProcNamed(u"Report");
        ASSERT_NE(main, 0);
        ASSERT_NE(report, 0);
        // Compares two truth values, so a Main that is wrongly taken as the start fails just as
        // one that is missed. The next line checks the consequence: without a start, Report is
        // dead.
        EXPECT_EQ(Projs()[1].StartUpProcNr == main, c.starts);
        EXPECT_EQ(ProcInfo(report).IsDead(true), !c.starts);
    }
}

// The start-up object and the main form are the project's own classes, found as its code names
// them: a Friend class in a project without a root namespace, a form the application's settings
// name within the root namespace.
TEST_F(AnalysisSetupTest, TheStartupClassAndTheMainFormAreFoundInsideTheProject) {
    const std::string program =
        "    <OutputType>WinExe</OutputType>\r\n    <AssemblyName>App</AssemblyName>\r\n";
    {
        ::codrovan::testing::ScratchDir dir;
        // The RootNamespace element holds only a line break and blanks, which has to count as no
        // root namespace. The start-up object is accordingly written as plain Program.
        WriteProject(dir.Path() + "/App.vbproj",
                     program +
                         "    <RootNamespace>\r\n    </RootNamespace>\r\n    "
                         "<StartupObject>Program</StartupObject>\r\n",
                     "    <Compile Include=\"Program.vb\" />\r\n");
        std::ofstream(dir.Path() + "/Program.vb", std::ios::binary)
            << "Friend NotInheritable Class Program\r\n    Private Sub New()\r\n    End Sub\r\n"
               "    <STAThread>\r\n    Friend Shared Sub Main()\r\n    End Sub\r\nEnd Class\r\n";
        ASSERT_EQ(Analyze(dir.U16Path() + u"/App.vbproj"), AnalysisStartResult::Completed);
        // The start-up number may stand for no procedure, so it is checked before it serves as an
        // index.
        ASSERT_TRUE(Procs().IsValid(Projs()[1].StartUpProcNr));
        EXPECT_EQ(Procs()[Projs()[1].StartUpProcNr].Name, u"Main");
    }
    SetUp();
    ::codrovan::testing::ScratchDir dir;
    // An output stream does not create missing directories, so the folder has to exist before
    // Application.myapp is written into it.
    std::filesystem::create_directory(dir.Path() + "/My Project");
    WriteProject(dir.Path() + "/App.vbproj",
                 program +
                     "    <RootNamespace>App</RootNamespace>\r\n    "
                     "<StartupObject>App.My.MyApplication</StartupObject>\r\n"
                     "    <MyType>WindowsForms</MyType>\r\n",
                 "    <Compile Include=\"Form1.vb\" />\r\n    <Compile Include=\"Splash.vb\" />\r\n"
                 "    <None Include=\"My Project\\Application.myapp\">\r\n"
                 "      <Generator>MyApplicationCodeGenerator</Generator>\r\n    </None>\r\n");
    // This file is the only place that uses the two forms: neither form's code creates the other,
    // and no source file holds a Main. If the names given here were not resolved to App.Form1 and
    // App.Splash, nothing would mark the classes as instantiated.
    std::ofstream(dir.Path() + "/My Project/Application.myapp", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<MyApplicationData>\r\n  "
           "<MySubMain>true</MySubMain>\r\n"
           "  <MainForm>Form1</MainForm>\r\n  "
           "<SplashScreen>Splash</SplashScreen>\r\n</MyApplicationData>\r\n";
    for (const char* form : {"Form1", "Splash"})
        std::ofstream(dir.Path() + "/" + form + ".vb", std::ios::binary)
            << "Public Class " << form << "\r\n    Inherits System.Windows.Forms.Form\r\nEnd Class\r\n";
    ASSERT_EQ(Analyze(dir.U16Path() + u"/App.vbproj"), AnalysisStartResult::Completed);
    int32_t forms = 0;
    for (const LogModuleRecord& module : LogModules()) {
        if (module.Name != u"Form1" && module.Name != u"Splash") continue;
        // Counts the forms that were checked. Without the comparison with 2 below, a form missing
        // from the table would simply be skipped and the test would pass.
        ++forms;
        EXPECT_TRUE(module.IsInstantiated) << ToUtf8(module.Name);
    }
    EXPECT_EQ(forms, 2);
}

// The projects of a solution that share a root namespace each declare a Module1 and a Thing of
// their own in it, Friend ones or Public ones, and reference no other: each project's start-up
// object, its calls and the variable of its module that a class writes are its own.
TEST_F(AnalysisSetupTest, ProjectsThatShareARootNamespaceEachFindTheirOwnTypes) {
    // An empty prefix leaves the declarations at the default access of Visual Basic, which is
    // Friend for modules and classes. The other prefix ends in a blank because it is put straight
    // before the keyword.
    for (const std::string access : {"", "Public "}) {
        SCOPED_TRACE(access.empty() ? "Friend" : "Public");
        SetUp();
        // Helper is called once with its module's name and once without it from the class, and
        // Count is written without a qualifier. Both ways of finding a member are thereby tried
        // against the identically named module of the other project.
        const std::string code = access +
                                 "Module Module1\r\n"
                                 "    Public Count As Integer\r\n"
                                 "\r\n"
                                 "    Sub Main()\r\n"
                                 "        Module1.Helper()\r\n"
                                 "        Dim t As New Thing\r\n"
                                 "        t.Work()\r\n"
                                 "    End Sub\r\n"
                                 "\r\n"
                                 "    Public Sub Helper()\r\n"
                                 "    End Sub\r\n"
                                 "End Module\r\n"
                                 "\r\n" +
                                 access +
                                 "Class Thing\r\n"
                                 "    Public Sub Work()\r\n"
                                 "        Helper()\r\n"
                                 "        Count = 2\r\n"
                                 "    End Sub\r\n"
                                 "End Class\r\n";
        ::codrovan::testing::ScratchDir dir;
        std::ofstream sln(dir.Path() + "/Twins.sln", std::ios::binary);
        sln << "Microsoft Visual Studio Solution File, Format Version 11.00\r\n# Visual Studio 2010\r\n";
        for (const std::string name : {"First", "Second"}) {
            // Each project has its own identifier, and the same one is written into its project
            // file and into its entry in the solution.
            const std::string guid = name == "First" ? "{6A1D3E20-0000-4A2B-9C3D-0E1F2A3B4C01}"
                                                     : "{6A1D3E20-0000-4A2B-9C3D-0E1F2A3B4C02}";
            std::filesystem::create_directory(dir.Path() + "/" + name);
            WriteProject(dir.Path() + "/" + name + "/" + name + ".vbproj",
                         "    <ProjectGuid>" + guid +
                             "</ProjectGuid>\r\n    <OutputType>Exe</OutputType>\r\n"
                             "    <StartupObject>ConsoleApplication1.Module1</StartupObject>\r\n"
                             "    <RootNamespace>ConsoleApplication1</RootNamespace>\r\n    <AssemblyName>" +
                             name + "</AssemblyName>\r\n",
                         "    <Compile Include=\"Module1.vb\" />\r\n");
            std::ofstream(dir.Path() + "/" + name + "/Module1.vb", std::ios::binary) << code;
            sln << "Project(\"{F184B08F-C81C-45F6-A57F-5ABD9991F28F}\") = \"" << name << "\", \"" << name
                << "\\" << name << ".vbproj\", \"" << guid << "\"\r\nEndProject\r\n";
        }
        // This stream is a named variable that lives to the end of the loop body. Without the
        // close, the analysis could read a solution whose last lines are still in the buffer.
        sln.close();
        ASSERT_EQ(Analyze(dir.U16Path() + u"/Twins.sln"), AnalysisStartResult::Completed);
        ASSERT_EQ(Projs().Count(), 2);
        for (int32_t proj = 1; proj <= 2; ++proj) {
            SCOPED_TRACE(ToUtf8(Projs()[proj].Name));
            const int32_t main = Projs()[proj].StartUpProcNr;
            ASSERT_TRUE(Procs().IsValid(main));
            EXPECT_EQ(Procs()[main].Name, u"Main");
            // The name proves nothing here, as both projects have a Main. The project of the
            // procedure's file tells whether the right one was taken.
            EXPECT_EQ(FileModule::GetProjNr(Procs()[main].FileNr), proj);
            const int32_t work = ProcNamed(u"Work", proj), helper = ProcNamed(u"Helper", proj);
            int32_t count = 0;
            for (int32_t v = 1; v <= Idents().Count(); ++v)
                if (Idents()[v].Name == u"Count" && FileModule::GetProjNr(Idents()[v].FileNr) == proj)
                    count = v;
            ASSERT_NE(work, 0);
            ASSERT_NE(helper, 0);
            ASSERT_NE(count, 0);
            std::vector<int32_t> callers;
            ProcModule::GetCallers(work, callers);
            EXPECT_EQ(callers, std::vector<int32_t>{main});
            ProcModule::GetCallers(helper, callers);
            // The comparison covers order and number: Main comes before Work, and a caller from
            // the other project would make the list too long. The same vector was filled by the
            // call above, so GetCallers must replace its contents.
            EXPECT_EQ(callers, (std::vector<int32_t>{main, work}));
            std::vector<int32_t> writers;
            // A target number has meaning only together with its kind. Kind 1 goes with numbers of
            // Idents(), so both are compared; the number alone could also match a target of
            // another kind.
            for (int32_t x = 1; x <= XRefs().Count(); ++x)
                if (XRefs()[x].TargetKind == 1 && XRefs()[x].TargetNr == count)
                    writers.push_back(XRefs()[x].ProcNr);
            EXPECT_EQ(writers, std::vector<int32_t>{work});
        }
    }
}

TEST_F(AnalysisSetupTest, ElementTypesFollowTheArrayRulesOfTheParser) {
    using Namewarden::ElementTypeOf;
    using Namewarden::TypeRef;
    // The number and the kind of the reference must pass through unchanged. Only the name loses
    // its suffix, from Integer() to Integer.
    const TypeRef array{u"Integer()", 7, TypeRefKind::LogModule};
    EXPECT_EQ(ElementTypeOf(array, VBVersionCode::VB6), (TypeRef{u"Integer", 7, TypeRefKind::LogModule}));
    // A generic group is no array suffix from VB 2005 on; the array part after it is.
    EXPECT_EQ(ElementTypeOf({u"List(Of Integer)", 3, TypeRefKind::ByName}, VBVersionCode::VB2008).TypeName,
              u"List(Of Integer)");
    // Only the last pair of parentheses is taken off, commas included: List(Of Integer)(,) becomes
    // List(Of Integer), and the generic arguments stay.
    EXPECT_EQ(ElementTypeOf({u"List(Of Integer)(,)", 3, TypeRefKind::ByName}, VBVersionCode::VB2008).TypeName,
              u"List(Of Integer)");
}

// The services of the stages live in the analysis context: one that nobody assembled answers an
// internal error at each of them, and the assembly of a context wires every one.
TEST_F(AnalysisSetupTest, AContextNobodyAssembledAnswersAnInternalError) {
    // Only InternalFault counts as the right answer; another exception passes through and fails
    // the test. A service that answers is reported by ADD_FAILURE, which does not end the test, so
    // the remaining services are still asked.
    const auto expectInternalError = [](const char* what, auto&& ask) {
        try {
            ask();
            ADD_FAILURE() << what << " answered in a context nobody assembled";
        } catch (const InternalFault& e) {
            EXPECT_FALSE(e.Source().empty()) << what;
        }
    };
    const auto askEverything = [&] {
        expectInternalError("NamespaceRegistry", [] { DatabaseServices::NamespaceRegistry(); });
        expectInternalError("MemberFind", [] { DatabaseServices::MemberFind(); });
        expectInternalError("APIDeclarations", [] { DatabaseServices::APIDeclarations(); });
        expectInternalError("BinaryFileReader", [] { DatabaseServices::BinaryFileReader(); });
        expectInternalError("ViewServices", [] { ViewServices::Get(); });
        expectInternalError("NameResolution", [] { NameResolution::Current(); });
        expectInternalError("constant resolver", [] { EvalWithPhase2::MakeResolver(1, 1, 0, false); });
    };
    {
        // Lives only inside this block, so the analysis started after it does not run in this
        // context.
        FreshAnalysisContext unassembled;
        askEverything();
        // This service is tested for being empty instead of being called. It becomes set through
        // the same assembly as the others, as the last check of the block shows.
        EXPECT_FALSE(MetricsMTX::CurrentServices().NamingMetrics);
        AnalysisAssembly::AssembleContext();
        EXPECT_NO_THROW(DatabaseServices::NamespaceRegistry());
        EXPECT_NO_THROW(DatabaseServices::MemberFind());
        EXPECT_NO_THROW(DatabaseServices::APIDeclarations());
        EXPECT_NO_THROW(DatabaseServices::BinaryFileReader());
        EXPECT_NO_THROW(ViewServices::Get());
        EXPECT_NO_THROW(NameResolution::Current());
        EXPECT_TRUE(MetricsMTX::CurrentServices().NamingMetrics);
    }
    // Each analysis of the driver starts from a context it assembles anew.
    ASSERT_EQ(Analyze(kDir + u"CondComp/CondComp.vbp"), AnalysisStartResult::Completed);
    EXPECT_NO_THROW(ViewServices::Get());
    EXPECT_NO_THROW(NameResolution::Current());
    EXPECT_NO_THROW(DatabaseServices::NamespaceRegistry());
}

TEST_F(AnalysisSetupTest, AHookNobodyInstalledIsAnInternalError) {
    DriverServicesOf().SetPhase2LookUp = nullptr;
    prompts.Answer(MsgBoxResult::vbAbort);
    // Takes the number of errors recorded so far. Recorded() is given this mark later and returns
    // the entries added since, so earlier records do not disturb the count of one.
    const int recorded = InternalError::Count();
    EXPECT_EQ(Analyze(kDir + u"CondComp/CondComp.vbp"), AnalysisStartResult::NotCompleted);
    // The user reads "Internal error"; the record names the hook.
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan",
                                           u"An error occurred during analysis phase 1 (initializing comment "
                                           u"directives).\r\n\r\nError #51:\r\nInternal error",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbAbortRetryIgnore)});
    const std::vector<InternalError::Entry> entries = InternalError::Recorded(recorded);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Where, "AnalysisDriver.initializing comment directives");
    EXPECT_EQ(entries[0].Text, "ANALYSIS2: SetPhase2LookUp is not installed for the analysis");
    // The analysis was aborted while it was still initializing, so no procedure may have reached
    // the table.
    EXPECT_EQ(Procs().Count(), 0);

    SetUp();
    ProjFileServicesOf().AddBuiltinConstant = nullptr;
    Open(kViewer + u"Viewer.vbproj");
    // ReadBuildSettings is called directly here, not through the driver, so the fault arrives as
    // an exception and not as a message box with a recorded entry. Opening the project already
    // works without this hook; reading the settings is what needs it.
    try {
        ProjFile::ReadBuildSettings(1, u"Debug|x86");
        ADD_FAILURE() << "no error";
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
        EXPECT_EQ(e.Description(), "AddBuiltinConstant is not installed for the analysis");
    }
}

// Assembly references no file is found for are one note of the analysis, each name once; the
// window's box names the first ones and how many more.
TEST_F(AnalysisSetupTest, ReferencesNotFoundAreOneNoteOfTheAnalysis) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "unlocatedrefs";
    std::filesystem::create_directories(dir);
    std::string references;
    for (int i = 1; i <= 14; ++i)
        references += "    <Reference Include=\"Vendor.Part" + std::to_string(i) + "\" />\r\n";
    // The reference to vendor.part1 repeats Vendor.Part1 in lower case. It must not appear in the
    // note again, so names are compared without regard to case.
    std::ofstream(dir / "Refs.vbproj", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project ToolsVersion=\"4.0\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <PropertyGroup>\r\n"
           "    <OutputType>Library</OutputType>\r\n    <AssemblyName>Refs</AssemblyName>\r\n"
           "  </PropertyGroup>\r\n  <ItemGroup>\r\n"
        << references << "    <Reference Include=\"vendor.part1\" />\r\n"
        << "    <Compile Include=\"Module1.vb\" />\r\n  </ItemGroup>\r\n</Project>\r\n";
    std::ofstream(dir / "Module1.vb", std::ios::binary) << "Module Module1\r\nEnd Module\r\n";
    // The store is a single instance that outlives this test's analysis, so its folders are kept
    // here and put back right after the run. The result in between is checked with EXPECT_EQ
    // because an ASSERT_EQ that failed would leave the test before the folders are restored.
    const std::vector<std::u16string> saved = AssemblyStore::Instance().Folders();
    AssemblyStore::Instance().SetFolders({});
    EXPECT_EQ(Analyze(FromUtf8((dir / "Refs.vbproj").string())), AnalysisStartResult::Completed);
    AssemblyStore::Instance().SetFolders(saved);
    std::u16string all;
    // Every name is followed by a comma, the last one too, because mscorlib and
    // Microsoft.VisualBasic come after them in the note. The project does not list these two
    // itself.
    for (int i = 1; i <= 14; ++i) all += u"Vendor.Part" + FromUtf8(std::to_string(i)) + u", ";
    const std::u16string meaning =
        u". The mono reference assemblies are not installed on this system (none in /usr/lib/mono), so the "
        u"types and members of these assemblies are unknown to the analysis: names that come from them are "
        u"not resolved.";
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].Phase, 1);
    EXPECT_EQ(AnalysisState().Errors[0].Text,
              u"Referenced .NET assemblies not found: " + all + u"mscorlib, Microsoft.VisualBasic" + meaning);
    std::u16string first;
    for (int i = 1; i <= 12; ++i)
        first += (i > 1 ? u", " : u"") + (u"Vendor.Part" + FromUtf8(std::to_string(i)));
    // The full note has 16 names, the 14 of the project and the two added ones. With a limit of 12
    // the remainder is 16 - 12 = 4.
    EXPECT_EQ(Analysis1::UnlocatedAssembliesNote(12),
              u"Referenced .NET assemblies not found: " + first + u" and 4 more" + meaning);
}

// A VB.NET line that fails is an error of the analysis, with its file and line: here the
// 32766th library named by a DllImport does not fit into the file table.
TEST_F(AnalysisSetupTest, LineErrorsOfTheNetReaderAreRecorded) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "netlineerror";
    std::filesystem::create_directories(dir);
    {
        // Both streams end with this block, so the two files are complete before the analysis
        // opens them.
        std::ofstream project(dir / "Imports.vbproj", std::ios::binary);
        project << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project ToolsVersion=\"4.0\" "
                   "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <PropertyGroup>\r\n"
                   "    <OutputType>Library</OutputType>\r\n    <AssemblyName>Imports</AssemblyName>\r\n"
                   "  </PropertyGroup>\r\n  <ItemGroup>\r\n    <Compile Include=\"Natives.vb\" />\r\n"
                   "  </ItemGroup>\r\n</Project>\r\n";
        std::ofstream code(dir / "Natives.vb", std::ios::binary);
        code << "Imports System.Runtime.InteropServices\r\nModule Natives\r\n";
        // Every declaration names a different library, so each asks for an entry of its own in the
        // file table. Each takes two lines of the source, which the expected line number below
        // relies on.
        for (int i = 1; i <= 32766; ++i)
            code << "    <DllImport(\"lib" << i << ".dll\")> Sub F" << i << "()\r\n    End Sub\r\n";
        code << "End Module\r\n";
    }
    const std::u16string natives = FromUtf8((dir / "Natives.vb").string());
    prompts.Answer(MsgBoxResult::vbOK);  // "Too many files to analyze."
    // Has to exist before the analysis starts and stays until the test ends. The run is expected
    // to complete although one line fails.
    ScopedContinueAfterErrors errorsGoOn;
    EXPECT_EQ(Analyze(FromUtf8((dir / "Imports.vbproj").string())), AnalysisStartResult::Completed);
    // Where mono's reference assemblies are not installed, the framework references are noted too.
    std::vector<AnalysisErrorRecord> errors = AnalysisState().Errors;
    // Works on a copy, so the errors of the analysis stay as they were. The removal makes the
    // count of one hold with and without the reference assemblies.
    std::erase_if(errors, [](const AnalysisErrorRecord& e) {
        return e.Text.starts_with(u"Referenced .NET assemblies not found: ");
    });
    ASSERT_EQ(errors.size(), 1u);
    const AnalysisErrorRecord& error = errors[0];
    EXPECT_EQ(error.Phase, 1);
    EXPECT_EQ(error.File, natives);
    EXPECT_EQ(error.LineNr, 2 + 2 * 32766 - 1);
    // A search from the back that may start only at position 0 tests for a prefix. Whatever
    // follows the limit in the text is left open.
    EXPECT_EQ(error.Text.rfind(u"Error #9: Too many files to analyze. Max=32767.", 0), 0u);
    std::filesystem::remove_all(dir);
}

// Type names resolve between the phases: Implements and Inherits reach the analysed modules, a
// variable gets its class, and members reached through the variable or a With block are counted.
TEST_F(AnalysisSetupTest, TypeNamesResolveToTheAnalysedModulesAndMembersThroughThem) {
    EXPECT_EQ(Analyze(kDir + u"Shapes/Shapes.vbproj"), AnalysisStartResult::Completed);
    // The lambda has no declared return type, so both returns must yield the same one. They do
    // because int32_t is int here; another type for the counter would not compile with the plain
    // 0.
    auto logModule = [](std::u16string_view name) {
        for (int32_t l = 1; l <= LogModules().Count(); ++l)
            if (LogModules()[l].Name == name) return l;
        return 0;
    };
    const int32_t shape = logModule(u"Shape"), circle = logModule(u"Circle"), ishape = logModule(u"IShape");
    ASSERT_NE(shape, 0);
    ASSERT_NE(circle, 0);
    ASSERT_NE(ishape, 0);
    EXPECT_EQ(LogModules()[circle].BaseModule, shape);
    EXPECT_EQ(LogModules()[circle].ImplementsModules, std::vector<int32_t>{ishape});
    // The relation is checked from both ends: Circle names Shape as its base, and Shape lists
    // Circle, and nothing else, as its descendant.
    EXPECT_EQ(LogModules()[shape].Descendants, std::vector<int32_t>{circle});

    int32_t local = 0;
    // The name alone may occur in several procedures, so the procedure that owns the variable is
    // compared as well.
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
        if (LocalIdents()[i].Name == u"c" && Procs()[LocalIdents()[i].ProcNr].Name == u"Main") local = i;
    ASSERT_NE(local, 0);
    EXPECT_EQ(LocalIdents()[local].TypeRefKind, 1);
    EXPECT_EQ(LocalIdents()[local].TypeRefNr, circle);

    // Name is written only inside the With block, Radius through the variable and in Area.
    auto referencesTo = [&](std::u16string_view field) {
        int32_t ident = 0;
        // The field must belong to the main module of Shape, so a variable of the same name
        // elsewhere is not taken for it.
        for (int32_t i = 1; i <= Idents().Count(); ++i)
            if (Idents()[i].Name == field && Idents()[i].VBModuleNr == LogModules()[shape].MainVBModule)
                ident = i;
        int32_t count = 0, lineOfFirst = 0;
        for (int32_t x = 1; x <= XRefs().Count(); ++x)
            if (XRefs()[x].TargetKind == 1 && XRefs()[x].TargetNr == ident) {
                // The count is compared before it is increased, so only the first reference found
                // stores its line.
                if (count++ == 0) lineOfFirst = XRefs()[x].LineNr;
            }
        return std::pair{count, lineOfFirst};
    };
    EXPECT_EQ(referencesTo(u"Name"), (std::pair{1, 6}));
    EXPECT_GE(referencesTo(u"Radius").first, 2);
}

}  // namespace
}  // namespace codrovan
