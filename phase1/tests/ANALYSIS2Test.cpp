/*
 * Checks how a Declare line becomes a procedure record linked to a library file, and how procedure
 * headers of classic code and VB.NET are split and recorded. The fixture puts a project, a file
 * and a module into the shared tables, remembers the module's number and hands it to the parser
 * along with the test services. Results are read back from the tables by record number, while
 * library searches and reported problems are read from the services. A file therefore has to be
 * added before a line is parsed, and adding another one changes the module that later lines go to.
 */
#include <gtest/gtest.h>

#include <string>

#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisState.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/tests/TestPhase1Services.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/modPhysModule.h"
#include "tables/tests/CaseContext.h"

namespace codrovan::testing {
namespace {

// Holds the table set-up and the parse call that the tests share. Tests that parse Declares use it
// through the alias ParseDeclareTest, those that build procedures directly use it under its own
// name.
class ANALYSIS2Test : public ::testing::Test {
  protected:
    // The flag lives in the shared analysis state, not in the fixture, so a test that turns it on
    // would otherwise change which libraries are selected in the tests that run after it.
    void TearDown() override { AnalysisState().AnalyzeDeclaredDLLs = false; }

    // Appends a new project on each call and returns its number. The folder of ProjFilename,
    // /src/Test, is where the library search is expected to start when the project names no
    // program file.
    int32_t AddProject(VBVersionCode version) {
        ProjRecord proj;
        proj.VBVersion = version;
        proj.Name = u"Test";
        proj.ProjFilename = u"/src/Test/Test.vbp";
        return Projs().Append(std::move(proj));
    }
    // A source file of a new project of the version, with its module and, in classic code, its
    // declarations section.
    int32_t AddDeclaringFile(std::u16string_view name, VBVersionCode version) {
        const int32_t proj = AddProject(version);
        const std::u16string path = u"/src/Test/" + std::u16string(name);
        // The extension and the version decide the file kind, so a test picks a form or a module
        // just by the name it passes, such as frmBlocks.frm or modDeclares.bas.
        const int32_t file = FileModule::AddFile(path, FileModule::GetFileKindByExtension(path, version));
        ProjModule::AddFileToDazavaz(file, proj);
        // The version has to be in the file record before a line is parsed, since the same Declare
        // can be accepted for one version and refused for another.
        Files()[file].VBVersion = version;
        // Overwrites the number left by an earlier call. A test that needs the modules of two
        // files has to copy the first number before it adds the second file.
        moduleNr = modPhysModule::AddVBModule(
            u"M", file, 0, IsNetVersion(version) ? ModuleKind::Module : ModuleKind::SourceFile,
            ScopeLevel::Friend, ScopeLevel::Friend, u"", u"");
        // Classic code gets a procedure record for its declarations section, so the procedure
        // table is not empty before the first Declare. Tests that count procedures have to take
        // their starting count after this call.
        if (!IsNetVersion(version)) {
            const int32_t decl = ANALYSIS2::AddProc();
            Procs()[decl].IsDeclarations = true;
            Procs()[decl].FileNr = file;
            Procs()[decl].VBModuleNr = moduleNr;
            Files()[file].FirstProcNr = decl;
        }
        return file;
    }
    // Parses one line as part of the module added last. The fixed 100 and 160 are the start and
    // end positions that the record should carry. A lastLine of 0 stands for a Declare on a single
    // line: with lineNr 7 the record's LastLine becomes 7.
    bool Parse(std::u16string_view line, int32_t file, int32_t lineNr = 7, int32_t lastLine = 0) {
        return ANALYSIS2::ParseDeclare(services, line, file, moduleNr, lineNr, 100, 160, lastLine);
    }
    // Table numbers start at 1, so the count is also the number of the newest record. After a
    // refused line this is still the record from before, so a test has to check the result of
    // Parse first. A reference kept from an earlier call does not move on to a newer record.
    const ProcRecord& Last() const { return Procs()[Procs().Count()]; }

