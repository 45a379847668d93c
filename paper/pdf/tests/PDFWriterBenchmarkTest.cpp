// Building and writing documents of 1,000 and 2,000 pages of lines: prints the seconds of each and
// their ratio (the whole document is held in memory until it is written, so the time must grow
// linearly), and the peak memory of the process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include "paper/pdf/PDFWriter.h"
#include "paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

double WriteDocument(int pages, const std::string& path) {
    auto start = testing::BenchmarkClock::now();
    PDFWriter w;
    w.SetUnit(0);
    w.SetLineCapStyle(2);
    EXPECT_TRUE(w.Init(FromUtf8(path)));
    w.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) w.NewPage();
        for (int line = 0; line < 60; ++line) {
            w.SetLineStyle(line % 5);
            w.SetLineWidth(0.5 + (line % 3) * 0.25);
            w.SetLineColor(static_cast<double>((line * 40503) & 0xFFFFFF));
            w.DrawLine(40, 40 + line * 12, 555, 40 + line * 12);
        }
        w.EndPage(false);
    }
    EXPECT_TRUE(w.EndDoc());
    return testing::SecondsSince(start);
}

TEST(PDFWriterBenchmark, ThousandPagesOfLines) {
    std::string small = testing::TestTempPath("bench-1000.pdf");
    std::string large = testing::TestTempPath("bench-2000.pdf");
    double best1000 = 1e9, best2000 = 1e9;
    for (int round = 0; round < 3; ++round) {
        best1000 = std::min(best1000, WriteDocument(1000, small));
        best2000 = std::min(best2000, WriteDocument(2000, large));
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("PDF writer: 1000 pages %.3f s, 2000 pages %.3f s (ratio %.2f), %zu and %zu bytes, peak RSS %ld MB\n",
                best1000, best2000, best2000 / best1000, pdftest::ReadAll(small).size(),
                pdftest::ReadAll(large).size(), usage.ru_maxrss / 1024);
    EXPECT_EQ(pdftest::Run({"qpdf", "--check", large}).exitCode, 0);
}

}  // namespace
}  // namespace codrovan
