#include "common/CharSetInfo.h"

#include <gtest/gtest.h>

namespace codrovan {
namespace {

TEST(CharSetInfoTest, CharsetNames) {
    struct Case {
        int32_t charset;
        const char16_t* name;
    } const cases[] = {
        {0, u"Western"}, {2, u"Symbol"}, {204, u"Cyrillic"}, {161, u"Greek"}, {177, u"Hebrew"},
        {178, u"Arabic"}, {238, u"Central European"}, {128, u"Japanese"}, {3, u"Other (3)"}, {-1, u"Other (-1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharSetInfo::CharsetName(c.charset), c.name) << c.charset;
}

TEST(CharSetInfoTest, CharsetsFromFontSignatureInBitOrder) {
    struct Case {
        uint32_t range1, range2;
        std::vector<int32_t> charsets;
    } const cases[] = {
        {0, 0xFFFFFFFFu, {}},                            // the second range is not looked at
        {1u, 0, {0}},                                    // Latin 1
        {(1u << 2) | (1u << 5) | (1u << 6), 0, {204, 177, 178}},
        {(1u << 9) | (1u << 15) | (1u << 22), 0, {}},    // reserved bits
        {(1u << 29) | (1u << 30) | (1u << 31), 0, {}},   // Macintosh, OEM, symbol: beyond the 30 bits
        {(1u << 16) | (1u << 21), 0, {222, 130}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> charsets{99};
        std::vector<std::u16string> names{u"kept"};
        EXPECT_EQ(CharSetInfo::CharsetsFromFontSignature(c.range1, c.range2, charsets, names),
                  static_cast<int32_t>(c.charsets.size()));
        // Appended after what the arrays held, names beside their sets.
        ASSERT_EQ(charsets.size(), c.charsets.size() + 1);
        ASSERT_EQ(names.size(), charsets.size());
        for (size_t i = 0; i < c.charsets.size(); ++i) {
            EXPECT_EQ(charsets[i + 1], c.charsets[i]);
            EXPECT_EQ(names[i + 1], CharSetInfo::CharsetName(c.charsets[i]));
        }
    }
}

}  // namespace
}  // namespace codrovan
