#include <gtest/gtest.h>

#include "common/HexLib.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

TEST(HexLib, IsHex) {
    const std::pair<std::u16string, bool> cases[] = {
        {u"0123456789", true}, {u"abcdef", true}, {u"ABCDEF", true}, {u"DeadBeef", true}, {u"", false},
        {u"0x1F", false},      {u"12 ", false},   {u"g", false},     {u"&H1F", false},    {u"\uff11", false},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(HexLib::IsHex(text), hex) << ToUtf8(text);
}

}  // namespace
}  // namespace codrovan
