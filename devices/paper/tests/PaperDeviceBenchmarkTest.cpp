// Reports of 1,000 and 2,000 pages of text and tables through the report facade to PDF: prints the
// seconds of each, their ratio (laying out is linear in the pages) and the peak memory.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>

#include "devices/formats/CStdOut.h"
#include "devices/formats/StdOutModule.h"
#include "devices/paper/PaperDevice.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// Two reports, one twice as long as the other, are written to PDF through StdOutModule, timed and
// compared. The Host answers the questions of the report layer about fonts and margins, and
// WriteReport installs a creator for the paper device, fills sections until the page count is
// reached and puts the creator back. The module's state is static, so the test sets it up first
// and detaches its CStdOut at the end. The times and memory are only printed; the one expectation
// is that qpdf accepts the larger file.
class Host final : public CStdOutEvents {
  public:
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override {
        Fontname = FontUse == 0 ? u"Liberation Sans" : u"Liberation Mono";
        FontCharset = 0;
        FontDefaultSize = 10;
    }
    // The margins are in twentieths of a point: 567 is 28.35 points or 1 cm, 1134 is 2 cm.
    void RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right) override {
        Top = Bottom = 567;
        Left = Right = 1134;
    }
};

// Writes a report until it has the pages; its seconds.
double WriteReport(int pages, const std::string& path) {
    // A weak pointer lets the loop read the page number without keeping the device alive. The
    // creator captures this local by reference, so it must be replaced before the function
    // returns.
    std::weak_ptr<PaperDevice> device;
    auto previous = StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, [&device] {
        auto made = std::make_shared<PaperDevice>();
        device = made;
        return made;
    });
    const auto start = testing::BenchmarkClock::now();
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::PDF, FromUtf8(path));
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Benchmark", u"Generated");
    const std::u16string paragraph =
        u"Private Sub cmdCompute_Click() computes the totals of the order lines and the taxes of every "
        u"line, then writes them to the grid of the form and to the status bar of the main window.";
    // The page number is looked at only between sections, so the last section is always completed
    // and the report can run past the requested page.
    for (int n = 0; device.lock()->Printer()->PageNr() < pages; ++n) {
        const std::u16string number = FromUtf8(std::to_string(n));
        StdOutModule::MainHeading(u"Section " + number);
        StdOutModule::PrintLine(paragraph);
        StdOutModule::PrintNameValue(u"Lines analyzed", number);
        StdOutModule::TableStartEx(3, 1, true, {30, 10, 40});
        StdOutModule::TablePrint(true, {u"Name", u"Count", u"Description"});
        for (int row = 0; row < 12; ++row)
            StdOutModule::TablePrint(false,
                                     {u"Procedure" + FromUtf8(std::to_string(row)), number,
                                      u"A description long enough to wrap in its column of forty units"});
        StdOutModule::TableEnd();
    }
    StdOutModule::EndReport();
    // Taken after EndReport, so finishing the report is part of the time, while switching the
    // device back is not.
    const double seconds = testing::SecondsSince(start);
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, previous);
    return seconds;
}

TEST(PaperDeviceBenchmark, ThousandPagesOfTextAndTables) {
    FakePrinterSystem printers;
    Host host;
    CStdOut stdOut(&host);
    StdOutModule::InitStdOut(&stdOut);
    StdOutModule::SetViewAfterReport(false);
    const std::string small = testing::TestTempPath("paper-1000.pdf");
    const std::string large = testing::TestTempPath("paper-2000.pdf");
    const double seconds1000 = WriteReport(1000, small);
    // Linux gives the peak in kilobytes, hence the division by 1024. It is a high-water mark of
    // the whole process that never falls, so the smaller report has to run first; in the other
    // order its figure would repeat that of the larger one.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const long peak1000 = usage.ru_maxrss / 1024;
    const double seconds2000 = WriteReport(2000, large);
    ::getrusage(RUSAGE_SELF, &usage);
    // With twice the pages a linear layout gives a ratio near 2, a quadratic one near 4.
    std::printf(
        "Paper device to PDF: 1000 pages %.2f s (peak RSS %ld MB), 2000 pages %.2f s (peak RSS %ld MB), "
        "ratio %.2f, %zu and %zu bytes\n",
        seconds1000, peak1000, seconds2000, usage.ru_maxrss / 1024, seconds2000 / seconds1000,
        pdftest::ReadAll(small).size(), pdftest::ReadAll(large).size());
    EXPECT_EQ(pdftest::Run({"qpdf", "--check", large}).exitCode, 0);
    // The module was given the address of a local object, so it is detached before that object
    // goes out of scope.
    StdOutModule::InitStdOut(nullptr);
}

}  // namespace
}  // namespace codrovan
