/*
 * Checks the names, paths and exposure that ProjInfo answers for a project. The fixture makes a
 * temporary folder, and MakeFile and MakeFolder put real files and folders in it, since a name or
 * path may depend on what is found on disk. Their paths go into the tables through a TableBuilder,
 * and ProjInfo is then asked by project number. One test uses paths that do not exist, to show
 * that names stay distinct without the files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Utf.h"
#include "tables/ProjInfo.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

using namespace codrovan;
using codrovan::testing::ProjSpec;
using codrovan::testing::TableBuilder;

namespace {

// A private folder with project files in it, removed afterwards.
class ProjInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last six letters must be X: mkdtemp replaces them in place with a unique ending and
        // creates the folder. That is why root_ is taken from the pattern after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "projinfoXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Creates the file (and its folders) and returns its path.
    std::u16string MakeFile(const std::string& relative) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The content is a token line; the tests need the file to exist.
        std::ofstream(path) << "Type=Exe\r\n";
        return FromUtf8(path.string());
    }
    std::u16string MakeFolder(const std::string& relative) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path);
        return FromUtf8(path.string());
    }

    std::filesystem::path root_;
};

TEST_F(ProjInfoTest, SameNamesAreToldApartByTheirFolders) {
    TableBuilder tb;
    // Both files lie in a folder x, so the last folder does not tell them apart. The suffix starts
    // at the nearest folder that differs, a or b, and runs to the end: a/x/ and b/x/.
    const int32_t a = tb.Project(u"Proj", MakeFile("c/a/x/Proj.vbp"));
    const int32_t b = tb.Project(u"Proj", MakeFile("c/b/x/Proj.vbp"));
    const int32_t other = tb.Project(u"Tools", MakeFile("c/a/Tools.vbp"));
    EXPECT_EQ(ProjInfo(a).UniqueName(), u"Proj - a/x/");
    EXPECT_EQ(ProjInfo(b).UniqueName(), u"Proj - b/x/");
    EXPECT_EQ(ProjInfo(other).UniqueName(), u"Tools");
}

TEST_F(ProjInfoTest, ProjectFilesThatAreGoneStillGetDistinctNames) {
    TableBuilder tb;
    const int32_t a = tb.Project(u"Proj", u"/c/a/x/Proj.vbp");
    const int32_t b = tb.Project(u"Proj", u"/c/b/x/Proj.vbp");
    EXPECT_NE(ProjInfo(a).UniqueName(), ProjInfo(b).UniqueName());
    // The folder part is left open here; just the distinctness and the seven units "Proj - " in
    // front are fixed.
    EXPECT_EQ(ProjInfo(a).UniqueName().substr(0, 7), u"Proj - ");
}

TEST_F(ProjInfoTest, TheSameProjectFileTwiceKeepsItsName) {
    TableBuilder tb;
    const std::u16string path = MakeFile("c/a/x/Proj.vbp");
    const int32_t a = tb.Project(u"Proj", path);
    const int32_t b = tb.Project(u"Proj", path, ProjSpec{.withFileEntry = false});
    // Both projects now stand for one file, so no folder could tell them apart and the plain name
    // stays.
    Projs()[b].ProjFileNr = Projs()[a].ProjFileNr;
    EXPECT_EQ(ProjInfo(a).UniqueName(), u"Proj");
    EXPECT_EQ(ProjInfo(b).UniqueName(), u"Proj");
}

TEST_F(ProjInfoTest, NamesCaseDoesNotMatterWhenTellingApart) {
    TableBuilder tb;
    const int32_t a = tb.Project(u"Proj", MakeFile("one/Proj.vbp"));
    const int32_t b = tb.Project(u"PROJ", MakeFile("two/PROJ.vbp"));
    // Each keeps the spelling of its own name, although the two are compared without regard to
    // case.
    EXPECT_EQ(ProjInfo(a).UniqueName(), u"Proj - one/");
    EXPECT_EQ(ProjInfo(b).UniqueName(), u"PROJ - two/");
}

TEST_F(ProjInfoTest, ProjectWithoutFileEntryAnswersItsName) {
    TableBuilder tb;
    const int32_t a = tb.Project(u"Proj", MakeFile("a/Proj.vbp"), ProjSpec{.withFileEntry = false});
    tb.Project(u"Proj", MakeFile("b/Proj.vbp"));
    // Another project has the same name, but without a file entry no suffix is added.
    EXPECT_EQ(ProjInfo(a).UniqueName(), u"Proj");
}

TEST_F(ProjInfoTest, NameFallsBackToDocumentFolderAndFileName) {
    TableBuilder tb;
    const std::u16string folder = MakeFolder("Src/Tools");
    const int32_t folderProj = tb.Project(u"", folder);
    const int32_t fileProj = tb.Project(u"", MakeFile("Src/Calc.vbp"));
    const int32_t vbaProj = tb.Project(u"", MakeFile("Src/Book.vbp"));
    // The name of the original document goes before that of the project file, so Budget.xls is
    // answered and not Book.vbp.
    Projs()[vbaProj].VBA.OriginalFilename = u"/docs/Budget.xls";

    EXPECT_EQ(ProjInfo(folderProj).Name(), u"Tools/");
    EXPECT_TRUE(ProjInfo(folderProj).IsDirectoryProj());
    // A folder project answers its folder as it was given, while a file project answers the folder
    // around its file with a slash at the end.
    EXPECT_EQ(ProjInfo(folderProj).Path(), folder);
    EXPECT_EQ(ProjInfo(fileProj).Name(), u"Calc.vbp");
    EXPECT_FALSE(ProjInfo(fileProj).IsDirectoryProj());
    EXPECT_EQ(ProjInfo(fileProj).Path(), FromUtf8((root_ / "Src").string()) + u"/");
    EXPECT_EQ(ProjInfo(vbaProj).Name(), u"Budget.xls");
    EXPECT_EQ(ProjInfo(0).Name(), u"");
}

TEST_F(ProjInfoTest, FileCountAndExposure) {
    codrovan::testing::PlainViewServices views;
    TableBuilder tb;
    // The two rows for a Windows program of VB2003 and VB2005 mark the border: from VB2005 on an
    // EXE exposes its types.
    struct Case {
        DazavazType type;
        VBVersionCode version;
        bool exposed;
    };
    const Case cases[] = {{DazavazType::ActiveXDll, VBVersionCode::VB6, true},
                          {DazavazType::WindowsExe, VBVersionCode::VB6, false},
                          {DazavazType::WindowsExe, VBVersionCode::VB2003, false},
                          {DazavazType::WindowsExe, VBVersionCode::VB2005, true},
                          {DazavazType::ClassLibrary, VBVersionCode::VB2003, true},
                          {DazavazType::Folder, VBVersionCode::VB2010, false}};
    int i = 0;
    for (const Case& c : cases) {
        // The counter gives each project a folder of its own, as they all have the same name.
        const int32_t nr = tb.Project(u"P", MakeFile("p" + std::to_string(++i) + "/P.vbp"),
                                      ProjSpec{.type = c.type, .version = c.version});
        EXPECT_EQ(ProjInfo(nr).IsExposed(), c.exposed) << i;
    }
    // The first project added above has number 1.
    const int32_t proj = 1;
    tb.File(u"/src/Module1.bas", FileKind::Module, proj);
    EXPECT_EQ(ProjInfo(proj).FileCount(), 2);  // the project file and the module
}

}  // namespace
