// Opening the analysis input: project lists, groups, solutions and folders, with the real
// project-file and group readers and a recording stand-in for the project builder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

const std::u16string kDir = FromUtf8(CODROVAN_FIXTURES "/driver/");

class ProjFileTest : public ::testing::Test {
  protected:
    void TearDown() override { analysis_.reset(); }
    void SetUp() override {
        AnalysisSetupOptions options;
        options.Problems = &problems;
        // A fresh analysis of its own (the program's is untouched): its objects report to the
        // test's store.
        analysis_.reset();
        analysis_.emplace(options);
        // The project builder: records the order in which rows are read.
        ProjFileServicesOf().ReadDazavaz = [this](int32_t projNr, VBVersionCode) {
            read.push_back(Filename::GetBaseName(Projs()[projNr].ProjFilename));
            return true;
        };
        ProjFileServicesOf().SearchFiles = nullptr;
        ANALYSIS2::ClearMemory();
        AnalysisState() = AnalysisStateRecord();
    }
    std::vector<std::u16string> ProjectNames() const {
        std::vector<std::u16string> names;
        for (const auto& p : Projs()) names.push_back(Filename::GetLastPart(p.ProjFilename));
        return names;
    }

    RecordingProblemStore problems;
    std::optional<FreshAnalysis> analysis_;
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    std::vector<std::u16string> read;
};

