// A stand-in for the bitmap scaling library with its contract's signature: it answers a new
// 32-bit section of the size asked, filled with one marker colour, so that tests can tell its
// result from one of the program's own scaling.
#include <algorithm>
#include <new>

#include "toolkit/drawing/Zoomlet.h"

extern "C" __attribute__((visibility("default"))) codrovan::BitmapHandle* ScaleBitmap(
    const codrovan::BitmapHandle* Bitmap, uint16_t NewWidth, uint16_t NewHeight, int32_t BitsPerPixel) {
    if (!Bitmap || !*Bitmap || (BitsPerPixel != 24 && BitsPerPixel != 32)) return nullptr;
    if (NewWidth > (*Bitmap)->Width() || NewHeight > (*Bitmap)->Height()) return nullptr;
    codrovan::BitmapInfo info;
    info.header.biWidth = NewWidth;
    info.header.biHeight = NewHeight;
    info.header.biBitCount = static_cast<uint16_t>(BitsPerPixel);
    codrovan::BitmapHandle result = codrovan::DibSection::Create(info);
    if (!result) return nullptr;
    for (int32_t line = 0; line < result->Height(); ++line) {
        for (int32_t x = 0; x < result->Width(); ++x) result->SetRaw(x, line, 0x123456);
    }
    return new (std::nothrow) codrovan::BitmapHandle(std::move(result));
}
