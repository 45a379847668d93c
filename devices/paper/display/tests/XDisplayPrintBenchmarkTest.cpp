// A screen report document of 100,000 lines (with long lines that wrap) saved as PDF: prints the
// seconds and the pages, and those of a document half as long (laying out is linear in the lines).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/paper/display/XDisplayPrint.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// Returns only the seconds spent writing the PDF; the document is built before the clock starts.
double SaveDocument(int lines, const std::string& path) {
    StdOutModule::InitTexts();
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    // 567 twips become 28 points and 1134 become 57.
    doc->InitializeMargins(567, 567, 1134, 1134);
    doc->Title(u"Benchmark", u"Generated");
    std::u16string wide;
    // Ten tokens of 7 characters and thirty of 8, blanks included, make 310 characters, too long
    // for one line.
    for (int i = 0; i < 40; ++i) wide += u"token" + U16(std::to_string(i)) + u" ";
    for (int i = 1; i <= lines; ++i) {
        if (i % 5000 == 0) doc->Heading(2, u"Part " + U16(std::to_string(i / 5000)));
        // Every 50th line is the wide one: 1,000 of 50,000 lines and 2,000 of 100,000.
        doc->PrintLine(i % 50 == 0 ? wide : u"Line " + U16(std::to_string(i)) + u" of the report");
    }
    const auto start = testing::BenchmarkClock::now();
    EXPECT_TRUE(XDisplayPrint::XMessageToPDF(*doc, FromUtf8(path)));
    return testing::SecondsSince(start);
}

TEST(XDisplayPrintBenchmark, HundredThousandLinesToPDF) {
    FakePrinterSystem printers;
    const std::string half = testing::TestTempPath("half.pdf");
    const std::string full = testing::TestTempPath("full.pdf");
    // Laying out in linear time shows as a ratio near 2; it is printed for the reader and no limit
    // is asserted.
    const double halfSeconds = SaveDocument(50000, half);
    const double fullSeconds = SaveDocument(100000, full);
    // Only the "Pages:" line is cut out of the output, up to its line end.
    const std::string info = pdftest::Run({"pdfinfo", full}).output;
    const size_t at = info.find("Pages:");
    std::printf(
        "XDisplay to PDF: 50,000 lines %.2f s, 100,000 lines %.2f s (ratio %.2f); %s\n", halfSeconds,
        fullSeconds, fullSeconds / halfSeconds,
        at == std::string::npos ? "no page count" : info.substr(at, info.find('\n', at) - at).c_str());
    // Fails when pdfinfo could not read a page count from the larger file.
    EXPECT_NE(at, std::string::npos);
}

}  // namespace
}  // namespace codrovan
