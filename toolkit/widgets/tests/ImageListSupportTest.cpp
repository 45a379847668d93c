// The scaling copy of image lists, read back by pixel.
#include <gtest/gtest.h>

#include <QImage>

#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/widgets/ImageListSupport.h"

namespace codrovan {
namespace {

// A top-down 32-bit bitmap picture of 0x00RRGGBB colours, row by row.
StdPicture Bitmap(int32_t width, const std::vector<uint32_t>& colors) {
    const int32_t height = static_cast<int32_t>(colors.size()) / width;
    BitmapInfo info;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biBitCount = 32;
    const BitmapHandle section = DibSection::Create(info);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            section->SetPixelRgb(x, section->MemoryLine(y), colors[y * width + x]);
    return Picture::FromBitmap(section);
}

QImage Pixels(const StdPicture& picture) {
    return picture && picture->Bitmap() ? RasterContext::ImageOf(*picture->Bitmap()) : QImage();
}

TEST(ImageListSupportTest, CopyScaledEnlargesEveryPictureByWholePixelsUnderItsKey) {
    // Red and green above, blue and the cyan mask colour below.
    const std::vector<uint32_t> colors = {0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF};
    ImageList source, target;
    source.Images = {{u"one", Bitmap(2, colors)}, {u"two", Bitmap(1, {0x808080})}};
    const StdPicture kept = Bitmap(1, {0x123456});
    target.Images = {{u"kept", kept}};
    ImageListSupport::CopyScaled(source, target, 3);
    ASSERT_EQ(target.Images.size(), 3u);
    EXPECT_EQ(target.Images[0].first, u"kept");
    EXPECT_EQ(target.Images[0].second, kept);
    EXPECT_EQ(target.Images[1].first, u"one");
    EXPECT_EQ(target.Images[2].first, u"two");
    const QImage big = Pixels(target.Images[1].second);
    ASSERT_EQ(big.size(), QSize(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(big.pixel(x, y) & 0xFFFFFFu, colors[size_t((y / 3) * 2 + x / 3)]) << x << "," << y;
    EXPECT_EQ(Pixels(target.Images[2].second).size(), QSize(3, 3));

    // Factor 1 keeps the pictures themselves; a metafile scales itself and is not made a bitmap.
    ImageList same;
    const StdPicture metafile = Picture::OfType(PictureType::EnhMetafile, 1000, 1000);
    source.Images.emplace_back(u"drawing", metafile);
    ImageListSupport::CopyScaled(source, same, 1);
    ASSERT_EQ(same.Images.size(), 3u);
    EXPECT_EQ(same.Images[0].second, source.Images[0].second);
    ImageList doubled;
    ImageListSupport::CopyScaled(source, doubled, 2);
    EXPECT_EQ(doubled.Images[2].second, metafile);
}

}  // namespace
}  // namespace codrovan
