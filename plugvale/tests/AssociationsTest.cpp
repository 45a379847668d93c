#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Utf.h"
#include "plugvale/Associations.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

class RecordingAssociate final : public Associate {
  public:
    void AddFiletype(const FileTypeEntry& entry) override { types.push_back(entry); }
    void AutoVerifyVisible(bool visible) override { autoVisible = visible; }
    void AutoAssociate() override { ++autoRuns; }
    void ShowModal() override { ++shown; }
    std::vector<FileTypeEntry> types;
    bool autoVisible = false;
    int autoRuns = 0, shown = 0;
};

TEST(ExporterAssociations, OffersTheOfficeTypesWithTheAnalyzeCommand) {
    RecordingAssociate dialog;
    ExporterAssociations::SetupAssociations(true, dialog, u"/opt/plugvale");
    ASSERT_EQ(dialog.types.size(), 31u);
    EXPECT_EQ(dialog.types.front().extension, u"doc");
    EXPECT_EQ(dialog.types.back().extension, u"vsx");
    for (const FileTypeEntry& type : dialog.types) {
        EXPECT_EQ(type.verb.name, u"Analyze VBA");
        EXPECT_EQ(type.verb.command, (std::vector<std::u16string>{u"/opt/plugvale", u"%1", u"/A"}));
        EXPECT_TRUE(type.className.empty());
        EXPECT_FALSE(ExporterAssociations::StandardMimeType(type.extension).empty())
            << ToUtf8(type.extension);
    }
    EXPECT_TRUE(dialog.autoVisible);
    EXPECT_EQ(dialog.autoRuns, 1);
    ExporterAssociations::SetupAssociations(false, dialog, u"/opt/plugvale");
    EXPECT_EQ(dialog.shown, 1);
}

TEST(ExporterAssociations, TheDesktopEntryListsStandardTypesOnly) {
    namespace fs = std::filesystem;
    RecordingLauncher launcher;
    const std::string dataHome = testing::TestTempPath("data home");
    FreedesktopAssociate dialog(ExporterAssociations::Writer(dataHome));
    ExporterAssociations::SetupAssociations(false, dialog, u"/opt/plugvale");
    EXPECT_FALSE(fs::exists(dataHome + "/mime"));
    std::vector<fs::path> entries;
    for (const auto& file : fs::directory_iterator(dataHome + "/applications"))
        entries.push_back(file.path());
    ASSERT_EQ(entries.size(), 1u);
    std::ifstream in(entries[0]);
    std::stringstream text;
    text << in.rdbuf();
    const std::string entry = text.str();
    EXPECT_NE(entry.find("Exec=/opt/plugvale %f /A\n"), std::string::npos) << entry;
    const size_t start = entry.find("MimeType=");
    ASSERT_NE(start, std::string::npos);
    const std::string types = entry.substr(start + 9, entry.find('\n', start) - start - 9);
    EXPECT_TRUE(types.starts_with("application/msword;application/vnd.ms-word.document.macroEnabled.12;"))
        << types;
    EXPECT_EQ(types.find("x-codrovan"), std::string::npos);
    // Each type once, though xls, xlt and xla share one.
    EXPECT_EQ(types.find("application/vnd.ms-excel;"), types.rfind("application/vnd.ms-excel;"));
    for (const auto& call : launcher.Calls()) EXPECT_NE(call.argv[0], "update-mime-database");
}

}  // namespace
}  // namespace codrovan
