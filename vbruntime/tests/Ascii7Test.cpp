/*
 * Checks the conversion of text to seven-bit characters and the table of base letters behind
 * BaseLetter. The table is tested directly, so an entry out of order fails by itself.
 */
#include <gtest/gtest.h>

#include "vbruntime/Ascii7.h"

namespace codrovan {
namespace {

TEST(Ascii7Test, MakesTextSevenBitCharacterByCharacter) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"", u""},
        {u"Codrovan v10.3.02 {x}\t", u"Codrovan v10.3.02 {x}\t"},
        {u"Caf\u00e9 \u00c5ngstr\u00f6m \u0141\u00f3d\u017a \u1ec7", u"Cafe Angstrom Lodz e"},
        {u"a\u0080b\u009fc", u"a[CTRL]b[CTRL]c"},
        // No base letter: the sign, a Greek letter, a ligature, half of a surrogate pair each.
        {u"\u20ac\u03a9\u00e6\U0001F600", u"?????"},
    };
    for (const Case& c : cases) EXPECT_EQ(Ascii7::ToAscii7(c.in), c.out);
}

TEST(Ascii7Test, TheBaseLetterTableIsSortedAndHoldsLettersOnly) {
    ASSERT_GT(Ascii7::kBaseLetterCount, 300u);
    for (size_t i = 0; i < Ascii7::kBaseLetterCount; ++i) {
        const char b = Ascii7::kBaseLetters[i].base;
        EXPECT_TRUE((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'));
        if (i > 0) {
            // Strictly rising, so a code point listed twice fails too.
            EXPECT_LT(Ascii7::kBaseLetters[i - 1].codePoint, Ascii7::kBaseLetters[i].codePoint);
        }
    }
    EXPECT_EQ(Ascii7::BaseLetter(u'\u00e9'), u'e');
    // A plain letter has no entry, and neither has U+00DF: nullopt means no base letter is listed,
    // not that the character is invalid.
    EXPECT_EQ(Ascii7::BaseLetter(u'e'), std::nullopt);
    EXPECT_EQ(Ascii7::BaseLetter(u'\u00df'), std::nullopt);
}

}  // namespace
}  // namespace codrovan
