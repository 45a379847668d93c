// Block transfers onto palette sections, which draw through a 32-bit copy: a transfer in bands of
// rows takes back each band's own lines, so a picture of four times the lines costs four times the
// pixels taken back, not sixteen (a saved diagram of tens of millions of pixels).
#include <gtest/gtest.h>

#include <cstdint>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/GdiObjects.h"
#include "toolkit/drawing/MemoryContext.h"

namespace codrovan {
namespace {

constexpr int32_t kWidth = 256;

// Copies a palette picture of the given lines onto another; the pixels taken back, with every
// pixel's colour checked against the source's.
uint64_t MappedPixelsOfCopy(int32_t height) {
    Bitmap source;
    EXPECT_TRUE(source.Create(kWidth, height, 8));
    DibSection& from = *source.hDC()->Bitmap();
    for (int32_t line = 0; line < height; ++line)
        for (int32_t x = 0; x < kWidth; ++x) from.SetRaw(x, line, static_cast<uint32_t>(x * 7 + line) % 256);
    source.hDC()->Invalidate();
    Bitmap target;
    EXPECT_TRUE(target.Create(kWidth, height, 8));
    const uint64_t before = target.hDC()->MappedPixels();
    EXPECT_TRUE(BitBlt(*target.hDC(), 0, 0, kWidth, height, *source.hDC(), 0, 0, kSrcCopy));
    const uint64_t mapped = target.hDC()->MappedPixels() - before;
    const DibSection& to = *target.hDC()->Bitmap();
    int32_t wrong = 0;
    for (int32_t line = 0; line < height; ++line)
        for (int32_t x = 0; x < kWidth; ++x) wrong += to.PixelRgb(x, line) != from.PixelRgb(x, line);
    EXPECT_EQ(wrong, 0) << height << " lines";
    return mapped;
}

TEST(PaletteBlit, BandsTakeBackTheirOwnLines) {
    // 4,096 lines of 256 pixels fill one band of a million pixels; 16,384 lines make four.
    const uint64_t one = MappedPixelsOfCopy(4096);
    const uint64_t four = MappedPixelsOfCopy(16384);
    EXPECT_EQ(one, uint64_t{kWidth} * 4096);
    // Each band takes back a line more on each side than it covers.
    EXPECT_LE(four, uint64_t{kWidth} * (16384 + 4 * 2));
    EXPECT_GE(four, uint64_t{kWidth} * 16384);
}

}  // namespace
}  // namespace codrovan