TEST_F(ProjFileTest, ListStopsAtAMissingEntry) {
    // A line holding a NUL names no file: cut short at the NUL it would name the list's own folder,
    // whose search would find it again without end.
    const struct {
        std::u16string list, missing, line;
    } cases[] = {
        {u"Missing3.lst", u"NoSuch/NoSuch.vbp", u"3"},
        {u"Nul.lst", std::u16string(1, u'\0'), u"2"},
    };
    for (const auto& c : cases) {
        SetUp();
        prompts.Answer(MsgBoxResult::vbOK);
        const std::u16string list = kDir + u"Classic/" + c.list;
        EXPECT_FALSE(ProjFile::OpenInput(list, false));
        prompts.ExpectPrompts(
            {Prompt::Message(u"Codrovan",
                             u"File or directory does not exist:\r\n" + kDir + u"Classic/" + c.missing +
                                 u"\r\n\r\nError loading " + list + u"\r\nLine: " + c.line,
                             MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        EXPECT_EQ(ProjectNames(), std::vector<std::u16string>{u"One.vbp"});  // nothing after the line
        EXPECT_EQ(AnalysisState().Kind, InputKind::DazavazList);
    }
}

TEST_F(ProjFileTest, ListInUtf16ReadsLikeAnsi) {
    for (const char16_t* name : {u"Classic/Both.lst", u"Classic/BothUtf16.lst"}) {
        SetUp();
        EXPECT_TRUE(ProjFile::OpenInput(kDir + name, false)) << ToUtf8(name);
        EXPECT_EQ(ProjectNames(), (std::vector<std::u16string>{u"One.vbp", u"Two.vbp"})) << ToUtf8(name);
        EXPECT_EQ(AnalysisState().Kind, InputKind::DazavazList);
    }
}

// A project the list names again (here in other letter case too) is analysed once, and the list
// is no failure for it.
TEST_F(ProjFileTest, AListThatNamesAProjectTwiceOpensItOnce) {
    EXPECT_TRUE(ProjFile::OpenInput(kDir + u"Classic/Twice.lst", false));
    EXPECT_EQ(ProjectNames(), (std::vector<std::u16string>{u"One.vbp", u"Two.vbp"}));
    EXPECT_EQ(read, (std::vector<std::u16string>{u"One", u"Two"}));
    EXPECT_EQ(AnalysisState().Kind, InputKind::DazavazList);
    prompts.ExpectPrompts({});
}

TEST_F(ProjFileTest, AListThatNamesItselfIsReadOnceAndTold) {
    // Directly, and through a second list that names the first in other letter case: the loop is
    // the user's to mend, so each is told, naming the list named again as its file is named.
    const struct {
        std::u16string list;
        std::vector<std::u16string> projects;
        std::u16string namedAgain;
    } cases[] = {
        {u"Self.lst", {u"One.vbp", u"Two.vbp"}, u"Self.lst"},
        {u"Ping.lst", {u"Two.vbp", u"One.vbp"}, u"Ping.lst"},
    };
    std::vector<Prompt> told;
    for (const auto& c : cases) {
        SetUp();
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_TRUE(ProjFile::OpenInput(kDir + u"Classic/" + c.list, false)) << ToUtf8(c.list);
        EXPECT_EQ(ProjectNames(), c.projects) << ToUtf8(c.list);
        EXPECT_EQ(AnalysisState().Kind, InputKind::DazavazList);
        told.push_back(Prompt::Message(u"Codrovan",
                                       u"The list " + kDir + u"Classic/" + c.namedAgain +
                                           u" is named while it is being read (by itself, or by a list it "
                                           u"names); it is read once.",
                                       MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
    }
    prompts.ExpectPrompts(told);
}

TEST_F(ProjFileTest, EmptyListAndMissingFileGiveTheirMessages) {
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(ProjFile::OpenFile(kDir + u"Classic/Empty.lst", false));
    EXPECT_FALSE(ProjFile::OpenFile(kDir + u"Classic/Gone.vbp", false));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Cannot read file or file is empty:\r\n" + kDir + u"Classic/Empty.lst",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Codrovan", u"Cannot open file " + kDir + u"Classic/Gone.vbp. File doesn't exist.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

// A solution that lists its .vbproj under another language's project type leaves nothing to
// analyse: as the input that fails with its message; as one of a folder's solutions it is passed
// over without one, and the folder's search finds the project.
TEST_F(ProjFileTest, ASolutionOfNoVisualBasicProjectIsToldAsTheInputOnly) {
    const std::u16string solution = kDir + u"NetSolution/Foreign.sln";
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(ProjFile::OpenInput(solution, false));
    EXPECT_EQ(Projs().Count(), 0);
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan",
        u"No Visual Basic project to analyse in " + solution +
            u".\r\nA solution's projects are analysed when their project type is Visual Basic's (the "
            u"first GUID of a Project line) and their project files exist.",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].File, solution);

    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "ForeignSolutionFolder";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path fixture = fs::path(ToUtf8(kDir)) / "NetSolution";
    fs::copy(fixture / "Alpha", folder / "Alpha", fs::copy_options::recursive);
    fs::copy_file(fixture / "Foreign.sln", folder / "Foreign.sln");
    ProjFileServicesOf().SearchFiles = nullptr;
    AnalysisState() = AnalysisStateRecord();
    ANALYSIS2::ClearMemory();
    EXPECT_TRUE(ProjFile::OpenInput(FromUtf8(folder.string()) + u"/", false));
    const auto names = ProjectNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], u"Alpha.vbproj");
    EXPECT_TRUE(Projs()[2].IsOpenedDirectory);
    EXPECT_TRUE(AnalysisState().Errors.empty());
    prompts.ExpectPrompts({});
    fs::remove_all(folder);
}

TEST_F(ProjFileTest, GroupReadsItsStartupProjectFirst) {
    EXPECT_TRUE(ProjFile::OpenInput(kDir + u"Classic/Group2.vbg", false));
    EXPECT_EQ(AnalysisState().Kind, InputKind::DazavazGroup);
    EXPECT_EQ(ProjectNames(), (std::vector<std::u16string>{u"Two.vbp", u"One.vbp"}));
    EXPECT_EQ(AnalysisState().StartupDazavazNr, 1);
    EXPECT_EQ(read, (std::vector<std::u16string>{u"Two", u"One"}));
    EXPECT_EQ(Files()[1].Kind, FileKind::DazavazGroupFile);
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    EXPECT_EQ(name, u"Two");
}

TEST_F(ProjFileTest, SecondInputMakesSeveralAndAlreadyOpenProjectFails) {
    EXPECT_TRUE(ProjFile::OpenInput(kDir + u"Classic/One/One.vbp", false));
    EXPECT_EQ(AnalysisState().Kind, InputKind::ClassicDazavaz);
    EXPECT_FALSE(ProjFile::OpenInput(kDir + u"Classic/One/One.vbp", false));  // already a project: no message
    EXPECT_TRUE(ProjFile::OpenInput(kDir + u"Classic/Two/Two.vbp", false));
    EXPECT_EQ(AnalysisState().Kind, InputKind::Several);
}

TEST_F(ProjFileTest, FolderListsTheSolutionsProjectsFirstAndItselfLast) {
    // The project headers as the MSBuild reader gives them (this test is about the order only).
    ProjFileServicesOf().ReadHeader = [](std::u16string_view path, bool, ProjRecord& header) {
        header.Name = Filename::GetBaseName(path);
        header.VBVersion = VBVersionCode::VB2010_12_13;
        return true;
    };
    const std::u16string folder = kDir + u"NetFolder/";
    EXPECT_TRUE(ProjFile::OpenInput(folder, false));
    EXPECT_EQ(AnalysisState().Kind, InputKind::Folder);
    const auto names = ProjectNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], u"Alpha.vbproj");
    EXPECT_EQ(names[1], u"Beta.vbproj");
    EXPECT_EQ(names[2], u"Gamma.vbproj");
    EXPECT_TRUE(Projs()[4].IsOpenedDirectory);
    // Only the third project counts for the folder's default version.
    EXPECT_EQ(Projs()[4].DefaultVBVersion, Projs()[3].VBVersion);
    EXPECT_GE(Projs()[3].VBVersion, VBVersionCode::VB2002);
}

