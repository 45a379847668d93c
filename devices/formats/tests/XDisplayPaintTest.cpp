// The screen report document on a recording canvas: where text and rules are drawn, that only
// the visible lines are painted, the scroll page and screen bold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/formats/ReportCanvas.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"

namespace codrovan {
namespace {

// Every character 6 pixels wide (6.6 in bold when bold is wider), lines 16 pixels high; "W" 15.
class RecordingCanvas final : public ReportCanvas {
  public:
    // Bold and colour are stored with each text because they are canvas state at the time of
    // DrawText, set by earlier SelectFont and SetTextColor calls.
    struct Text {
        double x, y;
        std::u16string text;
        bool bold;
        int32_t color;
    };
    struct Line {
        double x1, y1, x2, y2;
        int32_t color;
    };

    explicit RecordingCanvas(int32_t height = 300, bool boldIsWider = false)
        : height_(height), boldIsWider_(boldIsWider) {}

    // Only the name and the bold flag matter here: the name decides the pitch, the flag the
    // widths. The other arguments are ignored.
    bool SelectFont(std::u16string_view name, float, bool bold, bool, int32_t) override {
        monospaced_ = name == u"Courier New";
        bold_ = bold;
        return true;
    }
    bool IsVariablePitch() const override { return !monospaced_; }
    // Four characters measure 24 pixels, or 26.4 in bold when bold is wider.
    double TextWidth(std::u16string_view text) const override {
        return static_cast<double>(text.size()) * (bold_ && boldIsWider_ ? 6.6 : 6.0);
    }
    int32_t Width() const override { return 400; }
    int32_t Height() const override { return height_; }
    void Clear() override { ++clears; }
    // "W" is one pixel lower than other text, so an expected y shows which of the two heights
    // moved the line on.
    double TextHeight(std::u16string_view text) const override { return text == u"W" ? 15 : 16; }
    int32_t TextColor() const override { return color_; }
    void SetTextColor(int32_t color) override { color_ = color; }
    void DrawText(double x, double y, std::u16string_view text) override {
        texts.push_back({x, y, std::u16string(text), bold_, color_});
    }
    void DrawLine(double x1, double y1, double x2, double y2, int32_t color) override {
        lines.push_back({x1, y1, x2, y2, color});
    }

    std::vector<Text> texts;
    std::vector<Line> lines;
    int clears = 0;

