/*
 * Checks the hexadecimal helpers: IsHex accepts a text made up of plain hex digits, while Hex8 and
 * Hex4 write a number at a fixed width.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "vbruntime/HexLib.h"

namespace codrovan {
namespace {

TEST(HexLib, IsHex) {
    // A prefix, a space or a full-width digit makes the text fail, and so does having no digit at
    // all.
    const std::pair<std::u16string, bool> cases[] = {
        {u"0123456789", true}, {u"abcdef", true}, {u"ABCDEF", true}, {u"DeadBeef", true}, {u"", false},
        {u"0x1F", false},      {u"12 ", false},   {u"g", false},     {u"&H1F", false},    {u"\uff11", false},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(HexLib::IsHex(text), hex) << ToUtf8(text);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(HexLib, Hex8) {
    // Only the low 32 bits are written, so -1 and 0x1FFFFFFFF both give FFFFFFFF.
    const std::pair<int64_t, std::u16string> cases[] = {
        {0, u"00000000"},          {0x400000, u"00400000"}, {0x11000000, u"11000000"},
        {0xABCDEF12, u"ABCDEF12"}, {-1, u"FFFFFFFF"},       {0x1FFFFFFFF, u"FFFFFFFF"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(HexLib::Hex8(value), text) << value;
}

TEST(HexLib, Hex4) {
    // The low 16 bits alone count: 0x10020 loses its top digit and gives 0020.
    const std::pair<int64_t, std::u16string> cases[] = {
        {0, u"0000"}, {0x20, u"0020"}, {0xFFE0, u"FFE0"}, {0x10020, u"0020"}, {-1, u"FFFF"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(HexLib::Hex4(value), text) << value;
}

}  // namespace
}  // namespace codrovan
