/*
 * Checks how ProjReader fills a project record, its file records and the references between
 * projects from VB project files and plain folders. A typical test appends a record with
 * AddRecord, passes its number and the same path to Read, then inspects Projs(), Files() and the
 * calls the Host double logged. The Libraries double answers questions about type libraries and
 * assemblies, so no real ones are needed. Projs() and Files() are shared tables, so the tests that
 * repeat a read for several cases step a CaseContext between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/projects/FileSearch.h"
#include "readers/projects/ProjReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {

using testing::Fixture;
using testing::ScratchDir;
using testing::Spit;

namespace {

// Logs the constant calls as text in the order they arrive, so one vector comparison checks the
// order, the project numbers and the absence of further calls.
class Host : public ProjReaderHost {
  public:
    bool IsSingleNetProjectInput() const override { return singleNet; }
    // Replaces the earlier list instead of adding to it, so after several reads only the last
    // configurations passed remain.
    void SetInputConfigs(const std::vector<std::u16string>& configs) override { inputConfigs = configs; }
    void AddBuiltInConstants(int16_t projNr) override { calls.push_back(u"builtin " + Nr(projNr)); }
    void AddDazavazConstants(std::u16string_view code, int16_t projNr) override {
        // The separating space is added even when the code is empty, so a project without
        // constants of its own is logged as "project 1 " with a trailing space.
        calls.push_back(u"project " + Nr(projNr) + u" " + std::u16string(code));
    }
    bool StopAnalysis() const override { return false; }
    static std::u16string Nr(int n) { return FromUtf8(std::to_string(n)); }

    bool singleNet = false;
    std::vector<std::u16string> inputConfigs;
    std::vector<std::u16string> calls;
};

class Libraries : public DefaultLibraryServices {
  public:
    // Type library files by path, with their library names.
    std::map<std::u16string, std::u16string> typeLibraries;
    // A miss clears the current name as well as returning false, so GetLibName can't hand out the
    // name of the library asked about before. The path must equal the map key exactly, case
    // included.
    bool InitLibInfo(const std::u16string& path, bool) override {
        auto it = typeLibraries.find(path);
        current = it == typeLibraries.end() ? std::u16string() : it->second;
        return it != typeLibraries.end();
    }
    std::u16string GetLibName() override { return current; }
    // Carries the name from InitLibInfo to GetLibName, so the two must be called in that order.
    std::u16string current;
    std::u16string LocateAssembly(VBVersionCode, const std::u16string&, const std::u16string&,
                                  const std::u16string& fullName, const std::u16string& hintPath) override {
        if (!hintPath.empty()) return hintPath;
        return u"/framework/" + fullName.substr(0, fullName.find(u',')) + u".dll";
    }
};

// Appends a project record as the opening code does before the project is read.
int32_t AddRecord(const std::string& path) {
    ProjRecord rec;
    rec.ProjFilename = FromUtf8(path);
    return Projs().Append(std::move(rec));
}

// GoogleTest builds a new fixture object for each test, so the host's log and the type library map
// start empty every time.
class ProjReaderTest : public ::testing::Test {
  protected:
    Host host;
    Libraries libraries;
};

int32_t FileNr(const std::string& path) {
    return FileModule::FindFile(FromUtf8(path), true);
}

// Two VB6 projects: A uses the ActiveX DLL that B builds.
struct TwoProjects {
    // The reference in A is relative to A's folder, so "..\B\B.dll" means B/B.dll under the
    // scratch folder. That library is not written here; a test that needs it on disk creates it
    // itself.
    explicit TwoProjects(const ScratchDir& scratch) {
        a = scratch / "A/A.vbp";
        b = scratch / "B/B.vbp";
        Spit(a,
             "Type=Exe\r\n"
             "Reference=*\\G{6B7E6390-51C9-4C5E-9E8A-3C1A7E0B5D21}#1.0#0#..\\B\\B.dll#B Library\r\n"
             "Module=Main; Main.bas\r\n"
             "Startup=\"Sub Main\"\r\n"
             "Name=\"A\"\r\n"
             "CondComp=\"DEBUGGING = 1\"\r\n"
             "Retained=0\r\n");
        Spit(scratch / "A/Main.bas", "Attribute VB_Name = \"Main\"\r\nSub Main()\r\nEnd Sub\r\n");
        Spit(b,
             "Type=OleDll\r\n"
             "Class=Thing; Thing.cls\r\n"
             "Name=\"B\"\r\n"
             "ExeName32=\"B.dll\"\r\n"
             "Retained=0\r\n");
    }
    std::string a, b;
};

}  // namespace

TEST_F(ProjReaderTest, MSBuildProjectFillsTheRecordAndTheFiles) {
    const std::string folder = Fixture("msbuild/Clock");
    const int32_t nr = AddRecord(folder + "/Clock.vbproj");
    // The test expects the host to be given the same configurations that the record receives.
    host.singleNet = true;
    ProjReader reader(libraries, host);
    ASSERT_TRUE(reader.Read(FromUtf8(folder + "/Clock.vbproj"), nr, VBVersionCode::None));

    const ProjRecord& rec = Projs()[nr];
    EXPECT_EQ(rec.VBVersion, VBVersionCode::VB2005);
    EXPECT_EQ(rec.MainForm, u"Form1");
    EXPECT_EQ(rec.SplashScreen, u"Splash");
    EXPECT_EQ(rec.Type, DazavazType::WindowsExe);
    EXPECT_EQ(rec.Guid, u"{5A3C1E20-7B44-4F0A-9C2D-1E6B8F3A7D10}");
    EXPECT_EQ(rec.Title, u"Clock");
    EXPECT_EQ(rec.OptionStrict, 2);
    EXPECT_EQ(rec.RefersDazavazs, std::vector<std::u16string>{u"{9D1E2F30-4A5B-4C6D-8E7F-0A1B2C3D4E5F}"});
    EXPECT_EQ(rec.RefersAssemblies.size(), 5u);
    EXPECT_EQ(rec.Configs, (std::vector<std::u16string>{u"Debug|AnyCPU", u"Release|AnyCPU"}));
    EXPECT_EQ(host.inputConfigs, rec.Configs);
    // The built-in constants must come before the project's own. The second entry ends in a space
    // because the code passed is empty.
    EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"builtin 1", u"project 1 "}));

    ASSERT_GT(rec.ProjFileNr, 0);
    const FileRecord& projFile = Files()[rec.ProjFileNr];
    EXPECT_EQ(projFile.Kind, FileKind::DazavazFile);
    ASSERT_EQ(projFile.Imports.size(), 3u);
    EXPECT_EQ(projFile.Imports[2].Namespace, u"System.Drawing");

    const int32_t designer = FileNr(folder + "/Form1.Designer.vb");
    ASSERT_GT(designer, 0);
    EXPECT_EQ(Files()[designer].Kind, FileKind::CodeFileGenerated);
    EXPECT_TRUE(Files()[designer].IsGenerated);
    EXPECT_EQ(Files()[designer].DependentUpon, u"Form1.vb");
    EXPECT_TRUE(FileModule::IsInDazavaz(designer, nr));
    const int32_t chime = FileNr(folder + "/lib/Chime.dll");
    ASSERT_GT(chime, 0);
    EXPECT_TRUE(Files()[chime].IsReferencedAssembly);
    EXPECT_TRUE(Files()[chime].IsAssembly);
    EXPECT_EQ(rec.FileNrs.size(), 23u);
}

TEST_F(ProjReaderTest, SolutionSettlesTheVersionOfAVB2010Project) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        VBVersionCode solution, expected;
    };
    // A solution version of 2010, 2012 or 2013 is taken over as it is. VB2008 or None can't settle
    // the matter, so the record keeps the combined value VB2010_12_13.
    for (const Case c : {Case{VBVersionCode::VB2012, VBVersionCode::VB2012},
                         Case{VBVersionCode::VB2010, VBVersionCode::VB2010},
                         Case{VBVersionCode::VB2013, VBVersionCode::VB2013},
                         Case{VBVersionCode::VB2008, VBVersionCode::VB2010_12_13},
                         Case{VBVersionCode::None, VBVersionCode::VB2010_12_13}}) {
        caseContext.Next();
        const std::string path = Fixture("msbuild/Meter/Meter.vbproj");
        const int32_t nr = AddRecord(path);
        ProjReader reader(libraries, host);
        ASSERT_TRUE(reader.Read(FromUtf8(path), nr, c.solution));
        // Prints the solution's version as a number on failure, which tells the five cases apart.
        EXPECT_EQ(Projs()[nr].VBVersion, c.expected) << static_cast<int>(c.solution);
    }
}

TEST_F(ProjReaderTest, UnreadableProjectLeavesTheRecord) {
    ScriptedPrompts prompts;
    // The answer must be queued before Read, which shows its message while it runs.
    prompts.Answer(MsgBoxResult::vbOK);
    const std::string path = Fixture("msbuild/Bad/Future.vbproj");
    const int32_t nr = AddRecord(path);
    // Set beforehand so that a failed read which cleared or overwrote the record would show up
    // below.
    Projs()[nr].Name = u"Future";
    Projs()[nr].Guid = u"{FROM-SOLUTION}";
    ProjReader reader(libraries, host);
    EXPECT_FALSE(reader.Read(FromUtf8(path), nr, VBVersionCode::None));
    prompts.ExpectPrompts({Prompt::Message(u"", u"Unsupported Visual Studio version 14.0.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(Projs()[nr].Name, u"Future");
    EXPECT_EQ(Projs()[nr].Guid, u"{FROM-SOLUTION}");
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_TRUE(host.calls.empty());
    // An empty path, unlike an unsupported project, counts as success.
    EXPECT_TRUE(ProjReader(libraries, host).Read(u"", nr, VBVersionCode::None));
}

TEST_F(ProjReaderTest, LibraryBuiltByAnotherProjectBecomesAProjectReference) {
    ScratchDir scratch;
    const TwoProjects projects(scratch);
    const int32_t a = AddRecord(projects.a);
    const int32_t b = AddRecord(projects.b);
    // This path alone makes the match: B.dll does not exist on disk, yet A's reference resolves to
    // the same path and so leads to B.
    Projs()[b].EXEName = FromUtf8(scratch / "B/B.dll");  // as the opening code stores it
    ProjReader reader(libraries, host);
    ASSERT_TRUE(reader.Read(FromUtf8(projects.a), a, VBVersionCode::None));
    EXPECT_EQ(Projs()[a].ReferencedProjNrs, std::vector<int32_t>{b});
    // The library has become a project reference, so it gets no file record of its own.
    EXPECT_EQ(FileModule::FindFile(u"B.dll", true), 0);
    EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"builtin 1", u"project 1 DEBUGGING = 1"}));
    // Reading B afterwards must neither add a second reference to A nor make B refer to itself.
    ASSERT_TRUE(reader.Read(FromUtf8(projects.b), b, VBVersionCode::None));
    EXPECT_EQ(Projs()[a].ReferencedProjNrs, std::vector<int32_t>{b});
    EXPECT_TRUE(Projs()[b].ReferencedProjNrs.empty());
}

TEST_F(ProjReaderTest, TypeLibraryIsMatchedByTheRootNamespaceOfAnotherProject) {
    ScratchDir scratch;
    const TwoProjects projects(scratch);
    // The content is only a stub, because the library's name comes from the map in the Libraries
    // double.
    Spit(scratch / "B/B.dll", "MZ");
    libraries.typeLibraries[FromUtf8(scratch / "B/B.dll")] = u"BLib";
    const int32_t a = AddRecord(projects.a);
    const int32_t b = AddRecord(projects.b);
    // A decoy that exists only as a record and is never read. Its namespace differs, so it must
    // not be picked.
    const int32_t other = AddRecord(scratch / "C/C.vbp");
    Projs()[other].RootNamespace = u"Other";
    // Differs from the library name "BLib" in case only, so the match has to ignore case. B's
    // EXEName stays unset, which leaves the namespace as the link.
    Projs()[b].RootNamespace = u"blib";
    ProjReader reader(libraries, host);
    ASSERT_TRUE(reader.Read(FromUtf8(projects.a), a, VBVersionCode::None));
    EXPECT_EQ(Projs()[a].ReferencedProjNrs, std::vector<int32_t>{b});
    EXPECT_EQ(FileNr(scratch / "B/B.dll"), 0);
}

TEST_F(ProjReaderTest, LibraryListedBeforeItsProjectBecomesTheProjectFile) {
    ScratchDir scratch;
    const TwoProjects projects(scratch);
    const int32_t a = AddRecord(projects.a);
    const int32_t b = AddRecord(projects.b);
    // The solution gave B the library's LIBID as its GUID; its output name is not known yet.
    Projs()[b].Guid = u"{6B7E6390-51C9-4C5E-9E8A-3C1A7E0B5D21}";
    ProjReader reader(libraries, host);
    ASSERT_TRUE(reader.Read(FromUtf8(projects.a), a, VBVersionCode::None));
    // Keep this number: the second read turns the same record into B's project file and changes
    // its path, so a later search by the library's name would not serve.
    const int32_t library = FileModule::FindFile(u"B.dll", true);
    ASSERT_GT(library, 0);
    EXPECT_TRUE(FileModule::IsInDazavaz(library, a));
    EXPECT_TRUE(FileModule::HasReferenceToLibID(library, u"{6B7E6390-51C9-4C5E-9E8A-3C1A7E0B5D21}"));
    EXPECT_TRUE(Projs()[a].ReferencedProjNrs.empty());

    ASSERT_TRUE(reader.Read(FromUtf8(projects.b), b, VBVersionCode::None));
    EXPECT_EQ(Projs()[b].ProjFileNr, library);
    EXPECT_EQ(Files()[library].Kind, FileKind::DazavazFile);
    EXPECT_EQ(ToUtf8(Files()[library].Path), projects.b);
    // The record moves from A's files to B's, and A gets a project reference in its place.
    EXPECT_FALSE(FileModule::IsInDazavaz(library, a));
    EXPECT_TRUE(FileModule::IsInDazavaz(library, b));
    EXPECT_EQ(Projs()[a].ReferencedProjNrs, std::vector<int32_t>{b});
}

TEST_F(ProjReaderTest, FolderProjectTakesEveryAnalysableFileOfTheTree) {
    codrovan::testing::CaseContext caseContext;
    ScratchDir scratch;
    const std::string tree = scratch / "Tree";
    std::filesystem::copy(Fixture("search/Tree"), tree, std::filesystem::copy_options::recursive);
    // The target is relative to the link's own folder, so Up leads from A/A1 back to the root of
    // the tree. Following it would make the walk circular, and files would turn up again under
    // A/A1/Up.
    std::filesystem::create_directory_symlink("../..", tree + "/A/A1/Up");
    // The three spellings of the folder must give the same name, "Tree/", and the same members.
    for (const std::string& path : {tree, tree + "/", tree + "//"}) {
        caseContext.Next();
        const int32_t nr = AddRecord(path);
        ProjReader reader(libraries, host);
        // The host outlives the loop's cases, so its log is emptied before each read.
        host.calls.clear();
        ASSERT_TRUE(reader.Read(FromUtf8(path), nr, VBVersionCode::None));
        // The built-in constants of its version, as a project file's project gets them.
        EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"builtin " + Host::Nr(nr)}));
        const ProjRecord& rec = Projs()[nr];
        EXPECT_EQ(rec.Name, u"Tree/");
        EXPECT_EQ(rec.Title, u"Tree/");
        EXPECT_EQ(rec.Type, DazavazType::Folder);
        EXPECT_EQ(rec.VBVersion, VBVersionCode::VB6);
        // Cutting off the folder and exactly one slash also checks the joining of paths: a stored
        // "Tree//A/App.vbp" would leave "/A/App.vbp" and fail the comparison.
        std::set<std::string> members;
        for (int32_t fileNr : rec.FileNrs)
            members.insert(ToUtf8(Files()[fileNr].Path).substr(tree.size() + 1));
        EXPECT_EQ(members,
                  (std::set<std::string>{"Top.sln", "Top.vbg", "A/App.vbp", "A/Module1.bas", "B/.Hidden.vbp",
                                         "B/Form1.FRM", "B/Mixed.VBG", "A/A1/Deep.vbg", "A/A1/Deep.SLN"}));
        // The upper-case extension must still be recognised as a form.
        EXPECT_EQ(Files()[FileNr(tree + "/B/Form1.FRM")].Kind, FileKind::Form);
    }
}

// While its folder is being opened, the folder project takes its files from the walk the folder
// was opened with: the same members as a walk of its own, and the tree is not walked again (a file
// made after the walk is not among them; a folder without a kept walk is walked).
TEST_F(ProjReaderTest, FolderProjectTakesTheWalkOfItsFolder) {
    ScratchDir scratch;
    const std::string tree = scratch / "Tree";
    std::filesystem::copy(Fixture("search/Tree"), tree, std::filesystem::copy_options::recursive);
    // Each read in an analysis context of its own, as each opening of the folder has.
    codrovan::testing::CaseContext reads;
    // Returns the paths in the order of FileNrs, so comparing two results checks the order as well
    // as the members.
    auto members = [&](const std::string& folder) {
        const int32_t nr = AddRecord(folder);
        ProjReader reader(libraries, host);
        EXPECT_TRUE(reader.Read(FromUtf8(folder), nr, VBVersionCode::None));
        std::vector<std::u16string> paths;
        for (int32_t fileNr : Projs()[nr].FileNrs) paths.push_back(Files()[fileNr].Path);
        return paths;
    };
    reads.Next();
    const std::vector<std::u16string> own = members(tree);
    ASSERT_EQ(own.size(), 9U);
    reads.Next();
    // The walk is kept in the current context under the folder's path, so it must follow Next and
    // use the same spelling that Read gets. The pattern names only *.vbp, yet the read below still
    // expects all nine members.
    AnalysisContext::Current().Part<FolderWalks>().byFolder[FromUtf8(tree)].Search(FromUtf8(tree),
                                                                                   {u"*.vbp"});
    Spit(tree + "/A/Module2.bas", "Attribute VB_Name = \"Module2\"\r\n");
    EXPECT_EQ(members(tree), own);
    // The new context holds no kept walk, so the folder is walked again and Module2.bas makes the
    // count ten.
    reads.Next();
    EXPECT_EQ(members(tree).size(), own.size() + 1);
}

TEST_F(ProjReaderTest, FolderOfTextFilesHasNoMembers) {
    ScratchDir scratch;
    Spit(scratch / "Notes/a.txt", "one\r\n");
    Spit(scratch / "Notes/Sub/b.TXT", "two\r\n");
    const int32_t nr = AddRecord(scratch / "Notes");
    ProjReader reader(libraries, host);
    ASSERT_TRUE(reader.Read(FromUtf8(scratch / "Notes"), nr, VBVersionCode::None));
    EXPECT_TRUE(Projs()[nr].FileNrs.empty());
    // With no members there is no version to settle on, and so no built-in constants are
    // requested, unlike the VB6 tree above.
    EXPECT_EQ(Projs()[nr].VBVersion, VBVersionCode::None);
    EXPECT_EQ(Projs()[nr].Name, u"Notes/");
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace codrovan
