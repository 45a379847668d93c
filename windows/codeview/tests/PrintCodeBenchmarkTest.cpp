// Printing a 100,000-line module into a PDF file as the print command does: the view's text and
// links, the block brackets of phase 2, two columns with line numbers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase2/resolution/Phase2Services.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/CodeViewModel.h"
#include "windows/codeview/PrintCode.h"

namespace codrovan {
namespace {

using Clock = std::chrono::steady_clock;
// Measures on the steady clock, which does not jump when the system time is set.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

TEST(PrintCodeBenchmark, HundredThousandLineModuleAsPDF) {
    FreshAnalysis analysis;
    FakePrinterSystem printers;
    const std::string dir = testing::TestTempPath("bigprint");
    std::string code = "Attribute VB_Name = \"modBig\"\r\nOption Explicit\r\n";
    int32_t lines = 2;
    // Each function adds 10 rows to the 2 header rows. The loop stops when another would pass
    // 100,000, which gives 9,999 functions and 99,992 rows.
    for (int32_t p = 0; lines + 10 <= 100000; ++p) {
        code += "Public Function F" + std::to_string(p) + "(ByVal n As Long) As Long\r\n";
        code += "    Dim total As Long\r\n    ' adds the counter\r\n    total = n + 1\r\n";
        code += "    If total > 10 Then\r\n        total = total - 1\r\n    End If\r\n";
        code += "    F" + std::to_string(p) + " = total\r\n\r\nEnd Function\r\n";
        lines += 10;
    }
    std::filesystem::create_directories(dir);
    // Binary mode keeps the CR LF breaks as built. The stream is a temporary and closes at the end
    // of the statement, so the file is complete before the analysis opens it.
    std::ofstream(dir + "/modBig.bas", std::ios::binary) << code;
    std::ofstream(dir + "/Big.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=modBig; modBig.bas\r\nName=\"Big\"\r\n";
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(dir + "/Big.vbp"), false, host),
              AnalysisStartResult::Completed);
    int32_t file = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (TextView::EndsWithNoCase(Files()[f].Path, u"modBig.bas")) file = f;
    ASSERT_NE(file, 0);

    HypertextLinkFormat format;
    CodeViewModel view(format);
    Clock::time_point start = Clock::now();
    view.SetCurrentView(file, 1, u"");
    const double opened = Seconds(start);
    const CodeViewRange range = view.GetViewRange();
    // StartPos counts from 1 and EndPos is the last character included: a range of 1 to 5 becomes
    // offset 0 and length 5.
    const std::u16string_view text = std::u16string_view(view.Text())
                                         .substr(static_cast<size_t>(range.StartPos - 1),
                                                 static_cast<size_t>(range.EndPos - range.StartPos + 1));

    const std::string pdf = testing::TestTempPath("big.pdf");
    start = Clock::now();
    PrintCode print;
    ASSERT_TRUE(print.Start(u"Source code", 1, true, 2, false, FromUtf8(pdf)));
    // The brackets come from the indentation that phase 2 stored for this file, so the analysis
    // has to be completed first.
    print.PrintIt(u"modBig.bas", u"", text, view.Links(), 1, 1,
                  &CurrentPhase2Services().FileIndentation(file));
    // The job is ended inside the timed span and before the size of the PDF is read, so both cover
    // the finished file.
    print.EndJob();
    const double printed = Seconds(start);
    // Allows one look at each link and one more for each line read. Searching the links from the
    // start for every line would go far beyond this.
    EXPECT_LE(print.LinksVisited(), view.Links().Hyperlinks + print.LinesRead());
    const auto bytes = std::filesystem::file_size(pdf);
    // The times are printed for comparison and not checked, so a slow machine does not fail the
    // test.
    std::printf(
        "100,000-line module as PDF (2 columns, numbers, brackets): view %.2f s, print %.2f s "
        "(%.0f lines/s, %d links, %lld links visited), %llu bytes\n",
        opened, printed, print.LinesRead() / printed, view.Links().Hyperlinks,
        static_cast<long long>(print.LinksVisited()), static_cast<unsigned long long>(bytes));
}

}  // namespace
}  // namespace codrovan
