#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "toolkit/drawing/PngPicture.h"

namespace codrovan {
namespace {

std::vector<std::uint8_t> PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A picture's size in pixels, {0, 0} for none.
std::pair<int32_t, int32_t> PixelSize(const StdPicture& picture) {
    int32_t width = 0, height = 0;
    if (picture) picture->GetPixelSize(width, height);
    return {width, height};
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

TEST(PngPicture, ABitmapWithoutItsRowsGivesNoPicture) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    std::vector<std::uint8_t> bmp(bytes.begin(), bytes.end());
    EXPECT_NE(PngPicture::DecodeBmp(bmp), nullptr);
    bmp.resize(bmp.size() - 4);  // the last row cut short
    EXPECT_EQ(PngPicture::DecodeBmp(bmp), nullptr);
    // 58 bytes declaring 65,537 x 3,328 pixels of 24 bits: refused at once, nothing allocated.
    const std::vector<std::uint8_t> hostile = {
        'B', 'M', 0x3a, 0,    0, 0, 0, 0, 0,    0, 0x36, 0, 0, 0, 0x28, 0, 0,    0, 1,    0,
        1,   0,   0,    0x0d, 0, 0, 1, 0, 0x18, 0, 0,    0, 0, 0, 4,    0, 0,    0, 0x13, 0x0b,
        0,   0,   0x13, 0x0b, 0, 0, 0, 0, 0,    0, 0,    0, 0, 0, 0,    0, 0xff, 0};
    ASSERT_EQ(hostile.size(), 58u);
    EXPECT_EQ(PngPicture::DecodeBmp(hostile), nullptr);
}

// A run-length bitmap of a few bytes: its header, one run of `width` pixels of colour 1, the end
// of the bitmap. Holds no rows, so only its declared size bounds it.
std::vector<std::uint8_t> RunLengthBitmap(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto u16 = [&](std::uint32_t v) {
        bmp.push_back(static_cast<std::uint8_t>(v));
        bmp.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u32(40), u32(width), u32(height), u16(1), u16(8), u32(1), u32(4), u32(2835), u32(2835), u32(2), u32(0);
    u32(0x00000000), u32(0x000000FF);  // the palette: black, red
    const std::uint32_t offBits = static_cast<std::uint32_t>(bmp.size());
    bmp.insert(bmp.end(), {static_cast<std::uint8_t>(std::min<std::uint32_t>(width, 255)), 1, 0, 1});
    bmp[2] = static_cast<std::uint8_t>(bmp.size());
    bmp[10] = static_cast<std::uint8_t>(offBits);
    return bmp;
}

TEST(PngPicture, ARunLengthBitmapDeclaringAHugePictureIsRefusedBeforeItIsDecoded) {
    // 16 x 4: decoded.
    EXPECT_EQ(PixelSize(PngPicture::DecodeBmp(RunLengthBitmap(16, 4))), std::make_pair(16, 4));
    // 8,192 x 8,256 pixels, 258 MB at 32 bits, from 66 bytes: over the cap of a bitmap.
    const std::vector<std::uint8_t> huge = RunLengthBitmap(8192, 8256);
    EXPECT_LT(huge.size(), 100u);
    EXPECT_EQ(PngPicture::DecodeBmp(huge), nullptr);
}

TEST(PngPicture, AGifBecomesAPaletteBitmapOfItsColours) {
    // 3 x 1: red, transparent (the blue entry), red.
    const std::string gif(
        "GIF89a\x03\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
        "\x21\xf9\x04\x01\x00\x00\x01\x00"
        "\x2c\x00\x00\x00\x00\x03\x00\x01\x00\x00\x02\x02\x44\x50\x00\x3b",
        43);
    StdPicture picture = PngPicture::DecodeGif(std::vector<std::uint8_t>(gif.begin(), gif.end()));
    ASSERT_NE(picture, nullptr);
    const BitmapHandle& bitmap = picture->Bitmap();
    ASSERT_EQ(bitmap->BitsPerPixel(), 8);
    EXPECT_EQ(bitmap->PixelRgb(0, 0), 0xFF0000u);
    EXPECT_EQ(bitmap->PixelRgb(1, 0), 0xFFFFFFu);
    EXPECT_EQ(bitmap->PixelRgb(2, 0), 0xFF0000u);
    EXPECT_EQ(bitmap->ColorTable()[0], 0xFF0000u);
    EXPECT_EQ(bitmap->ColorTable()[1], 0xFFFFFFu);
    // Neither a PNG nor a cut GIF is read as a GIF.
    const std::vector<std::uint8_t> cut(gif.begin(), gif.begin() + 20);
    EXPECT_EQ(PngPicture::DecodeGif(cut), nullptr);
    EXPECT_EQ(PngPicture::DecodeGif({'G', 'I', 'F'}), nullptr);
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    EXPECT_EQ(PngPicture::DecodeGif(PngOf(image)), nullptr);
}

// A logical screen of no size takes its first frame's far edges: 15,000 x 15,000 pixels from 35 bytes
// (900 MB decoded), by a frame of that size or by a frame of one pixel placed at 14,999, is refused,
// as the same file with a frame its bytes can fill is read.
TEST(PngPicture, AGifOfNoScreenSizeWhoseFrameItsBytesCannotFillIsRefused) {
    auto gif = [](std::uint16_t width, std::uint16_t height, std::uint16_t place = 0) {
        std::vector<std::uint8_t> bytes = {'G',  'I', 'F', '8', '9', 'a', 0,    0,    0,    0,
                                           0x80, 0,   0,   0,   0,   0,   0xFF, 0xFF, 0xFF, 0x2C};
        for (std::uint16_t v : {place, place, width, height}) {
            bytes.push_back(static_cast<std::uint8_t>(v));
            bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        }
        for (std::uint8_t b : {0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B}) bytes.push_back(b);
        return bytes;
    };
    EXPECT_EQ(gif(15000, 15000).size(), 35u);
    EXPECT_EQ(PngPicture::DecodeGif(gif(15000, 15000)), nullptr);
    EXPECT_EQ(PngPicture::DecodeGif(gif(1, 1, 14999)), nullptr);
    EXPECT_EQ(PixelSize(PngPicture::DecodeGif(gif(3, 2))), std::make_pair(3, 2));
    EXPECT_EQ(PixelSize(PngPicture::DecodeGif(gif(1, 1, 2))), std::make_pair(3, 3));
}

}  // namespace
}  // namespace codrovan
