/*
 * Reads properties and pixels back from pictures built in memory, with StdPictInfo for tables,
 * depth and resolution, DIBColorInfo for the table of a selected bitmap, and BitmapData for
 * pixels. Pictures are made with Bitmap, wrapped as a StdPicture and handed to the reader, which
 * may be used again for the next picture. Colours are integers with red in the lowest byte.
 * BitmapData counts lines from the top in some methods and from the bottom in others, and the
 * coloured corners are there to show which.
 */
#include <gtest/gtest.h>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/StdPictInfo.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

StdPicture Picture8(const ColorCollection* colors) {
    Bitmap b;
    b.Create(4, 4, 8, colors);
    return b.GetStdPicture();
}

TEST(PictureInspectionTest, UniqueColoursOfARepeatingTable) {
    ColorCollection sixteen;
    // Red rises by 0x10 while green falls by one, so all sixteen colours differ.
    for (int32_t i = 0; i < 16; ++i) sixteen.Add(0x10 * i + 0x0100 * (15 - i));
    ColorCollection repeated;
    // Item counts from 1. At i = 16 the index is 1 again, so the 256 entries are sixteen rounds of
    // the same colours.
    for (int32_t i = 0; i < 256; ++i) repeated.Add(sixteen.Item(i % 16 + 1));
    StdPictInfo info;
    info.SetPicture(Picture8(&repeated));
    EXPECT_EQ(info.UniqueColorCount(), 16);
    EXPECT_TRUE(info.HasColorTable());
    std::optional<ColorCollection> unique = info.GetColors(true);
    ASSERT_TRUE(unique);
    // The repeats are dropped and the rest stay in the order of their first appearance.
    EXPECT_EQ(unique->Items(), sixteen.Items());
    EXPECT_TRUE(unique->ContainsKey(ColorKey(sixteen.Item(3))));
    EXPECT_EQ(info.GetColors(false)->Count(), 256);
    EXPECT_EQ(info.GetColorTable(true).size(), 16u);
    EXPECT_EQ(info.ColorDepth(), 8);
    // 4 * 4 pixels of one byte each; neither the table nor a header is counted.
    EXPECT_EQ(info.UncompressedSize(), 16.0);
}

TEST(PictureInspectionTest, TrueColourHasNoTable) {
    Bitmap b;
    b.Create(4, 4, 24);
    StdPictInfo info;
    info.SetPicture(b.GetStdPicture());
    EXPECT_FALSE(info.IsGrayscale());
    EXPECT_FALSE(info.IsBlackWhite());
    EXPECT_EQ(info.UniqueColorCount(), 0);
    EXPECT_FALSE(info.HasColorTable());
    MemoryContext dc;
    ASSERT_TRUE(dc.SelectBitmap(info.hDIB()));
    // Starts with other contents to show that the call replaces them: the vector becomes 256 zeros
    // while the result is 0. The number of colours is therefore the return value, not the size of
    // the vector.
    std::vector<int32_t> table{1, 2, 3};
    EXPECT_EQ(DIBColorInfo::GetColorTable(dc, table), 0);
    EXPECT_EQ(table, std::vector<int32_t>(256, 0));
    EXPECT_FALSE(DIBColorInfo::GetColors(dc));
}

TEST(PictureInspectionTest, BlackAndWhiteAndGreyTables) {
    ColorCollection whiteBlack;
    // White comes first, so the check may not rely on black being entry 0.
    whiteBlack.Add(0xFFFFFF);
    whiteBlack.Add(0);
    Bitmap one;
    one.Create(8, 1, 1, &whiteBlack);
    StdPictInfo info;
    info.SetPicture(one.GetStdPicture());
    EXPECT_TRUE(info.IsBlackWhite());
    EXPECT_TRUE(info.IsGrayscale());

    // One bit per pixel is not enough to count as black and white; the table must hold both
    // colours.
    ColorCollection white;
    white.Add(0xFFFFFF);
    Bitmap allWhite;
    allWhite.Create(8, 1, 1, &white);
    info.SetPicture(allWhite.GetStdPicture());
    EXPECT_FALSE(info.IsBlackWhite());

    Bitmap grey;
    grey.Create(4, 1, 8, nullptr, true);
    // The same inspector takes one picture after another, so SetPicture must leave nothing over
    // from the one before.
    info.SetPicture(grey.GetStdPicture());
    EXPECT_TRUE(info.IsGrayscale());
    Bitmap colour;
    colour.Create(4, 1, 8);
    info.SetPicture(colour.GetStdPicture());
    EXPECT_FALSE(info.IsGrayscale());
}

