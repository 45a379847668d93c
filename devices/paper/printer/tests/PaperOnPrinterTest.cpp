// The paper device on the system printer (the test printer writing a PDF file at 600 dpi): a long
// document ends with its table of contents, which neither a short one nor a PDF file gets.
#include <gtest/gtest.h>

#include <regex>

#include "devices/formats/CStdOut.h"
#include "devices/formats/StdOutModule.h"
#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PaperDevice.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "devices/paper/printer/PrintPrinter.h"
#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {
namespace {

// Answers the questions the report output asks its owner: the contents limit, the fonts and the
// margins, fixed here so that all cases run alike.
class Host final : public CStdOutEvents {
  public:
    // The 25-page cases pass this limit and the 19-page case misses it by one.
    void RequireTOCMinPages(uint8_t& Minimum) override { Minimum = 20; }
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override {
        Fontname = FontUse == 0 ? u"Liberation Sans" : u"Liberation Mono";
        FontCharset = 0;
        FontDefaultSize = 10;
    }
    void RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right) override {
        Top = Bottom = 567;
        Left = Right = 1134;
    }
};

TEST(PaperOnPrinterTest, LongDocumentOnPaperEndsWithItsContents) {
    testing_qt::App();
    struct Case {
        int headings;  // level-2 headings after the title
        int pages;
        bool pdf;
        // Only the first case gets a contents table. The others each hold one back: three headings
        // instead of five, 19 pages instead of 25, and a PDF file instead of the printer. At 19
        // pages the heading meant for page 20 is not reached, so four are printed.
        bool contents;
    } cases[] = {{5, 25, false, true}, {3, 25, false, false}, {5, 19, false, false}, {5, 25, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case writes a file of its own, and its number is the one the trace shows on a
        // failure.
        const std::string path = testing::TestTempPath("toc" + std::to_string(n++) + ".pdf");
        // The printer system and the maker are declared before the scoped objects that install
        // them, so they are destroyed after those have let go of them.
        PdfPrinterSystem system(QString::fromStdString(path));
        ScopedPrinterSystem installed(system);
        PrintPrinterMaker pagePrinters;
        TestHost::Use<SystemPrinterMaker> installedPagePrinters(TestHost::Instance().systemPrinters_,
                                                                pagePrinters);
        Host host;
        CStdOut stdOut(&host);
        // The creator runs later, when a device is needed, and holds stdOut by reference; it must
        // not outlive this pass of the loop.
        auto previousCreator = StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, [&stdOut] {
            auto device = std::make_shared<PaperDevice>();
            device->SetTOCMinPages(stdOut.GetTOCMinPages());
            return device;
        });
        StdOutModule::InitStdOut(&stdOut);
        StdOutModule::SetViewAfterReport(false);
        ScriptedPrompts prompts;
        if (c.pdf)
            StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::PDF, FromUtf8(path));
        else
            StdOutModule::SetStdOutDevice(ReportDevice::Printer, ReportFileType::Text, u"");
        StdOutModule::StartReport(0);
        StdOutModule::Title(u"Contents test", u"");
        // Headings on pages 2, 5, 9, 12 and 20 (as many as asked).
        const int headingPages[] = {2, 5, 9, 12, 20};
        // Counts the headings printed so far and is also the index of the next one. With three
        // headings asked, pages 2, 5 and 9 get Chapter1 to Chapter3 and the rest get body text
        // alone.
        int next = 0;
        for (int page = 2; page <= c.pages; ++page) {
            StdOutModule::NewPage();
            if (next < c.headings && headingPages[next] == page)
                StdOutModule::MainHeading(u"Chapter" + FromUtf8(std::to_string(++next)));
            StdOutModule::PrintLine(u"Body text");
        }
        StdOutModule::EndReport();
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        // The previous creator goes back before stdOut leaves scope, and the call after it
        // replaces the pointer to stdOut for the same reason.
        StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, previousCreator);
        StdOutModule::InitStdOut(nullptr);

        // The "-" sends the text to standard output, where Run collects it; -layout keeps a
        // chapter and its page number on one line for the row check below.
        const std::string text = pdftest::Run({"pdftotext", "-layout", path, "-"}).output;
        EXPECT_EQ(text.find("Table of Contents") != std::string::npos, c.contents) << text.substr(0, 400);
        if (!c.contents) continue;
        // Five rows after the heading, each a chapter and its page, the numbers right-aligned.
        const std::string bbox = pdftest::Run({"pdftotext", "-bbox", path, "-"}).output;
        // The search runs from the end because the contents table is the last thing in the
        // document; -bbox puts each word in an element of its own.
        const size_t tocAt = bbox.rfind(">Table<");
        ASSERT_NE(tocAt, std::string::npos);
        const std::string tail = bbox.substr(tocAt);
        std::vector<std::string> chapters;
        // Captures the right edge of a word and then its text.
        static const std::regex word("xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
        std::vector<double> numberRight;
        for (auto it = std::sregex_iterator(tail.begin(), tail.end(), word); it != std::sregex_iterator();
             ++it) {
            const std::string w = (*it)[2];
            if (w.rfind("Chapter", 0) == 0) chapters.push_back(w);
            // The cast is needed because isdigit is undefined for negative char values.
            if (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0])))
                numberRight.push_back(std::stod((*it)[1]));
        }
        EXPECT_EQ(chapters,
                  (std::vector<std::string>{"Chapter1", "Chapter2", "Chapter3", "Chapter4", "Chapter5"}));
        // Any word starting with a digit after the heading lands in this list, so at least five
        // are required and the first five are compared.
        ASSERT_GE(numberRight.size(), 5u);
        for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(numberRight[i], numberRight[0], 0.6);
        // The word boundary keeps page 2 from matching a number such as 25.
        const std::regex row("Chapter1 +2\\b");
        EXPECT_TRUE(std::regex_search(text, row)) << text.substr(text.find("Table of Contents"));
    }
}

}  // namespace
}  // namespace codrovan