    // The library searches of one test are its own: an analysis keeps the answers it found.
    FreshAnalysisContext context;
    // Members are constructed in the order of their declaration: the context is there before the
    // services and outlives them, and problems is bound to a member of the services declared above
    // it.
    TestPhase1Services services;
    RecordingProblemStore& problems = services.problems;
    // Stays 0 until AddDeclaringFile has run, so Parse makes sense only after that call.
    int32_t moduleNr = 0;
};

using ParseDeclareTest = ANALYSIS2Test;

// Follows a plain Declare through all it leaves behind: the procedure record, the library's file
// record, the link between the two files and the search that found the library.
TEST_F(ParseDeclareTest, PrivateFunctionInKernel32) {
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    ASSERT_TRUE(Parse(u"Private Declare Function GetTickCount Lib \"kernel32\" () As Long ' ms since start",
                      file, 7, 0));
    const auto& p = Last();
    EXPECT_EQ(p.Name, u"GetTickCount");
    EXPECT_TRUE(p.IsDeclare);
    EXPECT_TRUE(p.IsFunction);
    EXPECT_EQ(p.Scope, ScopeLevel::Private);
    EXPECT_EQ(p.Modifiers, u"P");
    EXPECT_EQ(p.ReturnType, u"Long");
    EXPECT_EQ(p.ParamCount, 0);
    EXPECT_EQ(p.DeclLine, 7);
    EXPECT_EQ(p.FirstLine, 7);
    // The call passed 0 as the last line, so the first line number is taken for both ends.
    EXPECT_EQ(p.LastLine, 7);
    EXPECT_EQ(p.DeclPos, 100);
    EXPECT_EQ(p.StartPos, 100);
    EXPECT_EQ(p.EndPos, 160);
    // The text stops at the apostrophe of the trailing comment; the blank before it is kept, hence
    // the space at the end of the expected string.
    EXPECT_EQ(p.DeclareText(), u"Private Declare Function GetTickCount Lib \"kernel32\" () As Long ");
    EXPECT_EQ(p.Alias(), u"");
    EXPECT_EQ(p.CharSet(), 0);
    EXPECT_FALSE(p.IsPtrSafe);

    const int32_t lib = p.DllFileNr();
    ASSERT_GT(lib, 0);
    // The path comes from the answer of the test services' search, not from the Declare, which
    // names neither a folder nor an extension.
    EXPECT_EQ(Files()[lib].Path, u"/opt/win/system32/kernel32.dll");
    EXPECT_EQ(Files()[lib].Kind, FileKind::LibraryDeclared);
    EXPECT_TRUE(Files()[lib].IsBinary);
    EXPECT_TRUE(Files()[lib].IsDeclaredLibrary);
    EXPECT_EQ(Files()[lib].ModuleName, u"kernel32");
    // AnalyzeDeclaredDLLs is off here, so the library is entered in the table but not chosen for
    // analysis.
    EXPECT_FALSE(Files()[lib].Selected);
    EXPECT_TRUE(FileModule::DependsOn(file, lib));
    // The library joins the project of the file that declares it, besides the dependency from file
    // to library checked above.
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, Files()[file].ProjNr));
    // The search starts from the project file's folder.
    ASSERT_EQ(services.libraries.searches.size(), 1u);
    EXPECT_EQ(services.libraries.searches[0].name, u"kernel32");
    EXPECT_EQ(services.libraries.searches[0].startFolder, u"/src/Test");

    // A second Declare of the same library reuses its entry.
    ASSERT_TRUE(Parse(u"Private Declare Sub Sleep Lib \"KERNEL32.DLL\" (ByVal ms As Long)", file, 8, 0));
    // The spelling differs in letter case and in the extension, yet it leads to the same file
    // number as "kernel32".
    EXPECT_EQ(Last().DllFileNr(), lib);
    EXPECT_FALSE(Last().IsFunction);
    // The two files are the declaring module and the one library; a second entry for KERNEL32.DLL
    // would make it three.
    EXPECT_EQ(Files().Count(), 2);
    EXPECT_TRUE(problems.records.empty());
}

