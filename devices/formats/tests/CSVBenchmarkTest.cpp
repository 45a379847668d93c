// Throughput of a large CSV report through the facade: 100,000 table rows of mixed cells (names,
// numbers with thousands separators, ranges, formulas to guard) prepared and saved. The time per
// row of a report twice as large stays the same (linear time); prints rows per second. Run it
// from a Release build to see real figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "devices/formats/tests/ThreadClock.h"
#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

// Seconds for a report of `rows` rows; checks the file holds every row.
double WriteRows(TempFolder& temp, int rows, const std::string& name) {
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, temp.File(name));
    const double start = testing::ThreadSeconds();
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Large");
    StdOutModule::TableStart({30, 10, 10, 20});
    for (int i = 0; i < rows; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        StdOutModule::TablePrint(false, {u"Procedure" + n, u"1,2" + n.substr(0, 1) + u"4", n + u"-" + n,
                                         i % 10 == 0 ? u"=Formula" + n : u"-" + n});
    }
    StdOutModule::TableEnd();
    StdOutModule::EndReport();
    const double seconds = testing::ThreadSeconds() - start;
    const std::string text = temp.Read(name);
    // Reports on files end their lines as the platform does.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // The title's line and the empty line after it (no subtitle), the rows, the two closing lines.
    EXPECT_EQ(lines, 2u + static_cast<size_t>(rows) + 2u);
    return seconds;
}

TEST_F(ReportTest, BenchmarkLargeCSVReport) {
    TempFolder temp;
    LocaleNumbers::Set(LocaleNumbers::Separators{u".", u",", u","});
    constexpr int kRows = 100000;
    const double one = WriteRows(temp, kRows, "big.csv");
    const double two = WriteRows(temp, 2 * kRows, "bigger.csv");
    LocaleNumbers::Set(std::nullopt);
    std::printf("[ csv      ] %d rows in %.3f s: %.0f rows/s; %d rows in %.3f s: %.0f rows/s\n", kRows, one,
                one > 0 ? kRows / one : 0.0, 2 * kRows, two, two > 0 ? 2 * kRows / two : 0.0);
    // Twice the rows take about twice the time; a pass over the whole buffer per row would take four.
    EXPECT_LT(two, 3.0 * one);
}

}  // namespace
}  // namespace codrovan
