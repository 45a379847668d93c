/*
 * Draws on small in-memory images through RasterContext and checks fonts, object selection, saved
 * states, mapping, bitmap transfer and flood fills. Objects follow one life cycle throughout:
 * create, select, select the old one back, delete. Where an image is read directly, the context
 * that drew on it has ended first, because a painter may still hold work back until then.
 */
#include <gtest/gtest.h>

#include <QFontInfo>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

TEST(DeviceContextTest, FacesMeasureWithTheirLiberationCounterparts) {
    QImage image(8, 8, QImage::Format_RGB32);
    RasterContext screen(image, RasterContext::ImageCaps(image));
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCapsIndex::LogPixelsX), 96);
    struct Face {
        const char16_t* asked;
        const char* drawn;
    };
    for (Face f : {Face{u"Arial", "Liberation Sans"}, Face{u"Times New Roman", "Liberation Serif"},
                   Face{u"Courier New", "Liberation Mono"}}) {
        LogFont font;
        // A negative height asks for the size of the characters themselves, a positive one for the
        // whole cell.
        font.height = -20;
        font.faceName = f.asked;
        GdiHandle handle = screen.CreateFontIndirect(font);
        GdiHandle old = screen.SelectObject(handle);
        // QFontInfo tells which font is really used, while the font object would only repeat the
        // name asked for.
        EXPECT_EQ(QFontInfo(screen.DeviceFont()).family().toStdString(), f.drawn);
        EXPECT_GT(screen.GetTextExtent(u"Wide text").x, screen.GetTextExtent(u"W").x);
        // The old font must come back first, as DeleteObject refuses an object that is still
        // selected.
        screen.SelectObject(old);
        EXPECT_TRUE(screen.DeleteObject(handle));
    }
}

TEST(DeviceContextTest, SelectedObjectsCannotBeDeletedAndStatesRestore) {
    QImage image(8, 8, QImage::Format_RGB32);
    RasterContext dc(image, RasterContext::ImageCaps(image));
    GdiHandle pen = dc.CreatePen(LogPen{PenStyle::Solid, 2, 0xFF});
    GdiHandle old = dc.SelectObject(pen);
    EXPECT_EQ(old, DeviceContext::GetStockObject(StockObject::BlackPen));
    EXPECT_FALSE(dc.DeleteObject(pen));
    // Saved while the pen is selected. RestoreDC must therefore bring back both the map mode and
    // the pen, although each was changed in between.
    int saved = dc.SaveDC();
    dc.SetMapMode(MapModes::LoMetric);
    dc.SelectObject(old);
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetMapMode(), MapModes::Text);
    EXPECT_EQ(dc.CurrentPen(), pen);
    dc.SelectObject(old);
    EXPECT_TRUE(dc.DeleteObject(pen));
    // 0.1 mm with y upwards at 96 dpi: 254 units are 96 pixels.
    dc.SetMapMode(MapModes::LoMetric);
    LPoint d = dc.GetMapping().ToDevice({254, -254});
    EXPECT_NEAR(d.x, 96, 1e-9);
    EXPECT_NEAR(d.y, 96, 1e-9);
}

