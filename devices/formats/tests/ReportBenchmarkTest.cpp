// Throughput of a large text report through the facade: plain lines and table rows laid out as
// fixed-width text, spilled out of the document in blocks and saved. Prints lines per second; run
// it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

TEST_F(ReportTest, BenchmarkLargeTextReport) {
    TempFolder temp;
    constexpr int kLines = 100000, kRows = 50000;
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::Text, temp.File("big.txt"));
    const auto start = std::chrono::steady_clock::now();
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Large");
    for (int i = 0; i < kLines; ++i)
        StdOutModule::PrintLine(u"Line " + FromUtf8(std::to_string(i)) + u" of text");
    StdOutModule::SetColumnAlignment({0, 1, 2});
    StdOutModule::TableStart({30, 10, 20});
    for (int i = 0; i < kRows; ++i)
        StdOutModule::TablePrint(false,
                                 {u"Procedure" + FromUtf8(std::to_string(i)), FromUtf8(std::to_string(i * 7)),
                                  u"a cell that is long enough to wrap onto a second line"});
    StdOutModule::TableEnd();
    StdOutModule::EndReport();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::string text = temp.Read("big.txt");
    // Reports on files end their lines as the platform does.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // The title block (4 physical lines) and its rule, the lines, three lines per row (the last
    // cell wraps twice in its 20 characters), two closing lines.
    EXPECT_EQ(lines, 5u + kLines + 3u * kRows + 2u);
    std::printf("[ report   ] %zu lines of text report in %.3f s: %.0f lines/s\n", lines, seconds,
                seconds > 0 ? lines / seconds : 0.0);
}

}  // namespace
}  // namespace codrovan
