// Auto-fix after real analyses of small systems that each test writes: the source rewrite, the
// project file rewrite, the refusals, the generated-file question and a stopped run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/SaveTextFileLike.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "platform/ClassesRoot.h"
#include "platform/CodePage.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ReportClock.h"
#include "windows/autofixrun/AutoFix.h"
#include "windows/autofixrun/AutoFixOptionsLogic.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Answers every box with its default and keeps the texts, as a user who reads them would.
class KeptPrompts final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (!answers.empty()) {
            const MsgBoxResult answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        return DefaultAnswer(request.buttons, request.defaultButton);
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes) texts.push_back(ToUtf8(box.text));
        return texts;
    }
    std::vector<MessageBoxRequest> boxes;
    std::vector<MsgBoxResult> answers;
};

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Text with LF line breaks as CR LF.
std::string CrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void Write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The command's windows without windows: the dialog's logic with the stored options, every
// offered file selected; the run in place of the progress window.
class Host final : public AutoFixCommandHost {
  public:
    explicit Host(std::u16string destination) : destination_(std::move(destination)) {}
    bool DisplayOptions(AutoFixSettings& settings) override {
        options.LoadSettings();
        options.Prepare(typed ? u"" : destination_);
        if (typed) options.DestinationTyped(destination_);
        if (!options.Accept()) return false;
        settings = options.Result();
        return true;
    }
    ChooseFiles& Chooser() override { return options.Chooser; }
    void UnloadOptions() override { ++unloads; }
    void ShowProgress(int32_t maximum, AutoFixRun& run) override {
        progressMax = maximum;
        run.RunAutoFix();
    }
    QuilGauge* Gauge() override { return nullptr; }
    void CloseProgress() override { ++closes; }
    AutoFixOptionsLogic options;
    // The destination typed into the dialog's box instead of chosen with the folder picker.
    bool typed = false;
    int32_t progressMax = 0, unloads = 0, closes = 0;

  private:
    std::u16string destination_;
};

class AutoFixRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(testing::TestTempPath(std::string(info->test_suite_name()) + "." + info->name()));
        fs::remove_all(root);
        source = root / "src";
        dest = root / "out";
        fs::create_directories(dest);
        ReportClock::Set(ReportClock::Parse(u"2026-01-15"));
    }
    void TearDown() override { ReportClock::Set(std::nullopt); }

    void Analyze(const fs::path& input, const char16_t* filter = u"<Strict - Show all problems>") {
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(input.string()), false, host),
                  AnalysisStartResult::Completed);
        if (filter) {
            ASSERT_NE(Problems::Current().SelectFilter(filter), 0);
        }
    }

    // Runs over every offered file with the options; true when it completed.
    bool Run(int32_t afo, int32_t mfo, std::u16string autoPrefix = u"'! ") {
        AutoFixOptionsLogic options;
        options.Prepare(u"");
        AutoFixSettings settings;
        settings.Destination = FromUtf8(dest.string()) + u"/";
        settings.AutoFixOption = afo;
        settings.ManualFixOption = mfo;
        settings.AutoPrefix = std::move(autoPrefix);
        settings.DeadPrefix = u"'+ ";
        settings.ManualPrefix = mfo == 0 ? u"$ " : u"'! ";
        return fixer.ProcessAutoFixFiles(settings, options.Chooser, nullptr);
    }

    std::string Output(const std::string& rel) { return Bytes(dest / rel); }

    KeptPrompts prompts;
    ScopedUserPrompts installed{prompts};
    EnterpriseAutoFix fixer;
    fs::path root, source, dest;
};

// A module with a live procedure whose header has problems and an attribute line, a fixable
// statement and an unchanged one over three lines each, and a removable dead function with
// conditional-compilation lines, a continued statement and a line already commented as dead.
constexpr std::string_view kModule = R"(Attribute VB_Name = "Tools"
Option Explicit

Public Sub Main()
Attribute Main.VB_Description = "Starts here"
    Dim a As Long, b As Long, s As Long
    Call MsgBox(CStr(a), _
        vbOKOnly, _
        "T")
    Dim c As Long, _
        d As Long, _
        e As Long
    a = 1: b = 2: c = 3: d = 4: e = 5
    s = a + b + c + d + e
    MsgBox CStr(s)
End Sub

Private Function Unused(ByVal n As Long) As Long
#If DEBUGGING Then
    Debug.Print "never", _
        n
#End If
'+ kept once
    Unused = n
