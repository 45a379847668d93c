/*
 * Checks how PDFWriter chooses fonts, measures text and writes it, from widths and line breaks to
 * underlines, watermarks, code blocks beyond Latin and right-to-left scripts. Some tests question
 * a writer directly. Others draw through WriteDocument, which closes the file, has qpdf check it
 * and returns its bytes, so that operators and font objects can be searched as text; pdffonts,
 * pdfinfo and pdftotext give a second opinion on some of them. The fixture fonts are put in use by
 * a namespace-level constant, ahead of the tests that select them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "devices/paper/typesetting/RTLizer.h"
#include "devices/paper/typesetting/tests/FixtureFonts.h"
#include "platform/Utf.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

// Initialised while the program loads, so the fixture fonts are in use before a test makes its
// first writer. The test of base font names asserts that this worked.
const bool kFixtureFonts = testing::UseFixtureFonts();

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Writes a one-page document in points with what the body draws; checks it with qpdf and
// returns the file's bytes.
std::string WriteDocument(const std::string& name, const std::function<void(PDFWriter&)>& body,
                          std::string* path = nullptr) {
    // Set before the writer is made, so that values from the report clock do not vary between
    // runs.
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    std::string file = TestTempPath(name);
    PDFWriter w;
    w.SetUnit(0);
    EXPECT_TRUE(w.Init(FromUtf8(file)));
    w.BeginDoc();
    body(w);
    EXPECT_TRUE(w.EndDoc());
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Callers that hand the file to another program ask for its path here; the others need just
    // the bytes.
    if (path) *path = file;
    return pdftest::ReadAll(file);
}

// Widths are thousandths of the font size. At size 10, "ab" is 2 x 556 = 11.12, and text of
// several lines is as wide as its widest line, here "abc" with 16.12. Courier gives 2 x 600 at
// size 20, which is 24.
TEST(PDFTextTest, TextWidthAndHeight) {
    PDFWriter w;
    EXPECT_NEAR(w.TextWidth(u"ab"), 11.12, 1e-9);
    EXPECT_NEAR(w.TextWidth(u"ab\r\nabc"), 16.12, 1e-9);
    EXPECT_NEAR(w.TextWidth(u"ab", "Courier", 20), 24, 1e-9);
    // The scale stays set and applies to the later widths as well, so the Symbol and ZapfDingbats
    // checks divide by 0.8.
    w.SetTextHorizontalScale(80);
    EXPECT_NEAR(w.TextWidth(u"ab"), 11.12 * 0.8, 1e-9);
    double height = w.TextHeight();
    EXPECT_GT(height, 10);
    w.SetTextVerticalScale(50);
    EXPECT_DOUBLE_EQ(w.TextHeight(), height / 2);
    // Symbol and ZapfDingbats measure by their own codes; a character they lack by code 0.
    EXPECT_NEAR(w.TextWidth(u"\u03B1", "Symbol", 10) / 0.8, 6.31, 1e-9);
    EXPECT_NEAR(w.TextWidth(u"\u2713", "ZapfDingbats", 10) / 0.8, 7.55, 1e-9);
    EXPECT_NEAR(w.TextWidth(u"x", "ZapfDingbats", 10) / 0.8, 6, 1e-9);
}

// Positions count down from the top in points, so y = 3 is written as 841.9 - 3 = 838.9. The font
// operator appears once for all the runs, since an unchanged font is not written again, and the
// page lists just the font it used.
TEST(PDFTextTest, ARunWritesFontColourAndPosition) {
    std::string pdf = WriteDocument("hello.pdf", [](PDFWriter& w) {
        w.TextOut(u"Hello", 2, 3);
        w.TextOut(u"(a\\b)c(", 2, 30);
        w.TextOut(u"x\n7", 2, 60);
        EXPECT_NEAR(w.GetX(), 2 + w.TextWidth(u"x\n7"), 1e-9);
        // A character of block 0 that code page 1252 lacks (the C1 control U+0085).
        w.TextOutEx(u"a\u0085b", 2, 90);
    });
    EXPECT_TRUE(Contains(pdf, "/F5 10 Tf\r\n0 g\r\nBT 2 838.9 Td\r\n(Hello) Tj ET\r\n")) << pdf;
    EXPECT_EQ(Count(pdf, " Tf\r\n"), 1u);
    // Unlike PDFWriter::EscapeText, a text run leaves balanced parentheses alone. Only the last
    // one, which has no partner, gets a backslash; the backslash in the text is doubled.
    EXPECT_TRUE(Contains(pdf, "((a\\\\b)c\\() Tj ET"));
    // TextOut keeps the line feed as a character. Its octal escape needs all three digits, or the
    // 7 after it would be read as part of the code.
    EXPECT_TRUE(Contains(pdf, "(x\\0127) Tj ET"));
    EXPECT_TRUE(Contains(pdf, "(a?b) Tj ET"));
    EXPECT_TRUE(Contains(pdf, "/Font << \r\n/F5 2 0 R \r\n>>"));
    EXPECT_TRUE(Contains(pdf,
                         "<</Type/Font/Subtype/Type1\r\n/Name/F5\r\n/BaseFont/Helvetica\r\n"
                         "/Encoding/WinAnsiEncoding\r\n>>"));
}

TEST(PDFTextTest, LinesBlanksRotationAndScale) {
    std::string pdf = WriteDocument("lines.pdf", [](PDFWriter& w) {
        double h = w.TextHeight();
        w.TextOutEx(u"A\r\n\r\nB", 10, 100);
        // Three lines move y down twice: the empty one takes its height, and y ends on the line of
        // B.
        EXPECT_NEAR(w.GetY(), 100 + 2 * h, 1e-9);
        w.TextOut(u"   ", 10, 200);
        EXPECT_NEAR(w.GetX(), 10 + w.TextWidth(u"   "), 1e-9);
        // Leading blanks shift the start and trailing ones are not written, yet x moves by the
        // whole width. The run starts at 1 + 2 x 2.78 = 6.56, written as 6.6.
        w.TextOut(u"  abc  ", 1, 300);
        EXPECT_NEAR(w.GetX(), 1 + w.TextWidth(u"  abc  "), 1e-9);
        // The rotation holds for one run: "up" gets a text matrix, while "flat" after it is placed
        // with a plain Td.
        w.SetRotation(90);
        w.TextOut(u"up", 100, 400);
        w.TextOut(u"flat", 100, 420);
        w.SetTextHorizontalScale(80);
        w.TextOut(u"narrow", 100, 500);
    });
    EXPECT_TRUE(Contains(pdf, "BT 10 741.9 Td\r\n(A) Tj ET"));
    EXPECT_EQ(Count(pdf, "(A) Tj"), 1u);
    EXPECT_EQ(Count(pdf, "(B) Tj"), 1u);
    EXPECT_EQ(Count(pdf, "BT"), 6u) << "blanks alone write no text object";
    std::string abcAt = PDFWriter::FormatNumber(1 + 2 * 2.78, 1);
    EXPECT_TRUE(Contains(pdf, "BT " + abcAt + " 541.9 Td\r\n(abc) Tj ET")) << pdf;
    EXPECT_TRUE(Contains(pdf, "BT\r\n0 1 -1 0 100 441.9 Tm\r\n(up) Tj ET"));
    EXPECT_TRUE(Contains(pdf, "BT 100 421.9 Td\r\n(flat) Tj ET"));
    // The q and Q around the run keep the 80 percent scale from reaching later text.
    EXPECT_TRUE(Contains(pdf, "q\r\nBT 100 341.9 Td\r\n80 Tz\r\n(narrow) Tj ET\r\nQ\r\n"));
}

// A character that the current font lacks but ZapfDingbats has is written in a run of that font,
// after which the former font is selected again. The getters must report the original font as if
// nothing had happened.
TEST(PDFTextTest, DingbatsGetARunOfTheirOwn) {
    std::string pdf = WriteDocument("dingbats.pdf", [](PDFWriter& w) {
        w.SetBuiltinFont(0, 12, 2);
        w.TextOutEx(u"A\u2713B", 10, 10);
        EXPECT_EQ(w.BaseFontName(), "Helvetica-Bold");
        EXPECT_EQ(w.FaceName(), u"Arial");
        EXPECT_EQ(w.FontKind(), 0);
        EXPECT_EQ(w.FontSize(), 12);
        EXPECT_TRUE(w.Bold());
        ASSERT_NE(w.MeasureFont(), nullptr);
        EXPECT_EQ(w.MeasureFont()->Name(), u"Arial");
        EXPECT_GT(w.TextHeightBase(), 12);
    });
    EXPECT_TRUE(Contains(pdf, "/F6 12 Tf\r\n0 g\r\nBT 10 831.9 Td\r\n(A) Tj ET\r\n/Fe 12 Tf\r\n"));
    // U+2713 lies 18 places after U+2701, whose code is 33, so its code is 51, the digit 3.
    EXPECT_TRUE(Contains(pdf, "(3) Tj ET\r\n/F6 12 Tf\r\n"));
    EXPECT_TRUE(Contains(pdf, "(B) Tj ET"));
    EXPECT_TRUE(Contains(pdf, "/BaseFont/ZapfDingbats\r\n>>"));
    EXPECT_EQ(PDFWriter::DingbatsCode(0x2701), 33);
    EXPECT_EQ(PDFWriter::DingbatsCode(0x2776), 182);
    EXPECT_EQ(PDFWriter::DingbatsCode(0x27BE), 254);
    EXPECT_EQ(PDFWriter::DingbatsCode(0x2460), 172);
    // A result of 0 means that the font has no such character; the Latin A gives the same for
    // Symbol.
    EXPECT_EQ(PDFWriter::DingbatsCode(0x2191), 0);
    EXPECT_EQ(PDFWriter::SymbolCode(0x03A9), 87);
    EXPECT_EQ(PDFWriter::SymbolCode(0x2666), 168);
    EXPECT_EQ(PDFWriter::SymbolCode(u'A'), 0);
}

TEST(PDFTextTest, UnderlineAndStrikeOutDrawLinesInTheTextColour) {
    std::string pdf = WriteDocument("decorated.pdf", [](PDFWriter& w) {
        w.SetLineColor(std::array<int, 3>{0, 0, 255});
        w.SetLineWidth(3);
        w.SetTextColor(std::array<int, 3>{255, 0, 0});
        // The style is a sum of bits in which 4 is underline and 8 strike-out.
        w.SetBuiltinFont(0, 10, 4);
        w.TextOut(u"under", 10, 100);
        w.SetBuiltinFont(0, 10, 8);
        // Blanks write no text object but are still struck out, so the file ends up with two lines
        // and a single BT.
        w.TextOut(u"   ", 10, 200);
        // Decoration lines borrow the stroke colour, width and style. The caller's own settings
        // must be back afterwards, or the next figure would be drawn in the text's colour.
        EXPECT_EQ(w.LineWidth(), 3);
        EXPECT_EQ(w.LineColorOperator(), "0 0 1 RG");
        EXPECT_EQ(w.LineStyle(), 0);
    });
    // Underline of Liberation Sans: -33 thousandths, 73 thick; strike-out 259 thick 50.
    EXPECT_TRUE(Contains(pdf, "1 0 0 rg\r\n[] 0 d 1 J\r\n1 0 0 RG\r\n.73 w\r\n10 741.6 m\r\n" +
                                  PDFWriter::FormatNumber(10 + 2.557 * 10, 1) +
                                  " 741.6 l\r\nS\r\nBT 10 741.9 Td"))
        << pdf;
    // The strike-out lies 2.59 above the baseline: 841.89 - 200 + 2.59 = 644.48, written as 644.5.
    EXPECT_TRUE(Contains(pdf, ".5 w\r\n10 644.5 m\r\n"));
    EXPECT_EQ(Count(pdf, "BT"), 1u);
}

// The watermark is set once and added as pages end, including the last one, which EndDoc closes.
// Of the four pages started, the empty one is dropped, so three watermarks and three page objects
// remain.
TEST(PDFTextTest, WatermarkOnEveryKeptPage) {
    std::string path;
    std::string pdf = WriteDocument(
        "watermark.pdf",
        [](PDFWriter& w) {
            w.SetWatermark(u"DRAFT");
            w.TextOut(u"one", 10, 10);
            w.EndPage(true);
            w.NewPage();
            w.EndPage(true);  // empty: dropped, so it gets no watermark
            w.NewPage();
            w.TextOut(u"two", 10, 10);
            w.EndPage(false);
            w.NewPage();
            w.TextOut(u"three", 10, 10);
        },
        &path);
    EXPECT_EQ(Count(pdf, "(DRAFT) Tj"), 3u);
    // The colour is 255, 192, 203 divided by 255, and .70711 is the sine and cosine of the 45
    // degree slope.
    EXPECT_TRUE(Contains(pdf, "/F6 50 Tf\r\n1 .753 .796 rg\r\nBT\r\n.70711 .70711 -.70711 .70711 "));
    EXPECT_EQ(Count(pdf, "/Type/Page\r\n"), 3u);
    std::string info = pdftest::Run({"pdfinfo", path}).output;
    EXPECT_TRUE(Contains(info, "Pages:           3")) << info;
    // Poppler reads diagonal text letter by letter: the letters of each page's watermark.
    std::string text = pdftest::Run({"pdftotext", "-raw", path, "-"}).output;
    EXPECT_EQ(Count(text, "D\nR\nA\nF"), 3u) << text;
}

// Ending a page with a watermark does not bring back the former font and colour. Code that reads
// them after EndPage gets bold Helvetica at 50 and the watermark's pink, so it has to select its
// own again.
TEST(PDFTextTest, TheWatermarkLeavesItsFontAndColour) {
    PDFWriter w;
    std::string file = TestTempPath("watermark-state.pdf");
    ASSERT_TRUE(w.Init(FromUtf8(file)));
    w.BeginDoc();
    w.SetWatermark(u"Copy");
    w.TextOut(u"x", 1, 1);
    w.EndPage(false);
    EXPECT_EQ(w.BaseFontName(), "Helvetica-Bold");
    EXPECT_EQ(w.FontSize(), 50);
    // Colours are packed with red in the lowest byte, then green, then blue.
    EXPECT_EQ(w.TextColor(), 255 + 192 * 256 + 203 * 65536);
    EXPECT_TRUE(w.EndDoc());
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(PDFFontSelectionTest, FacesOfTheStandardFamiliesBecomeStandardFonts) {
    struct Case {
        const char16_t* face;
        double size;
        int32_t style;
        int32_t charSet;
        const char* baseFont;
        int32_t kind;
    };
    // With character set 0 a face such as DejaVu Sans would become a font resource of its own;
    // with 1 it is replaced by a standard font. Symbol and ZapfDingbats have one form, so bold and
    // italic leave their names unchanged.
    const Case cases[] = {
        {u"Arial", 10, 0, 0, "Helvetica", 0},
        {u"Courier New", 9, 2, 0, "Courier-Bold", 1},
        {u"Symbol", 10, 3, 2, "Symbol", 3},
        {u"Times New Roman", 11, 1, 0, "Times-Italic", 2},
        {u"Zapf Dingbats", 10, 2, 0, "ZapfDingbats", 4},
        // The default character set: a standard family of the face's kind.
        {u"DejaVu Sans", 10, 0, 1, "Helvetica", 0},
        {u"DejaVu Serif", 10, 2, 1, "Times-Bold", 2},
        {u"DejaVu Sans Mono", 10, 0, 1, "Courier", 1},
    };
    for (const Case& c : cases) {
        PDFWriter w;
        w.SetFontEx(c.face, c.size, c.style, c.charSet);
        EXPECT_EQ(w.BaseFontName(), c.baseFont) << ToUtf8(c.face);
        EXPECT_EQ(w.FontKind(), c.kind) << ToUtf8(c.face);
        EXPECT_EQ(w.FontSize(), c.size);
        // The 14 standard fonts are there from the start, and a face mapped to one of them must
        // not add another.
        EXPECT_EQ(w.FontResourceCount(), 14) << ToUtf8(c.face);
    }
}

TEST(PDFFontSelectionTest, OtherFacesBecomeTrueTypeResourcesMeasuredOnce) {
    PDFWriter w;
    w.SetFontEx(u"DejaVu Sans", 10, 0, 0);
    EXPECT_EQ(w.BaseFontName(), "DejaVuSans");
    EXPECT_EQ(w.FaceName(), u"DejaVu Sans");
    EXPECT_EQ(w.FontKind(), 0);
    ASSERT_EQ(w.FontResourceCount(), 15);
    const auto& resource = w.FontResource(15);
    EXPECT_FALSE(resource.IsStandard);
    EXPECT_EQ(resource.WidthTable, 15);
    EXPECT_TRUE(resource.Descriptor.starts_with("<</Type /FontDescriptor\r\n/Ascent "));
    // Flag 32 marks a nonsymbolic font. Later in this test 33 adds 1 for fixed pitch, and 98 is 64
    // for italic, 32, and 2 for serifs.
    EXPECT_TRUE(resource.Descriptor.find("/Flags 32\r\n") != std::string::npos) << resource.Descriptor;
    EXPECT_TRUE(resource.Descriptor.find("/FontName /DejaVuSans\r\n") != std::string::npos);
    EXPECT_TRUE(resource.Descriptor.find("/StemV 87\r\n") != std::string::npos);
    EXPECT_TRUE(resource.Descriptor.ends_with(">>"));
    // The WinAnsi repertoire is measured when the face is first selected.
    EXPECT_EQ(w.Measurements(), 218);
    EXPECT_EQ(w.WidthTables()[15].Widths[u'a'], 613);
    w.SetFontEx(u"DejaVu Sans", 12, 0, 0);
    w.SetFontEx(u"Arial", 12, 0, 0);
    w.SetFontEx(u"DejaVu Sans", 10, 0, 0);
    // Changing the size or coming back to a face reuses its resource, because widths are kept in
    // thousandths and scaled when they are used.
    EXPECT_EQ(w.FontResourceCount(), 15);
    EXPECT_EQ(w.FontSize(), 10);
    // A new code block measures its 256 code units once.
    w.TextWidth(u"\u0416\u0417");
    w.TextWidth(u"\u0418");
    // A font object addresses 256 codes, so a further block of the same face needs a resource of
    // its own. U+0416 divided by 256 gives block 4, which U+0418 shares without being measured
    // again.
    EXPECT_EQ(w.FontResourceCount(), 16);
    EXPECT_EQ(w.FontResource(16).Block, 4);
    EXPECT_EQ(w.Measurements(), 218 + 256);
    // Bold: the bold face file's own PostScript name; bold italic of it, found by fontconfig as
    // the bold oblique file.
    w.SetFontEx(u"DejaVu Sans", 10, 2, 0);
    EXPECT_EQ(w.BaseFontName(), "DejaVuSans-Bold");
    w.SetFontEx(u"DejaVu Sans Mono", 10, 0, 0);
    const auto& mono = w.FontResource(w.FontResourceCount());
    EXPECT_TRUE(mono.Descriptor.find("/Flags 33\r\n") != std::string::npos) << mono.Descriptor;
    w.SetFontEx(u"DejaVu Serif", 10, 1, 0);
    const auto& serif = w.FontResource(w.FontResourceCount());
    EXPECT_TRUE(serif.Descriptor.find("/Flags 98\r\n") != std::string::npos) << serif.Descriptor;
}

// GetFont gives back the face name that was asked for, not the standard font that stands for it in
// the PDF. A weight of 700 selects bold, and a style without the bold bit comes back as 400.
TEST(PDFFontSelectionTest, SetFontStdAndGetFont) {
    PDFWriter w;
    FontObject font;
    font.Name = u"Courier New";
    font.Size = 9;
    font.Weight = 700;
    font.StrikeOut = true;
    w.SetFontStd(font);
    EXPECT_EQ(w.BaseFontName(), "Courier-Bold");
    EXPECT_TRUE(w.StrikeOut());
    FontObject back = w.GetFont();
    EXPECT_EQ(back.Name, u"Courier New");
    EXPECT_EQ(back.Size, 9);
    EXPECT_EQ(back.Weight, 700);
    EXPECT_FALSE(back.Italic);
    EXPECT_FALSE(back.Underline);
    EXPECT_TRUE(back.StrikeOut);
    w.SetBuiltinFont(0, 10, 8);
    back = w.GetFont();
    EXPECT_TRUE(back.StrikeOut);
    EXPECT_EQ(back.Weight, 400);
    EXPECT_FALSE(back.Italic);
}

// The text spans three blocks, so one face becomes three TrueType fonts. The low byte of a
// character is its code: U+0416 is 22 and U+0430 is 48, which gives the Cyrillic font codes 22 to
// 49, and Greek alpha, U+03B1, is 177.
TEST(PDFFontSelectionTest, LatinCyrillicAndGreekInATrueTypeFont) {
    std::string path;
    std::string pdf = WriteDocument(
        "scripts.pdf",
        [](PDFWriter& w) {
            w.SetFontEx(u"DejaVu Sans", 12, 0, 0);
            w.TextOutEx(u"Abc \u0416\u0430\u0431\u0430 \u03B1\u03B2\u03B3", 10, 10);
            w.SetFontEx(u"DejaVu Serif", 12, 0, 0);  // selected, never used: no font object
        },
        &path);
    std::string fonts = pdftest::Run({"pdffonts", path}).output;
    EXPECT_EQ(Count(fonts, "DejaVuSans "), 3u) << fonts;
    EXPECT_EQ(Count(fonts, "TrueType"), 3u) << fonts;
    EXPECT_FALSE(Contains(fonts, "Serif"));
    EXPECT_TRUE(Contains(pdf, "/Differences [\r\n22 /afii10024\r\n48 /acyrillic/afii10066\r\n] >>")) << pdf;
    EXPECT_TRUE(Contains(pdf, "/Differences [\r\n177 /alpha/beta/gamma\r\n] >>"));
    EXPECT_TRUE(Contains(pdf, "/FirstChar 22 /LastChar 49\r\n"));
    EXPECT_EQ(Count(pdf, "/FontDescriptor "), 3u);
    std::string text = pdftest::Run({"pdftotext", path, "-"}).output;
    EXPECT_TRUE(Contains(text, ToUtf8(u"Abc \u0416\u0430\u0431\u0430 \u03B1\u03B2\u03B3"))) << text;
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// The character set decides the treatment: 177 reorders Hebrew and 178 also shapes Arabic, while 0
// leaves the same kind of letters in the order given.
TEST(PDFRightToLeftTest, HebrewIsReorderedAndArabicShapedOnThePage) {
    std::string pdf = WriteDocument("rtl.pdf", [](PDFWriter& w) {
        w.SetFontEx(u"DejaVu Sans", 12, 0, 177);
        w.TextOutEx(u"\u05E9\u05DC\u05D5\u05DD", 10, 10);
        w.SetFontEx(u"DejaVu Sans", 12, 0, 178);
        w.TextOutEx(u"\u0628\u0627\u0628", 10, 40);
        w.SetFontEx(u"DejaVu Sans", 12, 0, 0);
        w.TextOutEx(u"\u05D0\u05D1 \x05", 10, 70);  // a Latin font: unchanged; code 5 a box line
    });
    EXPECT_TRUE(Contains(pdf, "145 /behinitialarabic\r\n")) << "the initial beh is named";
    EXPECT_TRUE(Contains(pdf, "aleffinalarabic"));
    EXPECT_TRUE(Contains(pdf, "(\xD0\xD1) Tj ET")) << "logical order in a Latin font";
    // The box line is U+2502, whose glyph name is SF110000 and whose low byte is the code 2.
    EXPECT_TRUE(Contains(pdf, "/Differences [\r\n2 /SF110000\r\n] >>"));
    // Shaping and glyph names do not depend on fribidi, so they are checked first; what follows
    // needs the reordered text.
    if (!RTLizer::CanReorder()) GTEST_SKIP() << "built without fribidi: no reordering";
    // The four letters have the low bytes E9, DC, D5 and DD and appear here in reverse.
    EXPECT_TRUE(Contains(pdf, "(\xDD\xD5\xDC\xE9) Tj ET"));
    // Visual order: the last beh (block 6) first, then the final alef and the initial beh.
    EXPECT_TRUE(Contains(pdf, "BT 10 801.9 Td\r\n(\\() Tj ET"));
    // The closing beh stands alone as U+0628 in block 6, where its code 28 is an opening
    // parenthesis and is escaped. The other two letters are presentation forms, U+FE8E and U+FE91,
    // and so belong to another font object.
    EXPECT_TRUE(Contains(pdf, "(\x8E\x91) Tj ET"));
}

// The face the system keeps for Arabic: a lam-alef ligature and the letters around it are
// written in presentation forms, right to left, in that face's own font objects.
TEST(PDFRightToLeftTest, ArabicInNotoSansArabic) {
    std::string path;
    std::string pdf = WriteDocument(
        "noto-arabic.pdf",
        [](PDFWriter& w) {
            w.SetFontEx(u"Noto Sans Arabic", 12, 0, 178);
            // If the face is not installed, this ends the callback but not the test, so the checks
            // on the file still run and fail as well.
            ASSERT_EQ(w.FaceName(), u"Noto Sans Arabic")
                << "fonts-noto-core is installed by tools/install-deps";
            w.TextOutEx(u"\u0628\u0644\u0627", 10, 10);
        },
        &path);
    std::string fonts = pdftest::Run({"pdffonts", path}).output;
    EXPECT_TRUE(Contains(fonts, "NotoSansArabic")) << fonts;
    EXPECT_TRUE(Contains(pdf, "/behinitialarabic")) << pdf;
    // Lam and alef merge into one glyph, so three letters leave two codes in the run.
    EXPECT_TRUE(Contains(pdf, "252 /lamaleffinalarabic")) << "the final lam-alef ligature";
    if (!RTLizer::CanReorder()) GTEST_SKIP() << "built without fribidi: no reordering";
    // Visual order: the ligature (U+FEFC, code FC) before the initial beh (U+FE91, code 91).
    EXPECT_TRUE(Contains(pdf, "(\xFC\x91) Tj ET")) << pdf;
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// The name is the PostScript name of the file that was found. A style the file does not have
// itself is added after a comma, as when bold italic is asked of a face with only a bold file.
// Without a usable PostScript name, the face name without its blanks takes its place. Style 1 is
// italic, 2 bold and 3 both.
TEST(PDFFontSelectionTest, BaseFontNamesOfFaceFiles) {
    ASSERT_TRUE(kFixtureFonts);
    struct Case {
        const char16_t* face;
        int32_t style;
        const char* baseFont;
    };
    const Case cases[] = {
        {u"My Font", 2, "MyFont,Bold"},  // no PostScript name
        {u"My Font", 3, "MyFont,BoldItalic"},
        {u"Codrovan Boldonly", 3, "CodrovanBoldonly-Bold,Italic"},  // only a bold face
        {u"Codrovan Boldonly", 2, "CodrovanBoldonly-Bold"},
        {u"Codrovan Slant", 3, "CodrovanSlant-BoldItalic"},
        {u"Codrovan Names", 1, "CodrovanNames-Regular,Italic"},
        // A face whose OS/2 table cannot be read, and one whose PostScript name lies outside its
        // naming table: the face name.
        {u"Codrovan Short", 2, "CodrovanShort,Bold"},
        {u"Codrovan Outside", 0, "CodrovanOutside"},
    };
    for (const Case& c : cases) {
        PDFWriter w;
        w.SetFontEx(c.face, 10, c.style, 0);
        EXPECT_EQ(w.BaseFontName(), c.baseFont) << ToUtf8(c.face) << " " << c.style;
    }
    PDFWriter w;
    // Character set 2 marks a symbol font, whose descriptor carries flag 4 instead of 32.
    w.SetFontEx(u"Codrovan Symbol", 10, 0, 2);
    EXPECT_EQ(w.BaseFontName(), "CodrovanSymbol");
    const auto& symbol = w.FontResource(w.FontResourceCount());
    EXPECT_TRUE(symbol.Descriptor.find("/Flags 4\r\n") != std::string::npos) << symbol.Descriptor;
}

}  // namespace
}  // namespace codrovan
