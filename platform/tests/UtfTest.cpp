#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

TEST(Utf, RoundTripsAllPlanes) {
    const std::u16string text = u"Abc \u00e9\u20ac \U0001F600 \u65e5";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e9"), "\xC3\xA9");
}

TEST(Utf, EncodesScalarValuesAsUnits) {
    std::u16string out;
    for (char32_t c : {U'A', U'\u20AC', U'\uFFFF', U'\U00010000', U'\U0001F600', U'\U0010FFFF'})
        AppendUtf16(out, c);
    EXPECT_EQ(out, u"A\u20AC\uFFFF\U00010000\U0001F600\U0010FFFF");
    char16_t units[2] = {};
    EXPECT_EQ(EncodeUtf16(U'\U0001F600', units), 2);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(EncodeUtf16(U'x', units), 1);
}

TEST(Utf, ReadsCodePoints) {
    const std::u16string text =
        u"A\U0001F600\xD800"
        u"B\xDC00";
    size_t i = 0;
    bool lone = false;
    EXPECT_EQ(ReadCodePoint(text, i, &lone), U'A');
    EXPECT_EQ(ReadCodePoint(text, i, &lone), U'\U0001F600');
    EXPECT_EQ(i, 3u);
    EXPECT_FALSE(lone);
    EXPECT_EQ(ReadCodePoint(text, i, &lone), U'\uFFFD');
    EXPECT_TRUE(lone);
    EXPECT_EQ(ReadCodePoint(text, i), U'B');
    EXPECT_EQ(ReadCodePoint(text, i), U'\uFFFD');
    EXPECT_EQ(i, text.size());
}

TEST(Utf, InvalidInputBecomesReplacementCharacter) {
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");  // overlong NUL
    EXPECT_EQ(FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");  // truncated
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(VBError, MapsOperatingSystemErrors) {
    EXPECT_EQ(VBError::NumberFromErrno(ENOENT), 53);
    EXPECT_EQ(VBError::NumberFromErrno(ENOTDIR), 76);
    EXPECT_EQ(VBError::NumberFromErrno(EACCES), 70);
    EXPECT_EQ(VBError::NumberFromErrno(ENOMEM), 7);
    VBError e = VBError::FromErrno(ENOENT, "Fileread.ReadTextFile", "/x");
    EXPECT_EQ(e.Number(), 53);
    EXPECT_EQ(e.Source(), "Fileread.ReadTextFile");
}

}  // namespace codrovan
