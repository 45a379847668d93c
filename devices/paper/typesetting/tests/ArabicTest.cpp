#include <gtest/gtest.h>

#include "devices/paper/typesetting/Arabic.h"
#include "devices/paper/typesetting/RTLizer.h"
#include "devices/paper/typesetting/SymbolConversion.h"

namespace codrovan {
namespace {

TEST(ArabicTest, LettersTakeTheirJoinedForms) {
    struct Case {
        std::u16string text;
        std::u16string shaped;
    };
    const Case cases[] = {
        {u"\u0628\u0627\u0628", u"\uFE91\uFE8E\u0628"},    // beh alef beh: the last beh is alone
        {u"\u0628\u0628\u0628", u"\uFE91\uFE92\uFE90"},    // initial, medial, final
        {u"\u0644\u0627", u"\uFEFB"},                      // lam alef at the start of a word
        {u"\u0628\u0644\u0627", u"\uFE91\uFEFC"},          // after a joining letter
        {u"\u0644\u064E\u0627", u"\uFEFB\u064E"},          // the fatha follows the ligature
        {u"\u0644\u0622", u"\uFEF5"},                      // alef with madda
        {u"\u0628\u0621\u0628", u"\u0628\u0621\u0628"},    // hamza never joins
        {u"\u0628\u064E\u0628", u"\uFE91\u064E\uFE90"},    // a mark between two letters
        {u"\u06BA\u0628", u"\u06BA\uFE90"},                // noon ghunna has no joined initial form
        {u"\u0628\u0627 \u0628", u"\uFE91\uFE8E \u0628"},  // a blank breaks the word
        {u"abc\t\r\n", u"abc\t\r\n"},
        {u"", u""},
    };
    Arabic arabic;
    for (const Case& c : cases) EXPECT_EQ(arabic.Convert(c.text), c.shaped);
    EXPECT_EQ(Arabic::kLetterForms.front().Letter, 0x0622);
    EXPECT_TRUE(std::is_sorted(Arabic::kLetterForms.begin(), Arabic::kLetterForms.end(),
                               [](const auto& a, const auto& b) { return a.Letter < b.Letter; }));
}

TEST(ArabicTest, ALongRunOfMarksIsShapedInOnePass) {
    Arabic arabic;
    std::u16string text = u"\u0628" + std::u16string(100000, u'\u064E') + u"\u0628";
    std::u16string shaped = arabic.Convert(text);
    EXPECT_EQ(shaped.front(), u'\uFE91');
    EXPECT_EQ(shaped.back(), u'\uFE90');
}

TEST(SymbolConversionTest, ControlCharactersBecomeTheirSymbols) {
    std::u16string text = u"\x01\x05\x06\x07\t\r\n\x0B\x0E\x1A\x1B\x1C";
    text.push_back(u'\x00');
    SymbolConversion::ConvertControlChars(text);
    std::u16string expected = u"\u250C\u2502\u2500\u2022\t\r\n\u2642\u266B\u2192\u2190\x1C";
    expected.push_back(u'\x00');
    EXPECT_EQ(text, expected);
}

TEST(RTLizerTest, OnlyRightToLeftFontsAreReordered) {
    RTLizer rtl;
    FontData latin;
    ASSERT_TRUE(latin.SetFont2(u"DejaVu Sans", 10, false, false, false, false, 0));
    EXPECT_EQ(rtl.LogicalToVisual_FontData(u"abc \u05D0\u05D1", &latin), u"abc \u05D0\u05D1");
    EXPECT_EQ(rtl.LogicalToVisual_FontData(u"abc", nullptr), u"abc");
    EXPECT_EQ(rtl.LogicalToVisual_FontData(u"", &latin), u"");
    FontData hebrew;
    ASSERT_TRUE(hebrew.SetFont2(u"DejaVu Sans", 10, false, false, false, false, 177));
    ASSERT_TRUE(hebrew.RequiresReorder());
    FontData arabic;
    ASSERT_TRUE(arabic.SetFont2(u"DejaVu Sans", 10, false, false, false, false, 178));
    ASSERT_TRUE(arabic.RequiresReorder());
    FontObject hebrewObject{u"DejaVu Sans", 10, 400, false, false, false, 177};
    EXPECT_TRUE(rtl.Required(hebrewObject));
    EXPECT_FALSE(rtl.Required(FontObject{u"DejaVu Sans", 10, 400, false, false, false, 0}));
    if (!RTLizer::CanReorder()) {
        // A failed reordering leaves logical order: Arabic shaped, Hebrew as it was.
        EXPECT_EQ(rtl.LogicalToVisual_FontData(u"\u05E9\u05DC\u05D5\u05DD", &hebrew),
                  u"\u05E9\u05DC\u05D5\u05DD");
        EXPECT_EQ(rtl.LogicalToVisual_FontData(u"\u0628\u0627\u0628", &arabic), u"\uFE91\uFE8E\u0628");
        GTEST_SKIP() << "built without fribidi: no reordering";
    }
    // Hebrew is reordered, not shaped; a number inside keeps its digits left to right.
    EXPECT_EQ(rtl.LogicalToVisual_FontData(u"\u05E9\u05DC\u05D5\u05DD 12", &hebrew),
              u"12 \u05DD\u05D5\u05DC\u05E9");
    EXPECT_EQ(rtl.LogicalToVisual(u"\u05D0\u05D1", hebrewObject), u"\u05D1\u05D0");
    // Arabic is shaped, then reordered.
    EXPECT_EQ(rtl.LogicalToVisual_FontData(u"\u0628\u0627\u0628", &arabic), u"\u0628\uFE8E\uFE91");
}

}  // namespace
}  // namespace codrovan
