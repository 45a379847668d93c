// The PDF page printer: the page from the user's printer or the locale's paper, baselines from the
// font's ascent, font styles, line and bookmark hand-over to the writer and the document's
// information, read back from the writer and from the written file (pdfinfo).
#include <gtest/gtest.h>

#include <regex>

#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PDFPrinter.h"
#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/InternalFault.h"
#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

// The tests drive a PDFPrinter through whole jobs and check it in two places. Started runs the
// fixed opening sequence of path, orientation, job, font and first page, and most tests then print
// or draw before closing with EndJob. State such as the font style, line style and draw buffer is
// read from the live writer, while text positions, bookmarks, colours and document information are
// searched for in the file, which is read only after EndJob. The page size comes from the printer
// system or the locale's paper, so either is set up before Started is called.
FontObject Font(std::u16string name = u"Liberation Sans", double size = 10) {
    FontObject font;
    font.Name = std::move(name);
    font.Size = size;
    return font;
}

// An orientation of 0 leaves the choice to the printer; 2 asks for landscape. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value, so a failed start is
// reported but the printer is still handed back.
std::unique_ptr<PDFPrinter> Started(const std::string& path, int32_t orientation = 0) {
    auto printer = std::make_unique<PDFPrinter>();
    printer->Initialize(FromUtf8(path));
    printer->SetOrientation(orientation);
    EXPECT_TRUE(printer->StartJob(u"Job", u"Subject"));
    printer->SetFont(Font());
    EXPECT_TRUE(printer->NewPage());
    return printer;
}

TEST(PDFPrinterTest, PageIsThePrintersSheetTurnedByTheOrientation) {
    FakePrinterSystem printers;  // the default printer has A4 paper, portrait
    auto portrait = Started(TestTempPath("portrait.pdf"));
    EXPECT_EQ(portrait->Orientation(), 1);  // the printer's own, read back
    const double width = portrait->PrintAreaWidth(), height = portrait->PrintAreaHeight();
    // A4 is 210 x 297 mm, and 210 / 25.4 x 72 gives 595.3 points, 297 gives 841.9.
    EXPECT_NEAR(width, 595.3, 0.2);
    EXPECT_NEAR(height, 841.9, 0.2);
    auto landscape = Started(TestTempPath("landscape.pdf"), 2);
    // Turning the sheet must swap the two sides exactly, so these are compared without the
    // tolerance used above.
    EXPECT_DOUBLE_EQ(landscape->PrintAreaWidth(), height);
    EXPECT_DOUBLE_EQ(landscape->PrintAreaHeight(), width);
    portrait->EndJob();
    landscape->EndJob();
}

TEST(PDFPrinterTest, WithoutPrinterTheLocalePaper) {
    NoPrinterSystem none;
    ScopedPrinterSystem installed(none);
    struct Case {
        LocaleNumbers::LocalePaper locale;
        double width, height;
    } cases[] = {{{216, 279, 2}, 612, 792}, {{210, 297, 1}, 595.3, 841.9}};
    // The first case is Letter: 216 x 279 mm converted directly would be 612.3 x 790.9 points,
    // outside the tolerance of 0.2, so it passes only if the size is taken as the exact 8.5 x 11
    // inches, 612 x 792.
    for (const Case& c : cases) {
        LocaleNumbers::SetPaper(c.locale);
        auto printer = Started(TestTempPath("locale.pdf"));
        EXPECT_NEAR(printer->PrintAreaWidth(), c.width, 0.2);
        EXPECT_NEAR(printer->PrintAreaHeight(), c.height, 0.2);
        printer->EndJob();
    }
    // The paper is set through a static call and would outlive this test, so the override is taken
    // away again.
    LocaleNumbers::SetPaper(std::nullopt);
}

TEST(PDFPrinterTest, TextStandsOnTheBaselineBelowItsTop) {
    FakePrinterSystem printers;
    const std::string path = TestTempPath("baseline.pdf");
    auto printer = Started(path);
    // The position expected in the file rests on this ascent, so the test stops here if the font
    // gives another.
    ASSERT_EQ(printer->Ascent(), 9);
    printer->PrintText(u"Baseline", 72, 100);
    const double pageHeight = printer->PrintAreaHeight();
    EXPECT_EQ(printer->TextHeight(u"a\r\nb"), 2 * printer->TextHeight(u"a"));
    // A line break at the end adds no height; only text after it starts a second line.
    EXPECT_EQ(printer->TextHeight(u"a\r\n"), printer->TextHeight(u"a"));
    printer->EndJob();
    const std::string file = pdftest::ReadAll(path);
    // PrintText takes the top of the text, measured downwards, while PDF measures upwards from the
    // bottom edge. The top at 100 plus the ascent of 9 puts the baseline 109 below the page top,
    // so on A4 the file holds 841.9 - 109 = 732.9.
    EXPECT_NE(file.find("BT " + PDFWriter::FormatNumber(72, 1) + " " +
                        PDFWriter::FormatNumber(pageHeight - 109, 1) + " Td"),
              std::string::npos);
}