End Function
)";

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class SourceRewriteTest : public AutoFixRunTest {
  protected:
    void Analyze(std::string_view moduleBytes = {}) {
        Write(source / "Tools.bas", moduleBytes.empty() ? CrLf(kModule) : std::string(moduleBytes));
        Write(source / "App.vbp",
              CrLf("Type=Exe\nModule=Tools; Tools.bas\nStartup=\"Sub Main\"\nName=\"App\"\n"));
        AutoFixRunTest::Analyze(source / "App.vbp");
    }
    std::vector<std::string> Fixed() { return Lines(Output("Tools.bas")); }
    static bool Has(const std::vector<std::string>& lines, std::string_view line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static size_t IndexOf(const std::vector<std::string>& lines, std::string_view line) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
};

// The encoding of each input comes back: its byte-order mark and its characters.
TEST_F(SourceRewriteTest, KeepsTheEncodingOfTheSource) {
    struct Case {
        const char* name;
        std::string mark;
        int codePage;
    };
    const Case cases[] = {{"ANSI", "", 0},
                          {"UTF-8", "\xEF\xBB\xBF", 65001},
                          {"UTF-16 LE", "\xFF\xFE", 1200},
                          {"UTF-16 BE", "\xFE\xFF", 1201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dest);
        fs::create_directories(dest);
        const std::u16string text = FromUtf8(CrLf(std::string(kModule) + "' Caf\xC3\xA9\n"));
        std::string bytes = c.mark;
        if (c.codePage == 1200 || c.codePage == 1201) {
            for (char16_t ch : text) {
                const char hi = static_cast<char>(ch >> 8), lo = static_cast<char>(ch & 0xFF);
                bytes += c.codePage == 1200 ? std::string{lo, hi} : std::string{hi, lo};
            }
        } else {
            bytes += c.codePage == 65001 ? ToUtf8(text) : CodePage::Encode(text, 1252);
        }
        Analyze(bytes);
        ASSERT_TRUE(Run(0, 1));
        const std::string out = Output("Tools.bas");
        ASSERT_EQ(out.substr(0, c.mark.size()), c.mark);
        const std::string body = out.substr(c.mark.size());
        std::u16string decoded;
        if (c.codePage == 1200 || c.codePage == 1201) {
            for (size_t i = 0; i + 1 < body.size(); i += 2) {
                const auto b0 = static_cast<unsigned char>(body[i]),
                           b1 = static_cast<unsigned char>(body[i + 1]);
                decoded += static_cast<char16_t>(c.codePage == 1200 ? b0 | (b1 << 8) : (b0 << 8) | b1);
            }
        } else {
            decoded = c.codePage == 65001 ? FromUtf8(body) : CodePage::Decode(body, 1252);
        }
        EXPECT_NE(decoded.find(u"'! Auto-fix by Codrovan v10.3.02 on "), std::u16string::npos);
        EXPECT_TRUE(decoded.ends_with(u"' Caf\u00E9\r\n")) << ToUtf8(decoded);
    }
}

// Fixes without comments and manual problems ignored: no header, no comment, and of the dead
// function only its conditional-compilation lines.
TEST_F(SourceRewriteTest, QuietFixRemovesDeadCodeButItsDirectives) {
    Analyze();
    ASSERT_TRUE(Run(1, 2));
    const std::vector<std::string> lines = Fixed();
    EXPECT_EQ(lines.at(0), "Attribute VB_Name = \"Tools\"");
    EXPECT_EQ(lines.at(1), "Option Explicit");
    for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("'")) << line;
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"End Sub", "", "#If DEBUGGING Then", "#End If"}));
}

// Fix and comment: every physical line of the dead function starts with the dead prefix once.
TEST_F(SourceRewriteTest, CommentsOutEachPhysicalLineOfDeadCodeOnce) {
    Analyze();
    ASSERT_TRUE(Run(0, 1));
    const std::vector<std::string> lines = Fixed();
    EXPECT_EQ(lines.at(1), "'! Auto-fix by Codrovan v10.3.02 on 01/15/2026");
    const size_t start = IndexOf(lines, "'+ Private Function Unused(ByVal n As Long) As Long");
    ASSERT_LT(start, lines.size());
    const std::vector<std::string> dead(lines.begin() + static_cast<ptrdiff_t>(start), lines.end());
    EXPECT_EQ(dead, (std::vector<std::string>{"'+ Private Function Unused(ByVal n As Long) As Long",
                                              "#If DEBUGGING Then", "'+     Debug.Print \"never\", _",
                                              "'+         n", "#End If", "'+ kept once", "'+     Unused = n",
                                              "'+ End Function"}));
}

