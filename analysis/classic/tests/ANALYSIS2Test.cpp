#include <gtest/gtest.h>

#include <map>

#include "analysis/classic/ANALYSIS2.h"
#include "analysis/classic/tests/Phase1TestSupport.h"
#include "database/ANALYSIS2.h"
#include "database/modPhysModule.h"
#include "platform/CaseFold.h"

namespace codrovan::testing {
namespace {

// Finds libraries in a fixed list by their lower-case name, with or without ".dll", and records
// the folders the search started from.
class FakeLibraryLocator : public LibraryLocator {
  public:
    std::u16string FindDLL(std::u16string_view dllName, std::u16string_view startFolder,
                           std::u16string_view programFile, bool) override {
        calls.push_back({std::u16string(dllName), std::u16string(startFolder), std::u16string(programFile)});
        std::u16string key = CaseFold::LowerText(dllName);
        if (key.size() < 4 || key.substr(key.size() - 4) != u".dll") key += u".dll";
        auto it = known.find(key);
        return it == known.end() ? std::u16string() : it->second;
    }
    struct Call {
        std::u16string name, startFolder, programFile;
    };
    std::map<std::u16string, std::u16string> known{{u"kernel32.dll", u"/opt/win/system32/kernel32.dll"},
                                                   {u"user32.dll", u"/opt/win/system32/user32.dll"}};
    std::vector<Call> calls;
};

class ParseDeclareTest : public Phase1Test {
  protected:
    void SetUp() override {
        Phase1Test::SetUp();
        services.Libraries = &locator;
        services.OnFileAdded = [this](int32_t fileNr) { added.push_back(fileNr); };
    }
    // A source file of the kind and version with its module and declarations section.
    int32_t AddDeclaringFile(std::string_view name, VBVersionCode version) {
        int32_t proj = AddProject(version);
        int32_t file = AddSource(name, proj);
        Files()[file].VBVersion = version;
        moduleNr = modPhysModule::AddVBModule(u"M", file, 0, ModuleKind::SourceFile, ScopeLevel::Friend,
                                              ScopeLevel::Friend, u"", u"");
        int32_t decl = ANALYSIS2::AddProc();
        Procs()[decl].IsDeclarations = true;
        Procs()[decl].FileNr = file;
        Procs()[decl].VBModuleNr = moduleNr;
        Files()[file].FirstProcNr = decl;
        return file;
    }
    bool Parse(std::u16string_view line, int32_t file, int32_t lineNr = 7, int32_t lastLine = 0) {
        return ANALYSIS2::ParseDeclare(services, line, file, moduleNr, lineNr, 100, 160, lastLine);
    }
    const ProcRecord& Last() const { return Procs()[Procs().Count()]; }

    FakeLibraryLocator locator;
    std::vector<int32_t> added;
    int32_t moduleNr = 0;
};

TEST_F(ParseDeclareTest, PrivateFunctionInKernel32) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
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
    EXPECT_EQ(p.LastLine, 7);
    EXPECT_EQ(p.DeclPos, 100);
    EXPECT_EQ(p.StartPos, 100);
    EXPECT_EQ(p.EndPos, 160);
    EXPECT_EQ(p.DeclareText, u"Private Declare Function GetTickCount Lib \"kernel32\" () As Long ");
    EXPECT_EQ(p.Alias, u"");
    EXPECT_EQ(p.CharSet, 0);
    EXPECT_FALSE(p.IsPtrSafe);

    const int32_t lib = p.DllFileNr;
    ASSERT_GT(lib, 0);
    EXPECT_EQ(Files()[lib].Path, u"/opt/win/system32/kernel32.dll");
    EXPECT_EQ(Files()[lib].Kind, FileKind::LibraryDeclared);
    EXPECT_TRUE(Files()[lib].IsBinary);
    EXPECT_TRUE(Files()[lib].IsDeclaredLibrary);
    EXPECT_EQ(Files()[lib].ModuleName, u"kernel32");
    EXPECT_FALSE(Files()[lib].Selected);
    EXPECT_EQ(added, std::vector<int32_t>{lib});
    EXPECT_TRUE(FileModule::DependsOn(file, lib));
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, Files()[file].ProjNr));
    // The search starts from the project file's folder.
    ASSERT_EQ(locator.calls.size(), 1u);
    EXPECT_EQ(locator.calls[0].name, u"kernel32");
    EXPECT_EQ(locator.calls[0].startFolder, FixturePath("").substr(0, FixturePath("").size() - 1));

    // A second Declare of the same library reuses its entry.
    ASSERT_TRUE(Parse(u"Private Declare Sub Sleep Lib \"KERNEL32.DLL\" (ByVal ms As Long)", file, 8, 0));
    EXPECT_EQ(Last().DllFileNr, lib);
    EXPECT_FALSE(Last().IsFunction);
    EXPECT_EQ(added.size(), 1u);
    EXPECT_TRUE(problems.records.empty());
}

TEST_F(ParseDeclareTest, AliasCharSetCdeclTypeCharAndLines) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    ASSERT_TRUE(
        Parse(u"Public Declare Unicode Function GetName$ Lib \"user32\" Alias \"GetNameW\" (ByVal h As Long)",
              file, 12, 13));
    EXPECT_EQ(Last().Name, u"GetName");
    EXPECT_EQ(Last().TypeChar, u"$");
    EXPECT_EQ(Last().Modifiers, u"B5");
    EXPECT_EQ(Last().CharSet, 1);
    EXPECT_EQ(Last().Alias, u"GetNameW");
    EXPECT_EQ(Last().ParamCount, 1);
    EXPECT_EQ(Last().ReturnType, u"");
    EXPECT_EQ(Last().LastLine, 13);
    ASSERT_TRUE(Parse(u"Declare Function Add% Lib \"mathlib\" CDecl (ByVal a%, ByVal b%)", file));
    EXPECT_EQ(Last().Name, u"Add");
    EXPECT_EQ(Last().TypeChar, u"%");
    EXPECT_EQ(Last().Scope, ScopeLevel::Public);
    EXPECT_EQ(Files()[Last().DllFileNr].Path, u"mathlib");  // not found: the name as written
}

