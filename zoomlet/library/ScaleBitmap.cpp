// The bitmap scaling library: its one export, ScaleBitmap, reads the source through the program's
// handle layer, makes the destination section there and averages into it. It keeps nothing
// between calls; the bytes per pixel and the destination's pixels of a call are locals, which
// gives the same results and lets nothing of one call leak into the next.
#include <cstdint>
#include <memory>
#include <new>

#include "zoomlet/ZoomletResample.h"
#include "zoomlet/library/GdiCalls.h"

namespace codrovan::Zoomlet {
namespace {

// Sizes whose every pixel a 16-bit field names; larger sources would be read modulo 65536 and
// scale the wrong pixels.
constexpr int32_t kLargestSide = 65535;
// Weights are truncated per source pixel, so a destination pixel loses up to one unit for each
// source pixel it covers: beyond 16 source pixels a side the loss reaches a whole level and, from
// 4096, the whole picture. Larger reductions are left to the caller's own stretching.
constexpr int64_t kLargestReduction = 16;

// The header the source is read with, and 4 spare zero bytes where a colour table would start.
std::unique_ptr<uint8_t[]> MakeBitmapHeader(int32_t width, int32_t height, uint16_t bitCount) {
    std::unique_ptr<uint8_t[]> block(new uint8_t[sizeof(BitmapInfoHeader) + 4]());
    auto header = reinterpret_cast<BitmapInfoHeader*>(block.get());
    header->biSize = sizeof(BitmapInfoHeader);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    header->biCompression = kBiRgb;
    header->biSizeImage = static_cast<uint32_t>(RowStride(width, bitCount / 8) * height);
    return block;
}

// A bottom-up section of the size at the call's depth, with its pixel pointer.
HBITMAP CreateTargetSection(int32_t width, int32_t height, int32_t bytesPerPixel, void* dc, uint8_t*& bits) {
    BitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<uint16_t>(bytesPerPixel * 8);
    header.biCompression = kBiRgb;
    void* pixels = nullptr;
    HBITMAP section = CodrovanCreateDIBSection(dc, &header, kDibRgbColors, &pixels, nullptr, 0);
    bits = section ? static_cast<uint8_t*>(pixels) : nullptr;
    try {
        CodrovanGdiFlush();
    } catch (...) {
        if (section) CodrovanDeleteObject(section);
        throw;
    }
    return section;
}

HBITMAP Scale(const void* source, uint16_t newWidth, uint16_t newHeight, int32_t bitsPerPixel) {
    int32_t bytesPerPixel = 0;
    if (bitsPerPixel == 24) {
        bytesPerPixel = 3;
    } else if (bitsPerPixel == 32) {
        bytesPerPixel = 4;
    } else {
        return nullptr;
    }
    BitmapRecord record{};
    if (CodrovanGetObject(source, sizeof record, &record) == 0) return nullptr;
    const int32_t width = record.bmWidth, height = record.bmHeight;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return nullptr;
    if (newWidth > width || newHeight > height) return nullptr;
    if (width > kLargestReduction * newWidth || height > kLargestReduction * newHeight) return nullptr;

    std::unique_ptr<uint8_t[]> header = MakeBitmapHeader(width, height, static_cast<uint16_t>(bitsPerPixel));
    const size_t imageSize = reinterpret_cast<const BitmapInfoHeader*>(header.get())->biSizeImage;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[imageSize]);
    if (!pixels) return nullptr;

    void* dc = CodrovanGetDC(nullptr);
    struct Release {
        void* dc;
        ~Release() { CodrovanReleaseDC(nullptr, dc); }
    } release{dc};
    if (CodrovanGetDIBits(dc, source, 0, static_cast<uint32_t>(height), pixels.get(), header.get(),
                          kDibRgbColors) == 0) {
        return nullptr;
    }
    header.reset();

    uint8_t* target = nullptr;
    HBITMAP result = CreateTargetSection(newWidth, newHeight, bytesPerPixel, dc, target);
    if (!result) return nullptr;
    try {
        if (target) ResampleRows(pixels.get(), width, height, target, newWidth, newHeight, bytesPerPixel);
    } catch (...) {
        CodrovanDeleteObject(result);
        throw;
    }
    return result;
}

}  // namespace
}  // namespace codrovan::Zoomlet

// The one export. Nothing may cross it as an exception: every failure, a failed allocation
// included, answers null and leaves no new bitmap behind.
extern "C" __attribute__((visibility("default"))) void* ScaleBitmap(const void* Bitmap, uint16_t NewWidth,
                                                                    uint16_t NewHeight,
                                                                    int32_t BitsPerPixel) {
    try {
        return codrovan::Zoomlet::Scale(Bitmap, NewWidth, NewHeight, BitsPerPixel);
    } catch (...) {
        return nullptr;
    }
}