// Treated as manual fixes, dead code stays and the fixable problems are only commented.
TEST_F(SourceRewriteTest, ManualFixKeepsDeadCode) {
    Analyze();
    ASSERT_TRUE(Run(2, 1));
    const std::vector<std::string> lines = Fixed();
    EXPECT_TRUE(Has(lines, "Private Function Unused(ByVal n As Long) As Long"));
    EXPECT_TRUE(Has(lines, "    Call MsgBox(CStr(a), _"));
    EXPECT_TRUE(Has(lines, "    a = 1: b = 2: c = 3: d = 4: e = 5"));
}

// A note about a procedure header goes after the header and its attribute lines.
TEST_F(SourceRewriteTest, HeaderNotesFollowTheAttributeLines) {
    Analyze();
    ASSERT_TRUE(Run(0, 1));
    const std::vector<std::string> lines = Fixed();
    const size_t header = IndexOf(lines, "Public Sub Main()");
    ASSERT_LT(header + 2, lines.size());
    EXPECT_EQ(lines[header + 1], "Attribute Main.VB_Description = \"Starts here\"");
    EXPECT_TRUE(lines[header + 2].starts_with("'! ")) << lines[header + 2];
}

// A fixed statement over three lines becomes one; an unchanged one keeps its three lines.
TEST_F(SourceRewriteTest, FixedContinuedStatementBecomesOneLine) {
    Analyze();
    ASSERT_TRUE(Run(1, 2));
    const std::vector<std::string> lines = Fixed();
    // The store's fix joins the pieces as they stood; the line breaks are gone.
    const size_t fixed = IndexOf(lines, "    Dim a As Long, b As Long, s As Long") + 1;
    ASSERT_LT(fixed, lines.size());
    EXPECT_TRUE(lines[fixed].starts_with("    MsgBox CStr(a),         vbOKOnly,         \"T\""))
        << lines[fixed];
    const size_t kept = IndexOf(lines, "    Dim c As Long, _");
    ASSERT_LT(kept + 2, lines.size());
    EXPECT_EQ(lines[kept + 1], "        d As Long, _");
    EXPECT_EQ(lines[kept + 2], "        e As Long");
}

