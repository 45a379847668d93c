/*
 * Checks the mapping of single UTF-16 units to small, capital and folded form, and the text
 * comparison and lowering built for whole strings. Lower and Upper keep a letter already in the
 * wanted case, while Fold brings several small forms to one key.
 */
#include <gtest/gtest.h>

#include "platform/CaseFold.h"

namespace codrovan {
namespace {

TEST(CaseFold, MapsCapitalAndSmallLettersBothWays) {
    const std::pair<char16_t, char16_t> pairs[] = {
        {u'A', u'a'},           {u'Z', u'z'},           {u'\u00C4', u'\u00E4'}, {u'\u00DE', u'\u00FE'},
        {u'\u0100', u'\u0101'}, {u'\u0139', u'\u013A'}, {u'\u0152', u'\u0153'}, {u'\u017D', u'\u017E'},
        {u'\u0178', u'\u00FF'}, {u'\u0391', u'\u03B1'}, {u'\u0416', u'\u0436'}, {u'\u0401', u'\u0451'},
    };
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(CaseFold::Lower(upper), lower) << int(upper);
        EXPECT_EQ(CaseFold::Upper(lower), upper) << int(lower);
        EXPECT_EQ(CaseFold::Lower(lower), lower);
        EXPECT_EQ(CaseFold::Upper(upper), upper);
    }
    // U+00D7 and U+00F7 lie 0x20 apart among the Latin-1 letters, as real pairs do, but are signs.
    // U+00DF has no single capital in this mapping, and U+00FF pairs with U+0178 instead.
    for (char16_t c : {u'1', u'_', u'\u00D7', u'\u00F7', u'\u00DF', u'\u20AC', u'\u65E5'}) {
        EXPECT_EQ(CaseFold::Lower(c), c);
        EXPECT_EQ(CaseFold::Upper(c), c);
    }
}

TEST(CaseFold, FoldsToOneCapitalKey) {
    // Long s folds to S and both small sigmas to one capital, but dotless i stays apart from I.
    const std::pair<char16_t, char16_t> keys[] = {
        {u'a', u'A'},           {u'A', u'A'},           {u'\u00FF', u'\u0178'}, {u'\u017F', u'S'},
        {u'\u03C2', u'\u03A3'}, {u'\u03C3', u'\u03A3'}, {u'\u03CA', u'\u03AA'}, {u'\u0451', u'\u0401'},
        {u'\u0131', u'\u0131'}, {u'_', u'_'},
    };
    for (const auto& [c, key] : keys) EXPECT_EQ(CaseFold::Fold(c), key) << int(c);
}

TEST(CaseFold, ComparesTexts) {
    EXPECT_EQ(CaseFold::CompareNoCase(u"Form1", u"FORM1"), 0);
    EXPECT_LT(CaseFold::CompareNoCase(u"apple", u"Banana"), 0);
    EXPECT_GT(CaseFold::CompareNoCase(u"abc", u"AB"), 0);
    // Binary order goes by code unit: B is 0x42, a is 0x61.
    EXPECT_LT(CaseFold::CompareBinary(u"B", u"a"), 0);
    EXPECT_EQ(CaseFold::LowerText(u"\u00C4rger MIT \u0416"), u"\u00E4rger mit \u0436");
}

}  // namespace
}  // namespace codrovan
