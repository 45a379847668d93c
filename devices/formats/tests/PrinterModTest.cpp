// The printer services: the locale's paper, the test printer's page, and word-wrapped text on a
// recording printer object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/formats/PrinterMod.h"
#include "platform/LocaleNumbers.h"
#include "testsupport/FakePrinterSystem.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {
namespace {

// Checks the printer services on three levels: paper sizes from a locale paper set by the test,
// page measures from the test printer's context, and word wrapping on a printer object that only
// logs. The measures are compared in several units, so conversions are covered along with the
// values. The locale's paper outlives a test, which is why this fixture clears it; the other tests
// keep their state in local objects.
class LocalePaperTest : public ::testing::Test {
  protected:
    void TearDown() override { LocaleNumbers::SetPaper(std::nullopt); }
};

// Letter and Legal come out in exact inches: 8.5 * 1440 = 12240, whereas 216 mm would convert to
// about 12246. The A sizes convert from millimetres: 210 / 25.4 * 1440 = 11905.5, rounded to
// 11906.
TEST_F(LocalePaperTest, PaperOfTheLocaleInTwips) {
    struct Case {
        LocaleNumbers::LocalePaper locale;
        // When set, an A3 locale gets A4; the other sizes are tested without it.
        bool noA3;
        double width, height;
    };
    const Case cases[] = {
        {{216, 279, 2}, false, 12240, 15840},                                    // Letter
        {{216, 356, 2}, false, 12240, 20160},                                    // Legal
        {{297, 420, 1}, false, 16838, 23811},                                    // A3
        {{297, 420, 1}, true, 11906, 16838},                                     // A4 instead
        {{210, 297, 1}, false, 11906, 16838}, {{0, 0, 0}, false, 11906, 16838},  // unreadable: A4
    };
    for (const Case& c : cases) {
        LocaleNumbers::SetPaper(c.locale);
        const PrinterMod::Size size = PrinterMod::GetPaperSize(ScaleConvert::kTwips, c.noA3);
        EXPECT_EQ(std::nearbyint(size.Width), c.width) << c.locale.WidthMM << " " << c.noA3;
        EXPECT_EQ(std::nearbyint(size.Height), c.height) << c.locale.HeightMM << " " << c.noA3;
    }
    LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{216, 279, 2});
    // Without a printer context the size comes from the locale's paper, again as exact inches.
    const PrinterMod::Size letter = PrinterMod::GetPrinterPaperSize(nullptr, ScaleConvert::kInches);
    EXPECT_DOUBLE_EQ(letter.Width, 8.5);
    EXPECT_DOUBLE_EQ(letter.Height, 11);
}

TEST(PrinterModTest, TheTestPrintersPage) {
    FakePrinterSystem system;
    PrintDialog dialog;
    const PrinterContext* dc = dialog.GetPrinterDC();
    ASSERT_NE(dc, nullptr);
    // -1 is no possible measure, so an output that was not written would fail the checks.
    float width = -1, height = -1;
    PrinterMod::GetPrintableSizeMM(dc, width, height);
    // The test printer leaves 6.35 mm, a quarter of an inch, unprinted at each edge, hence 12.7 mm
    // less in both directions.
    EXPECT_NEAR(width, 210 - 12.7, 0.1);
    EXPECT_NEAR(height, 297 - 12.7, 0.1);
    float offsetX = -1, offsetY = -1;
    PrinterMod::PrintableOffsetMM(dc, offsetX, offsetY);
    EXPECT_NEAR(offsetX, 6.35, 0.01);
    EXPECT_NEAR(offsetY, 6.35, 0.01);
    PrinterMod::GetPrintableOffset(dc, offsetX, offsetY, ScaleConvert::kTwips);
    // A quarter of an inch is 360 twips.
    EXPECT_NEAR(offsetX, 360, 0.5);
    const PrinterMod::Size sheet = PrinterMod::GetPrinterPaperSize(dc, ScaleConvert::kPixels);
    // The whole sheet counts here, with its unprintable edges: 210 / 25.4 * 600 = 4960.6 and 297 /
    // 25.4 * 600 = 7015.7, rounded to whole pixels.
    EXPECT_EQ(sheet.Width, 4961);
    EXPECT_EQ(sheet.Height, 7016);
    const PrinterMod::Size printable = PrinterMod::GetPrintableSize(dc, ScaleConvert::kInches);
    EXPECT_NEAR(printable.Width, 8.268 - 0.5, 0.01);
    EXPECT_DOUBLE_EQ(PrinterMod::NumberOfColours(dc), std::pow(2.0, 24));
    EXPECT_FALSE(PrinterMod::IsMonochromeDevice(dc));
    // The context is owned by a temporary that lives until the check is done, so the bare pointer
    // must not be kept.
    EXPECT_TRUE(PrinterMod::IsMonochromeDevice(dialog.GetSpecialPrinterDC(0, 1).get()));

    // Without a context: outputs stay, offsets in a scale are 0.
    width = 5, height = 6, offsetX = 7, offsetY = 8;
    PrinterMod::GetPrintableSizeMM(nullptr, width, height);
    PrinterMod::PrintableOffsetMM(nullptr, offsetX, offsetY);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(offsetY, 8);
    // Unlike the two calls above, this one writes its outputs, so the 7 and 8 are replaced.
    PrinterMod::GetPrintableOffset(nullptr, offsetX, offsetY, ScaleConvert::kTwips);
    EXPECT_EQ(offsetX, 0);
    EXPECT_EQ(offsetY, 0);
    EXPECT_EQ(PrinterMod::GetPrintableSize(nullptr, ScaleConvert::kTwips).Width, 0);
}

