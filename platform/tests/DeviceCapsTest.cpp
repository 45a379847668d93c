// The device-capabilities record: an A4 printer page at 600 dpi with quarter-inch offsets, the
// 96 dpi screen, and the indices callers ask by number.
#include <gtest/gtest.h>

#include "platform/DeviceCaps.h"

namespace codrovan {
namespace {

TEST(DeviceCaps, PrinterPageAndIndices) {
    // The sizes and offsets are millimetres: 210 / 25.4 * 600 is 4960.6, rounded to 4961 dots, and
    // 6.35 mm are 150 dots. The printable width loses the offset on both sides, 4961 - 2 * 150 =
    // 4661, which is 197.3 mm and reported as 197.
    const DeviceCaps a4 = DeviceCaps::Printer(600, 600, 210.0, 297.0, 6.35, 6.35, 24);
    struct Case {
        int32_t index;
        int32_t value;
    };
    const Case cases[] = {
        {DeviceCapsIndex::Technology, 2},
        {DeviceCapsIndex::PhysicalWidth, 4961},
        {DeviceCapsIndex::PhysicalHeight, 7016},
        {DeviceCapsIndex::PhysicalOffsetX, 150},
        {DeviceCapsIndex::PhysicalOffsetY, 150},
        {DeviceCapsIndex::HorzRes, 4661},
        {DeviceCapsIndex::VertRes, 6716},
        {DeviceCapsIndex::HorzSize, 197},
        {DeviceCapsIndex::VertSize, 284},
        {DeviceCapsIndex::LogPixelsX, 600},
        {DeviceCapsIndex::LogPixelsY, 600},
        {DeviceCapsIndex::BitsPixel, 24},
        {DeviceCapsIndex::Planes, 1},
        {DeviceCapsIndex::NumColors, -1},
        {7, 0},
        {-1, 0},
    };
    // The indices 7 and -1 name no value of the record and answer 0 instead of failing.
    for (const Case& c : cases) EXPECT_EQ(a4.Get(c.index), c.value) << "index " << c.index;

    // One bit per pixel gives two colors, while the 24-bit page above answers -1 instead of a
    // count.
    EXPECT_EQ(DeviceCaps::Printer(300, 300, 210, 297, 0, 0, 1).NumColors, 2);
}

TEST(DeviceCaps, ScreenIsAWholePrintableArea) {
    const DeviceCaps screen = DeviceCaps::Screen(1920, 1080);
    EXPECT_EQ(screen.Get(DeviceCapsIndex::Technology), 1);
    EXPECT_EQ(screen.Get(DeviceCapsIndex::LogPixelsX), 96);
    EXPECT_EQ(screen.HorzRes, screen.PhysicalWidth);
    EXPECT_EQ(screen.Get(DeviceCapsIndex::PhysicalOffsetX), 0);
    // 1920 dots at 96 dpi are 20 inches, or 508 mm.
    EXPECT_EQ(screen.Get(DeviceCapsIndex::HorzSize), 508);
}

}  // namespace
}  // namespace codrovan
