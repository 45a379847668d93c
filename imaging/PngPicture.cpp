#include "imaging/PngPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

#include "imaging/Dib.h"

namespace codrovan::PngPicture {

namespace {

// A diagram of a thousand links is a picture of some 9000 by 6000 pixels, above the 128 MB Qt
// allows an image by default; the pictures decoded here may be up to 1 GB.
constexpr int kAllocationLimitMB = 1024;

class AllocationLimit {
  public:
    AllocationLimit() : previous_(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(kAllocationLimitMB); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

  private:
    int previous_;
};

}  // namespace

StdPicture Decode(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) return nullptr;
    QImage image;
    {
        AllocationLimit limit;
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        if (!reader.read(&image) || image.isNull()) return nullptr;
    }
    // One format to read from: 32 bits a pixel, with or without alpha.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    const bool alpha = image.format() == QImage::Format_ARGB32;

    BitmapInfo info;
    info.header.biWidth = image.width();
    info.header.biHeight = image.height();
    info.header.biBitCount = 24;
    BitmapHandle bitmap = DibSection::Create(info);
    if (!bitmap) return nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = bitmap->Bits() + static_cast<size_t>(bitmap->MemoryLine(y)) * bitmap->Stride();
        for (int x = 0; x < image.width(); ++x) {
            // Transparent parts lie on white, as on the paper the picture is printed on.
            const int a = alpha ? qAlpha(in[x]) : 255;
            const auto over = [a](int c) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255); };
            // The bitmap's lines hold blue, green, red.
            out[3 * x] = over(qBlue(in[x]));
            out[3 * x + 1] = over(qGreen(in[x]));
            out[3 * x + 2] = over(qRed(in[x]));
        }
    }
    return Picture::FromBitmap(std::move(bitmap));
}

}  // namespace codrovan::PngPicture
