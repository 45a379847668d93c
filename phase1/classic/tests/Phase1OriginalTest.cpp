#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "phase1/AnalysisState.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/classic/tests/Phase1TestSupport.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan::testing {
namespace {

using Proc = ProcRecord;

// The 1-based position where line n of the code part starts.
int32_t PositionOfCodeLine(int32_t fileNr, int32_t n) {
    const std::u16string_view text = Files()[fileNr].Contents;
    int32_t pos = Files()[fileNr].CodeStartPos;
    for (int32_t i = 1; i < n; ++i) pos = static_cast<int32_t>(text.find(u"\r\n", pos - 1)) + 3;
    return pos;
}

class Phase1OriginalTest : public Phase1Test {
  protected:
    const Proc& P(std::u16string_view name) {
        const Proc* proc = FindProc(name);
        if (proc == nullptr) {
            ADD_FAILURE() << "no procedure " << ToUtf8(name);
            static Proc none;
            return none;
        }
        return *proc;
    }
    void ExpectBlock(std::u16string_view name, int32_t first, int32_t decl, int32_t last) {
        const Proc& p = P(name);
        EXPECT_EQ(p.FirstLine, first) << ToUtf8(name);
        EXPECT_EQ(p.DeclLine, decl) << ToUtf8(name);
        EXPECT_EQ(p.LastLine, last) << ToUtf8(name);
    }
};

// A VB6 form: description and attributes are not counted, comment blocks go with the procedure
// below them, blank lines stay with the block above, continuations count both lines.
TEST_F(Phase1OriginalTest, FormBlocksAndLines) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("frmBlocks.frm", proj);
    Analyze(file);

    const FileRecord& f = Files()[file];
    EXPECT_EQ(f.Kind, FileKind::Form);
    EXPECT_TRUE(f.HasFormDescription);
    EXPECT_FALSE(f.IsBinary);
    EXPECT_FLOAT_EQ(f.HeaderVersion, 5.0f);
    EXPECT_EQ(f.ModuleName, u"frmBlocks");
    EXPECT_EQ(f.PhaseMark, 1);
    EXPECT_EQ(f.LineCount, 18);  // the text ends with CR LF: one more, empty, line
    EXPECT_EQ(f.Contents.substr(f.CodeStartPos - 1, 15), u"Option Explicit");

    ASSERT_EQ(VBModules().Count(), 1);
    const auto& m = VBModules()[1];
    EXPECT_EQ(m.Name, u"frmBlocks");
    EXPECT_EQ(m.File, file);
    EXPECT_EQ(m.Kind, ModuleKind::SourceFile);
    EXPECT_EQ(m.DeclaredScope, ScopeLevel::Friend);
    EXPECT_EQ(m.DefaultScope, ScopeLevel::Friend);
    EXPECT_EQ(m.FirstLine, 1);
    EXPECT_EQ(m.DeclarationLine, 1);
    EXPECT_EQ(m.StartPos, f.CodeStartPos);
    EXPECT_EQ(m.LastLine, 18);
    EXPECT_EQ(m.EndPos, static_cast<int32_t>(f.Contents.size()) + 1);
    EXPECT_EQ(m.ProcEntryCount, 4);

    ASSERT_EQ(Procs().Count(), 4);
    const Proc& decl = Procs()[1];
    EXPECT_EQ(f.FirstProcNr, 1);
    EXPECT_TRUE(decl.IsDeclarations);
    EXPECT_EQ(decl.Name, u"(declarations of frmBlocks)");
    EXPECT_EQ(decl.FirstLine, 1);
    EXPECT_EQ(decl.LastLine, 4);
    EXPECT_EQ(decl.LineCount, 4);
    EXPECT_EQ(decl.StartPos, f.CodeStartPos);

