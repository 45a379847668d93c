/*
 * Checks the CRC class against known results for whole strings, for input added in pieces and for
 * values set by hand. The byte swaps of Endian are mostly checked at compile time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/drawing/Endian.h"
#include "toolkit/drawing/clsCRC.h"

namespace codrovan {
namespace {

TEST(clsCRCTest, CheckValuesOfEveryNamedAlgorithm) {
    struct Case {
        int algorithm;
        uint32_t check;
    };
    // The published check values over "123456789".
    const Case cases[] = {{0, 0x29B1}, {1, 0x906E},   {2, 0xBB3D},    {3, 0x31C3},
                          {4, 0x2189}, {6, 0x21CF02}, {7, 0xCBF43926}};
    for (const Case& c : cases) {
        clsCRC crc;
        crc.SetAlgorithm(c.algorithm);
        EXPECT_EQ(crc.CalculateString(u"123456789"), c.check) << c.algorithm;
        EXPECT_EQ(crc.Value(), c.check) << c.algorithm;
    }
    // A new object starts with algorithm 7, so these two checks call no SetAlgorithm.
    clsCRC crc;
    EXPECT_EQ(crc.algorithm(), 7);
    EXPECT_EQ(crc.CalculateString(u"abc"), 0x352441C2u);
}

TEST(clsCRCTest, PiecesContinueAndClearRestarts) {
    clsCRC crc;
    const std::vector<uint8_t> head{'1', '2', '3', '4'}, tail{'5', '6', '7', '8', '9'};
    crc.AddBytes(head);
    // AddBytes carries on from the earlier bytes, so both pieces give the value of "123456789" in
    // one call.
    EXPECT_EQ(crc.AddBytes(tail), 0xCBF43926u);
    // CalculateBytes starts afresh: the nine bytes added before leave no trace.
    EXPECT_EQ(crc.CalculateBytes(std::vector<uint8_t>{'a', 'b', 'c'}), 0x352441C2u);
    crc.Clear();
    EXPECT_EQ(crc.Value(), 0u);  // CRC-32 of nothing
    crc.SetAlgorithm(3);
    crc.SetValue(0x1234);
    EXPECT_EQ(crc.Value(), 0x1234u);
    crc.SetAlgorithm(8);
    EXPECT_EQ(crc.AddBytes(head), 0u);
}

TEST(clsCRCTest, EndianSwaps) {
    static_assert(Endian::SwapLong(0x12345678) == 0x78563412);
    static_assert(Endian::SwapLong(13) == 0x0D000000);
    static_assert(Endian::SwapInteger(0x0102) == 0x0201);
    static_assert(Endian::SwapInteger(0x00FF) == -256);  // 0xFF00 as a VB Integer
    // All four bytes are equal, so swapping changes nothing.
    EXPECT_EQ(Endian::SwapLong(-1), -1);
}

}  // namespace
}  // namespace codrovan