// The references of a project name other projects by GUID, project file or assembly name, each
// without regard to case; the first project of a name is the one referred to, in the order the
// project names them, and a project never refers to itself.
TEST_F(ProjFileTest, ReferencesResolveToTheFirstProjectOfTheirName) {
    struct Row {
        const char16_t* guid;
        const char16_t* file;
        const char16_t* name;
    };
    const Row rows[] = {
        {u"{AAAA-1}", u"/p/App/App.vbproj", u"App"},
        {u"{BBBB-2}", u"/p/Core/Core.vbproj", u"Core"},
        {u"", u"/p/Util/Util.vbproj", u"Util"},
        {u"{DDDD-4}", u"/p/Copy/Core.vbproj", u"Core"},  // the same assembly name again
    };
    for (const Row& row : rows) {
        const int32_t nr = ProjFile::AddDazavazRecord(row.file);
        Projs()[nr].Guid = row.guid;
        Projs()[nr].Name = row.name;
    }
    struct Case {
        std::vector<std::u16string> refersProjects, refersAssemblies;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{u"{bbbb-2}"}, {}, {2}},
        {{u"/P/UTIL/util.VBPROJ", u"{DDDD-4}"}, {}, {3, 4}},
        {{}, {u"core", u"UTIL"}, {2, 3}},          // the first "Core" of the table
        {{u"{AAAA-1}", u"{none}"}, {u"App"}, {}},  // itself, and what names no project
        {{u""}, {u""}, {}},                        // an empty name matches no empty GUID
        {{u"{DDDD-4}", u"/p/Core/Core.vbproj"}, {u"Core"}, {4, 2}},
    };
    for (const Case& c : cases) {
        ProjRecord& app = Projs()[1];
        app.ReferencedProjNrs.clear();
        app.RefersDazavazs = c.refersProjects;
        app.RefersAssemblies = c.refersAssemblies;
        ProjFile::ResolveDazavazReferences(1);
        EXPECT_EQ(Projs()[1].ReferencedProjNrs, c.expected) << c.expected.size();
    }
}