    // The two comment lines (5, 6) above the Sub belong to it; the blank line 4 stays above.
    ExpectBlock(u"cmdOK_Click", 5, 7, 9);
    EXPECT_EQ(P(u"cmdOK_Click").LineCount, 5);
    EXPECT_EQ(P(u"cmdOK_Click").StartPos, PositionOfCodeLine(file, 5));
    EXPECT_EQ(decl.EndPos, PositionOfCodeLine(file, 5));
    EXPECT_EQ(P(u"cmdOK_Click").DeclPos, PositionOfCodeLine(file, 7));
    EXPECT_EQ(P(u"cmdOK_Click").Scope, ScopeLevel::Private);
    // A header directly under the previous End starts its block on its own line.
    ExpectBlock(u"Form_Load", 10, 10, 13);
    // The blank line 13 stays with Form_Load; the continued header counts lines 14 and 15.
    ExpectBlock(u"Total", 14, 14, 18);
    EXPECT_EQ(P(u"Total").LineCount, 5);
    EXPECT_EQ(P(u"Total").EndPos, static_cast<int32_t>(f.Contents.size()) + 1);
    EXPECT_TRUE(P(u"Total").IsFunction);
    // The continued header is read as one: both parameters and the return type.
    EXPECT_EQ(P(u"Total").ReturnType, u"Long");
    ASSERT_EQ(P(u"Total").ParamCount, 2);
    EXPECT_EQ(LocalIdents()[P(u"Total").FirstParamNr + 1].Name, u"b");

    // Comments go to the comment handler with their line and the entry they stand in.
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].text, u"' Z\u00e4hlt die Klicks.");
    EXPECT_EQ(comments[0].lineNr, 5);
    EXPECT_EQ(comments[0].procNr, 1);
    EXPECT_TRUE(comments[0].wholeLine);
    EXPECT_EQ(comments[1].lineNr, 6);

    // "C:\..." in a string is a hard-coded path, recorded for the newest procedure.
    ASSERT_EQ(problems.records.size(), 1u);
    EXPECT_EQ(problems.records[0].kind, 205);
    EXPECT_EQ(problems.records[0].text, u"C:\\Temp\\Daten");
    EXPECT_EQ(problems.records[0].lineNr, 11);
    EXPECT_EQ(problems.records[0].procNr, 3);
}

// A checkout with LF line ends is normalised on load and gives the same lines and blocks.
TEST_F(Phase1OriginalTest, LfOnlyFileIsReadTheSame) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t crlf = AddSource("frmBlocks.frm", proj);
    Analyze(crlf);
    const int32_t firstCount = Procs().Count();
    int32_t lf = AddSource("frmBlocksLF.frm", proj);
    Analyze(lf);

    EXPECT_EQ(Files()[lf].LineCount, Files()[crlf].LineCount);
    EXPECT_EQ(Files()[lf].Contents, Files()[crlf].Contents);
    ASSERT_EQ(Procs().Count(), 2 * firstCount);
    for (int32_t i = 1; i <= firstCount; ++i) {
        const ProcRecord& a = Procs()[i];
        const ProcRecord& b = Procs()[firstCount + i];
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.FirstLine, a.FirstLine);
        EXPECT_EQ(b.LastLine, a.LastLine);
        EXPECT_EQ(b.StartPos, a.StartPos);
        EXPECT_EQ(b.EndPos, a.EndPos);
    }
}

// Declares keep their own lines and do not split the blocks of the procedures around them.
TEST_F(Phase1OriginalTest, DeclaresInAModule) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("modDeclares.bas", proj);
    Analyze(file);

    EXPECT_EQ(Files()[file].ModuleName, u"modDeclares");
    ExpectBlock(u"GetTickCount", 2, 2, 2);
    EXPECT_TRUE(P(u"GetTickCount").IsDeclare);
    // A Declare over two lines: its last line is the second.
    ExpectBlock(u"GetWindowsDirectory", 10, 10, 11);
    EXPECT_EQ(P(u"GetWindowsDirectory").EndPos, PositionOfCodeLine(file, 12));
    EXPECT_EQ(P(u"GetWindowsDirectory").Scope, ScopeLevel::Public);
    // The two physical lines are joined with one blank.
    EXPECT_EQ(P(u"GetWindowsDirectory").DeclareText(),
              u"Declare Function GetWindowsDirectory Lib \"kernel32\" Alias \"GetWindowsDirectoryA\" "
              u"(ByVal lpBuffer As String, ByVal nSize As Long) As Long");
    ExpectBlock(u"Pause", 6, 6, 12);
    ExpectBlock(u"Ticks", 13, 13, 16);
    EXPECT_EQ(Procs()[1].LastLine, 5);

    // Both kernel32 Declares share one declared-library entry.
    const int32_t kernel = P(u"GetTickCount").DllFileNr();
    EXPECT_GT(kernel, 0);
    EXPECT_EQ(P(u"Sleep").DllFileNr(), kernel);
    EXPECT_EQ(P(u"GetWindowsDirectory").DllFileNr(), kernel);
    EXPECT_EQ(Files()[kernel].Kind, FileKind::LibraryDeclared);
    EXPECT_TRUE(Files()[kernel].IsDeclaredLibrary);
    EXPECT_EQ(P(u"GetWindowsDirectory").Alias(), u"GetWindowsDirectoryA");
    EXPECT_EQ(P(u"MyFunc").TypeChar(), u"&");
    // The relative library path is a hard-coded path.
    ASSERT_EQ(problems.records.size(), 1u);
    EXPECT_EQ(problems.records[0].kind, 205);
    EXPECT_EQ(problems.records[0].text, u"..\\lib\\x.dll");
    EXPECT_EQ(problems.records[0].lineNr, 4);
    EXPECT_EQ(problems.records[0].procNr, 1);
}

