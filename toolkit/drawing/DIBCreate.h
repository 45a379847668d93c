#pragma once
// A new 24-bit DIB section for callers that draw into a bitmap of their own.
#include <cstdint>

#include "toolkit/drawing/Dib.h"

namespace codrovan::DIBCreate {

// A 24-bit section of the size, which the caller owns; null on any failure.
BitmapHandle Create24BitDIB(int32_t width, int32_t height);

}  // namespace codrovan::DIBCreate
