#include "toolkit/drawing/PngPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "toolkit/drawing/Dib.h"

namespace codrovan::PngPicture {

namespace {

// A diagram of a thousand links is a picture of some 9000 by 6000 pixels, above the 128 MB Qt
// allows an image by default; the pictures decoded here may be up to 1 GB.
constexpr int kAllocationLimitMB = 1024;
constexpr qint64 kAllocationLimitBytes = qint64{kAllocationLimitMB} << 20;
// The largest picture a bitmap file decodes to (at 32 bits a pixel), the bound of the files that
// are read whole: a run-length bitmap of a few bytes can declare a picture of any size, which the
// decoder would allocate and fill (a 33-byte file, a quarter of a gigabyte).
constexpr qint64 kMaxBitmapBytes = qint64{256} << 20;

class AllocationLimit {
  public:
    AllocationLimit() : previous_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(kAllocationLimitMB);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

  private:
    int previous_;
};

// The picture of the data in Qt's format ("png", "gif"), whose signature the caller checked; with
// `palette`, an 8-bit palette bitmap of the colours in the order met while they are 256 or fewer.
StdPicture DecodeAs(const std::vector<std::uint8_t>& data, const char* format, bool palette,
                    qint64 maxDecodedBytes = kAllocationLimitBytes) {
    QImage image;
    {
        AllocationLimit limit;
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                                   static_cast<qsizetype>(data.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // The size the header declares is judged before anything is decoded.
        const QSize declared = reader.size();
        if (declared.isValid() && qint64{declared.width()} * declared.height() * 4 > maxDecodedBytes)
            return nullptr;
        if (!reader.read(&image) || image.isNull()) return nullptr;
    }
    // One format to read from: 32 bits a pixel, with or without alpha.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    const bool alpha = image.format() == QImage::Format_ARGB32;
    // Transparent parts lie on white, as on the paper the picture is printed on.
    const auto over = [alpha](QRgb pixel, int c) {
        const int a = alpha ? qAlpha(pixel) : 255;
        return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
    };

    if (palette) {
        // A GIF holds at most 256 colours, white for the transparent ones may make one more.
        std::unordered_map<RgbQuad, std::uint8_t> index;
        BitmapInfo info;
        info.header.biWidth = image.width();
        info.header.biHeight = image.height();
        info.header.biBitCount = 8;
        std::vector<std::uint8_t> pixels(static_cast<size_t>(image.width()) *
                                         static_cast<size_t>(image.height()));
        bool fits = true;
        // Neighbouring pixels mostly share their colour: the last one's index saves the look-up
        // (a small file may declare a picture of millions of pixels of one colour).
        QRgb lastPixel = 0;
        std::uint8_t lastIndex = 0;
        bool haveLast = false;
        for (int y = 0; fits && y < image.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width());
            for (int x = 0; x < image.width(); ++x) {
                if (haveLast && in[x] == lastPixel) {
                    row[x] = lastIndex;
                    continue;
                }
                const RgbQuad entry = static_cast<RgbQuad>(over(in[x], qBlue(in[x]))) |
                                      static_cast<RgbQuad>(over(in[x], qGreen(in[x]))) << 8 |
                                      static_cast<RgbQuad>(over(in[x], qRed(in[x]))) << 16;
                auto found = index.find(entry);
                if (found == index.end()) {
                    if (info.colors.size() == 256) {
                        fits = false;
                        break;
                    }
                    found = index.emplace(entry, static_cast<std::uint8_t>(info.colors.size())).first;
                    info.colors.push_back(entry);
                }
                row[x] = found->second;
                lastPixel = in[x];
                lastIndex = found->second;
                haveLast = true;
            }
        }
        if (fits) {
            info.header.biClrUsed = static_cast<uint32_t>(info.colors.size());
            BitmapHandle bitmap = DibSection::Create(info);
            if (!bitmap) return nullptr;
            for (int y = 0; y < image.height(); ++y) {
                std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width(), image.width(),
                            bitmap->Bits() + static_cast<size_t>(bitmap->MemoryLine(y)) * bitmap->Stride());
            }
            return Picture::FromBitmap(std::move(bitmap));
        }
    }

