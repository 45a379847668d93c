// Throughput of a large HTML report through the facade: 100,000 table rows and 100,000 lines of
// text, whose body passes the memory limit of its builder and spills to a temporary file. The
// time per line of a report twice as large stays the same (linear time); prints lines per second.
// Run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "devices/formats/HTMLCSS.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "devices/formats/tests/ThreadClock.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

double WriteLines(TempFolder& temp, int lines, const std::string& name) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML, temp.File(name));
    const double start = testing::ThreadSeconds();
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Large");
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStart({30, 10});
    for (int i = 0; i < lines; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        StdOutModule::TablePrint(false, {u"Procedure_" + n + u" <x>", n});
    }
    StdOutModule::TableEnd();
    for (int i = 0; i < lines; ++i)
        StdOutModule::PrintLine(u"  Line " + FromUtf8(std::to_string(i)) + u" of text");
    StdOutModule::EndReport();
    const double seconds = testing::ThreadSeconds() - start;
    const std::string html = temp.Read(name);
    EXPECT_GT(html.size(), 2 * 1048576u);
    EXPECT_TRUE(html.ends_with("</BODY></HTML>\r\n"));
    EXPECT_NE(html.find("  <TD>Procedure_<WBR/>" + std::to_string(lines - 1) + " &lt;x&gt;</TD>"),
              std::string::npos);
    return seconds;
}

TEST_F(ReportTest, BenchmarkLargeHTMLReport) {
    PROFILE32::DeleteSetting(HTMLCSS::kSection);
    TempFolder temp;
    constexpr int kLines = 100000;
    const double one = WriteLines(temp, kLines, "big.html");
    const double two = WriteLines(temp, 2 * kLines, "bigger.html");
    std::printf("[ html     ] %d rows + lines in %.3f s: %.0f lines/s; %d in %.3f s: %.0f lines/s\n", kLines,
                one, one > 0 ? 2 * kLines / one : 0.0, 2 * kLines, two, two > 0 ? 4 * kLines / two : 0.0);
    EXPECT_LT(two, 3.0 * one);
}

}  // namespace
}  // namespace codrovan