// A folder reads its projects one at a time and resolves every project's references after each.
// An entry found once is not sought again (the first project of a key keeps it while the table
// grows), one not found yet is asked of the projects added since, and the references are those
// of seeking every entry in every pass: a project named before it is read is found once it is, a
// reference taken away is back at the next pass, and a project whose keys change is found by its
// new ones. Seeking every entry in every pass took 4 * n * (n + 1) / 2 look-ups of n projects.
TEST_F(ProjFileTest, EachPassSeeksOnlyTheReferencesFoundInNoEarlierPass) {
    auto name = [](int k) { return u"P" + FromUtf8(std::to_string(k)); };
    ProjFileServicesOf().ReadDazavaz = [&](int32_t projNr, VBVersionCode) {
        ProjRecord& proj = Projs()[projNr];
        proj.RefersDazavazs = {u"{g1}"};
        proj.RefersAssemblies = {name(projNr - 1), name(projNr + 1), u"System.Xml"};
        return true;
    };
    std::vector<int64_t> lookUps;
    for (const int n : {10, 40}) {
        SCOPED_TRACE(n);
        const int64_t before = ProjFile::ReferenceLookUps();
        for (int k = 1; k <= n; ++k) {
            const int32_t nr = ProjFile::AddDazavazRecord(u"/p/" + name(k) + u"/" + name(k) + u".vbproj");
            Projs()[nr].Guid = u"{G" + FromUtf8(std::to_string(k)) + u"}";
            Projs()[nr].Name = name(k);
            ASSERT_TRUE(ProjFile::ReadDazavazs(nr, VBVersionCode::None));
            if (k == 5) {
                // Taken away between passes: the next pass adds it again.
                ASSERT_EQ(Projs()[4].ReferencedProjNrs, (std::vector<int32_t>{1, 3, 5}));
                Projs()[4].ReferencedProjNrs = {1, 5};
            }
        }
        for (int k = 1; k <= n; ++k) {
            std::vector<int32_t> expected;
            for (const int other : {1, k - 1, k + 1})
                if (other != k && other >= 1 && other <= n &&
                    std::find(expected.begin(), expected.end(), other) == expected.end())
                    expected.push_back(other);
            if (k == 4) expected = {1, 5, 3};
            EXPECT_EQ(Projs()[k].ReferencedProjNrs, expected) << k;
        }
        lookUps.push_back(ProjFile::ReferenceLookUps() - before);
        EXPECT_EQ(lookUps.back(), 4 * n);
        // A project's keys change: every entry is sought again, and the new name is found.
        Projs()[2].Name = u"Renamed";
        Projs()[5].RefersAssemblies.push_back(u"renamed");
        ASSERT_TRUE(ProjFile::ReadDazavazs(Projs().Count() + 1, VBVersionCode::None));
        EXPECT_EQ(Projs()[5].ReferencedProjNrs, (std::vector<int32_t>{1, 4, 6, 2}));
        EXPECT_EQ(ProjFile::ReferenceLookUps() - before - lookUps.back(), 4 * n + 1);
        // An entry that becomes another name of the same length is sought again as well.
        Projs()[6].RefersAssemblies[0] = name(8);
        ASSERT_TRUE(ProjFile::ReadDazavazs(Projs().Count() + 1, VBVersionCode::None));
        EXPECT_EQ(Projs()[6].ReferencedProjNrs, (std::vector<int32_t>{1, 5, 7, 8}));
        ANALYSIS2::ClearMemory();
        analysis_.reset();
        AnalysisSetupOptions options;
        options.Problems = &problems;
        analysis_.emplace(options);
        ProjFileServicesOf().ReadDazavaz = [&](int32_t projNr, VBVersionCode) {
            ProjRecord& proj = Projs()[projNr];
            proj.RefersDazavazs = {u"{g1}"};
            proj.RefersAssemblies = {name(projNr - 1), name(projNr + 1), u"System.Xml"};
            return true;
        };
    }
}

TEST_F(ProjFileTest, FolderSearchFollowsNoLinkLoops) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("codrovan-loop-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    fs::create_directory_symlink(root, root / "a" / "b" / "up");
    fs::create_directory_symlink(root / "a", root / "a" / "again");
    { std::ofstream(root / "a" / "b" / "P.vbp") << "Type=Exe\r\n"; }
    ProjFileServicesOf().ReadHeader = [](std::u16string_view path, bool, ProjRecord& header) {
        header.Name = Filename::GetBaseName(path);
        header.VBVersion = VBVersionCode::VB6;
        return true;
    };
    EXPECT_TRUE(ProjFile::OpenInput(FromUtf8(root.string()) + u"/", false));
    const auto names = ProjectNames();
    // The project once; the folder holds no source file of its own, so no folder project follows.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], u"P.vbp");

    // A module that no project names makes the folder a project of its own, after the others.
    { std::ofstream(root / "a" / "Loose.bas") << "Attribute VB_Name = \"Loose\"\r\n"; }
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
    EXPECT_TRUE(ProjFile::OpenInput(FromUtf8(root.string()) + u"/", false));
    ASSERT_EQ(ProjectNames().size(), 2u);
    EXPECT_EQ(ProjectNames()[0], u"P.vbp");
    EXPECT_TRUE(Projs()[2].IsOpenedDirectory);
    fs::remove_all(root);
}

}  // namespace
}  // namespace codrovan