// A class: header and attributes, Exposed and GlobalNameSpace, Events keep their own line.
TEST_F(Phase1OriginalTest, ClassWithEventsAndProperties) {
    int32_t proj = AddProject(VBVersionCode::VB6, DazavazType::ActiveXDll);
    int32_t file = AddSource("clsThing.cls", proj);
    Analyze(file);

    const FileRecord& f = Files()[file];
    EXPECT_FLOAT_EQ(f.HeaderVersion, 1.0f);
    EXPECT_EQ(f.ModuleName, u"clsThing");
    EXPECT_TRUE(f.Exposed);
    EXPECT_TRUE(f.GlobalNameSpace);
    EXPECT_TRUE(f.Creatable);
    EXPECT_EQ(VBModules()[1].DeclaredScope, ScopeLevel::Public);
    EXPECT_TRUE(VBModules()[1].GlobalNameSpace);
    EXPECT_EQ(f.LineCount, 14);  // no CR LF after the last line

    ASSERT_EQ(Procs().Count(), 5);
    const Proc& changed = Procs()[2];
    EXPECT_TRUE(changed.IsEvent);
    EXPECT_EQ(changed.Name, u"Changed");
    EXPECT_EQ(changed.FirstLine, 2);
    EXPECT_EQ(changed.LastLine, 2);
    EXPECT_EQ(changed.StartPos, PositionOfCodeLine(file, 2));
    const Proc& get = Procs()[3];
    EXPECT_EQ(get.PropertyKind, PropertyKind::Get);
    EXPECT_EQ(get.FirstLine, 5);
    // The Event between the two properties does not split their blocks.
    EXPECT_EQ(get.LastLine, 10);
    const Proc& reset = Procs()[4];
    EXPECT_TRUE(reset.IsEvent);
    EXPECT_EQ(reset.FirstLine, 9);
    const Proc& let = Procs()[5];
    EXPECT_EQ(let.PropertyKind, PropertyKind::Let);
    EXPECT_EQ(let.FirstLine, 11);
    EXPECT_EQ(let.LastLine, 14);
    EXPECT_EQ(Procs()[1].LastLine, 4);
}

// Headers with and without a parameter list: the name ends at the list or at As, in any letter
// case, and the type after As is the return type.
TEST_F(Phase1OriginalTest, HeaderWithoutParameterListKeepsItsTypeOutOfTheName) {
    const int32_t file =
        AddSource("clsCustomer.cls", AddProject(VBVersionCode::VB6, DazavazType::ActiveXDll));
    Analyze(file);
    struct Case {
        const char16_t* name;
        PropertyKind kind;
        const char16_t* returnType;
        int32_t params;
        int32_t declLine;
    };
    const Case cases[] = {
        {u"Changed", PropertyKind::None, u"", 1, 6},
        {u"ID", PropertyKind::Get, u"string", 0, 8},
        {u"Name", PropertyKind::Let, u"", 1, 12},
        {u"Name", PropertyKind::Get, u"String", 0, 17},
        {u"Balance", PropertyKind::None, u"Currency", 0, 21},
        {u"Codes", PropertyKind::None, u"Long()", 0, 25},
        {u"Refresh", PropertyKind::None, u"", 0, 28},
    };
    ASSERT_EQ(Procs().Count(), 1 + static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Proc& proc = Procs()[static_cast<int32_t>(i) + 2];
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(proc.Name, c.name);
        EXPECT_EQ(proc.PropertyKind, c.kind);
        EXPECT_EQ(proc.ReturnType, c.returnType);
        EXPECT_EQ(proc.ParamCount, c.params);
        EXPECT_EQ(proc.DeclLine, c.declLine);
    }
}

