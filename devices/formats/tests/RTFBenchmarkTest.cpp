// Throughput of a large RTF report file through the facade: 100,000 table rows and 100,000 lines
// of text with a coloured line every tenth. The time per line of a report twice as large stays the
// same (linear time); prints lines per second. Run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "devices/formats/tests/ThreadClock.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

double WriteLines(TempFolder& temp, int lines, const std::string& name) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::RTF, temp.File(name));
    const double start = testing::ThreadSeconds();
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Large");
    StdOutModule::TableStart({30, 10});
    for (int i = 0; i < lines; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        StdOutModule::TablePrint(false, {u"Procedure_" + n + u" {x}", n});
    }
    StdOutModule::TableEnd();
    for (int i = 0; i < lines; ++i) {
        if (i % 10 == 0) StdOutModule::Color(0x0000FF);
        StdOutModule::PrintLine(u"  Line " + FromUtf8(std::to_string(i)) + u" of text \u03a9");
        if (i % 10 == 0) StdOutModule::Color();
    }
    StdOutModule::EndReport();
    const double seconds = testing::ThreadSeconds() - start;
    const std::string rtf = temp.Read(name);
    EXPECT_GT(rtf.size(), 2 * 1048576u);
    EXPECT_TRUE(rtf.ends_with("\\\r\n}"));
    EXPECT_NE(rtf.find("Procedure_" + std::to_string(lines - 1) + " \\{x\\}"), std::string::npos);
    return seconds;
}

TEST_F(ReportTest, BenchmarkLargeRTFReport) {
    TempFolder temp;
    constexpr int kLines = 100000;
    const double one = WriteLines(temp, kLines, "big.rtf");
    const double two = WriteLines(temp, 2 * kLines, "bigger.rtf");
    std::printf("[ rtf      ] %d rows + lines in %.3f s: %.0f lines/s; %d in %.3f s: %.0f lines/s\n", kLines,
                one, one > 0 ? 2 * kLines / one : 0.0, 2 * kLines, two, two > 0 ? 4 * kLines / two : 0.0);
    EXPECT_LT(two, 3.0 * one);
}

}  // namespace
}  // namespace codrovan
