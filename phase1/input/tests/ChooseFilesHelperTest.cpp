/*
 * Checks how a selection of files is saved to the settings, loaded again and turned into a sorted
 * list of names. The fixture registers three files and ticks them all; the cases then change the
 * ticks or the stored values and compare what ChooseFilesHelper makes of them.
 */
#include <gtest/gtest.h>

#include "phase1/input/ChooseFilesHelper.h"
#include "phase1/input/tests/FileSelectionTables.h"
#include "tables/FileModule.h"
#include "tables/tests/CaseContext.h"

namespace codrovan {
namespace {

using namespace testing_tables;

class ChooseFilesHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char16_t* path : {u"/src/App/Main.bas", u"/src/App/Tools.bas", u"/src/App/frmMain.frm"})
            files.push_back(FileModule::AddFile(path, FileKind::Module));
        chooser.Populate(true);
    }

    TempSettings settings;
    ChooseFiles chooser;
    std::vector<int32_t> files;
};

TEST_F(ChooseFilesHelperTest, SavedSelectionComesBack) {
    chooser.Selected(files[1], false);
    ChooseFilesHelper::SaveToRegistry(chooser, u"Sets\\Problems", u"ExcludeFile", false, settings.Store());
    // With False only the unticked files are written, numbered from 1, so one cleared file out of
    // three gives a single value.
    EXPECT_EQ(
        settings.Store().ReadSection(u"Sets\\Problems"),
        (std::vector<std::pair<std::u16string, std::u16string>>{{u"ExcludeFile1", u"/src/App/Tools.bas"}}));

    ChooseFiles other;
    other.Populate(false);
    ChooseFilesHelper::LoadFromRegistry(other, u"Sets\\Problems", u"ExcludeFile", false, settings.Store());
    EXPECT_TRUE(other.Selected(files[0]));
    EXPECT_FALSE(other.Selected(files[1]));
    EXPECT_TRUE(other.Selected(files[2]));
}

TEST_F(ChooseFilesHelperTest, OnlyValuesOfThePrefixNamingAnalysedFilesCount) {
    // With True the stored values name the ticked files. The number after the prefix need not
    // start at 1, and the load also unticks the files that are not listed, so only Main.bas
    // remains of three.
    settings.Store().Write(u"Sets\\Chosen", u"includefile7",
                           u"/SRC/APP/main.BAS");  // prefix and path without case
    settings.Store().Write(u"Sets\\Chosen", u"IncludeFile8", u"/src/Other/Gone.bas");
    settings.Store().Write(u"Sets\\Chosen", u"Note", u"/src/App/Tools.bas");
    ChooseFilesHelper::LoadFromRegistry(chooser, u"Sets\\Chosen", u"IncludeFile", true, settings.Store());
    EXPECT_TRUE(chooser.Selected(files[0]));
    EXPECT_FALSE(chooser.Selected(files[1]));
    EXPECT_FALSE(chooser.Selected(files[2]));
    EXPECT_EQ(chooser.SelectedCount(), 1);
}

TEST_F(ChooseFilesHelperTest, SelectedFilesListHoldsTheTickedNames) {
    codrovan::testing::CaseContext caseContext;
    EXPECT_EQ(ChooseFilesHelper::GetSelectedFilesList(nullptr).Count(), 0);
    chooser.DeselectAll();
    EXPECT_EQ(ChooseFilesHelper::GetSelectedFilesList(&chooser).Count(), 0);

    // New tables keep the fixture's three files out of the list, which would otherwise hold six
    // names.
    caseContext.Next();
    const int32_t first = FileModule::AddFile(u"/src/A/Form1.frm", FileKind::Module);
    const int32_t second = FileModule::AddFile(u"/src/B/Form1.frm", FileKind::Module);
    const int32_t third = FileModule::AddFile(u"/src/B/alpha.bas", FileKind::Module);
    ChooseFiles both;
    both.Populate(true);
    const StringList<int64_t> list = ChooseFilesHelper::GetSelectedFilesList(&both);
    ASSERT_EQ(list.Count(), 3);
    // Sorting ignores case: by character code "Form1.frm" would come before "alpha.bas".
    EXPECT_EQ(list.Item(1), u"alpha.bas");
    EXPECT_EQ(list.Data(1), third);
    EXPECT_EQ(list.Item(2), u"Form1.frm");
    EXPECT_EQ(list.Item(3), u"Form1.frm");
    // Files of the same name in different folders both stay, in the order they were added; only
    // the file number held as data tells them apart.
    EXPECT_EQ(list.Data(2), first);
    EXPECT_EQ(list.Data(3), second);
}

}  // namespace
}  // namespace codrovan