// Exports of Office code: no header, no VB_Name; the leading comment is skipped uncounted.
TEST_F(Phase1OriginalTest, VBAExports) {
    int32_t proj = AddProject(VBVersionCode::VBA7, DazavazType::VBAHost, true);
    int32_t module = AddSource("Module1.bas", proj);
    int32_t sheet = AddSource("Sheet1.cls", proj);
    Files()[module].Date = FileDate(std::chrono::sys_seconds(std::chrono::seconds(1000)));
    Analyze(module);
    Analyze(sheet);

    EXPECT_EQ(Files()[module].ModuleName, u"");
    EXPECT_EQ(VBModules()[1].Name, u"Module1");
    EXPECT_EQ(VBModules()[1].DeclaredScope, ScopeLevel::Public);
    EXPECT_TRUE(Files()[module].Exposed);
    EXPECT_FALSE(Files()[module].Date.has_value());
    EXPECT_EQ(Procs()[1].Name, u"(declarations of Module1)");
    EXPECT_EQ(Files()[module].LineCount, 6);  // the comment line above "Option Explicit" is not counted
    ExpectBlock(u"Auto_Open", 3, 3, 6);
    // A class without its header is not analysed.
    EXPECT_EQ(Files()[sheet].Kind, FileKind::UnanalyzedFile);
    EXPECT_FALSE(Files()[sheet].HasCode);
    EXPECT_EQ(Files()[sheet].PhaseMark, 1);
    EXPECT_EQ(VBModules().Count(), 1);
}

TEST_F(Phase1OriginalTest, CommentsBeforeTheAttributesAreNotCounted) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("modCommented.bas", proj);
    Analyze(file);
    EXPECT_EQ(Files()[file].ModuleName, u"modCommented");
    ExpectBlock(u"Main", 1, 1, 3);
    EXPECT_TRUE(comments.empty());
}

// Blanks after the continuation underscore do not stop the continuation.
TEST_F(Phase1OriginalTest, BlanksAfterTheUnderscore) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("modContinued.bas", proj);
    Analyze(file);
    EXPECT_EQ(P(u"Long1").ParamCount, 2);
    ExpectBlock(u"Long1", 1, 1, 3);
    ExpectBlock(u"Short1", 4, 4, 5);
    EXPECT_EQ(Files()[file].LineCount, 5);
}

TEST_F(Phase1OriginalTest, UnknownFormVersionIsNotAnalysed) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("frmOdd.frm", proj);
    Analyze(file);
    EXPECT_EQ(Files()[file].Kind, FileKind::UnanalyzedFile);
    EXPECT_FALSE(Files()[file].HasFormDescription);
    EXPECT_FALSE(Files()[file].HasCode);
    EXPECT_EQ(VBModules().Count(), 0);
    EXPECT_EQ(Procs().Count(), 0);
}

// A file whose header is not recognised, or whose header never closes, loses its code: the error
// names the file and the line of the header (or of its opening line), as the file counts lines.
TEST_F(Phase1OriginalTest, FilesLeftUnreadAreNamed) {
    struct Case {
        const char* file;
        const char16_t* text;
        int32_t line;
    };
    const Case cases[] = {
        {"frmOdd.frm", u"Unrecognized format in file ", 1},
        {"clsNoEnd.cls", u"Incomplete class header in file ", 3},  // after a comment line
        {"clsCustomer.cls", nullptr, 0},
    };
    int32_t proj = AddProject(VBVersionCode::VB6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AnalysisState().Errors.clear();
        const int32_t file = AddSource(c.file, proj);
        Analyze(file);
        if (c.text == nullptr) {
            EXPECT_TRUE(AnalysisState().Errors.empty());
            continue;
        }
        const AnalysisErrorRecord expected{1, Files()[file].Path, c.line, c.text + Files()[file].Path};
        EXPECT_EQ(AnalysisState().Errors, std::vector<AnalysisErrorRecord>{expected});
        EXPECT_EQ(FindProc(u"Prüfen"), nullptr);
    }
}