// A printer object of 10 units a character and 20 a line that records what is printed where.
class RecordingPrinter final : public PrinterObject {
  public:
    RecordingPrinter(double width, double height) : width_(width), height_(height) {}
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    // Counts UTF-16 code units, so widths can be worked out by hand: "one " with its space is 40.
    double TextWidth(std::u16string_view text) const override { return 10.0 * text.size(); }
    double TextHeight(std::u16string_view) const override { return 20; }
    // Logs the position before moving on, so an entry shows where its text starts. Narrowing the
    // characters to bytes is good for ASCII texts only.
    void Print(std::u16string_view text) override {
        log.push_back(std::to_string(int(x_)) + "," + std::to_string(int(y_)) + ":" +
                      std::string(text.begin(), text.end()));
        x_ += TextWidth(text);
    }
    // Goes back to 0, not to a margin, so the 10 in the expected logs proves that the wrapping
    // sets the left margin itself. The same goes for the top margin after NewPage.
    void EndLine() override {
        log.push_back("/");
        x_ = 0;
        y_ += 20;
    }
    void NewPage() override {
        log.push_back("page");
        x_ = 0;
        y_ = 0;
    }
    std::vector<std::string> log;

  private:
    double width_, height_;
    double x_ = 0, y_ = 0;
};

// In the first case "one " runs from 10 to 50 and "two " to 90; "three" would end at 140, past the
// right margin at 110, so it starts the next line at 25. No line end follows the last word.
TEST(PrinterModTest, PrintWrappedWrapsWordsBreaksLinesAndPages) {
    struct Case {
        std::u16string text;
        double pageHeight;
        std::vector<std::string> log;
    };
    // Margins 10 left and right on a 120 wide page: 100 units for the words.
    const Case cases[] = {
        {u"one two three", 200, {"10,5:one ", "50,5:two ", "/", "10,25:three"}},
        // A word too long ends the line first, an empty one too, and runs past the margin.
        {u"abcdefghijklmn xy", 200, {"/", "10,25:abcdefghijklmn ", "/", "10,45:xy"}},
        {u"ab cd\r\nef", 200, {"10,5:ab ", "40,5:cd", "/", "10,25:ef"}},
        // Past the bottom margin (page 60, margin 10): a new page at the top margin.
        {u"a\r\nb\r\nc\r\nd", 60, {"10,5:a", "/", "10,25:b", "/", "10,45:c", "/", "page", "10,5:d"}},
        {u"", 200, {}},
    };
    for (const Case& c : cases) {
        RecordingPrinter printer(120, c.pageHeight);
        // The top margin is 5. In the page case the bottom margin lies at 50: a line starting at
        // 45 is still printed, and the next, at 65, goes to a new page.
        PrinterMod::PrintWrapped(printer, c.text, 10, 5, 10, 10);
        EXPECT_EQ(printer.log, c.log) << std::string(c.text.begin(), c.text.end());
    }
}

}  // namespace
}  // namespace codrovan
