// Font metrics on the installed Liberation and DejaVu fonts, checked against what fontconfig and
// an independent reader of the font files (python3-fonttools) say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "devices/formats/FontData.h"
#include "testsupport/RunProgram.h"

namespace codrovan {
namespace {

// Hands back only the text, so a caller has to judge from it whether the program did its work.
std::string Output(const std::vector<std::string>& args) {
    return testing::RunProgram(args).output;
}

// The expected width is the maximum of the lines measured one by one, so a CR LF adds no width of
// its own. The height is a plain multiple of the line height, with nothing added between lines.
TEST(FontDataTest, WidthOfTheWidestLineAndHeightOfAllLines) {
    FontData font;
    ASSERT_TRUE(font.SetFont2(u"Arial", 16));
    const int32_t one = font.TextWidth(u"One");
    const int32_t widest = font.TextWidth(u"the widest line");
    const int32_t last = font.TextWidth(u"last");
    EXPECT_GT(widest, one);
    EXPECT_EQ(font.TextWidth(u"One\r\nthe widest line\r\nlast"), std::max({one, widest, last}));
    EXPECT_EQ(font.TextHeight(u"x"), font.Height());
    EXPECT_EQ(font.TextHeight(u"One\r\nthe widest line\r\nlast"), 3 * font.Height());
    EXPECT_EQ(font.Height(), font.Ascent() + font.Descent());
    EXPECT_EQ(font.TextWidth(u""), 0);
    // Twice the size, about twice the width.
    FontData large;
    ASSERT_TRUE(large.SetFont2(u"Arial", 32));
    // The tolerance of one unit leaves room for rounding at either size.
    EXPECT_NEAR(large.TextWidth(u"the widest line"), 2 * widest, 1);
}

// In the table 48 goes with the fixed-pitch faces, 32 with Arial and Liberation Sans, and 16 with
// Times New Roman and Liberation Serif. A name that fontconfig replaces must still report the
// pitch and family expected of the name asked for.
TEST(FontDataTest, PitchFamilyAndTrueTypeOfTheFaces) {
    struct Case {
        const char16_t* name;
        bool fixed;
        int32_t family;
    };
    const Case cases[] = {
        {u"Courier New", true, 48},       {u"Arial", false, 32},           {u"Times New Roman", false, 16},
        {u"Liberation Serif", false, 16}, {u"Liberation Sans", false, 32}, {u"Liberation Mono", true, 48},
        {u"DejaVu Sans Mono", true, 48},  {u"Lucida Console", true, 48},   {u"Consolas", true, 48},
    };
    for (const Case& c : cases) {
        FontData font;
        ASSERT_TRUE(font.SetFont2(c.name, 12));
        // Both views cover the same array, so their iterators form one range. Narrowing each
        // char16_t to char loses nothing because the names are ASCII.
        SCOPED_TRACE(std::string(std::u16string_view(c.name).begin(), std::u16string_view(c.name).end()));
        EXPECT_EQ(font.IsFixed(), c.fixed);
        EXPECT_EQ(font.Family(), c.family);
        EXPECT_TRUE(font.IsTrueType());
        EXPECT_TRUE(font.IsVectorFont());
        EXPECT_EQ(font.Weight(), 400);
        EXPECT_EQ(font.FirstChar(), 32);
        EXPECT_GT(font.LastChar(), 255);
        EXPECT_GT(font.GetAverageWidth(), 0);
    }
    FontData bold;
    ASSERT_TRUE(bold.SetFont2(u"Arial", 12, true));
    EXPECT_EQ(bold.Weight(), 700);
}

// Before a font is set the name is empty. The same object is then given a second font, so the
// answer must follow the latest SetFont2 and not keep the first face. The expected names depend on
// the Liberation fonts being installed.
TEST(FontDataTest, TrueTypeFamilyFontconfigSubstitutes) {
    FontData font;
    EXPECT_EQ(font.GetTrueType(), u"");
    ASSERT_TRUE(font.SetFont2(u"Courier New", 10));
    EXPECT_EQ(font.GetTrueType(), u"Liberation Mono");
    ASSERT_TRUE(font.SetFont2(u"Times New Roman", 10));
    EXPECT_EQ(font.GetTrueType(), u"Liberation Serif");
}

TEST(FontDataTest, CharacterSetKeptOnlyWhereTheFaceCoversItsLanguage) {
    FontData greek;
    ASSERT_TRUE(greek.SetFont2(u"DejaVu Sans", 12, false, false, false, false, 161));
    EXPECT_EQ(greek.CharSet(), 161);
    EXPECT_FALSE(greek.RequiresReorder());
    FontData latin;
    ASSERT_TRUE(latin.SetFont2(u"Arial", 12));
    EXPECT_EQ(latin.CharSet(), 0);
    // The last check needs a system without a Japanese face, since an installed one could let the
    // set be kept. The Greek and Latin checks have already run when the test is skipped here.
    if (!Output({"fc-list", ":lang=ja", "family"}).empty())
        GTEST_SKIP() << "a Japanese face is installed here";
    FontData japanese;
    ASSERT_TRUE(japanese.SetFont2(u"Arial", 12, false, false, false, false, 128));
    EXPECT_EQ(japanese.CharSet(), 0);
}

// The expected values are derived from the set the font really kept, so the test holds with or
// without a face for the language. What it fixes is that reordering and LanguageInfo change
// together with the set.
TEST(FontDataTest, RightToLeftSetsNeedReordering) {
    for (int32_t set : {177, 178}) {
        FontData font;
        ASSERT_TRUE(font.SetFont2(u"DejaVu Sans", 12, false, false, false, false, set));
        // Kept only where an installed face covers the language; reordering goes with the set.
        EXPECT_EQ(font.RequiresReorder(), font.CharSet() == set) << set;
        EXPECT_EQ(font.LanguageInfo(), font.CharSet() == set ? 2 : 0) << set;
    }
}

TEST(FontDataTest, SuppliedContextIsLeftAsItWas) {
    const PrinterContext page({u"Office Laser", u"", u""}, {},
                              DeviceCaps::Printer(600, 600, 210, 297, 6.35, 6.35, 24));
    MeasuringContext printer(page);
    FontData other;
    other.SetReferenceDC(&printer);
    ASSERT_TRUE(other.SetFont2(u"Arial", 50));
    // Kept as a pointer, so the comparison after the block asks for the very same selected font
    // and not merely one of the same name.
    const MeasuredFont* before = printer.Selected();
    ASSERT_NE(before, nullptr);
    {
        FontData font;
        font.SetReferenceDC(&printer);
        ASSERT_TRUE(font.SetFont2(u"Courier New", 50));
        EXPECT_TRUE(font.IsFixed());
        // A second font on the same object must not change what is put back at its end: that is
        // still the font found before the first SetFont2, not Courier New.
        ASSERT_TRUE(font.SetFont2(u"Times New Roman", 100, true));
        EXPECT_EQ(printer.Selected()->Name, u"Times New Roman");
        EXPECT_EQ(font.Family(), 16);
    }
    EXPECT_EQ(printer.Selected(), before);
    EXPECT_FALSE(other.IsFixed());
    EXPECT_EQ(printer.Dpi(), 600);
}

TEST(FontDataTest, FontsEndingOutOfTurnLeaveTheContextMeasurable) {
    MeasuringContext screen;
    // Held by pointer so that it can be ended before the second, against the order in which scopes
    // would end them.
    auto first = std::make_unique<FontData>();
    first->SetReferenceDC(&screen);
    ASSERT_TRUE(first->SetFont2(u"Arial", 20));
    const int32_t arialWidth = first->TextWidth(u"width");
    {
        FontData second;
        second.SetReferenceDC(&screen);
        ASSERT_TRUE(second.SetFont2(u"Courier New", 20));
        // The first ends while the second is selected: the second stays selected and measures.
        first.reset();
        EXPECT_EQ(screen.Selected()->Name, u"Courier New");
        EXPECT_TRUE(second.IsFixed());
    }
    // The second selected back the font it replaced, which still measures as it did.
    ASSERT_NE(screen.Selected(), nullptr);
    EXPECT_EQ(screen.Selected()->Name, u"Arial");
    // Sets no font of its own and so measures with what the context has selected. The equal width
    // shows that Arial is still usable after the FontData that selected it is gone.
    FontData reader;
    reader.SetReferenceDC(&screen);
    EXPECT_EQ(reader.TextWidth(u"width"), arialWidth);
}

TEST(FontDataTest, WithoutAFontEveryMetricIsZero) {
    FontData font;
    EXPECT_EQ(font.Height(), 0);
    EXPECT_EQ(font.TextWidth(u"text"), 0);
    EXPECT_EQ(font.TextHeight(u"text"), 0);
    EXPECT_EQ(font.Family(), 0);
    EXPECT_FALSE(font.IsTrueType());
    // A null font is refused, and the object still accepts a real one afterwards.
    EXPECT_FALSE(font.SetFont(nullptr));
    FontObject object{u"Arial", 20, 700, true, false, false, 0};
    ASSERT_TRUE(font.SetFont(&object));
    EXPECT_EQ(font.Name(), u"Arial");
    EXPECT_EQ(font.Weight(), 700);
}

// The expected values come from the font file itself, scaled from font units to a size of 1000 and
// rounded: 1854 units at 2048 per em would give 905. The large size makes a wrong source field
// show up as a clear difference.
TEST(FontDataTest, AscentAndDescentAreTheWindowsValuesOfTheFile) {
    for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        // fc-match answers with the path of the file that serves the family. The path is passed to
        // the script as an argument, so it needs no quoting inside the Python text.
        const std::string file = Output({"fc-match", "-f", "%{file}", family});
        ASSERT_FALSE(file.empty());
        const std::string values =
            Output({"/usr/bin/python3", "-c",
                    "import sys; from fontTools.ttLib import TTFont; t = TTFont(sys.argv[1]); "
                    "o = t['OS/2']; print(o.usWinAscent, o.usWinDescent, t['head'].unitsPerEm)",
                    file});
        int ascent = 0, descent = 0, unitsPerEm = 0;
        // Anything but three numbers, such as the empty output of a script that could not import
        // fontTools, fails the test here instead of comparing with zeros.
        ASSERT_EQ(std::sscanf(values.c_str(), "%d %d %d", &ascent, &descent, &unitsPerEm), 3) << values;
        FontData font;
        const std::string name = family;
        ASSERT_TRUE(font.SetFont2(std::u16string(name.begin(), name.end()), 1000));
        EXPECT_EQ(font.Ascent(), std::lround(ascent * 1000.0 / unitsPerEm));
        EXPECT_EQ(font.Descent(), std::lround(descent * 1000.0 / unitsPerEm));
    }
}

}  // namespace
}  // namespace codrovan