  private:
    int32_t height_;
    bool boldIsWider_;
    bool monospaced_ = false;
    bool bold_ = false;
    int32_t color_ = 0;
};

std::shared_ptr<XDisplay> Document() {
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    return doc;
}

TEST(XDisplayPaintTest, TextStartsEightPixelsInAndMovesBaseSizePixelsPerScrollUnit) {
    auto doc = Document();
    doc->PrintLine(u"first");
    doc->PrintLine(u"second");
    // The left edge is 8 less 10 pixels for each scroll unit: 3 units give 8 - 30 = -22.
    for (auto [hscroll, x] : {std::pair{0, 8.0}, std::pair{1, -2.0}, std::pair{3, -22.0}}) {
        RecordingCanvas canvas;
        EXPECT_EQ(doc->PaintGDI(canvas, 1, hscroll), 2);
        ASSERT_EQ(canvas.texts.size(), 2u);
        EXPECT_EQ(canvas.clears, 1);
        EXPECT_EQ(canvas.texts[0].x, x);
        EXPECT_EQ(canvas.texts[0].y, 0);
        EXPECT_EQ(canvas.texts[1].y, 16);
        EXPECT_EQ(canvas.texts[1].text, u"second");
    }
}

TEST(XDisplayPaintTest, ARuleStandsAtSevenTenthsOfTheWHeightInTheLinesColour) {
    auto doc = Document();
    doc->Title(u"Stock", u"");
    // The empty line puts no text on the canvas but still takes up height.
    doc->PrintLine(u"");
    doc->PrintLine(u"after");
    RecordingCanvas canvas;
    doc->PaintGDI(canvas, 1, 0);
    ASSERT_EQ(canvas.lines.size(), 1u);
    // Title 16 high, then the rule at 16 + 0.7 x 15, across the canvas, in the accent colour.
    EXPECT_DOUBLE_EQ(canvas.lines[0].y1, 16 + 0.7 * 15);
    EXPECT_DOUBLE_EQ(canvas.lines[0].y2, canvas.lines[0].y1);
    EXPECT_EQ(canvas.lines[0].x1, 0);
    EXPECT_EQ(canvas.lines[0].x2, 400);
    EXPECT_EQ(canvas.lines[0].color, XDisplay::kAccentColor);
    // Rule and empty line advance by the height of "W".
    ASSERT_EQ(canvas.texts.size(), 2u);
    // "after" stands at 46: 16 for the title, 15 for the rule and 15 for the empty line.
    EXPECT_EQ(canvas.texts[1].y, 16 + 15 + 15);
    EXPECT_EQ(canvas.texts[0].color, XDisplay::kTitleColor);
}

TEST(XDisplayPaintTest, OnlyTheVisibleLinesOfALongDocumentArePainted) {
    auto doc = Document();
    for (int i = 1; i <= 100000; ++i) doc->PrintLine(u"line " + std::u16string(1, u'a' + i % 26));
    RecordingCanvas canvas(300);
    // Lines at 0, 16, ... while y is not beyond 300: 19 lines reach 304.
    const int32_t painted = doc->PaintGDI(canvas, 50000, 0);
    // The 19th line starts at 18 x 16 = 288, still within 300; a 20th would start at 304.
    EXPECT_EQ(painted, 19);
    // Checked before the second paint, because the canvas keeps adding to texts and its Clear only
    // counts.
    EXPECT_EQ(canvas.texts.size(), 19u);
    EXPECT_EQ(doc->PaintGDI(canvas, 99999, 0), 2);
}

TEST(XDisplayPaintTest, TheScrollPageIsTheRowsLessThreeAndOneForLowWindows) {
    auto doc = Document();
    // "W" is 15 pixels (225 twips) high: rows = canvas height / 15.
    for (auto [height, page] : {std::pair{30 * 15, 27}, std::pair{4 * 15, 1}, std::pair{3 * 15, 1},
                                std::pair{5 * 15, 2}, std::pair{10, 1}}) {
        // Five rows less three give 2 and four rows give 1. Three rows, or the 10 pixel canvas
        // without one full row, would give 0 or less and are raised to 1.
        RecordingCanvas canvas(height);
        EXPECT_EQ(doc->VScrollLargeChange(canvas), page) << height;
    }
}

TEST(XDisplayPaintTest, BoldCourierWiderThanRegularGivesNoScreenBold) {
    for (bool wider : {true, false}) {
        auto doc = Document();
        doc->Bold(true);
        doc->PrintLine(u"bold");
        doc->Bold(false);
        doc->PrintLine(u"plain");
        RecordingCanvas canvas(300, wider);
        // Runs once the lines exist and before the painting, whose bold font follows the result.
        doc->ComputeScreenBold(canvas);
        EXPECT_EQ(doc->LineFormat(1).ScreenBold, !wider);
        EXPECT_FALSE(doc->LineFormat(2).ScreenBold);
        doc->PaintGDI(canvas, 1, 0);
        ASSERT_EQ(canvas.texts.size(), 2u);
        EXPECT_EQ(canvas.texts[0].bold, !wider);
    }
}

TEST(XDisplayPaintTest, TheTableOfContentsListsHeadingsOfLongPrintOutsAndGoesAgain) {
    StdOutModule::InitTexts();
    auto doc = Document();
    doc->Title(u"Report", u"");
    for (int h = 1; h <= 5; ++h) {
        doc->Heading(2, u"Heading " + std::u16string(1, u'0' + h));
        doc->PrintLine(u"text");
    }
    // Page numbers are set by hand because nothing is printed here; the contents list takes them
    // from the heading lines.
    for (int32_t n = 2; n <= doc->LineCount(); ++n)
        if (doc->LineFormat(n).HeadingLevel == 2) doc->MutableLineFormat(n).PageNumber = 7;
    const int32_t before = doc->LineCount();
    // An argument of 19 is too low for a table of contents and leaves the document as it was; 25
    // below is enough.
    doc->AppendTOC(19);
    EXPECT_EQ(doc->LineCount(), before);
    // Removing a table that was not added must not take lines of the report away.
    doc->RemoveTOC();
    doc->AppendTOC(25);
    // Four lines come before the entries, the caption third and the column heading fourth. Then
    // follows one entry for each level 2 heading; the title, at level 1, is not listed.
    ASSERT_EQ(doc->LineCount(), before + 4 + 5);
    EXPECT_EQ(doc->LineText(before + 3), u"Table of Contents");
    EXPECT_EQ(doc->LineText(before + 4), std::u16string(61, u' ') + u"Page");
    EXPECT_TRUE(doc->LineFormat(before + 4).Bold);
    // 9 + 51 + 1 characters stand before the 7, which puts it under the "P" of "Page" after its 61
    // spaces.
    EXPECT_EQ(doc->LineText(before + 5), u"Heading 1" + std::u16string(51, u' ') + u" 7");
    doc->RemoveTOC();
    EXPECT_EQ(doc->LineCount(), before);
}

}  // namespace
}  // namespace codrovan
