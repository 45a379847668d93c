// Building and writing documents of 1,000 and 2,000 pages of lines: prints the seconds of each and
// their ratio (the whole document is held in memory until it is written, so the time must grow
// linearly), and the peak memory of the process.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// Returns the seconds for one whole document: the clock starts before the writer is constructed
// and is read after EndDoc, so building the pages and writing the file both count. The checks are
// EXPECT and not ASSERT, because ASSERT returns without a value and can't stand in a function that
// returns double.
double WriteDocument(int pages, const std::string& path) {
    auto start = testing::BenchmarkClock::now();
    PDFWriter w;
    w.SetUnit(0);
    w.SetLineCapStyle(2);
    EXPECT_TRUE(w.Init(FromUtf8(path)));
    w.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        // BeginDoc has already opened page 1, so NewPage is called from page 2 on.
        if (page > 1) w.NewPage();
        for (int line = 0; line < 60; ++line) {
            // Style, width and colour change from line to line so that their operators are written
            // again, since an unchanged state writes nothing. Widths cycle through 0.5, 0.75 and
            // 1; the largest colour is 59 * 40503 = 2389677, within the 24 bits of the mask.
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
    // The lowest time of the rounds is kept, as other load on the machine can only lengthen a run;
    // 1e9 merely loses to the first measurement.
    double best1000 = 1e9, best2000 = 1e9;
    for (int round = 0; round < 3; ++round) {
        best1000 = std::min(best1000, WriteDocument(1000, small));
        best2000 = std::min(best2000, WriteDocument(2000, large));
    }
    // Taken before the files are read back for their sizes, which would raise the peak. On Linux
    // ru_maxrss counts kilobytes, hence the division by 1024.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "PDF writer: 1000 pages %.3f s, 2000 pages %.3f s (ratio %.2f), %zu and %zu bytes, peak RSS %ld MB\n",
        best1000, best2000, best2000 / best1000, pdftest::ReadAll(small).size(),
        pdftest::ReadAll(large).size(), usage.ru_maxrss / 1024);
    EXPECT_EQ(pdftest::Run({"qpdf", "--check", large}).exitCode, 0);
}

// Pages of text as reports write them: Latin lines in Helvetica, Cyrillic and Greek in a TrueType
// face (a font resource per code block), Hebrew and Arabic lines in right-to-left fonts.
double WriteTextDocument(int pages, const std::string& path) {
    auto start = testing::BenchmarkClock::now();
    PDFWriter w;
    w.SetUnit(0);
    EXPECT_TRUE(w.Init(FromUtf8(path)));
    w.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) w.NewPage();
        // The last line starts at y = 40 + 49 * 15 = 775, still on the default page of 841.9
        // points.
        for (int line = 0; line < 50; ++line) {
            double y = 40 + line * 15;
            switch (line % 5) {
                case 0:
                    w.SetFontEx(u"Arial", 10, line % 2 == 0 ? 0 : 2, 0);
                    w.TextOutEx(u"Private Sub Form_Load() ' line " + FromUtf8(std::to_string(line)), 40, y);
                    break;
                case 1:
                    w.SetFontEx(u"DejaVu Sans", 10, 0, 0);
                    // One string mixes Cyrillic, Greek, Latin and a check mark, so a single call
                    // has to switch between font resources.
                    w.TextOutEx(u"\u041F\u0440\u0438\u0432\u0435\u0442 \u03B1\u03B2\u03B3 text \u2713", 40,
                                y);
                    break;
                case 2:
                    w.SetFontEx(u"DejaVu Sans", 10, 0, 177);
                    // Digits run left to right inside the right-to-left Hebrew, so this line needs
                    // reordering in both directions.
                    w.TextOutEx(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD 123", 40, y);
                    break;
                case 3:
                    w.SetFontEx(u"DejaVu Sans", 10, 0, 178);
                    w.TextOutEx(u"\u0628\u0627\u0628 \u0644\u0627 \u0645\u0631\u062D\u0628\u0627", 40, y);
                    break;
                default:
                    w.SetFontEx(u"Courier New", 9, 4, 0);
                    w.TextOutEx(u"    Dim x As Long\r\n    x = 1", 40, y);
                    break;
            }
        }
        w.EndPage(false);
    }
    EXPECT_TRUE(w.EndDoc());
    return testing::SecondsSince(start);
}

TEST(PDFWriterBenchmark, ThousandPagesOfMixedScriptText) {
    std::string small = testing::TestTempPath("text-1000.pdf");
    std::string large = testing::TestTempPath("text-2000.pdf");
    double best1000 = 1e9, best2000 = 1e9;
    for (int round = 0; round < 2; ++round) {
        best1000 = std::min(best1000, WriteTextDocument(1000, small));
        best2000 = std::min(best2000, WriteTextDocument(2000, large));
    }
    // The peak belongs to the whole process, so it includes the line benchmark if that ran earlier
    // in the same process.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "PDF text: 1000 pages %.3f s, 2000 pages %.3f s (ratio %.2f), %zu and %zu bytes, peak RSS %ld MB\n",
        best1000, best2000, best2000 / best1000, pdftest::ReadAll(small).size(),
        pdftest::ReadAll(large).size(), usage.ru_maxrss / 1024);
    EXPECT_EQ(pdftest::Run({"qpdf", "--check", large}).exitCode, 0);
}

}  // namespace
}  // namespace codrovan
