/*
 * Checks how PaletteReducer brings the colours of a picture or a collection down to a palette of
 * limited size, and how its palette list behaves when edited directly. Helpers build pictures with
 * known pixels, with or without a colour table, and read the palette back as a plain list. Tests
 * sort both lists where the order is not under test and compare them unsorted where it is.
 * Sampling of pictures without a table is followed through LastSamples, and the size of the tree
 * through NodeTableSize.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/PaletteReducer.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using Colors::RGB;

std::vector<int32_t> PaletteOf(const PaletteReducer& r) {
    std::vector<int32_t> out;
    // Palette entries count from 1 to Count() inclusive, unlike the zero-based vector built here.
    for (int32_t i = 1; i <= r.Count(); ++i) out.push_back(RGB(r.Red(i), r.Green(i), r.Blue(i)));
    return out;
}

// An 8-bit picture whose pixels use the table entries given, one pixel per use.
StdPicture TablePicture(const std::vector<int32_t>& table, const std::vector<uint8_t>& pixels) {
    ColorCollection colors;
    for (int32_t c : table) colors.Add(c);
    Bitmap b;
    // With a single row of one byte per pixel the table indices can be copied straight in, with no
    // padding between rows to step over.
    EXPECT_TRUE(b.Create(static_cast<int32_t>(pixels.size()), 1, 8, &colors));
    std::copy(pixels.begin(), pixels.end(), b.GetBitsPointer());
    return b.GetStdPicture();
}

// A 24-bit picture, the pixels given from the top left line by line.
StdPicture TrueColourPicture(int32_t w, int32_t h, const std::vector<int32_t>& pixels) {
    Bitmap b;
    EXPECT_TRUE(b.Create(w, h, 24));
    BitmapHandle handle = b.GetHandle();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int r, g, bl;
            Colors::SplitRGB(pixels[static_cast<size_t>(y * w + x)], r, g, bl);
            // The colours given hold red in the lowest byte, while SetRaw at 24 bits takes red in
            // the highest, so the parts are put together again. MemoryLine turns a line counted
            // from the top into the one SetRaw expects.
            handle->SetRaw(x, handle->MemoryLine(y), static_cast<uint32_t>(r << 16 | g << 8 | bl));
        }
    }
    return Picture::FromBitmap(handle);
}

TEST(PaletteReducerTest, FewerTableColoursThanThePaletteStayExact) {
    // The third entry differs from the first by one step of red. As no pixel uses it, it must
    // neither appear in the palette nor shift the first colour.
    const std::vector<int32_t> table{RGB(10, 20, 30), RGB(200, 100, 50), RGB(11, 20, 30), RGB(0, 0, 255)};
    PaletteReducer r;
    // Entry 3 unused; entry 1 used three times.
    EXPECT_EQ(r.CreateOptimal(TablePicture(table, {0, 1, 0, 3, 0}), 16), 3);
    std::vector<int32_t> palette = PaletteOf(r);
    std::sort(palette.begin(), palette.end());
    std::vector<int32_t> expected{RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 0, 255)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(palette, expected);
}

TEST(PaletteReducerTest, TwoColoursOfEightOctantsKeepTheMostFrequent) {
    // One colour per top-level octant (its highest bits), used 1 to 8 times, octant 5 most often
    // and octant 2 next.
    std::vector<int32_t> table;
    std::vector<uint8_t> pixels;
    const int uses[8] = {1, 2, 7, 3, 4, 8, 5, 6};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose red, green and blue. 200 has its top bit set and 50 does
        // not, so i = 5 gives (200, 50, 200) and each i falls in its own octant.
        table.push_back(RGB(i & 1 ? 200 : 50, i & 2 ? 200 : 50, i & 4 ? 200 : 50));
        for (int k = 0; k < uses[i]; ++k) pixels.push_back(static_cast<uint8_t>(i));
    }
    PaletteReducer r;
    EXPECT_EQ(r.CreateOptimal(TablePicture(table, pixels), 2), 2);
    std::vector<int32_t> palette = PaletteOf(r);
    std::sort(palette.begin(), palette.end());
    // Entry 5 is used 8 times and entry 2 is used 7 times, the two highest counts.
    std::vector<int32_t> expected{table[2], table[5]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(palette, expected);
}

TEST(PaletteReducerTest, EqualSmallestCountsDropTheLowerNodeFirst) {
    // Three octants, each once: the node made first goes first.
    ColorCollection colors;
    colors.Add(RGB(10, 10, 10));
    colors.Add(RGB(200, 10, 10));
    colors.Add(RGB(10, 200, 10));
    PaletteReducer r;
    EXPECT_EQ(r.CreateOptimalFromColorCollection(colors, 2), 2);
    // Compared unsorted: (10, 10, 10), added first, is gone and the other two keep the order they
    // were added in.
    EXPECT_EQ(PaletteOf(r), (std::vector<int32_t>{RGB(200, 10, 10), RGB(10, 200, 10)}));
}

TEST(PaletteReducerTest, RepeatedColoursChangeNothingAndAveragesRoundToEven) {
    ColorCollection once, twice;
    // The third colour lies in another octant, so a limit of 2 can only be met by merging the
    // first two.
    for (int32_t c : {RGB(2, 3, 0), RGB(3, 4, 0), RGB(250, 0, 0)}) {
        once.Add(c);
        twice.Add(c);
        twice.Add(c);
    }
    PaletteReducer a, b;
    // 2 and 3 share a leaf of the last level but one: (2 + 3) / 2 = 2.5 → 2, (3 + 4) / 2 = 3.5 → 4.
    EXPECT_EQ(a.CreateOptimalFromColorCollection(once, 2), 2);
    EXPECT_EQ(b.CreateOptimalFromColorCollection(twice, 2), 2);
    EXPECT_EQ(PaletteOf(a), PaletteOf(b));
    std::vector<int32_t> palette = PaletteOf(a);
    // This value tells the rounding apart: halves rounded up would give (3, 4, 0), and cutting off
    // the fraction (2, 3, 0).
    EXPECT_NE(std::find(palette.begin(), palette.end(), RGB(2, 4, 0)), palette.end());
}

TEST(PaletteReducerTest, EmptyPaletteHasNoCollection) {
    PaletteReducer r;
    // An empty palette gives no collection at all, not one without items, so callers must test the
    // result before using it. The same holds again after Clear.
    EXPECT_FALSE(r.GetColorCollection());
    r.Add(1, 2, 3);
    ASSERT_TRUE(r.GetColorCollection());
    EXPECT_EQ(r.GetColorCollection()->Items(), std::vector<int32_t>{RGB(1, 2, 3)});
    r.Clear();
    EXPECT_FALSE(r.GetColorCollection());
}

TEST(PaletteReducerTest, SmallPictureWithoutTableIsSampledPixelByPixel) {
    std::vector<int32_t> pixels(100 * 100);
    // Red cycles through 0, 100 and 200, so there are three colours, far below the limit of 256.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = RGB(static_cast<int>(i % 3) * 100, 0, 0);
    PaletteReducer r;
    EXPECT_EQ(r.CreateOptimal(TrueColourPicture(100, 100, pixels), 256), 3);
    // Every pixel index from 0 to 9999 must appear once and in order, so nothing is skipped.
    std::vector<int64_t> order(10000);
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int64_t>(i);
    EXPECT_EQ(r.LastSamples(), order);
}

TEST(PaletteReducerTest, LargePictureIsSampledInBandsAndTheTreeStaysSmall) {
    // 600 lines: bands of 256 lines from line 0 and 256, the last band takes the rest.
    std::vector<int32_t> pixels(300 * 600);
    uint32_t seed = 7;
    for (int32_t& p : pixels) {
        // The unsigned product wraps modulo 2^32, which is well defined, and the fixed seed gives
        // the same picture on each run.
        seed = seed * 1103515245u + 12345u;
        p = static_cast<int32_t>(seed >> 8) & 0xFFFFFF;
    }
    PaletteReducer r;
    const int32_t n = r.CreateOptimal(TrueColourPicture(300, 600, pixels), 16);
    EXPECT_LE(n, 16);
    // The limit is an upper bound and not a target: any count from 9 to 16 passes.
    EXPECT_GT(n, 8);
    // step = integer part of the square root of 180000 / 16384: 3; the last band has 344 lines.
    EXPECT_EQ(r.LastSamples().size(), static_cast<size_t>(300 * 344 / 3));
    // A second reducer must arrive at the same palette, so the order of sampling may not vary
    // between instances.
    PaletteReducer again;
    again.CreateOptimal(TrueColourPicture(300, 600, pixels), 16);
    EXPECT_EQ(PaletteOf(again), PaletteOf(r));
    // Tens of thousands of samples of mostly different colours go in; a tree that kept them all at
    // once would need far more nodes.
    EXPECT_LT(r.NodeTableSize(), 400);
}

TEST(PaletteReducerTest, PaletteListOperations) {
    PaletteReducer r;
    ColorCollection colors;
    for (int32_t c : {RGB(1, 1, 1), RGB(2, 2, 2), RGB(1, 1, 1), RGB(3, 3, 3)}) colors.Add(c);
    EXPECT_TRUE(r.CopyPaletteCollection(colors, 2));
    EXPECT_EQ(PaletteOf(r), (std::vector<int32_t>{RGB(1, 1, 1), RGB(2, 2, 2)}));
    // A limit of 0 is refused and leaves the palette alone: the two colours copied before are
    // still there in the next comparison.
    EXPECT_FALSE(r.CopyPaletteCollection(colors, 0));
    Bitmap b;
    ColorCollection table;
    table.Add(RGB(2, 2, 2));
    table.Add(RGB(9, 9, 9));
    ASSERT_TRUE(b.Create(2, 2, 8, &table));
    // Adds the bitmap's table to the existing entries; (2, 2, 2) is already present and is not
    // repeated.
    EXPECT_TRUE(r.CopyPalette(b.GetHandle()));
    EXPECT_EQ(PaletteOf(r), (std::vector<int32_t>{RGB(1, 1, 1), RGB(2, 2, 2), RGB(9, 9, 9)}));
    EXPECT_EQ(r.NumColors(), 3);

    // After a tree: a full palette folds the tree to make room.
    ColorCollection four;
    for (int32_t c : {RGB(10, 10, 10), RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)}) four.Add(c);
    PaletteReducer t;
    EXPECT_EQ(t.CreateOptimalFromColorCollection(four, 4), 4);
    // The colour is already in the full palette, so nothing has to give way.
    t.Add_MaxSize(10, 10, 10, 4);
    EXPECT_EQ(t.Count(), 4);
    // A new colour at the limit makes the tree fold first, and then takes the last place.
    t.Add_MaxSize(250, 250, 250, 4);
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(PaletteOf(t).back(), RGB(250, 250, 250));
    // Each of the two makes room for itself in turn, so the second ends up as the fourth and last
    // entry.
    t.Add_Colors_MaxSize(4, {RGB(1, 2, 3), RGB(4, 5, 6)});
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(PaletteOf(t)[3], RGB(4, 5, 6));
}

}  // namespace
}  // namespace codrovan
