/*
 * Checks the built-in font data in two stages: first the raw resources, by size, digest and a few
 * literal bytes, then what a freshly built PDFWriter makes of them. Width tables, font resources
 * and glyph names are read straight from the writer, with no document started. One test withholds
 * both resources before building the writer, to pin down the values it falls back on.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/paper/pdf/PDFResources.h"
#include "devices/paper/pdf/PDFWriter.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/MD5.h"

namespace codrovan {
namespace {

// The generator is not run by CI: the built-in bytes are held to what it wrote.
TEST(PDFResourcesTest, BuiltInResourcesKeepTheirSizesAndDigests) {
    EXPECT_EQ(PDFResources::Load(1).size(), 17160u);
    EXPECT_EQ(MD5::DigestBytesToHexStr(PDFResources::Load(1)), u"1C5376926397A8E1BCCAB5CF84B7A579");
    EXPECT_EQ(PDFResources::Load(2).size(), 80380u);
    EXPECT_EQ(MD5::DigestBytesToHexStr(PDFResources::Load(2)), u"937E0D2C3369EB0CCFAF7BAFB8733D6B");
    EXPECT_TRUE(PDFResources::Load(3).empty());
    std::string_view names = PDFResources::Load(2);
    EXPECT_EQ(names.substr(0, 8), "A;0041\r\n");
    // The explicit length 20 keeps the closing NUL in the comparison; built from the bare literal,
    // the view would stop before it.
    EXPECT_EQ(names.substr(names.size() - 20), std::string_view("zukatakana;30BA\r\n\r\n\0", 20));
}

// Codes may be given as signed 16-bit values. The cast wraps them to an index from 0 to 65535:
// -1279 becomes 64257, which is 0xFB01.
int Width(const PDFWriter& w, int32_t table, int32_t signedCode) {
    return w.WidthTables()[table].Widths[static_cast<uint16_t>(signedCode)];
}

TEST(PDFFontMetricsTest, WidthTablesOfTheStandardFonts) {
    PDFWriter w;
    ASSERT_EQ(w.WidthTableCount(), 14);
    const char* const names[] = {
        "Courier-Bold",          "Courier-BoldOblique", "Courier-Oblique", "Courier",     "Helvetica-Bold",
        "Helvetica-BoldOblique", "Helvetica-Oblique",   "Helvetica",       "Symbol",      "Times-Bold",
        "Times-BoldItalic",      "Times-Italic",        "Times-Roman",     "ZapfDingbats"};
    // Tables count from 1 and the array from 0, hence names[i - 1].
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(w.WidthTables()[i].Name, names[i - 1]);
    struct Case {
        int32_t table;
        int32_t code;
        int width;
    };
    const Case cases[] = {
        {8, 32, 278}, {8, 34, 355},  {8, 65, 667},     {8, 8364, 556},   {8, 39, 191},
        {8, 96, 333}, {8, 160, 278}, {8, 0x2019, 222}, {8, 0x0416, 600}, {8, -1279, 500},
        {5, 65, 722}, {13, 32, 250}, {13, 34, 408},    {13, 160, 250},   {9, 32, 250},
        {9, 34, 713}, {9, 160, 750}, {14, 32, 278},    {14, 33, 974},    {14, 160, 600},
    };
    for (const Case& c : cases) EXPECT_EQ(Width(w, c.table, c.code), c.width) << c.table << " " << c.code;
    EXPECT_EQ(Width(w, 8, 0xFB01), 500);
    for (int table = 1; table <= 4; ++table) {
        // The counter is an int because a 16-bit one would wrap before reaching 65536. ASSERT ends
        // the test at the first wrong width instead of reporting thousands.
        for (int code = 0; code < 65536; ++code)
            ASSERT_EQ(Width(w, table, code), 600) << table << " " << code;
    }
    // Resources point at their tables by BaseFont.
    EXPECT_EQ(w.FontResource(5).WidthTable, 8);
    // Font resources and width tables are numbered separately: resource 9 uses table 13, while 14
    // happens to match.
    EXPECT_EQ(w.FontResource(9).WidthTable, 13);
    EXPECT_EQ(w.FontResource(14).WidthTable, 14);
}

TEST(PDFFontMetricsTest, GlyphNamesTakeTheShortestName) {
    PDFWriter w;
    struct Case {
        char16_t code;
        const char* name;
    };
    const Case cases[] = {
        {0x0020, "space"},      {0x00A0, "nbspace"},    {0x00AD, "sfthyphen"}, {0x0410, "Acyrillic"},
        {0x03A9, "Omegagreek"}, {0x2126, "Ohm"},        {0x0627, "afii57415"}, {0x20AC, "Euro"},
        {0x4E00, "uni4E00"},    {0x0007, "controlBEL"}, {0x0378, "uni0378"},   {0xD800, ""},
        {0xDFFF, ""},           {0xFB01, "fi"},
    };
    // The cast makes a failure show the code as a number.
    for (const Case& c : cases) EXPECT_EQ(w.GetGlyphName(c.code), c.name) << static_cast<int>(c.code);
    // A name of the form uni4E00 can still count as present, so HasGlyphName can't be replaced by
    // a test on the text GetGlyphName returns.
    EXPECT_TRUE(w.HasGlyphName(0x4E00));
    EXPECT_FALSE(w.HasGlyphName(0xDC00));
}

TEST(PDFFontMetricsTest, MissingResourcesLeaveDefaultWidthsAndCodeNames) {
    ScriptedPrompts prompts;
    // Both guards must precede the writer, so that the resources are already withheld while it is
    // built.
    PDFResources::ScopedUnavailable noMetrics(1);
    PDFResources::ScopedUnavailable noNames(2);
    PDFWriter w;
    EXPECT_EQ(w.GetGlyphName(0x0020), "uni0020");
    EXPECT_TRUE(w.HasGlyphName(0x0020) == false);
    EXPECT_EQ(w.WidthTableCount(), 14);
    // Tables start at 1, so 0 means that the font has no table, even though the count stays 14.
    EXPECT_EQ(w.FontResource(5).WidthTable, 0);
    EXPECT_EQ(w.BaseFontName(), "Helvetica");
    // A built program never runs inside the development environment, so users see no message.
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST(PDFFontMetricsTest, StandardResourcesCarryTheLineMetricsOfTheirFaces) {
    PDFWriter w;
    for (int32_t r : {1, 5, 9}) {
        const auto& resource = w.FontResource(r);
        EXPECT_GT(resource.StrikeoutSize, 0) << r;
        EXPECT_GT(resource.StrikeoutPosition, 0) << r;
        EXPECT_GT(resource.UnderscoreSize, 0) << r;
        EXPECT_LT(resource.UnderscorePosition, 0) << r;
    }
    // Liberation Sans, Arial's stand-in: strike-out 102 at 530, underline 150 at -67, of 2048
    // units an em.
    EXPECT_EQ(w.FontResource(5).StrikeoutSize, 50);
    // Values are scaled to 1000 units an em and rounded to nearest: 530 * 1000 / 2048 = 258.8
    // gives 259, and -67 gives -32.7, so -33.
    EXPECT_EQ(w.FontResource(5).StrikeoutPosition, 259);
    EXPECT_EQ(w.FontResource(5).UnderscoreSize, 73);
    EXPECT_EQ(w.FontResource(5).UnderscorePosition, -33);
}

}  // namespace
}  // namespace codrovan