// A VB 2008 statement with a multi-line XML literal keeps its lines; notes only go above it.
TEST_F(AutoFixRunTest, XmlLiteralStatementOnlyGetsLinesAbove) {
    const std::string program = CrLf(R"(Module Program
    Sub Main()
        Dim doc = <root>
                      <item/>
                  </root>
        Console.WriteLine(doc)
    End Sub
End Module
)");
    Write(source / "Program.vb", "\xEF\xBB\xBF" + program);
    Write(source / "Xml.vbproj", "\xEF\xBB\xBF" + CrLf(R"(<?xml version="1.0" encoding="utf-8"?>
<Project ToolsVersion="3.5" DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <ProjectGuid>{6A1D3E20-4444-4A2B-9C3D-0E1F2A3B4C54}</ProjectGuid>
    <OutputType>Exe</OutputType>
    <RootNamespace>Xml</RootNamespace>
    <AssemblyName>Xml</AssemblyName>
    <StartupObject>Xml.Program</StartupObject>
    <MyType>Console</MyType>
    <OptionInfer>Off</OptionInfer>
    <OptionStrict>On</OptionStrict>
  </PropertyGroup>
  <ItemGroup>
    <Compile Include="Program.vb" />
  </ItemGroup>
  <Import Project="$(MSBuildToolsPath)\Microsoft.VisualBasic.targets" />
</Project>
)"));
    Analyze(source / "Xml.vbproj");
    ASSERT_TRUE(Run(0, 1, u"'HACK: "));
    const std::vector<std::string> lines = Lines(Output("Program.vb").substr(3));
    const auto at = std::find(lines.begin(), lines.end(), "        Dim doc = <root>");
    ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(*(at + 1), "                      <item/>");
    EXPECT_EQ(*(at + 2), "                  </root>");
    EXPECT_TRUE((at - 1)->starts_with("        '! ")) << *(at - 1);
}

// The project file: an unchanged member line, a moved module, a quoted resource file, a relative
// type library made absolute, a project reference redirected, a control kept, a missing member
// kept, an unknown member left out with the warning, and everything from the first section on.
TEST_F(AutoFixRunTest, ProjectFileRedirectsWhatMoved) {
    const std::string src = source.string();
    Write(source / "App" / "Main.frm",
          CrLf("VERSION 5.00\nBegin VB.Form frmMain\n   Caption = \"Main\"\nEnd\n"
               "Attribute VB_Name = \"frmMain\"\nOption Explicit\n"));
    Write(source / "Lib" / "Util.bas",
          CrLf("Attribute VB_Name = \"Util\"\nOption Explicit\n"
               "Public Function Twice(ByVal n As Long) As Long\n    Twice = n * 2\nEnd Function\n"));
    Write(source / "Lib" / "Types.tlb", "not a type library");
    Write(source / "App" / "App.res",
          std::string("\0\0\0\0\x20\0\0\0\xFF\xFF\0\0\xFF\xFF\0\0", 16) + std::string(16, '\0'));
    Write(source / "Other" / "Thing.cls", CrLf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  "
                                               "'True\nEND\nAttribute VB_Name = \"Thing\"\nOption Explicit\n"
                                               "Public Sub Go()\nEnd Sub\n"));
    Write(source / "Other" / "Other.vbp", CrLf("Type=OleDll\nClass=Thing; Thing.cls\nName=\"Other\"\n"));
    const std::string vbp =
        "Type=Exe\n"
        "Form=Main.frm\n"
        "Module=Util; " +
        src +
        "/Lib/Util.bas\n"
        "ResFile32=\"" +
        src +
        "/App/App.res\"\n"
        "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\Lib\\Types.tlb#OLE Types\n"
        "Reference=*\\A" +
        src +
        "/Other/Other.vbp\n"
        "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\n"
        "Class=Gone; Gone.cls\n"
        "Name=\"App\"\n"
        "\n"
        "[MS Transaction Server]\n"
        "Module=Odd; " +
        src + "/Lib/Util.bas\n";
    Write(source / "App" / "App.vbp", CrLf(vbp));
    Write(source / "Group.vbg", CrLf("VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Other\\Other.vbp\n"));
    Analyze(source / "Group.vbg");
    // A member the analysis never saw.
    Write(source / "App" / "App.vbp", CrLf("Class=Extra; Extra.cls\n" + vbp));
    prompts.boxes.clear();
    ASSERT_TRUE(Run(0, 1));
    const std::string out = dest.string();
    EXPECT_EQ(Output("App/App.vbp"),
              CrLf("Type=Exe\n"
                   "Form=Main.frm\n"
                   "Module=Util; " +
                   out +
                   "/Lib/Util.bas\n"
                   "ResFile32=\"" +
                   out +
                   "/App/App.res\"\n"
                   "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#" +
                   src +
                   "/Lib/Types.tlb#OLE Types\n"
                   "Reference=*\\A" +
                   out +
                   "/Other/Other.vbp\n"
                   "Object={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\n"
                   "Class=Gone; Gone.cls\n"
                   "Name=\"App\"\n"
                   "\n"
                   "[MS Transaction Server]\n"
                   "Module=Odd; " +
                   src + "/Lib/Util.bas\n"));
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{
                  "Internal error writing VBP file. Changing line Class=Extra; Extra.cls\r\nCannot "
                  "find matching file. This file will be missing from the generated project. Use "
                  "VB's Add file command to repair."}));
    // The group is the file the run generated, not its projects.
    EXPECT_EQ(fixer.GeneratedFile(), FromUtf8(out + "/Group.vbg"));
    EXPECT_FALSE(fixer.SeveralGenerated());
}

// A member line that names its file in another letter case still leads to the copy (Windows paths
// ignore case): the line stays as written, not an absolute path into the destination.
TEST_F(AutoFixRunTest, ProjectLineInAnotherLetterCaseStays) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\nEnd Sub\n"));
    Write(source / "App.vbp", CrLf("Type=Exe\nModule=Tools; TOOLS.BAS\nName=\"App\"\n"));
    Analyze(source / "App.vbp");
    prompts.boxes.clear();
    ASSERT_TRUE(Run(0, 1));
    EXPECT_EQ(Output("App.vbp"), CrLf("Type=Exe\nModule=Tools; TOOLS.BAS\nName=\"App\"\n"));
    EXPECT_TRUE(fs::exists(dest / "Tools.bas"));
}

