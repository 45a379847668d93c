#pragma once
// What the bitmap scaling library uses of the program's bitmap handle layer: the calls the program
// exports with C linkage (declared the same way by toolkit/drawing/ZoomletHost.h, which implements them)
// and the two records they pass. The library links none of them; the loader resolves them.
#include <cstddef>
#include <cstdint>

namespace codrovan::Zoomlet {

// A bitmap handle of the program, never looked into here.
using HBITMAP = void*;

// The bitmap record GetObject fills.
struct BitmapRecord {
    int32_t bmType;
    int32_t bmWidth;
    int32_t bmHeight;
    int32_t bmWidthBytes;
    uint16_t bmPlanes;
    uint16_t bmBitsPixel;
    void* bmBits;
};

// The 40-byte header of a device-independent bitmap.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kDibRgbColors = 0;

}  // namespace codrovan::Zoomlet

extern "C" {
int32_t CodrovanGetObject(const void* object, int32_t size, void* record);
void* CodrovanGetDC(void* window);
int32_t CodrovanReleaseDC(void* window, void* dc);
int32_t CodrovanGetDIBits(void* dc, const void* bitmap, uint32_t start, uint32_t lines, void* bits,
                          void* info, uint32_t usage);
void* CodrovanCreateDIBSection(void* dc, const void* info, uint32_t usage, void** bits, void* section,
                               uint32_t offset);
int32_t CodrovanGdiFlush(void);
int32_t CodrovanDeleteObject(void* object);
}
