#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "plugvale/Options.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

TEST(ExporterOptions, ConstantsAreWrittenTrueOrDeleted) {
    SettingsStore store(testing::TestTempPath("options.ini"));
    ExporterOptions options(store);
    EXPECT_EQ(options.CompilerConstants(), u"");
    options.SetCompilerConstant(0, true);
    EXPECT_EQ(store.Read(u"Constants", u"Win64"), u"True");
    EXPECT_EQ(options.CompilerConstants(), u"Win64=True");
    options.SetCompilerConstant(1, true);
    EXPECT_EQ(options.CompilerConstants(), u"Win64=True:Mac=True");
    options.SetCompilerConstant(0, false);
    EXPECT_FALSE(store.Read(u"Constants", u"Win64").has_value());
    EXPECT_EQ(options.CompilerConstants(), u"Mac=True");
    EXPECT_EQ(options.AutoDirName(), u"");
    options.SetAutoDirName(u"/srv/exports");
    EXPECT_EQ(store.Read(u"General", u"AutoDir"), u"/srv/exports");
    EXPECT_EQ(SettingsStore::ApplicationPath("plugvale")
                  .substr(SettingsStore::ApplicationPath("plugvale").size() - 22),
              "/plugvale/settings.ini");
}

TEST(ExporterOptions, NumberedFoldersCountOnUnderTheBase) {
    const std::u16string temp = TempFile::GetTempDirectory();
    fs::remove_all(ToUtf8(temp + u"Plugvale"));
    for (const char16_t* expected : {u"Plugvale/Book1", u"Plugvale/Book1-2", u"Plugvale/Book1-3"})
        EXPECT_EQ(NewNumberedFolder(u"Plugvale\\Book1", u"", u""), temp + expected);
    for (const char16_t* expected : {u"Plugvale/VBAExcel", u"Plugvale/VBAExcel2"})
        EXPECT_EQ(NewNumberedFolder(u"Plugvale\\VBAExcel", u"", u"relative/base"), temp + expected);
    EXPECT_EQ(NewNumberedFolder(u"Plugvale\\VBAWord", u"", u"/no/such/base"), temp + u"Plugvale/VBAWord");
    EXPECT_TRUE(fs::is_directory(ToUtf8(temp + u"Plugvale/Book1-3")));

    const std::u16string base = FromUtf8(testing::TestTempPath("exports"));
    fs::create_directories(ToUtf8(base));
    EXPECT_EQ(NewNumberedFolder(u"", u"out", base), base + u"/0.out");
    EXPECT_EQ(NewNumberedFolder(u"", u"out", base), base + u"/2.out");
    fs::remove_all(ToUtf8(temp + u"Plugvale"));
}

TEST(ExporterOptions, AnUnwritableBaseGivesOneMessage) {
    const std::string base = testing::TestTempPath("read-only base");
    fs::create_directories(base);
    ::chmod(base.c_str(), 0555);
    testing::Unprivileged unprivileged;
    ASSERT_TRUE(unprivileged.Active());
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(NewNumberedFolder(u"Plugvale\\Book1", u"", FromUtf8(base)), u"");
    EXPECT_EQ(prompts.Prompts().size(), 1u);
}

TEST(ExporterOptions, TheAutoDirDialogShowsAndStoresTheBase) {
    SettingsStore store(testing::TestTempPath("autodir.ini"));
    ExporterOptions options(store);
    {
        AutoDirLogic dialog(options, u"/tmp/x/");
        EXPECT_FALSE(dialog.SpecificSelected());
        dialog.SetText(u"relative/folder");
        EXPECT_EQ(dialog.TextColour(), AutoDirLogic::kRed);
        dialog.GotFocus();
        EXPECT_TRUE(dialog.SpecificSelected());
        dialog.Ok();
        EXPECT_EQ(options.AutoDirName(), u"relative/folder");
    }
    const std::u16string folder = FromUtf8(testing::TestTempFolder());
    options.SetAutoDirName(folder);
    {
        AutoDirLogic dialog(options, u"/tmp/x/");
        EXPECT_TRUE(dialog.SpecificSelected());
        EXPECT_EQ(dialog.Text(), folder);
        EXPECT_EQ(dialog.TextColour(), AutoDirLogic::kWindowText);
        dialog.SetText(u"/elsewhere");
        dialog.Cancel();
        EXPECT_EQ(options.AutoDirName(), folder);
        dialog.SelectTemporary();
        dialog.Ok();
        EXPECT_EQ(options.AutoDirName(), u"");
        EXPECT_EQ(store.Read(u"General", u"AutoDir"), u"");
    }
    {
        AutoDirLogic dialog(options, u"/tmp/x/");
        dialog.FolderChosen(folder);
        EXPECT_TRUE(dialog.SpecificSelected());
        EXPECT_EQ(dialog.TextColour(), AutoDirLogic::kWindowText);
    }
}

}  // namespace
}  // namespace codrovan