// A typed destination that holds an earlier run's project folders and no file of its own is refused
// as the folder picker refuses it: taken, the run stopped before writing anything with "Internal
// error in autofix, making filenames" for the first output name already there.
TEST_F(AutoFixRunTest, TypedDestinationOfAnEarlierRunIsRefused) {
    Write(source / "Lib" / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\nEnd Sub\n"));
    Write(source / "App" / "App.vbp", CrLf("Type=Exe\nModule=Tools; ..\\Lib\\Tools.bas\nName=\"App\"\n"));
    Analyze(source / "App" / "App.vbp");
    ASSERT_TRUE(Run(0, 1));
    ASSERT_TRUE(fs::exists(dest / "App" / "App.vbp"));
    ASSERT_TRUE(fs::exists(dest / "Lib" / "Tools.bas"));
    prompts.boxes.clear();
    Host host(FromUtf8(dest.string()));
    host.typed = true;
    fixer.AutoFix(host);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Directory " + dest.string() + " has sub-directories."});
}

// A failing step in the line loop keeps the line as it was and fails the file.
TEST_F(AutoFixRunTest, FailingProjectLineKeepsItAndFailsTheFile) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\nEnd Sub\n"));
    Write(source / "App.vbp", CrLf("Type=Exe\nModule=Tools; Tools.bas\nName=\"App\"\n"));
    Analyze(source / "App.vbp");
    fixer.OnVBPLine = [](const std::u16string& line) {
        if (line.starts_with(u"Module=")) throw std::runtime_error("path");
    };
    EXPECT_FALSE(Run(0, 1));
    EXPECT_EQ(Output("App.vbp"), CrLf("Type=Exe\nModule=Tools; Tools.bas\nName=\"App\"\n"));
}

// The refusals of analyses auto-fix cannot handle; the dialog is never shown.
TEST_F(AutoFixRunTest, RefusesVbaAndVb3) {
    const std::string root = CODROVAN_SOURCE_ROOT;
    const std::pair<std::string, std::string> cases[] = {
        {root + "/passes/metrics/tests/fixtures/MtxVBA/Rates.vbp",
         "Auto-fix is not available for VBA projects. Auto-fix cannot continue because such a project has "
         "been "
         "analyzed."},
        {root + "/readers/projects/tests/fixtures/classic/vb3/PLAIN.MAK",
         "Auto-fix is not available for projects made in Visual Basic 3.0. Auto-fix cannot continue because "
         "such a "
         "project has been analyzed."}};
    for (const auto& [input, text] : cases) {
        SCOPED_TRACE(input);
        Analyze(input, nullptr);
        prompts.boxes.clear();
        Host host(FromUtf8(dest.string()));
        fixer.AutoFix(host);
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{text});
        EXPECT_EQ(prompts.boxes.at(0).icon, MsgBoxIcon::vbExclamation);
        EXPECT_EQ(host.progressMax, 0);
        EXPECT_TRUE(fs::is_empty(dest));
    }
}

// A single project whose file class has a verb: the question, and Yes opens the new file.
TEST_F(AutoFixRunTest, OffersToOpenTheGeneratedProject) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\n    Dim x\nEnd Sub\n"));
    Write(source / "App.vbp",
          CrLf("Type=Exe\nModule=Tools; Tools.bas\nStartup=\"Sub Main\"\nName=\"App\"\n"));
    Analyze(source / "App.vbp");
    ClassesRoot::Instance().LoadRegText(
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\.vbp]\r\n@=\"VisualBasic.Project\"\r\n\r\n"
        u"[HKEY_CLASSES_ROOT\\VisualBasic.Project\\shell\\open]\r\n@=\"&Open\"\r\n");
    prompts.boxes.clear();
    prompts.answers = {MsgBoxResult::vbYes};
    RecordingLauncher launcher;
    Host host(FromUtf8(dest.string()));
    fixer.AutoFix(host);
    ClassesRoot::Instance().Clear();
    const std::string vbp = dest.string() + "/App.vbp";
    ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"Auto-fix has generated " + vbp + ". Open?"});
    EXPECT_EQ(prompts.boxes[0].title, u"Codrovan Auto-fix");
    EXPECT_EQ(prompts.boxes[0].buttons, MsgBoxButtons::vbYesNo);
    EXPECT_EQ(prompts.boxes[0].icon, MsgBoxIcon::vbQuestion);
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", vbp}));
    EXPECT_EQ(host.progressMax, Files().Count());
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.unloads, 1);
    // The options were stored as the dialog writes them.
    EXPECT_EQ(PROFILE32::ReadSetting(u"Options\\Autofix", u"VB.Classic.AutoPrefix", std::u16string()),
              u"'! ");
}