// Covers the optional parts of a Declare that the plain form lacks, and a statement that runs over
// two lines.
TEST_F(ParseDeclareTest, AliasCharSetCdeclTypeCharAndLines) {
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    ASSERT_TRUE(
        Parse(u"Public Declare Unicode Function GetName$ Lib \"user32\" Alias \"GetNameW\" (ByVal h As Long)",
              file, 12, 13));
    // The type character is cut off the name and kept apart, so GetName$ gives the name GetName
    // and the character $.
    EXPECT_EQ(Last().Name, u"GetName");
    EXPECT_EQ(Last().TypeChar(), u"$");
    // One letter is stored per keyword, in the order of the line: B for Public, then 5 for
    // Unicode.
    EXPECT_EQ(Last().Modifiers, u"B5");
    // The character set is 0 without a keyword, as in the kernel32 test, 1 for Unicode here and 2
    // for Auto in the VB.NET test.
    EXPECT_EQ(Last().CharSet(), 1);
    EXPECT_EQ(Last().Alias(), u"GetNameW");
    EXPECT_EQ(Last().ParamCount, 1);
    EXPECT_EQ(Last().ReturnType, u"");
    EXPECT_EQ(Last().LastLine, 13);
    // CDecl stands between the library and the parameter list and must not hinder the reading of
    // either. With no scope word, a Declare in a .bas file counts as Public.
    ASSERT_TRUE(Parse(u"Declare Function Add% Lib \"mathlib\" CDecl (ByVal a%, ByVal b%)", file));
    EXPECT_EQ(Last().Name, u"Add");
    EXPECT_EQ(Last().TypeChar(), u"%");
    EXPECT_EQ(Last().Scope, ScopeLevel::Public);
    EXPECT_EQ(Files()[Last().DllFileNr()].Path, u"mathlib");  // not found: the name as written
}

// Which Declares are accepted, by the version of the declaring file.
TEST_F(ParseDeclareTest, AcceptedForms) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char16_t* line;
        VBVersionCode version;
        bool accepted;
    };
    // The refused lines each break one rule: Global before VB6, PtrSafe in VB6 code, no Lib
    // clause, a library name without quotes, no Declare keyword, or Event instead of Sub or
    // Function. The last line shows that the parameter list may be left out.
    const Case cases[] = {
        {u"Global Declare Function F Lib \"kernel32\" () As Long", VBVersionCode::VB6, true},
        {u"Global Declare Function F Lib \"kernel32\" () As Long", VBVersionCode::VBA7, true},
        {u"Global Declare Function F Lib \"kernel32\" () As Long", VBVersionCode::VB5, false},
        {u"Global Declare Function F Lib \"kernel32\" () As Long", VBVersionCode::VB4, false},
        {u"Private Declare PtrSafe Function F Lib \"kernel32\" () As LongPtr", VBVersionCode::VBA7, true},
        {u"Private Declare PtrSafe Function F Lib \"kernel32\" () As LongPtr", VBVersionCode::VB6, false},
        {u"Declare Function F () As Long", VBVersionCode::VB6, false},
        {u"Declare Function F Lib kernel32 () As Long", VBVersionCode::VB6, false},
        {u"Private Function F Lib \"kernel32\" () As Long", VBVersionCode::VB6, false},
        {u"Private Declare Event F()", VBVersionCode::VB6, false},
        {u"Public Declare Sub S Lib \"kernel32\"", VBVersionCode::VB6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.line));
        caseContext.Next();
        // A PtrSafe outside a VBA 7 file asks the conditional compilation of the analysis.
        AnalysisObjects::Make(problems);
        int32_t file = AddDeclaringFile(u"modDeclares.bas", c.version);
        // Taken after the file was added, because that call itself appends the declarations
        // section to the procedure table.
        const int32_t before = Procs().Count();
        EXPECT_EQ(Parse(c.line, file), c.accepted);
        // A refused line must leave no half-filled record behind, so the count may grow only when
        // the line is accepted.
        EXPECT_EQ(Procs().Count(), before + (c.accepted ? 1 : 0));
    }
    // Works because the last case in the table is an accepted one; with a refused case at the end,
    // Last would give some other record.
    EXPECT_TRUE(Last().DllFileNr() > 0);
}

// Modules of a workbook read as a folder keep the version of the folder, but their code compiles as
// VBA 7 (its built-in Vba7 is True): their PtrSafe Declares are read.
TEST_F(ParseDeclareTest, PtrSafeOfCodeThatCompilesAsVBA7) {
    // The analysis objects have to exist before CurrentCompCond is used two steps below.
    AnalysisObjects::Make(problems);
    int32_t file = AddDeclaringFile(u"modZone.bas", VBVersionCode::VB6);
    // The constant is set for one project number, so the file must already belong to its project.
    // This setting is what separates the case from the VB6 one in AcceptedForms, where the same
    // keyword is refused.
    CurrentCompCond()->AddBuiltinConstant(u"Vba7", Variant::FromBoolean(true),
                                          static_cast<int16_t>(FileModule::GetProjNr(file)));
    ASSERT_TRUE(
        Parse(u"Private Declare PtrSafe Function GetZone Lib \"kernel32\" (lpZone As Any) As Long", file));
    EXPECT_TRUE(Last().IsPtrSafe);
    EXPECT_EQ(Last().Name, u"GetZone");
}