TEST(DeviceContextTest, BitmapsPaintOntoOtherContexts) {
    Bitmap b;
    ASSERT_TRUE(b.Create(4, 4, 4));
    b.DrawBackColor(0x0000FF);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The context ends with this block, before the pixels are read from the image.
        RasterContext dc(image, RasterContext::ImageCaps(image));
        b.Paint(dc, 2, 2, 4, 4, 0, 0, kSrcCopy);
    }
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
    // The 4 x 4 bitmap placed at (2, 2) covers 2 to 5 both ways, so (6, 6) is the first pixel
    // diagonally outside it.
    EXPECT_EQ(image.pixel(6, 6) & 0xFFFFFF, 0xFFFFFFu);

    // A picture played onto a bitmap, inverted; then the table replaced.
    Bitmap target;
    ASSERT_TRUE(target.Create(8, 8, 24));
    target.DrawBackColor(0xFFFFFF);
    // The inverting copy turns the red of the source into cyan, which is 255, 255, 0 in the blue,
    // green, red order of the bytes below.
    target.PlayStdPicture(b.GetStdPicture(), 4, 4, std::nullopt, kNotSrcCopy);
    std::vector<uint8_t> data;
    target.GetBits(data);
    // Bottom-up: memory line 0 is the bottom row, which the picture covers from x 4.
    EXPECT_EQ((std::vector<int>{data[12], data[13], data[14]}), (std::vector<int>{255, 255, 0}));
    // Bytes 9 to 11 are the pixel at x 3, just left of the picture, which keeps its white.
    EXPECT_EQ((std::vector<int>{data[9], data[10], data[11]}), (std::vector<int>{255, 255, 255}));

    Bitmap palette;
    ASSERT_TRUE(palette.Create(2, 2, 1));
    ColorCollection colors;
    colors.Add(0x0000FF);
    DIBColorInfo::SetColorTable(*palette.hDC(), &colors);
    std::vector<int32_t> table;
    ASSERT_EQ(DIBColorInfo::GetColorTable(*palette.hDC(), table), 2);
    // One colour for two entries leaves the second black. Bitmap.Create treats a short collection
    // differently and repeats the first colour.
    EXPECT_EQ(table, (std::vector<int32_t>{0xFF0000, 0}));
}

// Our own scanline fill: border mode up to the border colour, surface mode over the colour given.
TEST(DeviceContextTest, FloodFillStopsAtTheBorderOrKeepsToTheSurface) {
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        RasterContext dc(image, RasterContext::ImageCaps(image));
        // With the null brush Rectangle draws its outline only, so the inside keeps the image's
        // white for the fills to work on.
        GdiHandle old = dc.SelectObject(DeviceContext::GetStockObject(StockObject::NullBrush));
        dc.Rectangle(5, 5, 25, 25);
        dc.MoveTo(5, 15);
        dc.LineTo(25, 15);  // splits the box into two halves
        GdiHandle red = dc.CreateBrush(LogBrush{BrushStyle::Solid, 0x0000FF});
        dc.SelectObject(red);
        // Starts in the upper half and spreads over any colour but black, so the line at y 15
        // keeps it out of the lower half.
        EXPECT_TRUE(dc.ExtFloodFill(10, 10, 0x000000, kFloodFillBorder));
        GdiHandle blue = dc.CreateBrush(LogBrush{BrushStyle::Solid, 0xFF0000});
        dc.SelectObject(blue);
        // Spreads over connected white only. The box's outline shuts it out, which is why the
        // lower half at (10, 20) stays white.
        EXPECT_TRUE(dc.ExtFloodFill(1, 1, 0xFFFFFF, kFloodFillSurface));
        // Outside the image nothing is filled.
        EXPECT_FALSE(dc.ExtFloodFill(40, 40, 0x000000, kFloodFillBorder));
        dc.SelectObject(old);
        // Pending drawing has to reach the image before its pixels are compared.
        dc.Flush();
    }
    struct Pixel {
        int x, y;
        QRgb colour;
    };
    // (23, 14) is the far corner of the upper half: the outline runs at x 24, since Rectangle
    // leaves out 25, and the dividing line at y 15. (27, 15) lies beyond the end of that line and
    // gets the outer fill.
    for (const Pixel p : {Pixel{10, 10, 0xFF0000}, Pixel{6, 6, 0xFF0000}, Pixel{23, 14, 0xFF0000},
                          Pixel{10, 20, 0xFFFFFF}, Pixel{5, 10, 0x000000}, Pixel{15, 15, 0x000000},
                          Pixel{1, 1, 0x0000FF}, Pixel{29, 29, 0x0000FF}, Pixel{27, 15, 0x0000FF}})
        EXPECT_EQ(image.pixel(p.x, p.y) & 0xFFFFFF, p.colour) << p.x << "," << p.y;
}

}  // namespace
}  // namespace codrovan
