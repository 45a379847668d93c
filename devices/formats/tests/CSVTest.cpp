// The CSV report device: how each text is prepared for a spreadsheet, and what a report written
// through the facade looks like in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/formats/CSV.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

LocaleNumbers::Separators English() {
    return {u".", u",", u","};
}
LocaleNumbers::Separators German() {
    return {u",", u".", u";"};
}

TEST(CSVPrepareText, CellsAsASpreadsheetShouldReadThem) {
    struct Case {
        std::u16string in;
        std::u16string out;
        bool commaDecimal = false;
    };
    const std::vector<Case> cases = {
        {u"-12", u"-12"},
        {u"-abc", u"\u2013abc"},
        {u"+1", u"'+1"},
        {u"--", u"--"},
        {u"-", u"-"},
        {u"1,234", u"1234"},
        {u"1,234.5", u"1,234.5"},
        {u"12,34", u"12,34"},
        {u"3.5", u"3.5"},
        {u"3.5", u"3,5", true},
        {u"1-5", u"1\u20135"},
        {u"10 - 20", u"10 \u2013 20"},
        {u"7-", u"7\u2013"},
        {u"a-b", u"a-b"},
        {u"He said \"hi\"", u"He said \"\"hi\"\""},
        {u"", u""},
        {u"0", u"0"},
        // Formulas a spreadsheet would run: names and literals of analysed code.
        {u"=1+1", u"'=1+1"},
        {u"@SUM(A1)", u"'@SUM(A1)"},
        {u"\tcmd", u"'\tcmd"},
        {u"\rx", u"'\rx"},
        {u"-1+1", u"'-1+1"},
        {u"-1.5", u"-1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.in));
        EXPECT_EQ(CSV::PrepareText(c.in, c.commaDecimal ? German() : English()), c.out);
    }
    // The thousands separator of the locale, whatever it is.
    EXPECT_EQ(CSV::PrepareText(u"1.234", German()), u"1234");
    EXPECT_EQ(CSV::PrepareText(u"1.234", LocaleNumbers::Separators{u".", u"", u","}), u"1.234");
}

// A report written through the facade to a CSV file in a scratch folder.
class CSVReportTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        LocaleNumbers::Set(English());
    }
    void TearDown() override {
        LocaleNumbers::Set(std::nullopt);
        ReportTest::TearDown();
    }
    void Start(const std::string& name = "r.csv") {
        path_ = temp_.File(name);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, path_);
        StdOutModule::StartReport(0);
    }
    std::string Bytes() const {
        std::ifstream in(ToUtf8(path_), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file a person reads here: the UTF-8 mark, then the lines ended by LF.
    static std::string Readable(std::string lines) {
        std::string bytes = "\xEF\xBB\xBF";
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines.compare(i, 2, "\r\n") != 0) bytes += lines[i];
        return bytes;
    }

    TempFolder temp_;
    std::u16string path_;
};

TEST_F(CSVReportTest, TitleHeadingsAndLines) {
    host.subtitle = u"Inventory";
    Start();
    StdOutModule::Title(u"Problem report  ");
    StdOutModule::PrintLine(u"first");
    StdOutModule::Heading(2, u"Section");
    StdOutModule::Heading(3, u"Sub");
    StdOutModule::Heading(0, u"plain");
    StdOutModule::Ruler();
    StdOutModule::NewPage();
    StdOutModule::PrintNameValue(u"Lines", u"1,234");
    StdOutModule::InternalLink(u"T1", u"linked");
    StdOutModule::PrintPart();
    StdOutModule::EndReport();
    EXPECT_EQ(
        Bytes(),
        Readable("*** PROBLEM REPORT ***\r\nInventory\r\n\r\nfirst\r\n\r\n*** SECTION ***\r\n\r\nSUB\r\n\r\n"
                 "plain\r\n--\r\n--\r\n\"Lines\",\"1234\"\r\nlinked\r\n\r\n\r\n"));
}

TEST_F(CSVReportTest, FirstHeadingOfAFileAndOfAnExistingOne) {
    Start();
    StdOutModule::Heading(2, u"Top");
    StdOutModule::EndReport();
    EXPECT_EQ(Bytes(), Readable("*** TOP ***\r\n\r\n\r\n\r\n"));
    // The file exists now: the next report's first heading gets its empty line.
    Start();
    StdOutModule::Heading(1, u"Top");
    StdOutModule::EndReport();
    EXPECT_EQ(Bytes(), Readable("\r\n*** TOP ***\r\n\r\n\r\n\r\n"));
}

TEST_F(CSVReportTest, RowsWithTheListSeparator) {
    LocaleNumbers::Set(German());
    Start();
    StdOutModule::TableStart({10, 10, 10});
    StdOutModule::TablePrint(false, {u"a", u"b", u"c"});
    StdOutModule::TableCellPrint(u"a", false);
    StdOutModule::TableCellPrint(u"b", false);
    StdOutModule::TableCellPrint(u"c", false);
    StdOutModule::TableRowEnd();
    StdOutModule::TableEnd();
    StdOutModule::EndReport();
    EXPECT_EQ(Bytes(), Readable("\"a\";\"b\";\"c\"\r\n\"a\";\"b\";\"c\";\r\n\r\n\r\n"));
}

// UTF-8 with its mark whatever the characters, which a spreadsheet then reads as UTF-8; the
// lines end in LF unless the setting asks for CR LF.
TEST_F(CSVReportTest, Utf8WithItsMarkAndTheLineEndsOfTheSetting) {
    Start("ansi.csv");
    StdOutModule::PrintLine(u"caf\u00e9");
    StdOutModule::EndReport();
    EXPECT_EQ(Bytes(),
              "\xEF\xBB\xBF"
              "caf\xC3\xA9\n\n\n");
    ASSERT_TRUE(PROFILE32::WriteSetting(u"Options", u"ReportCRLF", true));
    Start("wide.csv");
    StdOutModule::PrintLine(u"\u03a9");
    StdOutModule::EndReport();
    ASSERT_TRUE(PROFILE32::WriteSetting(u"Options", u"ReportCRLF", false));
    EXPECT_EQ(Bytes(), "\xEF\xBB\xBF\xCE\xA9\r\n\r\n\r\n");
}

TEST_F(CSVReportTest, AFileThatCannotBeWrittenIsReportedAtItsEnd) {
    path_ = temp_.File("missing/r.csv");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, path_);
    StdOutModule::StartReport(0);
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    StdOutModule::PrintLine(u"x");
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::EndReport();
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text.substr(0, 16), u"Failed to save t");
    EXPECT_TRUE(StdOutModule::LastReportFile().empty());
    EXPECT_FALSE(fs::exists(ToUtf8(path_)));
}

}  // namespace
}  // namespace codrovan