// Which Declares are accepted, by the version of the declaring file.
TEST_F(ParseDeclareTest, AcceptedForms) {
    struct Case {
        const char16_t* line;
        VBVersionCode version;
        bool accepted;
    };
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
        ResetAnalysisTables();
        int32_t file = AddDeclaringFile("modDeclares.bas", c.version);
        const int32_t before = Procs().Count();
        EXPECT_EQ(Parse(c.line, file), c.accepted);
        EXPECT_EQ(Procs().Count(), before + (c.accepted ? 1 : 0));
    }
    EXPECT_TRUE(Last().DllFileNr > 0);
}

TEST_F(ParseDeclareTest, PtrSafeIsRecorded) {
    int32_t file = AddDeclaringFile("Module1.bas", VBVersionCode::VBA7);
    ASSERT_TRUE(Parse(u"Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long", file));
    EXPECT_TRUE(Last().IsPtrSafe);
}

// Without a scope keyword: Private in a form, Public in a module.
TEST_F(ParseDeclareTest, DefaultScopeByFileKind) {
    int32_t form = AddDeclaringFile("frmBlocks.frm", VBVersionCode::VB6);
    ASSERT_TRUE(Parse(u"Declare Function F Lib \"kernel32\" () As Long", form));
    EXPECT_EQ(Last().Scope, ScopeLevel::Private);
    int32_t module = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    ASSERT_TRUE(Parse(u"Declare Function G Lib \"kernel32\" () As Long", module));
    EXPECT_EQ(Last().Scope, ScopeLevel::Public);
}

class AddDeclareLibraryTest : public ParseDeclareTest {};

TEST_F(AddDeclareLibraryTest, HardCodedPaths) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    const int32_t proj = Files()[file].ProjNr;
    EXPECT_EQ(ANALYSIS2::AddDeclareLibrary(services, u"", proj, file, 1, 3), 0);
    int32_t relative = ANALYSIS2::AddDeclareLibrary(services, u"..\\lib\\x.dll", proj, file, 1, 3);
    EXPECT_GT(relative, 0);
    ASSERT_EQ(problems.records.size(), 1u);
    EXPECT_EQ(problems.records[0].kind, 205);
    EXPECT_EQ(problems.records[0].text, u"..\\lib\\x.dll");
    EXPECT_EQ(problems.records[0].fileNr, file);
    EXPECT_EQ(problems.records[0].procNr, 1);
    EXPECT_EQ(problems.records[0].lineNr, 3);
    // A full path with a drive is no relative path.
    ANALYSIS2::AddDeclareLibrary(services, u"C:\\Windows\\System32\\mylib.dll", proj, file, 1, 4);
    ANALYSIS2::AddDeclareLibrary(services, u"mylib.dll", proj, file, 1, 5);
    EXPECT_EQ(problems.records.size(), 1u);
}

// A library already in the File table (a referenced DLL) is found by its name and marked.
TEST_F(AddDeclareLibraryTest, ExistingFileByName) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    int32_t existing = FileModule::AddFile(u"/opt/vendor/Helper.DLL", FileKind::LibraryReferenced);
    services.AnalyzeDeclaredDLLs = true;
    EXPECT_EQ(ANALYSIS2::AddDeclareLibrary(services, u"helper.dll", Files()[file].ProjNr, file, 1, 2),
              existing);
    EXPECT_TRUE(Files()[existing].IsDeclaredLibrary);
    EXPECT_EQ(Files()[existing].Kind, FileKind::LibraryReferenced);
    EXPECT_TRUE(added.empty());
    // A new library is selected for analysis when declared libraries are analysed.
    int32_t fresh = ANALYSIS2::AddDeclareLibrary(services, u"other", Files()[file].ProjNr, file, 1, 2);
    EXPECT_TRUE(Files()[fresh].Selected);
}

// The search starts at the project's program file when it names one.
TEST_F(AddDeclareLibraryTest, SearchStartsAtTheProgramFile) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    Projs()[Files()[file].ProjNr].EXEName = u"/opt/app/bin/App.exe";
    ANALYSIS2::AddDeclareLibrary(services, u"user32", Files()[file].ProjNr, file, 1, 2);
    ASSERT_EQ(locator.calls.size(), 1u);
    EXPECT_EQ(locator.calls[0].startFolder, u"/opt/app/bin");
    EXPECT_EQ(locator.calls[0].programFile, u"App.exe");
}

// A file of two projects of a group makes the library a member of both and of no other.
TEST_F(AddDeclareLibraryTest, MemberOfEveryProjectOfTheDeclaringFile) {
    int32_t file = AddDeclaringFile("modDeclares.bas", VBVersionCode::VB6);
    int32_t first = Files()[file].ProjNr;
    int32_t second = AddProject(VBVersionCode::VB6);
    int32_t other = AddProject(VBVersionCode::VB6);
    ProjModule::AddFileToDazavaz(file, second);
    int32_t lib = ANALYSIS2::AddDeclareLibrary(services, u"kernel32", first, file, 1, 2);
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, first));
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, second));
    EXPECT_FALSE(FileModule::IsInDazavaz(lib, other));
}

}  // namespace
}  // namespace codrovan::testing