TEST_F(Phase1OriginalTest, MissingFileRecordsNothing) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("NoSuchFile.bas", proj);
    Analyze(file);
    EXPECT_EQ(Files()[file].PhaseMark, 0);
    EXPECT_EQ(VBModules().Count(), 0);
}

// The designer kinds of VB 5 and 6 share the form layout.
TEST_F(Phase1OriginalTest, DesignerKinds) {
    struct Case {
        const char* file;
        FileKind kind;
        const char16_t* module;
        const char16_t* proc;
    };
    const Case cases[] = {
        {"ctlGauge.ctl", FileKind::UserControl, u"ctlGauge", u"Refresh"},
        {"docStart.dob", FileKind::UserDocument, u"docStart", u"UserDocument_Show"},
        {"pagGeneral.pag", FileKind::PropertyPage, u"pagGeneral", u"PropertyPage_ApplyChanges"},
        {"DataEnvironment1.dsr", FileKind::Designer, u"DataEnvironment1", u"DataEnvironment_Initialize"},
    };
    int32_t proj = AddProject(VBVersionCode::VB6, DazavazType::ActiveXControl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int32_t file = AddSource(c.file, proj);
        Analyze(file);
        EXPECT_EQ(Files()[file].Kind, c.kind);
        EXPECT_TRUE(Files()[file].HasFormDescription);
        EXPECT_FLOAT_EQ(Files()[file].HeaderVersion, 5.0f);
        EXPECT_EQ(Files()[file].ModuleName, c.module);
        ExpectBlock(c.proc, 1, 1, 3);
        EXPECT_EQ(P(c.proc).Scope,
                  c.kind == FileKind::UserControl ? ScopeLevel::Public : ScopeLevel::Private);
    }
    EXPECT_TRUE(Files()[FileModule::FindFile(FixturePath("ctlGauge.ctl"), true)].Exposed);
}

// VB3 text files: the module's code starts with its first line; a form's Subs are Private.
TEST_F(Phase1OriginalTest, VB3TextFiles) {
    int32_t proj = AddProject(VBVersionCode::VB3);
    int32_t form = AddSource("VB3FORM.FRM", proj);
    int32_t module = AddSource("VB3MOD.BAS", proj);
    Analyze(form);
    EXPECT_FLOAT_EQ(Files()[form].HeaderVersion, 2.0f);
    EXPECT_EQ(Files()[form].ModuleName, u"Form1");
    EXPECT_EQ(Procs()[1].Name, u"(declarations of Form1)");
    ExpectBlock(u"Command1_Click", 1, 1, 4);
    EXPECT_EQ(P(u"Command1_Click").Scope, ScopeLevel::Private);

    Analyze(module);
    EXPECT_EQ(Files()[module].CodeStartPos, 1);
    const Proc* decl = &Procs()[Files()[module].FirstProcNr];
    ASSERT_TRUE(decl->IsDeclarations);
    EXPECT_EQ(decl->Name, u"(declarations)");
    ExpectBlock(u"Main", 3, 3, 5);
    EXPECT_EQ(P(u"Main").Scope, ScopeLevel::Public);
}

// VB2 and VB3 files saved in binary form: only the head is read.
TEST_F(Phase1OriginalTest, BinaryHeads) {
    struct Case {
        const char* file;
        float headerVersion;
        const char16_t* name;
    };
    const Case cases[] = {
        {"BINMOD.BAS", 2.0f, u""},
        {"OLDMOD.BAS", 1.0f, u""},
        {"BINFORM.FRM", 2.0f, u"Hauptfenster"},
        {"OLDFORM.FRM", 1.0f, u"Fenster\u00e4"},
        {"CUTFORM.FRM", 2.0f, u"Kurz"},
    };
    int32_t proj = AddProject(VBVersionCode::VB3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int32_t file = AddSource(c.file, proj);
        Analyze(file);
        EXPECT_TRUE(Files()[file].IsBinary);
        EXPECT_FLOAT_EQ(Files()[file].HeaderVersion, c.headerVersion);
        EXPECT_EQ(Files()[file].ModuleName, c.name);
        EXPECT_EQ(Files()[file].PhaseMark, 1);
    }
    EXPECT_EQ(VBModules().Count(), 0);
    EXPECT_EQ(Procs().Count(), 0);
}

