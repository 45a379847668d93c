#include "imaging/PngPicture.h"

#include <QImage>

#include <cstring>

#include "imaging/Dib.h"

namespace codrovan::PngPicture {

StdPicture Decode(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0) return nullptr;
    QImage image;
    if (!image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG") || image.isNull()) return nullptr;
    QImage opaque(image.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    {
        // Composed over white rather than converted, so that transparent pixels are not black.
        QImage source = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            std::uint8_t* out = opaque.scanLine(y);
            for (int x = 0; x < source.width(); ++x) {
                const int alpha = qAlpha(in[x]);
                const auto over = [alpha](int c) { return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255); };
                out[3 * x] = over(qRed(in[x]));
                out[3 * x + 1] = over(qGreen(in[x]));
                out[3 * x + 2] = over(qBlue(in[x]));
            }
        }
    }
    BitmapInfo info;
    info.header.biWidth = opaque.width();
    info.header.biHeight = opaque.height();
    info.header.biBitCount = 24;
    BitmapHandle bitmap = DibSection::Create(info);
    if (!bitmap) return nullptr;
    for (int y = 0; y < opaque.height(); ++y) {
        const std::uint8_t* in = opaque.constScanLine(y);
        std::uint8_t* out = bitmap->Bits() + static_cast<size_t>(bitmap->MemoryLine(y)) * bitmap->Stride();
        // The bitmap's lines hold blue, green, red.
        for (int x = 0; x < opaque.width(); ++x) {
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    return Picture::FromBitmap(std::move(bitmap));
}

}  // namespace codrovan::PngPicture
