#include "imaging/PngPicture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace codrovan {
namespace {

std::vector<std::uint8_t> PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(PngPicture, DecodesIntoABitmapAt96Dpi) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    image.setPixel(2, 1, qRgba(0, 0, 0, 0));
    image.setPixel(0, 1, qRgba(0, 0, 0, 128));
    StdPicture picture = PngPicture::Decode(PngOf(image));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type(), PictureType::Bitmap);
    int32_t width = 0;
    int32_t height = 0;
    picture->GetPixelSize(width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(picture->Width(), Picture::PixelsToHimetric(3));
    const BitmapHandle& bitmap = picture->Bitmap();
    ASSERT_EQ(bitmap->BitsPerPixel(), 24);
    EXPECT_EQ(bitmap->PixelRgb(0, bitmap->MemoryLine(0)), 0xFF0000u);
    EXPECT_EQ(bitmap->PixelRgb(1, bitmap->MemoryLine(0)), 0x0000FFu);
    // Transparent parts lie on white paper.
    EXPECT_EQ(bitmap->PixelRgb(2, bitmap->MemoryLine(1)), 0xFFFFFFu);
    EXPECT_EQ(bitmap->PixelRgb(0, bitmap->MemoryLine(1)), 0x7F7F7Fu);
}

TEST(PngPicture, OtherDataGiveNoPicture) {
    EXPECT_EQ(PngPicture::Decode({}), nullptr);
    EXPECT_EQ(PngPicture::Decode({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}), nullptr);
    std::vector<std::uint8_t> cut = PngOf(QImage(4, 4, QImage::Format_RGB32));
    cut.resize(20);
    EXPECT_EQ(PngPicture::Decode(cut), nullptr);
}

}  // namespace
}  // namespace codrovan