// A folder read as a project takes the version from each file's header.
TEST_F(Phase1OriginalTest, FolderProjectTakesTheHeaderVersion) {
    int32_t proj = AddProject(VBVersionCode::VB6, DazavazType::Folder);
    Projs()[proj].IsOpenedDirectory = true;
    int32_t vb3 = AddSource("VB3FORM.FRM", proj);
    int32_t vb6 = AddSource("frmBlocks.frm", proj);
    int32_t binary = AddSource("BINMOD.BAS", proj);
    Analyze(vb3);
    Analyze(vb6);
    Analyze(binary);
    EXPECT_EQ(Files()[vb3].VBVersion, VBVersionCode::VB3);
    EXPECT_EQ(Files()[vb6].VBVersion, VBVersionCode::VB6);
    EXPECT_EQ(Files()[binary].VBVersion, VBVersionCode::VB3);
    EXPECT_TRUE(Files()[binary].IsBinary);
}

// Lines of an inactive branch are counted and their comments handled, but declare nothing;
// line numbers and labels are counted.
TEST_F(Phase1OriginalTest, ConditionalCompilationAndLabels) {
    std::vector<std::pair<std::u16string, int32_t>> directives;
    services.Directive = [&](std::u16string_view text, int32_t, int32_t lineNr, bool) {
        directives.emplace_back(std::u16string(text), lineNr);
        return text.rfind(u"#If", 0) != 0;  // the #If branch is dead, the lines after #End If live
    };
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("modCond.bas", proj);
    Analyze(file);

    ASSERT_EQ(directives.size(), 3u);
    EXPECT_EQ(directives[1].first, u"#If DEBUGGING Then");
    EXPECT_EQ(directives[1].second, 2);
    EXPECT_EQ(FindProc(u"DebugOnly"), nullptr);
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_EQ(comments[0].text, u"' hidden");
    EXPECT_EQ(comments[0].lineNr, 3);
    EXPECT_FALSE(comments[0].wholeLine);
    EXPECT_EQ(comments[1].text, u"Rem done");
    EXPECT_TRUE(comments[1].wholeLine);
    // The dead lines 3 and 4 count as code lines: the block starts after them, at the #End If.
    ExpectBlock(u"Work", 5, 6, 11);
    EXPECT_EQ(labels.LineNumberCount, 1);
    EXPECT_EQ(labels.LineLabelCount, 1);
}

// An error while a line is read: the dialog names the file, procedure, line and code.
class Phase1ErrorTest : public Phase1OriginalTest {
  protected:
    void SetUp() override {
        Phase1OriginalTest::SetUp();
        // The comment handler fails on the comment of line 5 of frmBlocks.frm.
        services.CommentHook = [this](std::u16string_view, int32_t lineNr) {
            if (lineNr == failingLine)
                throw VBError(5, "Test.HandleComment", "Invalid procedure call or argument");
        };
        file = AddSource("frmBlocks.frm", AddProject(VBVersionCode::VB6));
    }
    int32_t failingLine = 5;
    int32_t file = 0;
    ScriptedErrorDialog dialog;
};

TEST_F(Phase1ErrorTest, SkipEndsTheFileWithItsLastBlockClosed) {
    dialog.answers.push_back(AnalysisErrorAction::SkipRestOfFile);
    ScopedErrorDialog installed(dialog);
    Analyze(file);

    ASSERT_EQ(dialog.texts.size(), 1u);
    const std::u16string expected =
        u"Codrovan v10.3.02\r\n"
        u"Error #5: Invalid procedure call or argument\r\n"
        u"\r\n"
        u"Phase: 1/2\r\n"
        u"File: " +
        Files()[file].Path +
        u"\r\n"
        u"Procedure: (decl)\r\n"
        u"Line: 5\r\n"
        u"Code: ' Z\u00e4hlt die Klicks.\r\n"
        u"\r\n"
        u"To hide this message run Codrovan as\r\n"
        u"dazavaz /ERRORIGNORE";
    EXPECT_EQ(dialog.texts[0], expected);
    // Nothing after line 5 was read; the open block ends where reading stopped.
    EXPECT_EQ(comments.size(), 1u);
    EXPECT_EQ(Procs().Count(), 1);
    EXPECT_EQ(Files()[file].PhaseMark, 1);
    EXPECT_EQ(Files()[file].LineCount, 5);
    EXPECT_EQ(Procs()[1].LineCount, 5);
    EXPECT_EQ(Procs()[1].LastLine, 5);
    EXPECT_EQ(Procs()[1].EndPos, static_cast<int32_t>(Files()[file].Contents.size()) + 1);
    EXPECT_EQ(VBModules()[1].LastLine, 5);
}