// A run stopped before its first file writes nothing and says that it stopped.
TEST_F(AutoFixRunTest, StoppedRunSaysSo) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\n    Dim x\nEnd Sub\n"));
    Write(source / "App.vbp",
          CrLf("Type=Exe\nModule=Tools; Tools.bas\nStartup=\"Sub Main\"\nName=\"App\"\n"));
    Analyze(source / "App.vbp");
    prompts.boxes.clear();
    ScopedYieldHook stop([] { return true; });
    Host host(FromUtf8(dest.string()));
    fixer.AutoFix(host);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Auto-fix stopped."});
    EXPECT_FALSE(fs::exists(dest / "App.vbp"));
    EXPECT_FALSE(fs::exists(dest / "Tools.bas"));
}

// The failures of the output names and of the per-file actions, with their boxes.
TEST_F(AutoFixRunTest, FailuresAreTold) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\n    Dim x\nEnd Sub\n"));
    Write(source / "App.vbw", CrLf("Tools = 0, 0, 0, 0, \n"));
    Write(source / "App.vbp",
          CrLf("Type=Exe\nModule=Tools; Tools.bas\nStartup=\"Sub Main\"\nName=\"App\"\n"));
    Analyze(source / "App.vbp");
    const std::u16string out = FromUtf8(dest.string());
    const std::u16string in = FromUtf8(source.string());
    // A file already where an output would go.
    Write(dest / "Tools.bas", "x");
    prompts.boxes.clear();
    EXPECT_FALSE(Run(0, 1));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, u"Internal error in autofix, making filenames:\r\nOld: " + in +
                                         u"/Tools.bas\r\nNew: " + out + u"/Tools.bas");
    fs::remove(dest / "Tools.bas");

    ASSERT_TRUE(fixer.MakeAutoFixFilenames(out + u"/"));
    const int32_t vbw = FileModule::FindFile(in + u"/App.vbw", true);
    const int32_t vbp = FileModule::FindFile(in + u"/App.vbp", true);
    ASSERT_GT(vbw, 0);
    fs::create_directories(dest / "App.vbw");
    prompts.boxes.clear();
    EXPECT_FALSE(fixer.CopyAutoFixFile(vbw));
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.starts_with(u"Cannot copy file " + in + u"/App.vbw\r\nto " + out +
                                                  u"/App.vbw:\r\n"))
        << ToUtf8(prompts.boxes[0].text);

    fs::create_directories(dest / "App.vbp");
    prompts.boxes.clear();
    EXPECT_FALSE(fixer.RewriteVBP(vbp));
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Cannot write to " + dest.string() + "/App.vbp: Is a directory"});
    fs::remove(dest / "App.vbp");

    fs::remove(source / "App.vbp");
    prompts.boxes.clear();
    EXPECT_FALSE(fixer.RewriteVBP(vbp));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Cannot read " + source.string() +
                                                        "/App.vbp: No such file or directory"});
    prompts.boxes.clear();
    EXPECT_FALSE(fixer.RewriteVBProj(1));
    // The reader tells why it could not read the project first.
    ASSERT_EQ(prompts.Texts().size(), 2u);
    EXPECT_EQ(prompts.Texts()[1], "Failed to process " + dest.string() + "/App.vbp");
}

// A folder analysed as a project has no project file to rewrite.
TEST_F(AutoFixRunTest, FolderProjectHasNoProjectFile) {
    Write(source / "Tools.bas", CrLf("Attribute VB_Name = \"Tools\"\nSub Main()\n    Dim x\nEnd Sub\n"));
    Analyze(source);
    ASSERT_TRUE(Run(0, 1));
    EXPECT_TRUE(fs::exists(dest / "Tools.bas"));
    EXPECT_TRUE(fixer.GeneratedFile().empty());
    prompts.boxes.clear();
    EXPECT_FALSE(fixer.RewriteVBProj(1));
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"No .vbproj file defined for " + ToUtf8(Projs()[1].Name)});
}

// A source in UTF-32 is not written over in another encoding.
TEST_F(AutoFixRunTest, Utf32SourceIsRefused) {
    Write(source / "Wide.bas", std::string("\xFF\xFE\0\0", 4) + std::string("A\0\0\0", 4));
    EXPECT_FALSE(ExtFilesave::SaveTextFileLike(FromUtf8((dest / "Wide.bas").string()), u"A",
                                               FromUtf8((source / "Wide.bas").string())));
    EXPECT_FALSE(fs::exists(dest / "Wide.bas"));
}

}  // namespace
}  // namespace codrovan