TEST_F(ParseDeclareTest, PtrSafeIsRecorded) {
    // Here the file's own version admits the keyword, so no conditional compilation is set up as
    // in the test above.
    int32_t file = AddDeclaringFile(u"Module1.bas", VBVersionCode::VBA7);
    ASSERT_TRUE(Parse(u"Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long", file));
    EXPECT_TRUE(Last().IsPtrSafe);
}

// Without a scope keyword: Private in a form, Public in a module.
TEST_F(ParseDeclareTest, DefaultScopeByFileKind) {
    int32_t form = AddDeclaringFile(u"frmBlocks.frm", VBVersionCode::VB6);
    ASSERT_TRUE(Parse(u"Declare Function F Lib \"kernel32\" () As Long", form));
    EXPECT_EQ(Last().Scope, ScopeLevel::Private);
    // This adds a second project and module, and Parse now targets that module. The form's line
    // therefore has to be parsed before this call.
    int32_t module = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    ASSERT_TRUE(Parse(u"Declare Function G Lib \"kernel32\" () As Long", module));
    EXPECT_EQ(Last().Scope, ScopeLevel::Public);
}

// Adds nothing to the fixture. TEST_F takes the suite's name from the class, so the library tests
// are reported and filtered as a suite of their own.
class AddDeclareLibraryTest : public ParseDeclareTest {};

// Of the names tried, only the path that has folders but no drive is reported, as a problem of
// kind 205.
TEST_F(AddDeclareLibraryTest, HardCodedPaths) {
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    const int32_t proj = Files()[file].ProjNr;
    EXPECT_EQ(ANALYSIS2::AddDeclareLibrary(services, u"", proj, file, 1, 3), 0);
    int32_t relative = ANALYSIS2::AddDeclareLibrary(services, u"..\\lib\\x.dll", proj, file, 1, 3);
    EXPECT_GT(relative, 0);
    ASSERT_EQ(problems.records.size(), 1u);
    EXPECT_EQ(problems.records[0].kind, 205);
    EXPECT_EQ(problems.records[0].text, u"..\\lib\\x.dll");
    EXPECT_EQ(problems.records[0].fileNr, file);
    // The problem carries the procedure number and the line that the caller passed in, here 1 and
    // 3.
    EXPECT_EQ(problems.records[0].procNr, 1);
    EXPECT_EQ(problems.records[0].lineNr, 3);
    // A full path with a drive is no relative path.
    ANALYSIS2::AddDeclareLibrary(services, u"C:\\Windows\\System32\\mylib.dll", proj, file, 1, 4);
    ANALYSIS2::AddDeclareLibrary(services, u"mylib.dll", proj, file, 1, 5);
    // Still the one record from the relative path: neither the full path nor the bare file name
    // has added another.
    EXPECT_EQ(problems.records.size(), 1u);
}

// A library already in the File table (a referenced DLL) is found by its name and marked.
TEST_F(AddDeclareLibraryTest, ExistingFileByName) {
    // The entry is found although the letter case differs (Helper.DLL against helper.dll) and
    // although it lies in a folder that the Declare does not mention.
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    int32_t existing = FileModule::AddFile(u"/opt/vendor/Helper.DLL", FileKind::LibraryReferenced);
    AnalysisState().AnalyzeDeclaredDLLs = true;
    EXPECT_EQ(ANALYSIS2::AddDeclareLibrary(services, u"helper.dll", Files()[file].ProjNr, file, 1, 2),
              existing);
    EXPECT_TRUE(Files()[existing].IsDeclaredLibrary);
    // The mark is added to the existing entry without changing its kind, so a file can be a
    // referenced and a declared library at once.
    EXPECT_EQ(Files()[existing].Kind, FileKind::LibraryReferenced);
    // A new library is selected for analysis when declared libraries are analysed.
    int32_t fresh = ANALYSIS2::AddDeclareLibrary(services, u"other", Files()[file].ProjNr, file, 1, 2);
    EXPECT_TRUE(Files()[fresh].Selected);
}