TEST_F(Phase1ErrorTest, ContinueGoesOnWithTheNextLine) {
    dialog.answers.push_back(AnalysisErrorAction::ContinueAnalysis);
    ScopedErrorDialog installed(dialog);
    Analyze(file);
    EXPECT_EQ(dialog.texts.size(), 1u);
    EXPECT_EQ(Procs().Count(), 4);
    EXPECT_EQ(Files()[file].LineCount, 18);
    ExpectBlock(u"cmdOK_Click", 5, 7, 9);
}

TEST_F(Phase1ErrorTest, ErrorIgnoreShowsNoDialog) {
    StartupState::Current().IgnoreAnalysisErrors = true;
    ScopedErrorDialog installed(dialog);  // no answers: any dialog fails the test
    Analyze(file);
    EXPECT_TRUE(dialog.texts.empty());
    EXPECT_EQ(Procs().Count(), 4);
    EXPECT_EQ(Files()[file].LineCount, 18);
}

// An error inside a procedure names it.
TEST_F(Phase1ErrorTest, ErrorsInDeclarationsAndInsideAProcedure) {
    services.CommentHook = [](std::u16string_view, int32_t) {
        throw VBError(13, "Test.HandleComment", "Type mismatch");
    };
    int32_t cond = AddSource("modCond.bas", Files()[file].ProjNr);
    dialog.answers = {AnalysisErrorAction::ContinueAnalysis, AnalysisErrorAction::ContinueAnalysis};
    ScopedErrorDialog installed(dialog);
    Analyze(cond);
    ASSERT_EQ(dialog.texts.size(), 2u);
    EXPECT_NE(dialog.texts[0].find(u"\r\nProcedure: (decl)\r\nLine: 3\r\n"), std::u16string::npos);
    EXPECT_NE(dialog.texts[1].find(u"Error #13: Type mismatch\r\n"), std::u16string::npos);
    EXPECT_NE(dialog.texts[1].find(u"\r\nProcedure: Work\r\nLine: 9\r\nCode:     Rem done\r\n"),
              std::u16string::npos);
    EXPECT_EQ(Files()[cond].LineCount, 11);
}

// The last line has no next pass; its error is still reported before the file is finished.
TEST_F(Phase1ErrorTest, ErrorOnTheLastLineIsReported) {
    failingLine = 3;
    int32_t last = AddSource("modLastLine.bas", Files()[file].ProjNr);
    dialog.answers = {AnalysisErrorAction::ContinueAnalysis};
    ScopedErrorDialog installed(dialog);
    Analyze(last);
    ASSERT_EQ(dialog.texts.size(), 1u);
    EXPECT_NE(dialog.texts[0].find(u"\r\nProcedure: Work\r\nLine: 3\r\nCode: ' the end\r\n"),
              std::u16string::npos);
    EXPECT_EQ(Files()[last].LineCount, 3);
    EXPECT_EQ(Files()[last].PhaseMark, 1);
}

TEST_F(Phase1ErrorTest, StopRequestEndsTheFileAsAfterItsLastLine) {
    int32_t calls = 0;
    services.Stop = [&] { return ++calls > 3; };
    Analyze(file);
    EXPECT_EQ(Files()[file].LineCount, 2);  // the first pass reads nothing
    EXPECT_EQ(Files()[file].PhaseMark, 1);
    EXPECT_EQ(Procs()[1].LineCount, 2);
}

