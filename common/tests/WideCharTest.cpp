#include <gtest/gtest.h>

#include "common/WideChar.h"

namespace codrovan {
namespace {

TEST(WideChar, StringToUTF8HasNoMark) {
    EXPECT_EQ(WideChar::StringToUTF8(u""), std::vector<uint8_t>{});
    EXPECT_EQ(WideChar::StringToUTF8(u"A\u00e9\u20ac"),
              (std::vector<uint8_t>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(WideChar::StringToUTF8(u"\U0001F600"), (std::vector<uint8_t>{0xF0, 0x9F, 0x98, 0x80}));
}

TEST(WideChar, BytesInCodePages) {
    EXPECT_EQ(WideChar::StringToBytes(0, u"\u20ac\u65e5"), (std::vector<uint8_t>{0x80, '?'}));
    EXPECT_EQ(WideChar::StringToBytes(65001, u"\u20ac"), (std::vector<uint8_t>{0xE2, 0x82, 0xAC}));
    EXPECT_EQ(WideChar::StringToBytes(4711, u"\u20ac"), (std::vector<uint8_t>{0x80}));  // invalid page: ANSI
    const std::vector<uint8_t> latin = {0x80, 0xE9};
    EXPECT_EQ(WideChar::BytesToString(28591, latin), u"\u0080\u00e9");
    EXPECT_EQ(WideChar::BytesToString(1252, latin), u"\u20ac\u00e9");
    EXPECT_EQ(WideChar::BytesToString(65001, std::vector<uint8_t>{0xE2, 0x82, 0xAC}), u"\u20ac");
}

}  // namespace
}  // namespace codrovan