TEST(PDFPrinterTest, FontObjectGivesTheWriterStyle) {
    FakePrinterSystem printers;
    auto printer = Started(TestTempPath("styles.pdf"));
    // The style is a sum of bits: italic 1, bold 2, underline 4, strike-out 8. Bold italic
    // underlined is therefore 2 + 1 + 4 = 7.
    struct Case {
        int16_t weight;
        bool italic, underline, strikeOut;
        int32_t style;
    } cases[] = {{400, false, false, false, 0},
                 {400, true, false, false, 1},
                 {700, false, false, false, 2},
                 {700, true, true, false, 7},
                 {400, false, false, true, 8}};
    // One printer serves all cases, so each SetFont must also clear what the previous one set: the
    // last case expects 8 right after 7.
    for (const Case& c : cases) {
        FontObject font = Font(u"Arial", 12);
        font.Weight = c.weight;
        font.Italic = c.italic;
        font.Underline = c.underline;
        font.StrikeOut = c.strikeOut;
        printer->SetFont(font);
        EXPECT_EQ(printer->Writer()->FontStyle(), c.style) << c.style;
        EXPECT_EQ(printer->Writer()->FontSize(), 12);
    }
    printer->EndJob();
}

TEST(PDFPrinterTest, InvisibleLineWritesNothingOthersDraw) {
    FakePrinterSystem printers;
    auto printer = Started(TestTempPath("lines.pdf"));
    // The buffer already holds what starting the page wrote, so the invisible line is compared
    // with this copy and not with an empty string.
    const std::string before = printer->Writer()->DrawBuffer();
    printer->DrawLine(10, 10, 100, 10, 0.8, PrinterDrawStyle::Invisible, 0);
    EXPECT_EQ(printer->Writer()->DrawBuffer(), before);
    printer->DrawLine(10, 10, 100, 10, 0.8, PrinterDrawStyle::Dot, Colors::RGB(192, 192, 192));
    EXPECT_EQ(printer->Writer()->LineStyle(), PrinterDrawStyle::Dot);
    EXPECT_EQ(printer->Writer()->LineWidth(), 0.8);
    printer->DrawLine(10, 20, 100, 20, 1, PrinterDrawStyle::InsideSolid, 0);
    // InsideSolid reaches the writer as Solid, replacing the Dot left by the line before.
    EXPECT_EQ(printer->Writer()->LineStyle(), PrinterDrawStyle::Solid);
    EXPECT_NE(printer->Writer()->DrawBuffer(), before);
    printer->EndJob();
}

TEST(PDFPrinterTest, BookmarkAtMinusOneTakesTheWritersY) {
    FakePrinterSystem printers;
    const std::string path = TestTempPath("bookmarks.pdf");
    auto printer = Started(path);
    printer->PrintText(u"Somewhere", 72, 300);
    // Read before the bookmark is added and with no printing in between, so it is the same
    // position that -1 stands for.
    const double writerY = printer->Writer()->GetY();
    const double pageHeight = printer->PrintAreaHeight();
    printer->AddBookmark(u"Here", 0, -1);
    printer->AddBookmark(u"Top", 0, 0);
    printer->EndJob();
    const std::string file = pdftest::ReadAll(path);
    EXPECT_NE(file.find("/XYZ 0 " + PDFWriter::FormatNumber(pageHeight - writerY, 1) + " null]"),
              std::string::npos);
    // A bookmark at 0 is the top of the page, which in PDF coordinates is the full page height.
    // Only -1 is replaced by the writer's position; 0 is taken literally.
    EXPECT_NE(file.find("/XYZ 0 " + PDFWriter::FormatNumber(pageHeight, 1) + " null]"), std::string::npos);
    EXPECT_NE(file.find("/PageMode /UseOutlines"), std::string::npos);
}

TEST(PDFPrinterTest, SystemColourIsWrittenAsItsRGBValue) {
    FakePrinterSystem printers;
    const std::string path = TestTempPath("colour.pdf");
    auto printer = Started(path);
    // COLOR_HIGHLIGHT, as the code printer passes it for selected text.
    const int32_t highlight = static_cast<int32_t>(Colors::kSystemColorBase + 13);
    printer->SetTextColor(highlight);
    // The printer hands back the system colour as it was set; the conversion to RGB shows only in
    // the file.
    EXPECT_EQ(printer->TextColor(), highlight);
    printer->PrintText(u"Highlighted", 72, 72);
    printer->EndJob();
    // The expected operator is built with the same conversions, so the test does not depend on
    // which RGB value the system colour has.
    const std::string op =
        PDFWriter::ColorOperator(PDFWriter::ColorToRGB(Colors::SysColorToRGB(highlight)), 1);
    EXPECT_NE(pdftest::ReadAll(path).find(op), std::string::npos) << op;
}

TEST(PDFPrinterTest, CreatorNamesTheProgramAndVersion) {
    FakePrinterSystem printers;
    const std::string path = TestTempPath("creator.pdf");
    auto printer = IPrinterSupport::NewPDFPrinter(FromUtf8(path));
    ASSERT_TRUE(printer->StartJob(u"The title", u"The subject"));
    printer->NewPage();
    EXPECT_EQ(printer->PageNr(), 1);
    printer->EndJob();
    const std::string info = pdftest::Run({"pdfinfo", path}).output;
    // The blanks before each value are pdfinfo's column padding, and the line feed at the end
    // rules out anything following the value.
    EXPECT_TRUE(std::regex_search(info, std::regex("Creator: +Codrovan v10\\.3\\.02\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +The title\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Subject: +The subject\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
}

TEST(PDFPrinterTest, SystemPrinterIsInstalledByTheProgram) {
    // The error is expected only while the host has no system printers, so the test stops if some
    // are already installed.
    ASSERT_EQ(TestHost::Instance().systemPrinters_, nullptr);
    try {
        IPrinterSupport::NewPrintPrinter();
        ADD_FAILURE() << "no error";
    } catch (const InternalFault& e) {
        // Only an InternalFault that names its source passes; a normal return reaches ADD_FAILURE.
        EXPECT_FALSE(e.Source().empty());
    }
}

}  // namespace
}  // namespace codrovan