// What reading one file left in the tables and told the services, as one text.
std::string ReadingText(const TestPhase1Services& services, int32_t fileNr) {
    std::string text = "lines " + std::to_string(Files()[fileNr].LineCount) + " labels " +
                       std::to_string(services.labels.LineLabelCount) + " numbers " +
                       std::to_string(services.labels.LineNumberCount) + "\n";
    for (const VBModuleRecord& m : VBModules())
        text += ToUtf8(m.Name) + " " + std::to_string(m.FirstLine) + "-" + std::to_string(m.LastLine) + " " +
                std::to_string(m.StartPos) + "-" + std::to_string(m.EndPos) + "\n";
    for (const ProcRecord& p : Procs())
        text += ToUtf8(p.Name) + " " + std::to_string(p.FirstLine) + "-" + std::to_string(p.LastLine) + " " +
                std::to_string(p.DeclLine) + " " + std::to_string(p.StartPos) + "-" +
                std::to_string(p.EndPos) + "\n";
    for (const IdentRecord& ident : Idents()) text += "ident " + ToUtf8(ident.Name) + "\n";
    for (const auto& r : services.problems.records)
        text += "problem " + std::to_string(r.kind) + " " + std::to_string(r.procNr) + " " +
                std::to_string(r.lineNr) + " " + ToUtf8(r.text) + "\n";
    for (const auto& c : services.comments)
        text += "' " + std::to_string(c.lineNr) + (c.wholeLine ? " whole " : " ") + ToUtf8(c.text) + "\n";
    for (const int32_t line : services.directiveLines) text += "# " + std::to_string(line) + "\n";
    for (const auto& e : services.errors)
        text += "! " + std::to_string(e.number) + " " + std::to_string(e.lineNr) + " " + ToUtf8(e.lineText) +
                "\n";
    return text;
}

// How the lines come to the reader: it reads the text itself, it is given the lines a worker cut
// for the text, lines cut for another text, or lines spoiled on purpose (every line one blank:
// the check that the lines are taken at all).
enum class Offered { None, Cut, OtherText, Spoiled };

TEST(Phase1OriginalCutLines, ReadingTheCutLinesFillsTheTablesAsReadingTheText) {
    int32_t files = 0;
    int32_t withCode = 0;
    // One room for every file, as a worker keeps it: what a longer file left in it is no part of
    // a shorter one's cut.
    FileModule::PrepareRoom room;
    for (const auto& entry : std::filesystem::directory_iterator(CODROVAN_FIXTURES "/phase1")) {
        if (!entry.is_regular_file()) continue;
        const std::u16string path = FromUtf8(entry.path().string());
        if (FileModule::GetFileKindByExtension(path, VBVersionCode::VB6) == FileKind::None) continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        auto read = [&](Offered offered) {
            // Each reading in an analysis context of its own, wired as the test's.
            const FreshAnalysisContext reading;
            const TestTableServices readingServices;
            TestPhase1Services services;
            ProjRecord proj;
            proj.VBVersion = VBVersionCode::VB6;
            proj.Name = u"Test";
            proj.ProjFilename = path + u".vbp";
            const int32_t projNr = Projs().Append(std::move(proj));
            const int32_t nr =
                FileModule::AddFile(path, FileModule::GetFileKindByExtension(path, VBVersionCode::VB6));
            ProjModule::AddFileToDazavaz(nr, projNr);
            Files()[nr].VBVersion = VBVersionCode::VB6;
            if (offered != Offered::None) {
                const FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
                FileModule::PreparedContents prepared = FileModule::PrepareContents(request, room);
                prepared.Lines = Phase1Original::CutLines(prepared.Text, room);
                EXPECT_TRUE(prepared.Lines);
                if (offered == Offered::Spoiled) {
                    prepared.Lines->Joined = u" ";
                    // The line and its code one blank, taken from the cut, its comment not sought.
                    for (FileModule::PreparedLines::Line& line : prepared.Lines->Lines)
                        if (line.Facts != 0) line = {line.NextPos, 1, 0, 0, 1, true, (uint64_t{1} << 63) | 1};
                }
                if (offered == Offered::OtherText) ++prepared.Lines->TextSize;
                FileModule::OfferPreparedContents(nr, std::move(prepared));
            }
            services.CompileConditionally(nr);
            Phase1Original reader(services);
            reader.Analyze(nr);
            FileModule::WithdrawPreparedContents();
            return ReadingText(services, nr);
        };
        const std::string alone = read(Offered::None);
        EXPECT_EQ(read(Offered::Cut), alone);
        EXPECT_EQ(read(Offered::OtherText), alone);
        // A file whose lines hold comments or declarations reads otherwise from blank lines.
        if (alone.find("\n' ") != std::string::npos || alone.find("\nident ") != std::string::npos) {
            ++withCode;
            EXPECT_NE(read(Offered::Spoiled), alone);
        }
    }
    EXPECT_GE(files, 20);
    EXPECT_GE(withCode, 10);
}

}  // namespace
}  // namespace codrovan::testing
