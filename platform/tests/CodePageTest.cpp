#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace codrovan {
namespace {

class SystemAnsiGuard {
  public:
    SystemAnsiGuard() : saved_(CodePage::SystemAnsiCodePage()) {}
    ~SystemAnsiGuard() { CodePage::SetSystemAnsiCodePage(saved_); }

  private:
    int saved_;
};

struct DecodeCase {
    int codePage;
    std::string bytes;
    std::u16string text;
};

class CodePageDecode : public ::testing::TestWithParam<DecodeCase> {};

// A long text goes through the block decoder that widens runs of ASCII bytes: it gives each byte
// the unit that byte gives alone, wherever the other bytes stand in the blocks.
TEST(CodePage, LongTextsDecodeAsTheirBytesAlone) {
    for (const int codePage : {1252, 1251, 437, 37}) {
        std::string bytes;
        for (int i = 0; i < 1500; ++i) {
            const int pick = (i * 7919) % 53;
            bytes.push_back(pick == 0 ? char(0x80 + i % 128) : pick == 1 ? char(0x0D) : char('A' + i % 26));
        }
        std::u16string expected;
        for (const char b : bytes) expected += CodePage::Decode(std::string(1, b), codePage);
        for (const size_t length : {size_t{64}, size_t{100}, size_t{512}, size_t{513}, size_t{1500}})
            EXPECT_EQ(CodePage::Decode(std::string_view(bytes).substr(0, length), codePage),
                      expected.substr(0, length))
                << "code page " << codePage << ", " << length << " bytes";
    }
}

// UTF-8 goes through the block decoder that widens runs of ASCII bytes: a text of any number of
// pieces (ASCII, line breaks, sequences of two to four bytes, bytes that are no sequence) gives
// the units each piece gives alone, wherever the pieces stand in the blocks.
TEST(CodePage, LongUtf8TextsDecodeAsTheirPiecesAlone) {
    const std::string pieces[] = {"A",
                                  "b",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  "\xC3\xA9",
                                  "\xE2\x82\xAC",
                                  "\xFF",
                                  "\xC3",
                                  "\xC0\xAF",
                                  "\xED\xA0\x80",
                                  "\xF0\x9F\x98\x80",
                                  "\xF4\x90\x80\x80"};
    std::string bytes;
    std::u16string expected;
    EXPECT_EQ(CodePage::Decode(bytes, CodePage::kUtf8), expected);
    for (int i = 0; i < 700; ++i) {
        const int pick = (i * 7919) % 61;
        const std::string& piece = pick < 13 ? pieces[pick] : pieces[pick % 2];
        bytes += piece;
        expected += CodePage::Decode(piece, CodePage::kUtf8);
        ASSERT_EQ(CodePage::Decode(bytes, CodePage::kUtf8), expected) << bytes.size() << " bytes";
    }
    EXPECT_EQ(CodePage::Decode(std::string(5000, 'x') + "\xE2\x82", CodePage::kUtf8),
              std::u16string(5000, u'x') + u"\u00e2\u0082");
}

TEST_P(CodePageDecode, DecodesBytes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(CodePage::Decode(c.bytes, c.codePage), c.text) << "code page " << c.codePage;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CodePageDecode,
    ::testing::Values(DecodeCase{1252, "Caf\xE9 \x80 \x93x\x94", u"Caf\u00e9 \u20ac \u201cx\u201d"},
                      // Bytes Windows-1252 leaves undefined keep their value instead of vanishing.
                      DecodeCase{1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008d\u008f\u0090\u009d"},
                      DecodeCase{0, "\x80", u"\u20ac"},  // 0 = the system ANSI code page, 1252 by default
                      DecodeCase{1250, "\x8A\xB9\xE8", u"\u0160\u0105\u010d"},
                      DecodeCase{1251, "\xC0\xE1\x98", u"\u0410\u0431\u0098"},  // 0x98 undefined in 1251
                      DecodeCase{437, "\x82\xB0\xDB", u"\u00e9\u2591\u2588"},
                      DecodeCase{28591, "\x80\xFF", u"\u0080\u00ff"}, DecodeCase{20127, "A\xE9", u"A\u00e9"},
                      // CP932, not Shift_JIS: backslash and tilde stay themselves.
                      DecodeCase{932, "C:\\x~\x93\xFA\x96\x7B", u"C:\\x~\u65e5\u672c"},
                      DecodeCase{932,
                                 "a\x80"
                                 "b",
                                 u"a\u0080b"},  // undefined lead byte keeps its value
                      DecodeCase{936, "\xD6\xD0\xCE\xC4", u"\u4e2d\u6587"},
                      DecodeCase{949, "\xC7\xD1\xB1\xDB", u"\ud55c\uae00"},
                      DecodeCase{950, "\xA4\xA4\xA4\xE5", u"\u4e2d\u6587"},
                      DecodeCase{65001, "\xE2\x82\xAC \xF0\x9F\x98\x80", u"\u20ac \U0001F600"},
                      DecodeCase{65001,
                                 "a\xE9"
                                 "b",
                                 u"a\u00e9b"},  // an invalid byte keeps its value
                      DecodeCase{1200, std::string("A\0\xAC\x20", 4), u"A\u20ac"},
                      DecodeCase{1201, std::string("\0A\x20\xAC", 4), u"A\u20ac"},
                      DecodeCase{1200, std::string("A\0B", 3), u"AB"},  // an odd last byte is kept
                      DecodeCase{12000, std::string("A\0\0\0\0\xF6\x01\0", 8), u"A\U0001F600"},
                      DecodeCase{12001, std::string("\0\0\0A\0\x01\xF6\0", 8), u"A\U0001F600"},
                      // EBCDIC and UTF-7, the two pages XML files may be written in beyond the others.
                      DecodeCase{37, "\xC8\x85\x93\x93\x96\x40\x4F\x5A\xDC", u"Hello |!\u00fc"},
                      DecodeCase{65000, "Gr+APwA3w-e +ACY 1+-1", u"Gr\u00fc\u00dfe & 1+1"}));

TEST(CodePage, EncodesAndMarksLoss) {
    bool lossless = false;
    EXPECT_EQ(CodePage::Encode(u"Caf\u00e9 \u20ac", 1252, &lossless), "Caf\xE9 \x80");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(CodePage::Encode(u"\u65e5x", 1252, &lossless), "?x");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(CodePage::Encode(u"\U0001F600", 1252, &lossless), "?");  // one character, one "?"
    EXPECT_EQ(CodePage::Encode(u"\u65e5\u672c", 932, &lossless), "\x93\xFA\x96\x7B");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(CodePage::Encode(u"\u0410\u20ac", 1251, &lossless), "\xC0\x88");
    EXPECT_EQ(CodePage::Encode(u"C:\\x~", 932, &lossless), "C:\\x~");
    EXPECT_TRUE(lossless);
    EXPECT_TRUE(CodePage::CanEncode(u"plain ASCII", 936));
    EXPECT_EQ(CodePage::Encode(u"\u0e01", 936, &lossless), "?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(CodePage::Encode(u"A\u20ac", 1201), std::string("\0A\x20\xAC", 4));
    EXPECT_EQ(CodePage::Encode(u"\U0001F600", 12000), std::string("\0\xF6\x01\0", 4));
    EXPECT_EQ(CodePage::Encode(u"\u00e9", 65001), "\xC3\xA9");
}

TEST(CodePage, UndefinedBytesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (int cp : {1252, 1250, 1251, 437, 28591, 37}) {
        bool lossless = false;
        EXPECT_EQ(CodePage::Encode(CodePage::Decode(all, cp), cp, &lossless), all) << cp;
        EXPECT_TRUE(lossless) << cp;
    }
}

TEST(CodePage, SystemAnsiCodePageIsASetting) {
    SystemAnsiGuard guard;
    EXPECT_EQ(CodePage::SystemAnsiCodePage(), 1252);
    CodePage::SetSystemAnsiCodePage(1251);
    EXPECT_EQ(CodePage::Decode("\xC0", 0), u"\u0410");
    EXPECT_EQ(CodePage::Encode(u"\u0410", 0), "\xC0");
    CodePage::SetSystemAnsiCodePage(4711);  // unknown: ignored
    CodePage::SetSystemAnsiCodePage(1200);  // not an ANSI code page: ignored
    EXPECT_EQ(CodePage::SystemAnsiCodePage(), 1251);
    // An unknown code page converts as the system ANSI code page.
    EXPECT_EQ(CodePage::Decode("\xC0", 4711), u"\u0410");
    EXPECT_FALSE(CodePage::IsSupported(4711));
    EXPECT_TRUE(CodePage::IsSupported(0));
}

TEST(CodePage, CanEncode) {
    EXPECT_TRUE(CodePage::CanEncode(u"abc \u00e9\u20ac", 1252));
    EXPECT_FALSE(CodePage::CanEncode(u"\u0410", 1252));
    EXPECT_TRUE(CodePage::CanEncode(u"\u0410", 65001));
    EXPECT_TRUE(CodePage::IsSingleByte(1252));
    EXPECT_FALSE(CodePage::IsSingleByte(932));
}

}  // namespace
}  // namespace codrovan