// The search starts at the project's program file when it names one.
TEST_F(AddDeclareLibraryTest, SearchStartsAtTheProgramFile) {
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    // With a program file set, its folder /opt/app/bin takes the place of the project file's
    // folder /src/Test, which the kernel32 test expects.
    Projs()[Files()[file].ProjNr].EXEName = u"/opt/app/bin/App.exe";
    ANALYSIS2::AddDeclareLibrary(services, u"user32", Files()[file].ProjNr, file, 1, 2);
    ASSERT_EQ(services.libraries.searches.size(), 1u);
    EXPECT_EQ(services.libraries.searches[0].startFolder, u"/opt/app/bin");
}

// A file of two projects of a group makes the library a member of both and of no other.
TEST_F(AddDeclareLibraryTest, MemberOfEveryProjectOfTheDeclaringFile) {
    int32_t file = AddDeclaringFile(u"modDeclares.bas", VBVersionCode::VB6);
    int32_t first = Files()[file].ProjNr;
    int32_t second = AddProject(VBVersionCode::VB6);
    int32_t other = AddProject(VBVersionCode::VB6);
    ProjModule::AddFileToDazavaz(file, second);
    // Only the first project is passed in. The second membership has to come from the projects
    // that the declaring file belongs to.
    int32_t lib = ANALYSIS2::AddDeclareLibrary(services, u"kernel32", first, file, 1, 2);
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, first));
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, second));
    EXPECT_FALSE(FileModule::IsInDazavaz(lib, other));
}