TEST(PictureInspectionTest, ResolutionFromHimetricWidth) {
    Bitmap b;
    b.Create(100, 50, 24);
    BitmapHandle handle = b.GetHandle();
    StdPictInfo info;
    // 2540 units of 0.01 mm are one inch. 100 pixels across it give 100 dpi and 100 / 0.0254 =
    // 3937 per metre; 50 pixels down give 1968.5, rounded to 1969.
    info.SetPicture(Picture::FromBitmap(handle, 2540, 2540));
    EXPECT_EQ(info.Width(), 100);
    EXPECT_EQ(info.PixelsPerMeterX(), 3937);
    EXPECT_EQ(info.DPIx(), 100);
    EXPECT_EQ(info.PixelsPerMeterY(), 1969);
    // A metafile has no bitmap: depth 0, its size in screen pixels.
    info.SetPicture(Picture::OfType(PictureType::EnhMetafile, 2540, 5080));
    EXPECT_EQ(info.ColorDepth(), 0);
    // At 96 dots per inch, 2540 units make 96 pixels and 5080 make 192.
    EXPECT_EQ(info.Width(), 96);
    EXPECT_EQ(info.Height(), 192);
    EXPECT_EQ(info.hDIB(), nullptr);
}

TEST(PictureInspectionTest, BitmapDataLinesAndPixels) {
    Bitmap b;
    ASSERT_TRUE(b.Create(30, 20, 24));
    b.DrawBackColor(0xFFFFFF);
    GdiHandle red = b.hDC()->CreateBrush(LogBrush{BrushStyle::Solid, 0x0000FF});
    FillRect(*b.hDC(), {0, 0, 1, 1}, red);  // top left
    GdiHandle blue = b.hDC()->CreateBrush(LogBrush{BrushStyle::Solid, 0xFF0000});
    FillRect(*b.hDC(), {0, 19, 1, 20}, blue);  // bottom left
    StdPicture picture = b.GetStdPicture();

    BitmapData data;
    EXPECT_FALSE(data.GetData(nullptr));
    ASSERT_TRUE(data.GetData(picture, 0, 0));
    EXPECT_EQ(data.Width(), 30);
    EXPECT_EQ(data.Height(), 20);
    // GetPixel counts lines from the top, so this is the red corner.
    EXPECT_EQ(data.GetPixel(0, 0), 0x0000FF);
    uint8_t r = 0, g = 0, bl = 0;
    // GetPixelRGB counts lines from the bottom, so the same coordinates reach the blue corner.
    ASSERT_TRUE(data.GetPixelRGB(0, 0, r, g, bl));
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(data.GetPixel(30, 0), -1);
    EXPECT_FALSE(data.GetPixelRGB(0, 20, r, g, bl));
    // Indexed by column first, then by line from the top.
    EXPECT_EQ(data.GetPixels()[0][0], 0x0000FF);
    EXPECT_EQ(data.GetPixels()[0][19], 0xFF0000);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(data.GetPixelsBGRBytes(bytes));
    // Four bytes per pixel even though the picture has 24 bits: 30 * 20 * 4 = 2400.
    EXPECT_EQ(bytes.size(), 30u * 20 * 4);
    EXPECT_EQ(bytes[0], 255);  // blue of the bottom-left pixel

    // The data now covers the upper ten lines, so the lowest line it holds is white and no longer
    // the blue one.
    ASSERT_TRUE(data.GetData(picture, 10, 0));
    EXPECT_EQ(data.Height(), 10);
    EXPECT_EQ(data.GetPixel(0, 0), 0x0000FF);  // the top line is still read
    ASSERT_TRUE(data.GetPixelRGB(0, 0, r, g, bl));
    EXPECT_EQ(bl, 255);  // line 10 from the bottom is white
    EXPECT_EQ(r, 255);

    ASSERT_TRUE(data.GetData(picture));
    // Right and bottom edges are inclusive. Both coloured pixels lie in column 0, so starting at
    // column 1 is enough to find nothing.
    EXPECT_FALSE(data.IsEmptyRectangle(0, 0, 29, 19));
    EXPECT_TRUE(data.IsEmptyRectangle(1, 0, 29, 19));
    // A right edge left of the left edge encloses no pixels and counts as empty.
    EXPECT_TRUE(data.IsEmptyRectangle(5, 5, 4, 5));

    // An all-white picture is empty; one black pixel inside, on a line a later pass visits, makes it not.
    Bitmap white;
    ASSERT_TRUE(white.Create(30, 20, 24));
    white.DrawBackColor(0xFFFFFF);
    ASSERT_TRUE(data.GetData(white.GetStdPicture()));
    EXPECT_TRUE(data.IsEmptyRectangle(0, 0, 29, 19));
    Bitmap marked;
    ASSERT_TRUE(marked.Create(30, 20, 24));
    marked.DrawBackColor(0xFFFFFF);
    GdiHandle black = marked.hDC()->CreateBrush(LogBrush{BrushStyle::Solid, 0});
    // FillRect leaves out the right and bottom edges, so exactly one pixel is painted, at (17,
    // 13).
    FillRect(*marked.hDC(), {17, 13, 18, 14}, black);
    ASSERT_TRUE(data.GetData(marked.GetStdPicture()));
    EXPECT_EQ(data.GetPixel(17, 13), 0);
    EXPECT_FALSE(data.IsEmptyRectangle(0, 0, 29, 19));
    EXPECT_FALSE(data.IsEmptyRectangle(17, 11, 17, 19));
    // These two rectangles stop one column before the black pixel and start one line below it.
    EXPECT_TRUE(data.IsEmptyRectangle(0, 0, 16, 19));
    EXPECT_TRUE(data.IsEmptyRectangle(0, 14, 29, 19));
}

}  // namespace
}  // namespace codrovan
