/*
 * Checks the conversion of UTF-16 text to bytes and back, in UTF-8 and in numbered code pages. It
 * covers a size limit in bytes, characters the page cannot hold, and strings that carry one byte
 * in each character.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

TEST(WideChar, StringToUTF8HasNoMark) {
    EXPECT_EQ(WideChar::StringToUTF8(u""), std::vector<uint8_t>{});
    EXPECT_EQ(WideChar::StringToUTF8(u"A\u00e9\u20ac"),
              (std::vector<uint8_t>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    // The surrogate pair must be joined into one four-byte sequence, not written as two sequences
    // of three.
    EXPECT_EQ(WideChar::StringToUTF8(u"\U0001F600"), (std::vector<uint8_t>{0xF0, 0x9F, 0x98, 0x80}));
}

TEST(WideChar, StringToUTF8LimitedCutsBetweenCharacters) {
    struct Case {
        std::u16string text;
        size_t limit;
        size_t bytes;
    } cases[] = {
        {u"abc", 3, 3},
        {u"abc", 2, 2},
        {u"a\u00e9", 2, 1},
        {u"a\u00e9", 3, 3},  // the 2-byte letter only whole
        {u"\u20ac\u20ac", 5, 3},
        {u"\u20ac\u20ac", 6, 6},
        {u"a\U0001F600", 4, 1},
        {u"a\U0001F600", 5, 5},  // a surrogate pair is one character
        {u"x", 0, 0},
        {u"", 10, 0},
    };
    for (const Case& c : cases) {
        const auto bytes = WideChar::StringToUTF8Limited(c.text, c.limit);
        EXPECT_EQ(bytes.size(), c.bytes) << c.limit;
        const auto whole = WideChar::StringToUTF8(c.text);
        // The cut bytes must also be the beginning of the full conversion; the size alone would
        // not show a damaged character.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), whole.begin()));
    }
}

TEST(WideChar, BytesInCodePages) {
    // Page 0 selects the ANSI page, where the euro sign is 0x80 and the Japanese character has no
    // place and turns into a question mark.
    EXPECT_EQ(WideChar::StringToBytes(0, u"\u20ac\u65e5"), (std::vector<uint8_t>{0x80, '?'}));
    EXPECT_EQ(WideChar::StringToBytes(65001, u"\u20ac"), (std::vector<uint8_t>{0xE2, 0x82, 0xAC}));
    EXPECT_EQ(WideChar::StringToBytes(4711, u"\u20ac"), (std::vector<uint8_t>{0x80}));  // invalid page: ANSI
    const std::vector<uint8_t> latin = {0x80, 0xE9};
    // The same byte 0x80 is a control character in page 28591 (Latin-1) but the euro sign in page
    // 1252.
    EXPECT_EQ(WideChar::BytesToString(28591, latin), u"\u0080\u00e9");
    EXPECT_EQ(WideChar::BytesToString(1252, latin), u"\u20ac\u00e9");
    EXPECT_EQ(WideChar::BytesToString(65001, std::vector<uint8_t>{0xE2, 0x82, 0xAC}), u"\u20ac");
}

TEST(WideChar, ByteStringsRoundTripOnlyWhatThePageHolds) {
    EXPECT_EQ(WideChar::StringToByteString(28591, u""), u"");
    EXPECT_EQ(WideChar::StringToByteString(28591, u"Caf\u00e9"), u"Caf\u00e9");
    // The letter takes two UTF-8 bytes, C3 and A9, and each of them becomes a character of its
    // own.
    EXPECT_EQ(WideChar::StringToByteString(65001, u"\u00e9"), u"\u00c3\u00a9");
    EXPECT_EQ(WideChar::ByteStringToString(65001, u"\u00c3\u00a9"), u"\u00e9");
    EXPECT_EQ(WideChar::ByteStringToString(28591, WideChar::StringToByteString(28591, u"Caf\u00e9")),
              u"Caf\u00e9");
    // Latin-1 has no euro sign, so the question mark put in its place on the way out is what comes
    // back.
    EXPECT_EQ(WideChar::ByteStringToString(28591, WideChar::StringToByteString(28591, u"5 \u20ac")), u"5 ?");
}

}  // namespace
}  // namespace codrovan