// The one record builder, for both languages: name, type character, scope, parameters, return
// type, and in VB.NET brackets, type parameters, Handles and Implements and the default member.
TEST_F(ANALYSIS2Test, AddProcedureReadsTheHeaderByTheLanguageOfTheModule) {
    // The last three fields have defaults, so a case without type parameters, Handles or
    // Implements can leave them out.
    struct Case {
        VBVersionCode version;
        const char16_t* decl;
        const char16_t* name;
        const char16_t* letters;
        const char16_t* expectName;
        const char16_t* expectChar;
        const char16_t* expectReturn;
        ScopeLevel expectScope;
        int32_t params;
        const char16_t* typeParams = u"";
        int32_t handles = 0;
        const char16_t* implements = u"";
    };
    // Each case passes the header in two parts, the name and what follows it. The letters set the
    // scope: B is Public, P Private, X Protected, I Friend and XI ProtectedFriend. Parentheses
    // inside the list must not end it: "(a() As Long, Optional b As Integer = 2) As String()" has
    // two parameters and returns String().
    const Case cases[] = {
        {VBVersionCode::VB6, u"(ByVal s As String)", u" Trim$ ", u"B", u"Trim", u"$", u"", ScopeLevel::Public,
         1},
        {VBVersionCode::VB6, u"(a() As Long, Optional b As Integer = 2) As String()", u"Split", u"P",
         u"Split", u"", u"String()", ScopeLevel::Private, 2},
        {VBVersionCode::VB6, u"() As   Collection", u"Items", u"XI", u"Items", u"", u"Collection",
         ScopeLevel::ProtectedFriend, 0},
        {VBVersionCode::VB6, u"()", u"Run", u"X", u"Run", u"", u"", ScopeLevel::Protected, 0},
        {VBVersionCode::VB6, u"()", u"Go", u"I", u"Go", u"", u"", ScopeLevel::Friend, 0},
        {VBVersionCode::VB6, u"(x)", u"Count%", u"", u"Count", u"%", u"", ScopeLevel::Friend, 1},
        {VBVersionCode::VB6, u"", u"", u"", u"", u"", u"", ScopeLevel::Friend, 0},
        // Without a parameter list the type follows the name; "As Long()" holds no parameters.
        {VBVersionCode::VB6, u"as string", u"ID", u"B", u"ID", u"", u"string", ScopeLevel::Public, 0},
        {VBVersionCode::VB6, u"As Long()", u"Codes", u"", u"Codes", u"", u"Long()", ScopeLevel::Friend, 0},
        {VBVersionCode::VB2010, u"(Of T)(ByVal item As T) As List(Of T)", u"Wrap", u"B", u"Wrap", u"",
         u"List(Of T)", ScopeLevel::Public, 1, u"(Of T)"},
        // The array parentheses stay with the type, as in classic code and before VB 2010.
        {VBVersionCode::VB2010, u"() As Integer() Implements IRepository.Ids", u"Ids", u"B", u"Ids", u"",
         u"Integer()", ScopeLevel::Public, 0, u"", 0, u"IRepository.Ids"},
        {VBVersionCode::VB2010, u"(ByVal s As Object, ByVal e As EventArgs) Handles a.Click, b.Click",
         u"Clicked", u"P", u"Clicked", u"", u"", ScopeLevel::Private, 2, u"", 2},
        {VBVersionCode::VB2010, u"()", u"[Error]", u"", u"Error", u"", u"", ScopeLevel::Friend, 0},
        {VBVersionCode::VB2010, u"As String Implements IHasName.Name", u"Name", u"", u"Name", u"", u"String",
         ScopeLevel::Friend, 0, u"", 0, u"IHasName.Name"},
        {VBVersionCode::VB2010, u"As List(Of Integer)", u"Numbers", u"", u"Numbers", u"", u"List(Of Integer)",
         ScopeLevel::Friend, 0},
        {VBVersionCode::VB2010, u"() As Global.System.Collections.Generic.List(Of Integer) Implements I.N",
         u"N", u"", u"N", u"", u"Global.System.Collections.Generic.List(Of Integer)", ScopeLevel::Friend, 0,
         u"", 0, u"I.N"},
    };
    const int32_t classic = AddDeclaringFile(u"Module1.bas", VBVersionCode::VB6);
    // Saved at once, because adding the VB.NET file below replaces moduleNr.
    const int32_t classicModule = moduleNr;
    const int32_t net = AddDeclaringFile(u"Module1.vb", VBVersionCode::VB2010);
    const int32_t netModule = moduleNr;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(std::u16string(c.name) + u" " + c.decl));
        const bool isNet = IsNetVersion(c.version);
        const int32_t module = isNet ? netModule : classicModule;
        // The modules are shared by all cases of a language, so the entry count is compared with
        // its value just before the call, not with a fixed number.
        const int32_t before = VBModules()[module].ProcEntryCount;
        // Friend is the scope passed for a header without scope letters. With letters it gives
        // way: "B" makes the record Public, while an empty set leaves it Friend.
        const int32_t nr = ANALYSIS2::AddProcedure(c.decl, c.name, ScopeLevel::Friend, true, module,
                                                   c.letters, 7, false, false, false);
        const ProcRecord& rec = Procs()[nr];
        EXPECT_EQ(rec.Name, c.expectName);
        EXPECT_EQ(rec.TypeChar(), c.expectChar);
        EXPECT_EQ(rec.ReturnType, c.expectReturn);
        EXPECT_EQ(rec.Scope, c.expectScope);
        EXPECT_EQ(rec.ParamCount, c.params);
        EXPECT_EQ(rec.TypeParams(), c.typeParams);
        // The count is of the events listed, so "Handles a.Click, b.Click" gives 2, and a count
        // above 0 marks the procedure as an event handler.
        EXPECT_EQ(rec.HandlesCount, c.handles);
        EXPECT_EQ(rec.IsEventHandler, c.handles > 0);
        EXPECT_EQ(rec.ImplementsList(), c.implements);
        // No file number is passed to AddProcedure; the record has to take it from the module.
        EXPECT_EQ(rec.FileNr, isNet ? net : classic);
        EXPECT_EQ(rec.Modifiers, c.letters);
        EXPECT_TRUE(rec.IsFunction);
        EXPECT_EQ(VBModules()[module].ProcEntryCount, before + 1);
    }
    // The Default letter of VB.NET makes the procedure its module's default member.
    const int32_t item =
        ANALYSIS2::AddProcedure(u"(ByVal i As Integer) As String", u"Item", ScopeLevel::Public, false,
                                netModule, u"1B", 9, false, false, false);
    // The module keeps both the number and the name of the default member, so the two have to stay
    // in step.
    EXPECT_EQ(VBModules()[netModule].DefaultMemberProc, item);
    EXPECT_EQ(VBModules()[netModule].DefaultMemberName, u"Item");
}

