#pragma once
// The contract of the bitmap scaling library (libzoomlet.so in the program's folder), whose one
// export picture scaling binds by name at run time. Bitmaps cross it as the handles of our
// device-independent bitmaps, so the library and the program share one handle layer.
#include <cstdint>

#include "toolkit/drawing/Dib.h"

namespace codrovan::Zoomlet {

// The file picture scaling loads, and the name its messages give the library.
inline constexpr const char* kFileName = "libzoomlet.so";
inline constexpr const char16_t* kDisplayName = u"zoomlet.dll";
inline constexpr const char* kEntryPoint = "ScaleBitmap";

}  // namespace codrovan::Zoomlet

extern "C" {
// ScaleBitmap(Bitmap, NewWidth, NewHeight, BitsPerPixel): a new section of the new size at 24 or
// 32 bits per pixel, the source scaled down by area averaging; the source is neither changed nor
// released. The result is a handle made with `new` that the caller owns (and deletes); null (0)
// when the bits per pixel are neither 24 nor 32, when the new size is larger than the source's
// on either side, when memory cannot be had or when the source cannot be read (an empty handle
// among them). The pointer has the export's own types (a handle crosses as void*): a call through
// another function type is undefined, however alike the two are.
using ScaleBitmapFunction = void* (*)(const void* Bitmap, uint16_t NewWidth, uint16_t NewHeight,
                                      int32_t BitsPerPixel);
}
