/*
 * Pins down the integer arithmetic of shrinking an image, first in the weight tables for one
 * dimension and then in whole pixel buffers. Weights are fractions of 4096 cut down to integers,
 * and the expected bytes are truncated too, so the exact values here depend on rounding down. The
 * buffers have rows padded to four bytes, and several tests prefill the output to show which bytes
 * were written.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "zoomlet/ZoomletResample.h"

namespace codrovan::Zoomlet {
namespace {

std::vector<std::pair<int32_t, int32_t>> Pairs(const std::vector<Weight>& table) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const Weight& w : table) pairs.emplace_back(w.w0, w.w1);
    return pairs;
}

TEST(ZoomletResample, WeightTables) {
    using P = std::vector<std::pair<int32_t, int32_t>>;
    // Each source pixel covers 3/4 of a destination pixel, so the first adds 3072 of 4096 and
    // leaves it open (w1 is 0). The second gives the missing 1024 and spills 2048 into the next. A
    // w1 of -1 closes a pixel with no spill.
    EXPECT_EQ(Pairs(BuildWeightTable(4, 3)), (P{{3072, 0}, {1024, 2048}, {2048, 1024}, {3072, -1}}));
    EXPECT_EQ(Pairs(BuildWeightTable(3, 2)), (P{{2730, 0}, {1365, 1365}, {2730, -1}}));
    EXPECT_EQ(Pairs(BuildWeightTable(2, 2)), (P{{4096, -1}, {4096, -1}}));
}

// Every destination pixel is closed exactly once, the last by the last source pixel, also where a
// spill is too small to weigh anything (8193 -> 513: 1 part in 8193 spills).
TEST(ZoomletResample, EveryDestinationPixelCloses) {
    for (auto [n, m] : std::vector<std::pair<int32_t, int32_t>>{
             {4, 3}, {640, 427}, {8193, 513}, {65535, 4096}, {65535, 65535}, {1, 1}, {17, 2}}) {
        std::vector<Weight> table = BuildWeightTable(n, m);
        int32_t closes = 0;
        // A zero w1 means the pixel stays open, so a closing entry needs a nonzero one even if its
        // spill truncates away: at 65535 -> 4096 a spill of 1/65535 weighs 4096/65535, which is 0.
        for (const Weight& w : table) closes += w.w1 != 0;
        EXPECT_EQ(closes, m) << n << " -> " << m;
        EXPECT_EQ(table.back().w1, -1) << n << " -> " << m;
    }
}

std::vector<uint8_t> Rows(int32_t width, int32_t height, int32_t p, uint8_t fill) {
    return std::vector<uint8_t>(static_cast<size_t>(RowStride(width, p) * height), fill);
}

TEST(ZoomletResample, StridesAreMultiplesOfFour) {
    EXPECT_EQ(RowStride(1, 3), 4);
    EXPECT_EQ(RowStride(3, 3), 12);
    EXPECT_EQ(RowStride(5, 3), 16);
    EXPECT_EQ(RowStride(5, 4), 20);
}

// White loses one level because the truncated weights 2730 + 1365 add up to 4095, not 4096, and
// 255 * 4095 / 4096 truncates to 254.
TEST(ZoomletResample, AllWhiteThreeToTwoGives254) {
    for (int32_t p : {3, 4}) {
        std::vector<uint8_t> source = Rows(3, 3, p, 255);
        std::vector<uint8_t> out = Rows(2, 2, p, 0xEE);
        ResampleRows(source.data(), 3, 3, out.data(), 2, 2, p);
        const int64_t stride = RowStride(2, p);
        for (int64_t line = 0; line < 2; ++line) {
            for (int32_t j = 0; j < 2 * p; ++j) EXPECT_EQ(out[line * stride + j], 254) << p << " " << j;
            // Padding is not written.
            for (int64_t j = 2 * p; j < stride; ++j) EXPECT_EQ(out[line * stride + j], 0xEE);
        }
    }
}

TEST(ZoomletResample, TwoByTwoToOneIsTheTruncatedMeanOfEveryByte) {
    // Two rows of two 4-byte pixels: the fourth byte is averaged like the others.
    const std::vector<uint8_t> source = {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 43, 13, 200, 0, 255};
    std::vector<uint8_t> out(4);
    ResampleRows(source.data(), 2, 2, out.data(), 1, 1, 4);
    EXPECT_EQ(out, (std::vector<uint8_t>{11, 65, 23, 94}));  // 46/4, 263/4, 93/4, 379/4
    // At 24 bits a row of two pixels is 6 bytes plus 2 of padding, so the second row starts at the
    // 7.
    const std::vector<uint8_t> source24 = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 255, 0, 0};
    std::vector<uint8_t> out24(4, 0xEE);
    ResampleRows(source24.data(), 2, 2, out24.data(), 1, 1, 3);
    EXPECT_EQ(out24, (std::vector<uint8_t>{5, 6, 68, 0xEE}));  // 22/4, 26/4, 273/4
}

TEST(ZoomletResample, SameSizeCopiesThePixelsAndKeepsRowOrder) {
    for (int32_t p : {3, 4}) {
        const int32_t width = 5, height = 3;
        std::vector<uint8_t> source = Rows(width, height, p, 0);
        // The buffers hold 48 and 60 bytes, so the values never wrap and a misplaced byte cannot
        // match by chance.
        std::iota(source.begin(), source.end(), uint8_t{1});
        std::vector<uint8_t> out = Rows(width, height, p, 0);
        ResampleRows(source.data(), width, height, out.data(), width, height, p);
        const int64_t stride = RowStride(width, p);
        for (int64_t line = 0; line < height; ++line) {
            for (int32_t j = 0; j < width * p; ++j) {
                ASSERT_EQ(out[line * stride + j], source[line * stride + j]) << p << " " << line << " " << j;
            }
        }
    }
}

// Memory rows map to memory rows: the first destination row (the bottom one) averages the first
// source rows, bottom-up as both are stored.
TEST(ZoomletResample, FirstRowsAverageIntoTheFirstRow) {
    const int32_t width = 2, height = 4;
    std::vector<uint8_t> source = Rows(width, height, 3, 0);
    // The source stride is 8 for 6 pixel bytes; the output stride is 4, hence the second row at
    // offset 4 below.
    for (int32_t line = 0; line < 2; ++line) std::fill_n(source.begin() + line * 8, 6, uint8_t{200});
    std::vector<uint8_t> out = Rows(1, 2, 3, 0);
    ResampleRows(source.data(), width, height, out.data(), 1, 2, 3);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3), (std::vector<uint8_t>{200, 200, 200}));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.begin() + 7), (std::vector<uint8_t>{0, 0, 0}));
}

}  // namespace
}  // namespace codrovan::Zoomlet