// The name of a procedure header ends at its parameter list, at As in any letter case, or at
// the initializer of an auto-implemented property; without any of them it is the first word.
TEST_F(ANALYSIS2Test, SplitProcedureNameEndsAtListOrType) {
    struct Case {
        const char16_t* header;
        int version;
        bool stopAtEquals;
        const char16_t* name;
        const char16_t* rest;
    };
    // "Basic As Long" guards against finding "as" inside a word. In "Changed As EventHandler(Of
    // T)" the As comes before the parenthesis and so ends the name. Blanks around the name are
    // dropped, but those within the rest are kept, as in "As  Collection".
    const Case cases[] = {
        {u"ID as string", 6, false, u"ID", u"as string"},
        {u"ID AS String", 6, false, u"ID", u"AS String"},
        {u"ID As String", 11, false, u"ID", u"As String"},
        {u"  Items  As  Collection", 6, false, u"Items", u"As  Collection"},
        {u"Total(ByVal x As Long) As Long", 6, false, u"Total", u"(ByVal x As Long) As Long"},
        {u"Basic As Long", 6, false, u"Basic", u"As Long"},
        {u"Count As Integer = 5", 12, true, u"Count", u"As Integer = 5"},
        {u"Count = 5", 12, true, u"Count", u"= 5"},
        {u"Count = 5", 11, false, u"Count", u"= 5"},
        {u"Changed As EventHandler(Of T)", 11, false, u"Changed", u"As EventHandler(Of T)"},
        {u"Form_Load Handles MyBase.Load", 11, false, u"Form_Load", u"Handles MyBase.Load"},
        {u"Main", 6, false, u"Main", u""},
        {u"Count%", 6, false, u"Count%", u""},
        {u"", 6, false, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.header));
        // Filled by the call, so it can be compared only afterwards. The name is the return value
        // and the rest starts at the delimiter itself, as in "(ByVal x As Long) As Long" for
        // Total.
        std::u16string_view rest;
        EXPECT_EQ(ANALYSIS2::SplitProcedureName(c.header, c.version, c.stopAtEquals, rest), c.name);
        EXPECT_EQ(rest, c.rest);
    }
}

// VB.NET Declares: attributes in front, Public without a scope word, and the problems of the
// library go to the Declare itself (the file has no declarations section).
TEST_F(ParseDeclareTest, NetDeclares) {
    const int32_t file = AddDeclaringFile(u"NativeMethods.vb", VBVersionCode::VB2008);
    ASSERT_TRUE(
        Parse(u"<Obsolete()> Declare Auto Function GetTickCount Lib \"kernel32\" () As Integer", file, 4));
    // Kept so that the next Declare's number can be foretold: in a file without a declarations
    // section it is the very next record, tick + 1.
    const int32_t tick = Procs().Count();
    EXPECT_EQ(Last().Name, u"GetTickCount");
    EXPECT_EQ(Last().Scope, ScopeLevel::Public);
    // Auto is stored as 6. The default Public scope adds no letter, since the line has no scope
    // word.
    EXPECT_EQ(Last().Modifiers, u"6");
    EXPECT_EQ(Last().CharSet(), 2);
    EXPECT_EQ(Last().ReturnType, u"Integer");
    EXPECT_EQ(Last().FileNr, file);
    EXPECT_EQ(Last().VBModuleNr, moduleNr);
    // The attribute in front is skipped when the name is read but remains part of the stored text.
    EXPECT_EQ(Last().DeclareText(),
              u"<Obsolete()> Declare Auto Function GetTickCount Lib \"kernel32\" () As Integer");
    EXPECT_EQ(Files()[Last().DllFileNr()].Path, u"/opt/win/system32/kernel32.dll");
    ASSERT_TRUE(Parse(u"Private Declare Sub Beep Lib \"bin\\sound.dll\" (ByVal ms As Integer)", file, 5));
    ASSERT_EQ(problems.OfKind(205).size(), 1u);
    // In classic code the tests expect the number of an existing procedure passed in by the
    // caller; here it is the new Declare's own number, so its record must have a number by the
    // time the library is entered.
    EXPECT_EQ(problems.OfKind(205)[0].procNr, tick + 1);
    EXPECT_EQ(problems.OfKind(205)[0].lineNr, 5);
    EXPECT_EQ(problems.OfKind(205)[0].text, u"bin\\sound.dll");
}

}  // namespace
}  // namespace codrovan::testing