    BitmapInfo info;
    info.header.biWidth = image.width();
    info.header.biHeight = image.height();
    info.header.biBitCount = 24;
    if (!alpha) {
        // An opaque picture's pixels are its colours as they stand, in the bitmap's order of blue,
        // green, red, which Qt's own conversion makes: a line is then one copy, where a loop over
        // every pixel took a run-length bitmap of a few bytes declaring 64 million pixels past 20
        // seconds in an instrumented build.
        const QImage bgr = std::exchange(image, QImage()).convertToFormat(QImage::Format_BGR888);
        if (bgr.isNull()) return nullptr;
        BitmapHandle bitmap = DibSection::Create(info);
        if (!bitmap) return nullptr;
        const size_t line = static_cast<size_t>(bgr.width()) * 3;
        for (int y = 0; y < bgr.height(); ++y)
            std::memcpy(bitmap->Bits() + static_cast<size_t>(bitmap->MemoryLine(y)) * bitmap->Stride(),
                        bgr.constScanLine(y), line);
        return Picture::FromBitmap(std::move(bitmap));
    }
    BitmapHandle bitmap = DibSection::Create(info);
    if (!bitmap) return nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = bitmap->Bits() + static_cast<size_t>(bitmap->MemoryLine(y)) * bitmap->Stride();
        for (int x = 0; x < image.width(); ++x) {
            // The bitmap's lines hold blue, green, red.
            out[3 * x] = over(in[x], qBlue(in[x]));
            out[3 * x + 1] = over(in[x], qGreen(in[x]));
            out[3 * x + 2] = over(in[x], qRed(in[x]));
        }
    }
    return Picture::FromBitmap(std::move(bitmap));
}

}  // namespace

StdPicture Decode(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature) != 0)
        return nullptr;
    return DecodeAs(png, "png", false);
}

// At most this many pixels for each byte of a GIF: one LZW code of 12 bits stands for at most 4096.
constexpr std::uint64_t kGifPixelsPerByte = 4096 * 8 / 12 + 1;

// Whether a GIF whose logical screen has no width or height could fill the picture it makes: the
// decoder then takes the first frame's far edges (its place plus its size) as the screen's, which
// a file of a few bytes may declare as fifteen thousand pixels square (900 MB decoded) beyond any
// size the header shows, by the frame's size or by its place alone.
static bool FillsItsFrame(const std::vector<std::uint8_t>& gif) {
    if (gif.size() < 13) return true;  // the decoder judges what it knows
    const std::uint32_t width = gif[6] | gif[7] << 8, height = gif[8] | gif[9] << 8;
    if (width != 0 && height != 0) return true;  // the size the header declares is judged by DecodeAs
    size_t at = 13;
    if ((gif[10] & 0x80) != 0) at += size_t{3} << ((gif[10] & 7) + 1);
    while (at < gif.size()) {
        if (gif[at] == 0x2C) {
            if (at + 9 > gif.size()) return true;
            const auto edge = [&](size_t place, std::uint32_t declared) -> std::uint64_t {
                if (declared != 0) return declared;
                return std::uint64_t{gif[at + place]} + (gif[at + place + 1] << 8) + gif[at + place + 4] +
                       (gif[at + place + 5] << 8);
            };
            return edge(1, width) * edge(3, height) <= kGifPixelsPerByte * gif.size();
        }
        // An extension: its introducer and label, then sub-blocks up to an empty one.
        if (gif[at] != 0x21) return true;
        at += 2;
        while (at < gif.size() && gif[at] != 0) at += size_t{gif[at]} + 1;
        ++at;
    }
    return true;
}

StdPicture DecodeGif(const std::vector<std::uint8_t>& gif) {
    if (gif.size() < 6 ||
        (std::memcmp(gif.data(), "GIF89a", 6) != 0 && std::memcmp(gif.data(), "GIF87a", 6) != 0))
        return nullptr;
    if (!FillsItsFrame(gif)) return nullptr;
    return DecodeAs(gif, "gif", true);
}

// Whether an uncompressed bitmap's file holds the pixel rows its header declares. Without them a
// file of a few bytes could declare millions of pixels, which the decoder would allocate and fill
// before it found the data missing.
static bool HoldsItsRows(const std::vector<std::uint8_t>& bmp) {
    const auto u16 = [&](size_t at) { return std::uint32_t(bmp[at]) | std::uint32_t(bmp[at + 1]) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint64_t offBits = u32(10);
    const std::uint32_t headerSize = u32(14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12) {
        width = u16(18), height = u16(20), bitCount = u16(24);
    } else if (headerSize >= 40 && bmp.size() >= 34) {
        width = std::int32_t(u32(18)), height = std::int32_t(u32(22)), bitCount = u16(28),
        compression = u32(30);
    } else {
        return true;  // the decoder judges what it knows
    }
    // Run-length and embedded JPEG or PNG data have no fixed size; bit fields are uncompressed.
    if (compression != 0 && compression != 3 && compression != 6) return true;
    const std::uint64_t stride = (std::uint64_t(std::max<std::int64_t>(width, 0)) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
    return offBits + stride * rows <= bmp.size();
}

StdPicture DecodeBmp(const std::vector<std::uint8_t>& bmp) {
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return nullptr;
    if (!HoldsItsRows(bmp)) return nullptr;
    return DecodeAs(bmp, "bmp", false, kMaxBitmapBytes);
}

StdPicture DecodeJpeg(const std::vector<std::uint8_t>& jpeg) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[2] != 0xFF) return nullptr;
    return DecodeAs(jpeg, "jpeg", false);
}

}  // namespace codrovan::PngPicture
